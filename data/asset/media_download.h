#pragma once
// The media download of the loader: the media paths the content controls
// register, sized before the download and fetched in batches of 100 with at
// most 20 paths examined per frame. State is static, main thread only. The
// loader's state, progress and flags stay AssetControl's; the popups are
// reached through hooks the title screen sets.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/cdn/download_path.h"
#include "engine/tasks/task.h"
#include "foundation/cancellable_signal.h"

namespace gn {

class MediaDownload {
 public:
  using Signal = std::shared_ptr<Ext::Async::CancellableSignal>;
  static constexpr int32_t BATCH_SIZE = 100;
  static constexpr int32_t PATHS_PER_FRAME = 20;
  static constexpr uint32_t DOWNLOAD_OPTIONS = 50;  // save only + auto delete + progress
  // The popup text that asks to download the measured size.
  static constexpr int32_t DOWNLOAD_SIZE_POPUP = 53;

  // The popups of the download. Each answers through its callback later.
  struct Hooks {
    // Opens popup text DOWNLOAD_SIZE_POPUP with `message` (its first
    // message with the size filled in); answers true on OK.
    std::function<void(const std::string& message, std::function<void(bool ok)> answer)> confirm;
    // Whether the device has a network connection.
    std::function<bool()> isConnected;
    // The network-not-connected popup; `closed` runs on either button.
    std::function<void(std::function<void()> closed)> networkPopup;
  };
  static void SetHooks(Hooks hooks);

  // ---- registration
  static void AddDownloadPath(std::shared_ptr<WWWFile::DownloadPath> path);
  static void ClearDownloadPaths();
  static bool HasDownloadPathList();
  static size_t DownloadPathCount();
  static std::vector<const WWWFile::DownloadPath*> GetDownloadList();

  // ---- consent
  static bool IsConfirmedDownload();
  static void SetIsConfirmedDownload(bool value);
  static bool IsResourceDownloadComplete();
  static void SetIsResourceDownloadComplete(bool value);
  // Whether a size asks the player first (more than 0.1 MiB in float).
  static bool NeedsConfirm(double bytes);
  static void OnDownloadConfirm();
  // A server message with the size in MiB in place of every literal "{0}",
  // written with one decimal; the message itself is never a pattern.
  static std::string FormatDownloadSize(std::string_view message, double mebibytes);

  // The range end of each batch for a list of `count` paths.
  static std::vector<float> BatchRangeEnds(int32_t count);

  // Stops the running download and starts a new one. A missing signal gets
  // one of the download's own, so a failed batch always ends the download.
  static void StartResourceDownload(Signal signal = nullptr);
  // Ends the running download (the loader's close calls it).
  static void Stop();
  static bool IsRunning();

 private:
  static engine::Task ResourceDownload(Signal signal);
  static engine::Task OnDownloadFromList(Signal signal);
  static engine::Task OnDownload(Signal signal, int32_t startIndex, int32_t endIndex);
};

}  // namespace gn
