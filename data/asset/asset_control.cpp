/*
 * Runs the opening of the master data as a coroutine: ask the server for the asset list, load each
 * listed table into its storage, open the controls over the tables, then hand over to the media
 * download or finish. All of it works on one process-wide state, which holds the current step, the
 * list, the progress and the failure flags for other code to poll. A step that fails cancels the
 * shared signal and sets the state to Except; the sequence tests the signal after each step and
 * stops. Closing undoes the parts in a fixed order, and the remaining functions build paths and
 * handle files.
 */
#include "data/asset/asset_control.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/shell/network_control.h"
#include "client/cipher_simple.h"
#include "client/client.h"
#include "client/command/platform.h"
#include "client/model/protocol_enums.h"
#include "client/network_handler.h"
#include "data/asset/asset_table_map.h"
#include "data/asset/cache_cleaner.h"
#include "data/asset/expansion_file.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_load.h"
#include "data/cdn/urls_control.h"
#include "data/storage/dispose_map.h"
#include "data/storage/storage.h"
#include "features/account/login/login_control.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"

namespace gn {
namespace fs = std::filesystem;

namespace {

// The key under which the preferences keep the installed version. With another key the stored
// number is no longer found and the version reads as 0.
constexpr const char* kInstalledAssetVersion = "ver_asset_i";
// Put in front of the asset list when it is saved. LoadAssetContext passes the bytes on to the
// JSON reader with the mark still in place.
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
constexpr const char* kUrlTable = "URLs";
// Workers that decode current local copies ahead of their turn.
constexpr int kPrefetchThreads = 2;

// The whole state of the loader. Close resets only part of it: the signal and the name of the
// failed file stay, so that name has a meaning only while storageFailed is set.
struct AssetState {
  bool opened = false;
  AssetControl::STATE state = AssetControl::STATE::None;
  bool requireTryDownload = false;
  bool downloading = false;
  bool returnTitle = false;
  // Null until an asset list is known. It also tells OnNetwork whether the server sent a list or
  // the stored one has to be read.
  std::shared_ptr<AssetContext> bundle;
  double downloadedSize = 0;
  // The overall progress from 0 to 1. The two fields after it bound the stretch that belongs to
  // the current step.
  float progress = 0;
  float rangeBegin = 0;
  float rangeEnd = 0;
  engine::TaskHandle task;
  // Besides carrying the cancel, it identifies an opening: an answer that arrives with a different
  // signal belongs to an earlier one.
  std::shared_ptr<Ext::Async::CancellableSignal> signal;
  // A table did not load or there was no cipher, as opposed to storageFailed, which is about
  // writing.
  bool openStorageFailed = false;
  bool storageFailed = false;  // the data folder could not take a new asset list or table
  std::string storageFailedFile;  // the file it could not take
  Channel targetDevice = Channel::ANDROID;
};

// Built on first use, so it can be reached from the initialisation of another source file without
// depending on the order in which the files are initialised.
AssetState& S() {
  static AssetState state;
  return state;
}

// A url that is the decimal code of a URL-table entry becomes that entry's
// address (and, when asked, its version). A number out of the 64-bit range is
// no code.
void ResolveUrl(std::string& url, std::string* version, int64_t* size) {
  // Until the URL table is loaded, and for text that is no code or a code without an entry, the
  // arguments stay as they are; a full address in the asset list therefore passes through.
  if (!Storage<int64_t, URLs>::IsOpened()) return;
  const std::optional<int64_t> code = URLsControl::ParseCode(url);
  if (!code) return;
  auto entry = Storage<int64_t, URLs>::Find(*code);
  if (!entry) return;
  url = entry->url;
  if (version) *version = entry->version;
  // The URL table gives the file's size: its download keeps no more.
  if (size && entry->isExist && entry->size > 0) *size = entry->size;
}

// The name becomes a folder in the path of the cached tables, so changing one makes the copies
// stored under the old name unfindable. A value outside the cases falls back to its number.
std::string ChannelName(Channel channel) {
  switch (channel) {
    case Channel::QUARN3D: return "QUARN3D";
    case Channel::IOS: return "IOS";
    case Channel::ANDROID: return "ANDROID";
    case Channel::COMMON: return "COMMON";
  }
  return std::to_string(static_cast<int32_t>(channel));
}

}  // namespace

// ---- open state and flags

bool AssetControl::IsOpened() { return S().opened; }

// Begins with a full close, so opening twice does not leave the tables or the task of the first
// opening behind. It only sets the flags; the loading task is started by Open.
void AssetControl::OpenWithoutStartUp(bool requireTryDownload) {
  Close();
  AssetState& s = S();
  s.opened = true;
  s.requireTryDownload = requireTryDownload;
  s.downloading = false;
  s.returnTitle = false;
  MediaDownload::SetIsResourceDownloadComplete(false);
}

void AssetControl::Open(bool requireTryDownload) {
  OpenWithoutStartUp(requireTryDownload);
  DeleteMusicFile(SoundDirectory());
  AssetState& s = S();
  // A fresh signal for each opening: a cancel of the last one does not reach this one, and
  // OnNetwork can tell their answers apart.
  s.signal = Ext::Async::CancellableSignal::Create();
  s.task = CoroutineTaskManager::AddTask(OnOpen(s.signal));
}

const std::shared_ptr<Ext::Async::CancellableSignal>& AssetControl::StartUpSignal() { return S().signal; }

// May be called at any time; when nothing is open only the state is set back. The task is removed
// first, so that no step goes on loading into storages that are being taken down.
void AssetControl::Close() {
  AssetState& s = S();
  if (s.opened) {
    s.opened = false;
    if (s.task) CoroutineTaskManager::RemoveTask(s.task);
    s.task = {};
    MediaDownload::Stop();  // a running media download ends with the loader
    MediaDownload::ClearDownloadPaths();
    // The controls go before the storages, because they are built over the rows in them.
    CloseAssetContents();
    CloseAssetStorages();
    ClearProgress();
    s.bundle.reset();
    s.openStorageFailed = false;
    s.storageFailed = false;
    WWWFile::DownloadPath::ClearShared();
  }
  s.state = STATE::None;
}

// The pointers refer to the fixed list in ContentSteps, so they stay valid for as long as the task
// runs.
std::vector<const AssetControl::ContentStep*> AssetControl::OpenAssetContents(
    const std::shared_ptr<Ext::Async::CancellableSignal>&) {
  std::vector<const ContentStep*> list;
  list.reserve(32);
  for (const auto& step : ContentSteps()) list.push_back(&step);
  return list;
}

engine::Task AssetControl::OnOpenContents(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  return RunContentSteps(OpenAssetContents(signal), std::move(signal));
}

// Opens at most one control per frame. A step that answers false is called again on the next
// frame, while one that throws counts as finished.
engine::Task AssetControl::RunContentSteps(std::vector<const ContentStep*> steps,
                                           std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  const size_t count = steps.size();
  size_t n = 0;
  while (n < count) {
    // Stays true when open throws, which is how the loop gets past a failing control instead of
    // repeating it for ever.
    bool done = true;
    // A control that fails to open is reported and passed over, so that the
    // others still open.
    try {
      done = steps[n]->open();
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning(std::string("OPEN_CONTENTS: ") + steps[n]->name + ": " + e.what());
    } catch (...) {
      Ext::DebugX::LogWarning(std::string("OPEN_CONTENTS: ") + steps[n]->name + ": unknown error");
    }
    if (done) ++n;
    // The count cannot be zero here, since an empty list never enters the loop.
    SetSubProgress(static_cast<float>(n) / static_cast<float>(count));
    // Gives the frame back after each step, so the screen keeps moving; a cancel or a close may
    // happen meanwhile, hence the test that follows.
    co_await engine::NextFrame{};
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
}

// Gets the asset list from the server, or from the stored file when the server answers without
// one. The callback and the loop below share the waiting flag: the callback clears it on an
// accepted answer, the loop on a cancel. It is held by a shared pointer because the callback may
// outlive this coroutine.
engine::Task AssetControl::OnNetwork(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  using Signal = Ext::Async::CancellableSignal;
  // The answer may come after this step has ended (a close, a new opening or
  // a cancel): it then changes nothing and is not accepted.
  auto waiting = std::make_shared<bool>(true);
  Platform::checkAssetBundle(
      [signal, waiting](const Platform::Handle& handle, const std::optional<AssetContext>& list) {
        // All three are needed: the flag covers a step that has ended, the open test a closed
        // loader, and the comparison of signals an opening that has been replaced by a new one.
        if (!*waiting || !IsOpened() || signal != S().signal) return false;
        *waiting = false;
        if (!handle || !handle->isSucceed()) {
          // The loop below sees the cancel on its next turn and ends the step; OnOpen then stops
          // as well and leaves Except standing.
          Signal::Cancel(signal);
          SetState(STATE::Except);
          return false;
        }
        // A successful answer may carry no list. The bundle is then null, which sends the code
        // after the loop to the stored file.
        SetBundle(list ? std::make_shared<AssetContext>(*list) : nullptr);
        if (!list) return true;
        if (!SaveAssetContext(*list)) {
          // A read-only or full folder: when the stored list is the one the
          // server answered, the local copies are current and still load.
          std::optional<AssetContext> stored;
          try {
            stored = LoadAssetContext();
          } catch (const std::exception&) {
            // Nothing readable stands where the list goes.
          }
          // Compared as written JSON, so the two lists are equal only if every value that is
          // written out agrees.
          if (stored && Json::Write(*stored) == Json::Write(*list)) {
            Ext::DebugX::LogWarning("a.json: could not rewrite the asset list; the stored one is current");
            return true;
          }
          // The path and the list as finished texts, never as patterns.
          Ext::DebugX::LogWarning(PATH_FILE_ASSETCONTEXT());
          Ext::DebugX::LogWarning(Json::Write(*list));
          Ext::DebugX::LogError("a.json: could not write the asset list");
          // Set before the state changes, so whoever sees Except can already ask for the reason
          // and the file.
          S().storageFailed = true;
          S().storageFailedFile = "a.json";
          Signal::Cancel(signal);
          SetState(STATE::Except);
          return false;
        }
        return true;
      },
      -1);
  while (*waiting) {
    co_await engine::NextFrame{};
    // Tested before the flag is looked at again, so a callback that cleared the flag and cancelled
    // ends the step here and does not fall through to the stored list.
    if (Signal::IsCanceled(signal)) {
      *waiting = false;
      co_return;
    }
  }
  // The callback has already set the list from the server; the stored file is not needed.
  if (Bundle()) co_return;
  auto stored = LoadAssetContext();
  if (!stored) {
    Client::SetAssetVersion(0);  // the next request asks for the whole list
    Signal::Cancel(signal);
    SetState(STATE::Except);
    co_return;
  }
  SetBundle(std::make_shared<AssetContext>(std::move(*stored)));
}

// The full sequence. Each step is awaited to its end and followed by a test of the signal, because
// a failed step reports itself by cancelling and by setting Except, not by a return value.
engine::Task AssetControl::OnOpen(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  using Signal = Ext::Async::CancellableSignal;
  // An unexpected error in a step ends the sequence in Except, so that the
  // title scene offers its retry instead of waiting for ever.
  try {
    // The network answer gets the first hundredth of the bar, the tables the part up to 0.9 and
    // the controls the rest. The range is set before the state, so a new step starts from its own
    // beginning.
    SetProgressRange(0.01f);
    SetState(STATE::Network);
    co_await OnNetwork(signal);
    if (Signal::IsCanceled(signal)) co_return;

    SetProgressRange(0.9f);
    SetState(STATE::OpenStorage);
    co_await OnOpenStorage(signal);
    if (Signal::IsCanceled(signal)) co_return;

    SetProgressRange(1.0f);
    SetState(STATE::OpenContents);
    co_await OnOpenContents(signal);
    if (Signal::IsCanceled(signal)) co_return;

    // What the registered media still need, then the media download for a
    // player who can log in (or who comes back from the tutorial).
    SetDownloadedSize(0);
    // Only possible now: the sizes come from URLsControl, which the steps before have opened.
    const std::vector<const WWWFile::DownloadPath*> missing = MediaDownload::GetDownloadList();
    if (!missing.empty()) SetDownloadedSize(static_cast<double>(URLsControl::GetFileSize(missing)));
    SetSubProgress(1.0f);
    // In this case the sequence ends without setting Done; from here on the media download carries
    // the work, under the same signal.
    if (IsReturnTitle() || (LoginControl::IsAccountExists() && LoginControl::IsLoginAvailable())) {
      MediaDownload::StartResourceDownload(signal);
      co_return;
    }
    SetState(STATE::Done);
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string("ASSET_OPEN: ") + e.what());
    Signal::Cancel(signal);
    SetState(STATE::Except);
  } catch (...) {
    Ext::DebugX::LogError("ASSET_OPEN: unknown error");
    Signal::Cancel(signal);
    SetState(STATE::Except);
  }
}

// Goes by the tag and not by a list of tables, so it does not depend on which tables the last
// asset list named.
void AssetControl::CloseAssetStorages() { DisposeMap::DisposeAllByTag(kAssetTag); }

AssetControl::STATE AssetControl::State() { return S().state; }
void AssetControl::SetState(STATE state) { S().state = state; }
bool AssetControl::IsRequireTryDownload() { return S().requireTryDownload; }
void AssetControl::SetIsRequireTryDownload(bool value) { S().requireTryDownload = value; }
// Only takes back the request; no download is started here.
void AssetControl::TryDownload() { S().requireTryDownload = false; }
bool AssetControl::IsDownloading() { return S().downloading; }
void AssetControl::SetIsDownloading(bool value) { S().downloading = value; }
bool AssetControl::IsReturnTitle() { return S().returnTitle; }
void AssetControl::SetIsReturnTitle(bool value) { S().returnTitle = value; }
double AssetControl::DownloadedSize() { return S().downloadedSize; }
void AssetControl::SetDownloadedSize(double bytes) { S().downloadedSize = bytes; }
const std::shared_ptr<AssetContext>& AssetControl::Bundle() { return S().bundle; }
void AssetControl::SetBundle(std::shared_ptr<AssetContext> bundle) { S().bundle = std::move(bundle); }
bool AssetControl::IsOpenStorageFailed() { return S().openStorageFailed; }
bool AssetControl::IsStorageFailed() { return S().storageFailed; }
const std::string& AssetControl::StorageFailedFile() { return S().storageFailedFile; }

int32_t AssetControl::InstalledAssetVersion() { return engine::Preferences::GetInt(kInstalledAssetVersion, 0); }
void AssetControl::SetInstalledAssetVersion(int32_t version) {
  engine::Preferences::SetInt(kInstalledAssetVersion, version);
}
// Tests for a difference, not for a higher number: with 7 installed, both 8 and 6 on the client's
// side count as updating.
bool AssetControl::IsUpdating() { return Client::assetVersion() != InstalledAssetVersion(); }

// ---- progress

float AssetControl::Progress() { return S().progress; }

// Starts the next stretch where the last one ended and moves the progress there, even if the last
// step did not report its end. After the calls with 0.01 and 0.9 the progress is 0.01 and the
// range runs from 0.01 to 0.9.
void AssetControl::SetProgressRange(float end) {
  AssetState& s = S();
  s.progress = s.rangeEnd;
  s.rangeBegin = s.rangeEnd;
  s.rangeEnd = end;
}

void AssetControl::SetSubProgress(float t) {
  AssetState& s = S();
  t = std::clamp(t, 0.0f, 1.0f);
  const float value = s.rangeBegin + (s.rangeEnd - s.rangeBegin) * t;
  // The bar never moves back within a step; a smaller value is dropped.
  if (value > s.progress) s.progress = value;
}

// The range has to be cleared too, because SetProgressRange continues from its end; otherwise a
// second opening would start at the end of the first.
void AssetControl::ClearProgress() {
  AssetState& s = S();
  s.progress = s.rangeBegin = s.rangeEnd = 0;
}

// ---- the asset context file

bool AssetControl::SaveAssetContext(const AssetContext& context) {
  const std::string text = kUtf8Bom + Json::Write(context);
  return TableFiles::WriteAll(PATH_FILE_ASSETCONTEXT(), std::vector<uint8_t>(text.begin(), text.end()));
}

// Gives nothing both for a missing file and for one that does not parse; only the second is
// logged. A half-read list is never returned.
std::optional<AssetContext> AssetControl::LoadAssetContext() {
  auto bytes = TableFiles::ReadAll(PATH_FILE_ASSETCONTEXT());
  if (!bytes) return std::nullopt;
  AssetContext context;
  std::string error;
  if (!Json::TryRead(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), context, &error)) {
    Ext::DebugX::LogWarning("a.json: " + error);
    return std::nullopt;
  }
  return context;
}

// ---- folders

std::string AssetControl::PATH_FOLDER_DOCUMENT() { return engine::Folders::DataPath() + "/gn/"; }
// The folder functions return a path that ends in a slash, and the file functions rely on it by
// appending the name directly. None of them creates the folder.
std::string AssetControl::PATH_FOLDER_TEMP() { return engine::Folders::TemporaryPath() + "/gn/"; }
std::string AssetControl::PATH_FOLDER_DATA() { return PATH_FOLDER_DOCUMENT() + "data/"; }
std::string AssetControl::PATH_FOLDER_IMAGE() { return PATH_FOLDER_DOCUMENT() + "image/"; }
std::string AssetControl::PATH_FILE_ASSETCONTEXT() { return PATH_FOLDER_DATA() + "a.json"; }
std::string AssetControl::PATH_FOLDER_DATA_STORE() { return PATH_FOLDER_DATA() + "store/"; }
std::string AssetControl::PATH_FOLDER_IMAGE_EMBLEM() { return PATH_FOLDER_IMAGE() + "emblem/"; }
std::string AssetControl::PATH_FOLDER_IMAGE_LOCALE() { return PATH_FOLDER_IMAGE() + "locale/"; }
std::string AssetControl::PATH_FOLDER_QSV() { return PATH_FOLDER_DOCUMENT() + "qsv/"; }
std::string AssetControl::PATH_FOLDER_SOUND() { return PATH_FOLDER_DOCUMENT() + "sound/"; }
std::string AssetControl::PATH_FOLDER_SOUND_PREVIEW() { return PATH_FOLDER_SOUND() + "preview/"; }
std::string AssetControl::PATH_FOLDER_VIDEO() { return PATH_FOLDER_DOCUMENT() + "video/"; }
std::string AssetControl::PATH_FOLDER_GEM() { return PATH_FOLDER_IMAGE() + "gem/"; }

// ---- file helpers

bool AssetControl::DownloadUrlChecker(const std::optional<std::string>& url) {
  // Looks only at the scheme, in any letter case: "HTTPS" becomes "https" and passes because it
  // starts with "http". A bare table code such as "1200" has no colon and is refused.
  if (!url || url->empty()) return false;
  const size_t colon = url->find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url->substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme.starts_with("http") || scheme.starts_with("ftp");
}

// Writes the whole body of a finished request to a file, replacing what was there. The result
// starts as UNKNOWN and turns to CREATE only after the last check, so each early return reports a
// failure with its text.
AssetControl::CopyResult AssetControl::Save(const engine::WebRequest& request, const std::string& fileName,
                                            const std::string& outputPath) {
  CopyResult result(CopyResult::RESULT::UNKNOWN, fileName, outputPath);
  // The stream does not create folders; the folder of the output path must exist already.
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  if (!out) {
    result.error = "Could not find a part of the path \"" + outputPath + "\".";
    return result;
  }
  out.write(reinterpret_cast<const char*>(request.data().data()), static_cast<std::streamsize>(request.data().size()));
  // Closed before the test, because bytes still in the stream's buffer are written only now and a
  // full disk may show only here.
  out.close();
  if (!out) {
    result.error = "Could not write \"" + outputPath + "\".";
    return result;
  }
  std::error_code ec;
  if (fs::is_regular_file(outputPath, ec)) {
    result.result = CopyResult::RESULT::CREATE;
  } else {
    result.error = "WriteAllBytes is Done. but file is not exists.";
  }
  return result;
}

// The song code comes first and the suffix tells the charts apart: code 12 gives "12_4.qsv" here
// and "12_7.qsv" and "12_13.qsv" in the next two.
std::string AssetControl::MakeQsvEasyFilePath(int32_t code) { return PATH_FOLDER_QSV() + std::to_string(code) + "_4.qsv"; }
std::string AssetControl::MakeQsvNormalFilePath(int32_t code) {
  return PATH_FOLDER_QSV() + std::to_string(code) + "_7.qsv";
}
std::string AssetControl::MakeQsvHardFilePath(int32_t code) {
  return PATH_FOLDER_QSV() + std::to_string(code) + "_13.qsv";
}
std::string AssetControl::MakeSoundFilePath(int32_t code) {
  return PATH_FOLDER_SOUND() + std::to_string(code) + ".a.bytes";
}
std::string AssetControl::MakeSoundPreviewFilePath(int32_t code) {
  return PATH_FOLDER_SOUND_PREVIEW() + std::to_string(code) + ".a.bytes";
}
std::string AssetControl::MakeVideoFilePath(int32_t code) {
  return PATH_FOLDER_VIDEO() + std::to_string(code) + ".a.webm";
}
// Only the id is put in lower case; the language is used as given, so its case has to match the
// folder on systems that distinguish it.
std::string AssetControl::MakeLocaleImageFilePath(const std::string& localeId, const std::string& language) {
  std::string lower = localeId;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return PATH_FOLDER_IMAGE_LOCALE() + language + "/" + lower + ".i.bytes";
}

namespace {
// The gem paths share one buffer, cut back to the gem folder before each use.
std::string& GemBuffer() {
  static std::string buffer;
  if (buffer.capacity() < 1024) buffer.reserve(1024);
  buffer = AssetControl::PATH_FOLDER_GEM();
  return buffer;
}
}  // namespace

// The reference points into the shared buffer and the next call for a gem path overwrites it; a
// caller that needs two paths at once must copy the first. The numbers in the names start at 1:
// type 0 with index 2 gives "ns13.i.bytes".
const std::string& AssetControl::MakeGemNotePath(int32_t type, int32_t index) {
  std::string& b = GemBuffer();
  b += "ns";
  b += std::to_string(type + 1);
  b += std::to_string(index + 1);
  b += ".i.bytes";
  return b;
}

// Uses the same buffer as MakeGemNotePath, so it also replaces a path obtained from there. Type 0
// gives "nsi1.i.bytes".
const std::string& AssetControl::MakeGemIconPath(int32_t type) {
  std::string& b = GemBuffer();
  b += "nsi";
  b += std::to_string(type + 1);
  b += ".i.bytes";
  return b;
}

// ---- the shell's part

bool AssetControl::IsAndroidOBBPath() { return ExpansionFile::IsAndroidOBBPath(); }

void AssetControl::CopyToPersistentDataPathFromStreamingAsset(
    const std::vector<std::string>& originPath, std::function<void(std::vector<CopyResult>)> onComplete) {
  ExpansionFile::CopyToPersistentDataPathFromStreamingAsset(originPath, std::move(onComplete));
}

engine::Task AssetControl::ExtractObbDatasets(std::vector<std::string> originPath,
                                              std::function<void(std::vector<CopyResult>)> onComplete) {
  return ExpansionFile::ExtractObbDatasets(std::move(originPath), std::move(onComplete));
}

std::string AssetControl::SoundDirectory() { return PATH_FOLDER_SOUND(); }

// The files directly in the sound folder; the previews' sub-folder stays.
void AssetControl::EmptySoundDirectory() {
  // Errors are only logged, so a folder that cannot be emptied does not stop the caller.
  try {
    CacheCleaner::EmptyAllFilesUnder(SoundDirectory(), false);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning(std::string("sound folder: ") + e.what());
  }
}

// Where songs are streamed, a song's file lives only for its play.
void AssetControl::DeleteMusicFile(const std::string& path) {
  std::error_code ec;
  // The error code keeps a missing folder from throwing; it simply counts as no directory.
  // NetworkControl is asked whether it is open before it is asked anything else.
  if (fs::is_directory(path, ec) && NetworkControl::IsOpened() && NetworkControl::CheckDownloadable())
    CacheCleaner::DeleteFile(path);
}

// ---- table loading

Channel AssetControl::TargetDevice() { return S().targetDevice; }
void AssetControl::SetTargetDevice(Channel channel) { S().targetDevice = channel; }

// Open is called on the type even when the text cannot be read, then with a null pointer; the
// return value tells the two cases apart.
bool AssetControl::OpenStorage(const std::string& json, const ITableType& type) {
  std::string error;
  auto rows = TableStages::ReadTable(type, json, &error);
  type.Open(rows.get());
  return rows != nullptr;
}

// Loads the tables alone, without the network step and the controls. The two range calls repeat
// what OnOpen does before this step: from a cleared bar they leave the progress at 0.01 and the
// range from 0.01 to 0.9. The task replaces the stored handle, so Close can remove it.
engine::TaskHandle AssetControl::StartOpenStorage(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  SetState(STATE::OpenStorage);
  SetProgressRange(0.01f);
  SetProgressRange(0.9f);
  S().task = CoroutineTaskManager::AddTask(OnOpenStorage(std::move(signal)));
  return S().task;
}

// Loads the listed tables one after another, a piece per frame, while worker threads prepare the
// copies that are already current. A table that fails does not stop the others; the outcome is
// judged once at the end.
engine::Task AssetControl::OnOpenStorage(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  using Signal = Ext::Async::CancellableSignal;
  // Built anew for every run, because the loop takes the entries out as it uses them.
  std::vector<AssetTableEntry> map = AssetTableMap::Build(TargetDevice());
  S().openStorageFailed = false;
  std::shared_ptr<AesTransform> decryptor;
  std::shared_ptr<AesTransform> encryptor;
  try {
    decryptor = CipherSimple::createDecryptor();
    encryptor = CipherSimple::createEncryptor();
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string("OPEN_STORAGE: no storage cipher: ") + e.what());
    S().openStorageFailed = true;
  }

  // The tables load in the list's order, except the URL table, which loads
  // first: the other members may name their files by its codes, and they must
  // resolve wherever the server places it.
  std::vector<std::pair<std::string, AssetContext::Context>> listed;
  if (const auto& bundle = Bundle()) {
    for (const auto& [name, entry] : bundle->context) {
      // This entry is not loaded as a table, so it is left out before the shares of the progress
      // are worked out.
      if (name == "CdnAddress") continue;
      if (name == kUrlTable)
        listed.emplace(listed.begin(), name, entry);
      else
        listed.emplace_back(name, entry);
    }
  }
  // Every listed table gets the same share whatever its size: with 50 tables each counts 0.02 of
  // this step.
  const float step = listed.empty() ? 0.0f : 1.0f / static_cast<float>(listed.size());
  float progress = 0;
  OnOpenStorageSubTaskHandle handle;
  const TableFetcher fetcher = FetchTableFile;

  // The record types taken from the map so far; they outlive the prefetch,
  // whose workers may still read them when the task is stopped.
  std::vector<AssetTableEntry> taken;
  // At most one entry is added for each one in the map, so the vector never has to move its
  // elements.
  taken.reserve(map.size());
  // Declared after the entries, so it is destroyed before them, also when the coroutine is dropped
  // halfway.
  std::unique_ptr<TablePrefetch> prefetch;
  if (decryptor) {
    std::vector<TablePrefetch::Job> jobs;
    std::vector<std::string> seen;
    for (const auto& listedEntry : listed) {
      // Plain names, not a structured binding: clang before 16 cannot capture one in the lambda.
      const std::string& name = listedEntry.first;
      const auto& entry = listedEntry.second;
      auto e = std::find_if(map.begin(), map.end(), [&](const AssetTableEntry& t) { return t.serverKey == name; });
      // A name listed twice gets one job, because the loop below also loads it only once. Cached
      // tables are left out; their version may still be replaced from the URL table, which is not
      // loaded yet at this point.
      if (e == map.end() || e->cached || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      const std::string filePath = PATH_FOLDER_DATA() + e->fileName;
      // Only a file that already has the listed version is worth decoding ahead; the others have
      // to be fetched first.
      if (TableFiles::IsCurrent(filePath, std::to_string(entry.version))) jobs.push_back({e->type.get(), filePath});
    }
    prefetch = std::make_unique<TablePrefetch>(std::move(jobs), kPrefetchThreads);
  }

  for (const auto& listedEntry : listed) {
    const std::string& name = listedEntry.first;
    const auto& entry = listedEntry.second;
    // Without a cipher no table is tried. The failure flag is already set and leads to Except
    // below.
    if (!decryptor) break;
    auto found = std::find_if(map.begin(), map.end(), [&](const AssetTableEntry& e) { return e.serverKey == name; });
    if (found == map.end()) {
      progress += step;  // unknown to this client: skipped, its share still counted
      continue;
    }
    // The entry moves but the record type it points to stays where it is, so the raw pointers
    // given to the prefetch remain valid.
    taken.push_back(std::move(*found));
    // Once taken out, a second listing of the same name is treated like an unknown table and only
    // counts its share.
    map.erase(found);
    const AssetTableEntry& table = taken.back();
    handle.Clear();
    TableLoad::Params params;
    params.type = table.type.get();
    params.url = entry.file;
    params.version = std::to_string(entry.version);
    // Must come after the url and the version are filled in, since it may replace them. The
    // version is passed only for cached tables; the others keep the one from the asset list.
    ResolveUrl(params.url, table.cached ? &params.version : nullptr, &params.size);
    params.filePath = PATH_FOLDER_DATA() + table.fileName;
    params.cached = table.cached;
    // Kept apart by channel, for example under "store/ANDROID/", so the copies for one target
    // device are not taken for those of another.
    params.cachePath = PATH_FOLDER_DATA_STORE() + ChannelName(TargetDevice()) + "/" + table.fileName;
    // The loader gets plain pointers to this and the next three. They belong to the coroutine and
    // are released only after the loop, when no load is left.
    params.decryptor = decryptor.get();
    params.encryptor = encryptor.get();
    params.fetcher = &fetcher;
    params.prefetch = prefetch.get();
    TableLoad load(std::move(params), handle);
    for (;;) {
      const bool more = load.Step();
      // The finished tables plus the part of the current one: with a share of 0.02, ten tables
      // done and the eleventh half loaded, this gives 0.2 + 0.01 = 0.21.
      SetSubProgress(progress + step * handle.Progress);
      if (!more) break;
      co_await engine::NextFrame{};
      // On a cancel the state is left alone, because whoever cancelled decides what it becomes.
      if (Signal::IsCanceled(signal)) co_return;
    }
    if (load.Failed()) S().openStorageFailed = true;
    // Only the first file is remembered; later failures would otherwise hide the one that is
    // reported.
    if (load.StorageFailed() && !S().storageFailed) {
      S().storageFailed = true;
      S().storageFailedFile = table.fileName;
    }
    progress += step;
  }

  // Ends the prefetch once no table can ask for its results any more, before the last frame is
  // awaited.
  prefetch.reset();
  // Adding up the shares may end slightly off 1 through rounding, and after an early break far
  // below it; this sets the end exactly.
  SetSubProgress(1.0f);
  co_await engine::NextFrame{};
  if (Signal::IsCanceled(signal)) co_return;
  decryptor.reset();
  encryptor.reset();
  // Both kinds of failure end the same way. Since storageFailed is cleared by Close and not at the
  // start of this step, one left from earlier in the same opening also leads here.
  if (S().openStorageFailed || S().storageFailed) {
    Signal::Cancel(signal);
    SetState(STATE::Except);
  }
}

}  // namespace gn
