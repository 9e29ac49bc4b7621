#pragma once
// The step of the play's loading screen that makes sure the selected song is
// installed: an installed song gets fresh last-write times (so the song
// clean-up keeps recently played songs); otherwise the flow asks about mobile
// data or a missing network, downloads the song's files (with a size question
// and a progress gauge when the build switch asks for them) and offers a
// retry after a failure. One flow at a time; its caller is answered exactly
// once, with true when the song is installed.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/popup.h"
#include "data/asset/music_download.h"
#include "features/select_music/catalogue/music_control.h"

namespace gn {

class InstallMusicAssist {
 public:
  using CompleteCallback = std::function<void(bool isInstalled)>;

  static constexpr const char* kConfirmPopup = "Custom/Popup_Download_Confirm";
  static constexpr const char* kGaugePopup = "System/Popup_Gauge";
  static constexpr const char* kGaugeFailedPopup = "System/Popup_Gauge_Failed";
  static constexpr int32_t kConfirmPopupCode = 54;

  // The running flow; none between flows.
  static InstallMusicAssist* Instance();
  // Starts the flow for the selected song. A flow still running is answered
  // with false first, and its popups and download end.
  static void Open(CompleteCallback callback);
  // Drops the flow: its download ends and its popups close without answering.
  static void Close();
  // Closes the flow, then answers its caller once (the caller may start a
  // new flow from its answer).
  void Complete(bool isOk);

  float DownloadProgress() const { return downloadProgress; }
  const std::shared_ptr<MusicControl::Data>& Music() const { return music_; }

 private:
  void Start();
  void Stamp();
  void DownloadChoice();
  void ConfirmSize();
  void DownloadWithGauge();
  void DownloadWithoutPopups();
  void OpenFailedPopup();
  void CancelDownload();
  // Starts the song's download: a failure opens the retry question; otherwise
  // the progress is kept and `done` runs at the end.
  void StartDownload(std::function<void(InstallMusicAssist&)> done);
  // A call into a popup or a download may end this flow at once (its answer
  // comes inside the call), so the steps look the flow up by its run number
  // after such a call: none once it has ended or another flow has begun.
  static InstallMusicAssist* Live(uint64_t run);
  // Holds a popup of the run, so that closing the flow closes it too.
  static void Keep(uint64_t run, Popup* popup);
  // A popup answer for the run: OK runs `onOk`, any other answer gives up.
  static Popup::OnResultCallback Answer(uint64_t run, std::function<void(InstallMusicAssist&)> onOk);
  // After a touch-locked 1 s wait with the loading indicator on, runs `then`
  // for the run when it still lives (the indicator goes off either way).
  static void WaitThen(uint64_t run, std::function<void(InstallMusicAssist&)> then);

  CompleteCallback completeCallback;
  float downloadProgress = 0;
  std::shared_ptr<MusicControl::Data> music_;
  MusicDownload::Signal downloadSignal_;
  // The flow's popups with the parameters they were opened with: a closed
  // popup may be reused by another opener, and is then none of ours.
  struct OwnPopup {
    engine::Ref<Popup> popup;
    std::shared_ptr<Popup::Params> params;
  };
  std::vector<OwnPopup> popups_;
  // Closes the flow's popups that are still its own, without their answers.
  static void AbortPopups(std::vector<OwnPopup> popups);
  uint64_t run_ = 0;
};

}  // namespace gn
