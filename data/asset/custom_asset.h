#pragma once
// Text assets outside the CDN caches: read a text from a url, read a local
// text file, write one safely through a backup file, and keep a data file up
// to date with the version file beside it. Each waiting operation is a frame
// task on the main thread that reports a result code and a text.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/tasks/task.h"
#include "foundation/cancellable_signal.h"

namespace gn {

class CustomAssetControl {
 public:
  enum class DOWNLOAD_RESULT : int32_t { Ok = 0, Except = 1 };
  enum class WRITE_RESULT : int32_t { Ok = 0, Except = 1 };
  enum class CHECK_VERSION_RESULT : int32_t { Saved = 0, New = 1, Except = 2 };
  enum class UPDATE_RESULT : int32_t { Ok = 0, Except = 1 };

  using Signal = std::shared_ptr<Ext::Async::CancellableSignal>;
  using Text = std::optional<std::string>;
  using DownloadCallback = std::function<void(DOWNLOAD_RESULT, const Text&)>;
  using WriteCallback = std::function<void(WRITE_RESULT, const Text&)>;
  using CheckVersionCallback = std::function<void(CHECK_VERSION_RESULT, const Text&)>;
  using UpdateCallback = std::function<void(UPDATE_RESULT, const Text&)>;

  static void Download(Signal signal, std::string url, DownloadCallback callback);
  // False for a missing file (no text) or a read error (its description).
  static bool TryReadFile(const std::string& filePath, std::string& rawText);
  static void Write(Signal signal, std::string filePath, std::string rawText, WriteCallback callback);
  static void CheckVersion(Signal signal, std::string verUrl, std::string verFilePath, std::string dataFilePath,
                           CheckVersionCallback callback);
  static void Update(Signal signal, std::string verUrl, std::string verFilePath, std::string dataUrl,
                     std::string dataFilePath, Text newVersion, UpdateCallback callback);

  static engine::Task OnDownload(Signal signal, std::string url, DownloadCallback callback);
  static engine::Task OnWrite(Signal signal, std::string filePath, std::string rawText, WriteCallback callback);
  static engine::Task OnCheckVersion(Signal signal, std::string verUrl, std::string verFilePath,
                                     std::string dataFilePath, CheckVersionCallback callback);
  static engine::Task OnUpdate(Signal signal, std::string verUrl, std::string verFilePath, std::string dataUrl,
                               std::string dataFilePath, Text newVersion, UpdateCallback callback);
};

}  // namespace gn
