// The load task of one CDN load: the local copy first (trusted only when its
// side file names the wanted version), then the locations in order, checking a
// remote side file where the location asks for it, storing what came through
// ".bak" files; and the file helpers and locations it uses.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "data/cdn/www_file.h"
#include "data/cdn/www_file_internal.h"
#include "engine/device/folders.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "foundation/ascii.h"
#include "foundation/debug_x.h"
#include "foundation/io/storage.h"
#include "foundation/uri_helpers.h"

namespace gn {

using Ext::DebugX;
using FileIO = Ext::IO::Storage;

// ---- locations ----

int32_t WWWFile::Location::BuiltInVersion() { return S().builtInVersion; }
// IsBuiltIn compares against this number, and CreateAuto consults it when a location is made, so
// it has to be set before the locations are built; locations that already exist keep their choice.
void WWWFile::Location::SetBuiltInVersion(int32_t version) { S().builtInVersion = version; }

// With a built-in version of 12, "b=12" and "b=7" are true and "b=13" is false. A missing version
// or another prefix is quietly false; text with the prefix but no valid number is false and
// logged.
bool WWWFile::Location::IsBuiltIn(const std::optional<std::string>& version) {
  const std::string_view prefix = BuiltInVersionPrefix;
  if (!version || version->compare(0, prefix.size(), prefix) != 0) return false;
  std::string_view rest = std::string_view(*version).substr(prefix.size());
  // Read as a whole-text 32-bit integer, blanks around it allowed.
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
  // std::from_chars takes no leading plus sign, so it is dropped here: "b=+7" reads as 7.
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  int32_t number = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  // Three ways to be malformed: nothing after the prefix ("b="), a number past 32 bits
  // ("b=2147483648"), and trailing text ("b=7x"), which from_chars would otherwise accept as 7.
  if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) {
    DebugX::LogWarning(std::string_view("FormatException: Input string was not in a correct format."));
    DebugX::LogWarning("WWWFILE_LOCATION_INVALID_BUILTIN_VERSION:{0}", *version);
    return false;
  }
  return number <= BuiltInVersion();
}

// Only the last address is marked as holding the wanted version. Of three addresses, the first two
// are used by a versioned load only if their remote side file matches; the third is the fallback,
// taken without that check. An empty list gives an empty list.
std::vector<WWWFile::Location> WWWFile::Location::CreateSimple(const std::vector<std::string>& urls) {
  std::vector<Location> list;
  list.reserve(urls.size());
  for (size_t i = 0; i < urls.size(); ++i) list.push_back(Location{urls[i], i + 1 == urls.size(), false, 0});
  return list;
}

// Both flags are set: the package's copy needs no side file check, and storing it would only
// duplicate a file already on the device.
WWWFile::Location WWWFile::Location::CreateBuiltIn(std::string builtIn) {
  return Location{std::move(builtIn), true, true, 0};
}

WWWFile::Location WWWFile::Location::CreateNet(std::string url, bool noSave) {
  return Location{std::move(url), true, noSave, 0};
}

// A version the package already covers is read from the package and the url is ignored. Otherwise
// the url is used, and without a version the body is not stored, since no side file could later
// tell whether the copy is stale.
WWWFile::Location WWWFile::Location::CreateAuto(const std::string& filePath, const std::string& url,
                                                const std::optional<std::string>& version) {
  if (IsBuiltIn(version)) return CreateBuiltIn(ToBuiltInUrl(filePath));
  return CreateNet(url, !version.has_value());
}

// Swaps the data or temporary folder for the package folder and keeps the rest of the path. With a
// data folder "/data" and a package folder "/pkg", "/data/a/b.png" becomes the URI of
// "/pkg/a/b.png". A path already in the package folder is kept as it is.
std::string WWWFile::ToBuiltInUrl(const std::string& filePath) {
  const std::string& builtIn = engine::Folders::BuiltInPath();
  std::optional<std::string> path;
  if (!builtIn.empty() && filePath.find(builtIn) != std::string::npos) {
    path = filePath;
  } else {
    for (const std::string* folder : {&engine::Folders::DataPath(), &engine::Folders::TemporaryPath()}) {
      // An empty folder name is skipped because find("") matches at 0 and would claim every path.
      const size_t at = folder->empty() ? std::string::npos : filePath.find(*folder);
      if (at == std::string::npos) continue;
      path = builtIn + filePath.substr(at + folder->size());
      break;
    }
  }
  // A path in none of the folders has no package copy; the bare URI names no file.
  if (!path) return "file:///";
  return Ext::String::MakeFileUri::Rebuild(*path, true);
}

// ---- addresses ----

bool WWWFile::IsAllowedUrl(const std::string& url) {
  const std::string lower = LowerAscii(url.substr(0, std::min<size_t>(url.size(), 8)));
  if (lower.rfind("https://", 0) == 0 || lower.rfind("file://", 0) == 0) return true;
  if (lower.rfind("http://", 0) != 0) return false;
  if (S().allowPlainHttp) return true;
  return IsLoopbackHttpUrl(url);
}

// ---- transfer bounds ----

int WWWFile::TransferTimeoutSeconds(uint64_t expectedBytes) {
  // Rounds up to whole seconds, then clamps between the floor and one day. At 32 KiB per second a
  // 4 KiB side file gives 1 and is raised to 15; a picture's expected 4 MiB gives 128; 32 MiB of
  // media gives 1024.
  const uint64_t seconds = (expectedBytes + kSlowestBytesPerSecond - 1) / kSlowestBytesPerSecond;
  return static_cast<int>(std::clamp<uint64_t>(seconds, kTransferFloorSeconds, 24 * 3600));
}

namespace {

// maxBytes caps what a request may keep; expectedBytes only sets its time-out. They differ only
// where neither the size nor a caller's bound is known.
struct TransferBound {
  uint64_t maxBytes;
  uint64_t expectedBytes;
};

// The most exact knowledge wins: the table's size, then the caller's bound, then the defaults of
// the type. A zero or negative size counts as unknown.
TransferBound BoundOf(const WWWFile::Location& location, WWWFile::TYPE type) {
  if (location.size > 0) return {static_cast<uint64_t>(location.size), static_cast<uint64_t>(location.size)};
  if (location.maxBytes > 0) return {location.maxBytes, location.maxBytes};
  if (type == WWWFile::TYPE::Texture) return {WWWFile::kPictureMaxBytes, WWWFile::kPictureExpectedBytes};
  return {WWWFile::kMediaMaxBytes, WWWFile::kMediaExpectedBytes};
}

}  // namespace

// ---- file helpers ----

std::optional<std::string> WWWFile::ReadVersion(const std::string& versionPath) {
  if (!FileIO::Exists(versionPath)) return std::nullopt;
  std::optional<std::string> text;
  // The callback fills a local by reference and the result is returned right after, so this read
  // must finish before the call returns. A failed read leaves the text empty-handed, which callers
  // see as no version.
  FileIO::ReadAllBytes(
      versionPath,
      [&](int32_t code, std::optional<FileIO::Bytes> bytes) {
        if (code == FileIO::OK && bytes) text = std::string(bytes->begin(), bytes->end());
      },
      true);
  return text;
}

bool WWWFile::VersionExists(const std::string& versionPath, const std::string& version) {
  std::optional<std::string> text = ReadVersion(versionPath);
  // The comparison is byte for byte, so even a trailing newline in the side file makes the version
  // differ.
  return text && *text == version;
}

bool WWWFile::FileExists(const std::string& filePath, const std::optional<std::string>& version,
                         const std::optional<std::string>& versionPath) {
  if (!FileIO::Exists(filePath)) return false;
  // Without a wanted version the mere presence of the file is enough, and the side file is not
  // read.
  if (!version) return true;
  return VersionExists(versionPath.value_or(MakeVersionPath(filePath)), *version);
}

void WWWFile::RemoveFile(const std::string& filePath, const std::optional<std::string>& versionPath) {
  // An empty path means a load without a local file; going on would derive the side path ".ver"
  // from it.
  if (filePath.empty()) return;
  const std::string side = versionPath.value_or(MakeVersionPath(filePath));
  if (FileIO::Exists(filePath)) FileIO::Delete(filePath, nullptr, true);
  if (FileIO::Exists(side)) FileIO::Delete(side, nullptr, true);
}

// ---- the load task ----

void WWWFile::RecordExcept(const std::string& message) {
  // An exception fills both texts, while RecordError leaves the exception text alone, so an
  // earlier exception survives a later plain error.
  S().lastException = message;
  S().lastError = message;
}

void WWWFile::RecordError(const std::string& error) { S().lastError = error; }

void WWWFile::SetWeight(LoadInfo& info) {
  // The entry is weighed where it stands in the cache, whoever holds it now.
  Cache* cache = S().ramCacheMap.get();
  const DataPtr& data = info.ret->data();
  // Skips handles that are not tied to the current cache, such as loads without a key or handles
  // naming a retired cache.
  if (cache == nullptr || !info.ret->InternalRefData() || info.ret->Dictionary() != cache) return;
  Cache::Record record;
  // The key may have been removed and loaded again meanwhile. Comparing the data pointer keeps
  // this load from putting its weight on another load's entry.
  if (cache->TryGetValue(*info.ret->Key(), record) == Cache::FLAG::Null || record->Value != data) return;
  cache->ModifyWeight(*info.ret->Key(), data->MemorySize());
}

// The order matters: the data is finished first, so both the weight and the callback see the final
// state. A handle that was cancelled gets no callback, though the shared data is still completed
// for its other holders.
void WWWFile::Complete(LoadInfo& info, RawObject raw, int32_t succeedLocation, int32_t optionalFileSize) {
  info.ret->data()->InternalComplete(std::move(raw), succeedLocation, optionalFileSize);
  SetWeight(info);
  if (info.callback && info.ret->IsNotCanceled()) info.callback(info.ret);
}

void WWWFile::Failed(LoadInfo& info, std::optional<std::string> except, std::optional<std::string> error) {
  info.ret->data()->InternalFailed(std::move(except), std::move(error));
  SetWeight(info);
  if (info.callback && info.ret->IsNotCanceled()) info.callback(info.ret);
}

namespace {

using Request = std::shared_ptr<engine::WebRequest>;

// Sends the request and steps frames until it is done or the load is
// cancelled, publishing progress (at most 0.99 while it runs) when asked.
engine::Task AwaitRequest(Request request, WWWFile::DataPtr data) {
  // Restarts at zero for each request, so a load that tries several locations or checks side files
  // shows progress falling back. A download at 0.5 is published as 0.495.
  data->Progress = 0;
  request->Send();
  while (!request->isDone()) {
    co_await engine::NextFrame{};
    // Returns with the request still unfinished, so callers have to test IsCanceled before they
    // read its result.
    if (data->IsCanceled) co_return;
    if (data->IsUsingProgress()) data->Progress = std::min(request->downloadProgress(), 1.0f) * 0.99f;
  }
}

// An empty result means failure to the caller. Bytes succeed even for an empty body, since the
// pointer is still set. Video yields no object, so such a load can succeed only with
// OPTION_SAVE_ONLY.
WWWFile::RawObject LoadObject(const engine::WebRequest& request, WWWFile::TYPE type) {
  if (type == WWWFile::TYPE::Texture) {
    std::string error;
    WWWFile::TexturePtr texture = engine::Texture::Decode(request.data(), &error);
    if (!texture) {
      // A picture that cannot be or must not be decoded (one claiming a size
      // past the bounds) is shown as missing; the log says which and why.
      DebugX::LogWarning("WWWFILE_PICTURE_NOT_DECODED:{0}, {1}", request.url(), error);
      return std::monostate{};
    }
    return texture;
  }
  if (type == WWWFile::TYPE::Bytes) return std::make_shared<const std::vector<uint8_t>>(request.data());
  return std::monostate{};
}

bool RequestFailed(const engine::WebRequest& request) { return request.isNetworkError() || request.isHttpError(); }

std::string RequestError(const engine::WebRequest& request) {
  // An HTTP failure may carry no text of its own; a 404 then reads "HTTP/1.1 404".
  if (!request.error().empty()) return request.error();
  return "HTTP/1.1 " + std::to_string(request.responseCode());
}

}  // namespace

// Writes the whole body to the backup path, then removes the old file and moves the backup into
// place. An interruption during the write can leave a partial backup but not a partial dest.
// Negative codes are failures.
bool WWWFile::SafeWrite(LoadInfo& info, const std::string& bakPath, const std::string& dest,
                        std::vector<uint8_t> bytes) {
  auto fail = [&](const char* step, int32_t code, const char* first, const char* second) {
    DebugX::LogWarning(std::string(step) + "{0}, " + first + ":{1}, " + second + ":{2}", code, bakPath, dest);
    RecordExcept(std::to_string(code));
    // A write that did not reach its place leaves no backup behind (a full
    // disk would otherwise collect one at every start).
    if (FileIO::Exists(bakPath)) FileIO::Delete(bakPath, nullptr, true);
    // For a save-only load the file is the whole result, so a failed write undoes the success and
    // OnLoad's loop goes on to the next location. Other loads still deliver the object in memory.
    if (info.ret->data()->HasOption(OPTION_SAVE_ONLY)) info.isSucceed = false;
    return false;
  };
  int32_t code = FileIO::OK;
  auto keep = [&](int32_t c) { code = c; };
  // A backup left by an interrupted write is cleared first.
  if (FileIO::Exists(bakPath)) {
    FileIO::Delete(bakPath, keep, true);
    if (code < 0) return fail("WWWFILE_FAILED_WRITE(DELETE):", code, "BACKPATH", "DEST");
  }
  FileIO::WriteAllBytes(bakPath, std::move(bytes), keep, true);
  if (code < 0) return fail("WWWFILE_FAILED_WRITE(WRITE):", code, "BACKPATH", "DEST");
  if (FileIO::Exists(dest)) {
    FileIO::Delete(dest, keep, true);
    if (code < 0) return fail("WWWFILE_SWAP_FAILED(DELETE):", code, "SRC", "DEST");
  }
  FileIO::Move(bakPath, dest, keep, true);
  if (code < 0) return fail("WWWFILE_SWAP_FAILED(MOVE):", code, "SRC", "DEST");
  return true;
}

engine::Task WWWFile::OnLoad(LoadInfoPtr info) {
  // Held by value, so the shared data outlives every suspension of this task. Each co_await below
  // is followed by a cancel test, and a cancelled load leaves without Complete or Failed, hence
  // without a callback.
  const DataPtr data = info->ret->data();
  if (data->IsCanceled) co_return;
  RawObject loaded;
  int32_t fileSize = 0;
  const TYPE type = data->Type;
  S().lastException.reset();
  S().lastError.reset();
  int32_t locationIndex = -1;
  info->isSucceed = false;
  const bool saveOnly = data->HasOption(OPTION_SAVE_ONLY);

  // Returns null for a refused address and records why; callers then pass on to the next source.
  // The local file is requested without a bound, the locations with one.
  auto makeRequest = [](const std::string& url, std::optional<TransferBound> bound = std::nullopt) -> Request {
    if (!IsAllowedUrl(url)) {
      RecordExcept("WWWFILE_URL_NOT_ALLOWED");
      return nullptr;
    }
    Request request = engine::WebRequest::Get(url);
    if (bound) {
      request->SetMaxBytes(bound->maxBytes);
      request->SetTimeout(TransferTimeoutSeconds(bound->expectedBytes));
    }
    return request;
  };
  auto decode = [&](const engine::WebRequest& request) {
    try {
      loaded = LoadObject(request, type);
    } catch (const std::exception& e) {
      loaded = std::monostate{};
      RecordExcept(e.what());
    }
    return !std::holds_alternative<std::monostate>(loaded);
  };

  // The local copy.
  if (!info->filePath.empty()) {
    const std::string versionPath = MakeVersionPath(info->filePath);
    if (FileExists(info->filePath, info->version, versionPath)) {
      if (saveOnly) {
        // Save-only needs just the file on disk, so a valid copy ends the load without being read.
        info->isSucceed = true;
      } else if (Request request = makeRequest(info->fileUrl)) {
        co_await AwaitRequest(request, data);
        if (data->IsCanceled) co_return;
        if (RequestFailed(*request)) {
          RecordError(RequestError(*request));
        } else if (decode(*request)) {
          info->isSucceed = true;
        } else {
          DebugX::LogWarning("WWWFILE_FAILED_FROM_FILE:{0}", info->fileUrl);
        }
      }
    } else {
      // Also reached when the file is missing, which clears a side file left alone. A valid copy
      // that fails to read or decode is not removed here; a stored download replaces it.
      RemoveFile(info->filePath, versionPath);
    }
  }

  // The locations, in order.
  if (!info->isSucceed && data->Locations) {
    const LocationList& locations = *data->Locations;
    for (size_t i = 0; i < locations.size() && !info->isSucceed; ++i) {
      const Location& location = locations[i];
      locationIndex = static_cast<int32_t>(i);
      // The small side file is fetched first, so a location holding another version costs no full
      // download. A failed or differing check moves on without recording an error.
      if (info->version && !location.isLastVersion) {
        Request check = makeRequest(MakeVersionPath(location.url), TransferBound{kSideFileMaxBytes, kSideFileMaxBytes});
        if (!check) continue;
        co_await AwaitRequest(check, data);
        if (data->IsCanceled) co_return;
        if (RequestFailed(*check) || check->text() != *info->version) continue;
      }
      Request request = makeRequest(location.url, BoundOf(location, type));
      if (!request) continue;
      co_await AwaitRequest(request, data);
      if (data->IsCanceled) co_return;
      if (RequestFailed(*request)) {
        RecordError(RequestError(*request));
        continue;
      }
      // A body cut short (or padded) never reaches the cache or its side file.
      if (location.size > 0 && static_cast<int64_t>(request->data().size()) != location.size) {
        RecordError("WWWFILE_SIZE_MISMATCH:" + std::to_string(request->data().size()) + ", EXPECTED:" +
                    std::to_string(location.size));
        continue;
      }
      // Save-only skips decoding, so the result carries no object and an undecodable body is
      // stored as it came.
      if (saveOnly) {
        info->isSucceed = true;
      } else if (decode(*request)) {
        info->isSucceed = true;
      } else {
        continue;
      }
      if (!info->filePath.empty() && !location.noSave) {
        // The file goes first and its side file second. If the app stops between the two, the copy
        // has no matching version and the next versioned load fetches it again.
        SafeWrite(*info, info->filePath + ".bak", info->filePath, request->data());
        if (info->version) {
          const std::string versionPath = MakeVersionPath(info->filePath);
          SafeWrite(*info, versionPath + ".bak", versionPath,
                    std::vector<uint8_t>(info->version->begin(), info->version->end()));
        }
        co_await engine::NextFrame{};
        // A cancel during this frame keeps the files just written, but the load ends without a
        // callback.
        if (data->IsCanceled) co_return;
      }
    }
  }

  // Measured on disk, so it serves both a local copy and a fresh download; the size stays 0 when
  // no file is there.
  if (info->isSucceed && !info->filePath.empty() && data->HasOption(OPTION_GET_FILE_SIZE) &&
      FileIO::Exists(info->filePath)) {
    fileSize = static_cast<int32_t>(FileIO::GetLength(info->filePath).value_or(0));
  }
  if (info->isSucceed) {
    Complete(*info, std::move(loaded), locationIndex, fileSize);  // -1: the local copy delivered
  } else {
    // Both texts may be empty, for example when there were no locations or when the side files
    // simply named other versions.
    Failed(*info, S().lastException, S().lastError);
  }
}

}  // namespace gn
