#pragma once
// The error log: every error, assertion, warning and uncaught failure that
// reaches the platform logger on the main thread is appended, with a snapshot
// of the app's state, to "gn_error.<UTC start of the run>.txt" in the
// temporary folder, at most 200 entries a run. Plain log records are not
// written. Credentials in a message are masked before it is written.
//
// The system control opens it at start-up and closes it at shutdown; a soft
// restart closes and opens it again, which only removes and adds the
// listener: the file and the entry count belong to the process run. At the
// first open the oldest error-log files of earlier runs are removed, so that
// this run's file and the 19 newest others remain.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/logger.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/date_time.h"

namespace gn {

class DebugControl {
 public:
  static constexpr int32_t kErrorLogLimit = 200;
  static constexpr size_t kKeptErrorLogFiles = 20;
  static constexpr size_t kErrorLogCapacity = 1024;

  // What an entry reports of parts of the app that live elsewhere (the
  // version settings, the master data, the scene switcher, the restart, the
  // CDN loader). Each source is optional; a missing one writes its empty
  // form. The system control installs them when it opens the app.
  struct RamCacheState {
    int64_t weightBytes = 0;
    int32_t count = 0;
    int32_t commited = 0;
  };
  struct LoadWorkerState {
    CoroutineTaskManager::STATE state = CoroutineTaskManager::STATE::Sleep;
    std::optional<int32_t> queued;  // none: the worker has no queue
  };
  struct StateSource {
    std::function<std::string()> versionStringDevelopment;
    std::function<int32_t()> installedAssetVersion;
    std::function<std::string()> sceneName;  // the member name of the current scene kind
    std::function<int32_t()> restartGeneration;
    std::function<std::optional<RamCacheState>()> ramCache;  // none: no memory cache
    // none: no worker list; an absent entry: no worker at that index
    std::function<std::optional<std::vector<std::optional<LoadWorkerState>>>()> loadWorkers;
    std::function<std::optional<int32_t>()> soloCount;  // none: no solo list
  };
  static void SetStateSource(StateSource source);

  // Close(), then listen to the logger. The first open of the process also
  // notes the platform clock, names this run's file, sets the entry limit
  // and removes the oldest error-log files.
  static void Open();
  static void Close();
  static bool IsOpened();
  static bool IsFirstOpen();
  // The platform clock (milliseconds) at the first open.
  static uint64_t LogPlayTime();
  static const std::string& ErrorLogFilePath();
  // Entries still allowed in this run.
  static int32_t ErrorLogLimit();

  // The listener: errors, assertions, warnings and exceptions logged on the
  // main thread while the app runs are appended to the file. Failures are
  // swallowed, and a record logged while an entry is being built is skipped.
  static void LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  // One entry, counted against the limit; empty once the limit is used up.
  static std::string GetErrorComment(std::string_view log, std::string_view stackTrace, engine::LogType type);

  // "gn_error.{year}.{month}.{day}.{hour}.{minute}.{second}.txt" of a UTC
  // time, plain decimals without leading zeros.
  static std::string ErrorLogFileName(DateTime utc);
};

}  // namespace gn
