/*
 * Turns logger records into text entries appended to one file per process run. Open registers
 * LogCallback and a console filter; the callback sorts records out by thread and type, lets
 * GetErrorComment build the entry from the installed sources, and appends the result. These steps
 * share a single DebugState without a lock, so entries are built only for records of the thread
 * that last called Open. Close undoes the registration but keeps the path, the count and the
 * sources for the next Open.
 */
#include "app/shell/debug_control.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/shell/secret_text_mask.h"
#include "app/shell/shell_hooks.h"
#include "client/client.h"
#include "engine/device/device_info.h"
#include "engine/device/preferences.h"
#include "engine/engine.h"
#include "engine/time/clock.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"
#include "foundation/uri_helpers.h"

namespace gn {

namespace {

// RemoveOldErrorLogs knows its files by this prefix and suffix. ErrorLogFileName spells the same
// text in its own format string, so a change to one needs the other, or files of earlier runs are
// no longer found.
constexpr std::string_view kFilePrefix = "gn_error.";
constexpr std::string_view kFileSuffix = ".txt";
constexpr std::string_view kUserIdKey = "User_Id";

struct DebugState {
  bool isOpened = false;
  bool isFirstOpen = true;
  uint64_t logPlayTime = 0;
  std::string errorLogFilePath;
  std::string errorLogSB;
  // Counts down to 0; only the first open sets it back to the full limit.
  int32_t errorLogLimit = DebugControl::kErrorLogLimit;
  std::optional<engine::Logger::ListenerId> listener;
  std::thread::id mainThread;
  bool building = false;  // an entry is being built or written
  DebugControl::StateSource source;
};

DebugState& State() {
  static DebugState state;
  return state;
}


// Runs one piece of an entry; a failure leaves the piece cut short.
template <class F>
void Piece(F&& build) {
  // The catch surrounds one piece only, so a source that throws costs its own line and the rest of
  // the entry is still built.
  try {
    build();
  } catch (...) {
  }
}

const char* StateName(CoroutineTaskManager::STATE state) {
  switch (state) {
    case CoroutineTaskManager::STATE::Sleep:
      return "Sleep";
    case CoroutineTaskManager::STATE::Wait:
      return "Wait";
    case CoroutineTaskManager::STATE::Run:
      return "Run";
  }
  return "Unknown";
}

// The six numbers of an error-log file name; none for another file.
std::optional<std::array<int64_t, 6>> ErrorLogFileTime(std::string_view name) {
  // In "gn_error.txt" prefix and suffix share a dot, so the length 12 - 9 - 4 wraps to the largest
  // size_t; substr cuts that to "txt", which the digit check turns down.
  if (!name.starts_with(kFilePrefix) || !name.ends_with(kFileSuffix)) return std::nullopt;
  std::string_view rest = name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
  std::array<int64_t, 6> parts{};
  for (size_t i = 0; i < parts.size(); ++i) {
    const size_t dot = rest.find('.');
    const std::string_view digits = rest.substr(0, dot);
    // Nine digits at most keep stoll within range, so a long number in a file name gives nullopt
    // and not an exception.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    parts[i] = std::stoll(std::string(digits));
    // The dots must run out exactly at the sixth number: "2021.1.6" fails at its third part, and a
    // name with seven numbers fails at the sixth because a dot is still left.
    if ((dot == std::string_view::npos) != (i + 1 == parts.size())) return std::nullopt;
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  return parts;
}

// Removes the oldest error-log files of earlier runs so that this run's file
// and the newest others make kKeptErrorLogFiles.
void RemoveOldErrorLogs(const std::filesystem::path& ownFile) {
  namespace fs = std::filesystem;
  // With the error_code overloads a folder that cannot be read gives an ended iterator, so nothing
  // is removed and Open goes on.
  std::error_code ec;
  struct Found {
    std::array<int64_t, 6> time;
    fs::path path;
  };
  std::vector<Found> found;
  for (fs::directory_iterator it(ownFile.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    // This run's own file may already exist; it holds one of the kept places and must not be a
    // candidate for removal.
    if (path.filename() == ownFile.filename() || !it->is_regular_file(ec)) continue;
    if (auto time = ErrorLogFileTime(path.filename().string())) found.push_back({*time, path});
  }
  if (found.size() < DebugControl::kKeptErrorLogFiles) return;
  // Newest first, compared as numbers: 2021.1.10 counts as newer than 2021.1.9, which plain name
  // order would reverse. With 25 files found, indexes 19 to 24 are then removed.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.time != b.time ? a.time > b.time : a.path > b.path; });
  for (size_t i = DebugControl::kKeptErrorLogFiles - 1; i < found.size(); ++i) fs::remove(found[i].path, ec);
}

// Opens and closes the file for one entry, so earlier entries are already handed over if the
// process dies later. A stream does not throw by default: a path that cannot be opened drops the
// text silently. Binary mode keeps the "\r\n" of the entries as written.
void AppendToFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

}  // namespace

void DebugControl::SetStateSource(StateSource source) { State().source = std::move(source); }

void DebugControl::Open() {
  // Without this, a second Open would register LogCallback twice and overwrite the first listener
  // id, which Close needs.
  Close();
  DebugState& s = State();
  s.isOpened = true;
  if (s.isFirstOpen) {
    // Cleared before the work below, so a failure there is not tried again: the path then stays
    // empty and LogCallback writes nothing for the rest of the run.
    s.isFirstOpen = false;
    s.logPlayTime = static_cast<uint64_t>(engine::Clock::NowMillis());
    Piece([&] {
      s.errorLogFilePath = Format("{0}/{1}", QuarnPath::TempPath(), ErrorLogFileName(TimeExtension::UtcNow()));
      RemoveOldErrorLogs(s.errorLogFilePath);
    });
    s.errorLogSB.reserve(kErrorLogCapacity);
    s.errorLogLimit = kErrorLogLimit;
  }
  s.mainThread = std::this_thread::get_id();
  s.listener = engine::Logger::AddListener(&DebugControl::LogCallback);
  // The console shows records masked as the error-log file holds them; the
  // tokens are known on the main thread, secret names are masked everywhere.
  engine::Logger::SetConsoleFilter([mainThread = s.mainThread](const std::string& text) {
    // The id is a captured copy, so the filter reads no shared DebugState from other threads.
    if (std::this_thread::get_id() != mainThread) return MaskSecretsInText(text);
    const std::string_view tokens[] = {Client::accessToken(), Client::accessTokenNext()};
    return MaskSecretsInText(text, tokens);
  });
}

void DebugControl::Close() {
  DebugState& s = State();
  // Returning here also leaves a console filter alone that Open did not set.
  if (!s.isOpened) return;
  s.isOpened = false;
  engine::Logger::SetConsoleFilter(nullptr);
  if (s.listener) engine::Logger::RemoveListener(*s.listener);
  s.listener.reset();
}

bool DebugControl::IsOpened() { return State().isOpened; }
bool DebugControl::IsFirstOpen() { return State().isFirstOpen; }
uint64_t DebugControl::LogPlayTime() { return State().logPlayTime; }
const std::string& DebugControl::ErrorLogFilePath() { return State().errorLogFilePath; }
int32_t DebugControl::ErrorLogLimit() { return State().errorLogLimit; }

void DebugControl::LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  DebugState& s = State();
  // Records of other threads are not ours to write (the builder is unguarded).
  if (std::this_thread::get_id() != s.mainThread || s.building || !engine::Engine::IsRunning()) return;
  if (type != engine::LogType::Error && type != engine::LogType::Assert && type != engine::LogType::Warning &&
      type != engine::LogType::Exception)
    return;
  // Building calls sources and other code that may log on this same thread. Such a record would
  // come back in here and clear the shared buffer in the middle of the entry.
  s.building = true;
  try {
    // The entry is counted here, before the write, so one that cannot be written still uses up a
    // place.
    const std::string entry = GetErrorComment(condition, stackTrace, type);
    if (!entry.empty() && !s.errorLogFilePath.empty()) AppendToFile(s.errorLogFilePath, entry);
  } catch (...) {
    // Writing the log never fails the code that logged.
  }
  // Reached after a failure too, since the catch swallows it; a flag left true would skip every
  // later record.
  s.building = false;
}

// Applies no thread or type check of its own; those belong to LogCallback. It works in the shared
// buffer, so direct callers must stay on the main thread as well.
std::string DebugControl::GetErrorComment(std::string_view log, std::string_view stackTrace, engine::LogType type) {
  DebugState& s = State();
  if (s.errorLogLimit < 1) return {};
  --s.errorLogLimit;
  std::string& sb = s.errorLogSB;
  sb.clear();
  const StateSource& src = s.source;

  std::vector<std::string_view> secrets;
  // If the tokens cannot be read, the list stays empty and the entry is still built, masked by
  // secret names alone.
  Piece([&] { secrets = {Client::accessToken(), Client::accessTokenNext()}; });

  Piece([&] { sb += "\r\n----------"; });
  Piece([&] { (sb += "\r\n* state:") += engine::LogTypeName(type); });
  Piece([&] { (sb += "\r\n* log:") += MaskSecretsInText(log, secrets); });
  Piece([&] {
    sb += "\r\n* callstack:";
    // Empty lines keep their number: the numbers may skip.
    size_t index = 0;
    for (const std::string_view line : Ext::String::StringExtension::SplitAny(stackTrace, "\n")) {
      if (!line.empty()) sb += Format("\r\n    [{0}] {1}", index, MaskSecretsInText(line, secrets));
      ++index;
    }
  });
  Piece([&] { (sb += "\r\n* date(utc):") += TimeExtension::UtcNow().ToString(); });
  Piece([&] {
    sb += "\r\n* version:";
    if (src.versionStringDevelopment) sb += src.versionStringDevelopment();
    sb += Format(", os:{0}, device:{1}, type:{2}, name:{3}", engine::DeviceInfo::PlatformName(),
                 engine::DeviceInfo::DeviceModel(), engine::DeviceInfo::TypeName(engine::DeviceInfo::Type()),
                 engine::DeviceInfo::DeviceName());
  });
  Piece([&] {
    sb += Format("\r\n* asset:{0}, i:{1}", Client::apiVersion(),
                 src.installedAssetVersion ? src.installedAssetVersion() : 0);
  });
  // The right side of += is evaluated before the left, so if sceneName throws, the label is
  // missing too. The user piece below appends its label in a statement of its own and keeps it.
  Piece([&] { (sb += "\r\n* scene:") += src.sceneName ? src.sceneName() : std::string("None"); });
  Piece([&] {
    sb += "\r\n* user:";
    sb += engine::Preferences::HasKey(kUserIdKey) ? engine::Preferences::GetString(kUserIdKey) : std::string("null");
  });
  Piece([&] {
    const uint64_t now = static_cast<uint64_t>(engine::Clock::NowMillis());
    // Subtracted as integers first: a float has about seven digits, so converting a large clock
    // value before the subtraction would lose the milliseconds. A difference of 1500 gives 1.5.
    const float seconds = static_cast<float>(now - s.logPlayTime) * 0.001f;
    sb += Format("\r\n* playtime:{0} sec", seconds);
  });
  Piece([&] { sb += Format("\r\n* restart:{0}", src.restartGeneration ? src.restartGeneration() : 0); });
  Piece([&] {
    // A missing source and a source that reports no cache both end in the same zero line.
    const std::optional<RamCacheState> cache = src.ramCache ? src.ramCache() : std::nullopt;
    if (!cache) {
      sb += "\r\n* wwwfile.ramcache size:0 MB, count:0, commited:0";
      return;
    }
    const float megabytes = static_cast<float>(cache->weightBytes) / 1024.0f / 1024.0f;
    sb +=
        Format("\r\n* wwwfile.ramcache size:{0} MB, count:{1}, commited:{2}", megabytes, cache->count, cache->commited);
  });
  Piece([&] {
    if (!src.loadWorkers) return;
    const auto workers = src.loadWorkers();
    if (!workers) return;
    for (size_t i = 0; i < workers->size(); ++i) {
      const std::optional<LoadWorkerState>& worker = (*workers)[i];
      // An absent worker still gets a line, so the printed indexes match the positions in the
      // list.
      if (!worker) {
        sb += Format("\r\n* wwwfile.worker[{0}]:null", i);
        continue;
      }
      // A worker without a queue reads count:0, the same as one whose queue is empty.
      sb += Format("\r\n* wwwfile.worker[{0}]:{1}, count:{2}", i, StateName(worker->state), worker->queued.value_or(0));
    }
  });
  Piece([&] {
    // Unlike the cache line, this one is left out altogether when there is nothing to report.
    if (!src.soloCount) return;
    if (const std::optional<int32_t> solo = src.soloCount()) sb += Format("\r\n* wwwfile.worker(solo):{0}", *solo);
  });
  Piece([&] { sb += "\r\n"; });
  // sb refers to the shared buffer, so this returns a copy and the buffer stays for the next
  // entry.
  return sb;
}

// Two runs that start in the same second get the same name and append to one file.
std::string DebugControl::ErrorLogFileName(DateTime utc) {
  return Format("gn_error.{0}.{1}.{2}.{3}.{4}.{5}.txt", utc.Year(), utc.Month(), utc.Day(), utc.Hour(), utc.Minute(),
                utc.Second());
}

namespace shell_hooks {
void ResetDebugControl() {
  // Must come before the assignment, which drops the listener id and would leave the listener
  // registered. The fresh state makes the next Open act as the first of a process.
  DebugControl::Close();
  State() = DebugState{};
}
}  // namespace shell_hooks

}  // namespace gn
