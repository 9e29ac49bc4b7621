/*
 * Carries one song through network check, questions, download and answer, with the running flow
 * held in a static slot and tagged by a run number. Start picks the branch; popups come back
 * through Answer, downloads through the callback in StartDownload, pauses through WaitThen. Those
 * callbacks hold the run number instead of a pointer and look the flow up again, because a popup
 * or download call may destroy or reuse the flow object. The caller is answered in Complete, or in
 * Open when a new flow replaces a running one.
 */
#include "data/asset/install_music_assist.h"

#include <filesystem>
#include <exception>
#include <string>
#include <utility>

#include "app/shell/local_config.h"
#include "app/ui/download_confirm_popup.h"
#include "app/ui/gauge_popup.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "data/asset/cache_cleaner.h"
#include "data/asset/media_download.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/network_status_check.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

struct State {
  std::unique_ptr<InstallMusicAssist> instance;
  // Counts up once per Open and never goes back, so a late callback of run 3 finds nothing once
  // run 4 has begun.
  uint64_t lastRun = 0;
};

State& S() {
  static State state;
  return state;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// The percent texts of the gauge ("0.00 %", "100 %").
std::string Percent(float value, const char* format) { return ToString(value, format); }

Ext::NetworkStatusCheck::NETWORK_STATUS_TYPE NetworkType() {
  using Type = Ext::NetworkStatusCheck::NETWORK_STATUS_TYPE;
  try {
    const Type type = Ext::NetworkStatusCheck::GetNetworkType();
    // A kind this build does not name counts as no connection.
    return type == Type::WIFI || type == Type::MOBILE ? type : Type::NOT_CONNECT;
  } catch (const std::exception& e) {
    // A failed query counts as offline, so the player gets the retry popup instead of an exception
    // ending the flow.
    Ext::DebugX::LogWarning(std::string(e.what()));
    return Type::NOT_CONNECT;
  }
}

}  // namespace

InstallMusicAssist* InstallMusicAssist::Instance() { return S().instance.get(); }

InstallMusicAssist* InstallMusicAssist::Live(uint64_t run) {
  InstallMusicAssist* assist = Instance();
  return assist && assist->run_ == run ? assist : nullptr;
}

void InstallMusicAssist::Keep(uint64_t run, Popup* popup) {
  // The popup was opened before this check runs, so a flow that ended inside the opening call
  // keeps nothing; neither does a null popup.
  if (InstallMusicAssist* assist = Live(run); assist && popup)
    assist->popups_.push_back({popup, popup->GetParamShared()});
}

void InstallMusicAssist::AbortPopups(std::vector<OwnPopup> popups) {
  for (const OwnPopup& own : popups) {
    Popup* pop = own.popup.get();
    // The list only grows during a flow: after two offline retries it may hold one recycled popup
    // object under several parameter objects, and only the entry with the current ones matches.
    if (pop && pop->IsOpened() && pop->GetParamShared() == own.params) pop->Abort();
  }
}

void InstallMusicAssist::Open(CompleteCallback callback) {
  State& s = S();
  if (s.instance) {
    // The earlier caller learns that its flow gave up before this one starts.
    CompleteCallback earlier = std::move(s.instance->completeCallback);
    // Emptied before anything is cancelled, so a Complete reached from inside the calls below has
    // nobody to answer and the earlier caller hears false only once.
    s.instance->completeCallback = nullptr;
    s.instance->CancelDownload();
    // Taken after the cancel, so a popup opened by a last callback of the cancelled download is
    // closed too.
    std::vector<OwnPopup> popups = std::move(s.instance->popups_);
    s.instance->popups_.clear();
    AbortPopups(std::move(popups));
    if (earlier) earlier(false);
  }
  // The earlier caller may have closed the flow from its answer, which empties the slot; otherwise
  // the same object serves the new run.
  if (!s.instance) s.instance = std::make_unique<InstallMusicAssist>();
  InstallMusicAssist& assist = *s.instance;
  assist.run_ = ++s.lastRun;
  assist.completeCallback = std::move(callback);
  assist.downloadProgress = 0;
  assist.music_ = GameControl::SelectedMusic();
  // Start may finish the flow and destroy the object, so nothing touches it after this call.
  assist.Start();
}

void InstallMusicAssist::Close() {
  State& s = S();
  if (!s.instance) return;
  // The slot is emptied first: callbacks fired by the cancel or the aborts then find no live flow
  // and do nothing.
  std::unique_ptr<InstallMusicAssist> gone = std::move(s.instance);
  gone->CancelDownload();
  AbortPopups(std::move(gone->popups_));
}

void InstallMusicAssist::Complete(bool isOk) {
  // Moved to a local because Close destroys the object that holds it.
  CompleteCallback callback = std::move(completeCallback);
  completeCallback = nullptr;
  Close();  // this object is gone from here on
  if (callback) callback(isOk);
}

void InstallMusicAssist::CancelDownload() {
  Ext::Async::CancellableSignal::Cancel(downloadSignal_);
  downloadSignal_.reset();
}

// May run more than once in a flow: OK in the offline popup comes back here, and song and network
// are then checked anew under the same run number.
void InstallMusicAssist::Start() {
  if (!music_) {
    Complete(false);
    return;
  }
  if (music_->IsInstalledAll()) {
    Stamp();
    Complete(true);
    return;
  }
  using Type = Ext::NetworkStatusCheck::NETWORK_STATUS_TYPE;
  const uint64_t run = run_;
  switch (NetworkType()) {
    case Type::WIFI:
      DownloadChoice();
      break;
    case Type::MOBILE:
      Keep(run, ViewControl::OpenDownloadByDataWarningPopup(
                    Answer(run, [](InstallMusicAssist& assist) { assist.DownloadChoice(); })));
      break;
    case Type::NOT_CONNECT:
      // The indicator goes off while the popup waits for the player and on again with OK, before
      // the next check.
      LoadingIndicator::Complete();
      Keep(run, ViewControl::OpenNetworkNotConnectedPopup(Answer(run, [](InstallMusicAssist& assist) {
             LoadingIndicator::Active();
             assist.Start();
           })));
      break;
  }
}

// The image and the song (not the charts), each with its side file: the song
// clean-up keeps the songs played last. An I/O error ends the stamping (and
// turns it off for good); the song still counts as installed.
void InstallMusicAssist::Stamp() {
  const auto now = std::filesystem::file_time_type::clock::now();
  try {
    for (const auto* path : {music_->ImagePath().get(), music_->SoundDownloadPath().get()}) {
      if (!path || !path->UnsafeAccess_FilePath()) continue;
      const std::string& file = *path->UnsafeAccess_FilePath();
      CacheCleaner::SetLastWriteTime(file, now);
      CacheCleaner::SetLastWriteTime(WWWFile::MakeVersionPath(file), now);
    }
  } catch (const std::filesystem::filesystem_error&) {
  }
}

void InstallMusicAssist::DownloadChoice() {
  if (LocalConfig::ENABLE_LOADING_MUSIC_POPUP)
    ConfirmSize();
  else
    DownloadWithoutPopups();
}

void InstallMusicAssist::ConfirmSize() {
  const double bytes = static_cast<double>(URLsControl::GetFileSize(MusicDownload::MusicPaths(*music_)));
  auto p = std::make_shared<DownloadConfirmPopup::Params>();
  // Without the record the popup still opens, with icon, title, button and size texts left at
  // their defaults.
  if (const LocalePopupControl::Data* record = LocalePopupControl::Find(kConfirmPopupCode)) {
    p->icon = record->Icon();
    p->title = record->Title();
    p->btnOkText = record->GetButton(1);
    p->btnCancelText = record->GetButton(0);
    // The server's text is no pattern: only its literal "{0}" takes the size.
    p->downloadSize = MediaDownload::FormatDownloadSize(record->GetMessage(0), bytes / 1048576.0);
  }
  p->albumPath = music_->AlbumImagePath();
  p->groupName = music_->DisplayGroupName();
  p->musicName = music_->MusicName();
  p->tipDelayTime = 0.1f;
  p->tipDisplayTerm = ViewControl::LoadingTipTerm();
  p->delegateTipMessage = [] { return ViewControl::GetLoadingTip(); };
  const uint64_t run = run_;
  Keep(run, ViewControl::OpenPopup(kConfirmPopup, p,
                                   Answer(run, [](InstallMusicAssist& assist) { assist.DownloadWithGauge(); }), {},
                                   true));
}

// The download starts before the gauge opens, and both share one parameter object: the end of the
// download rewrites it to the finished texts, whether or not the gauge is up yet.
void InstallMusicAssist::DownloadWithGauge() {
  downloadProgress = 0;
  auto p = std::make_shared<GaugePopup::Params>();
  p->icon = Text(120701001);
  p->title = Text(120702001);
  p->message = Percent(0, "P");
  p->btnOkText = Text(120804001);
  p->btnCancelText = Text(120704001);
  const uint64_t run = run_;
  p->progressCallback = [run](GaugePopup* popup) -> float {
    InstallMusicAssist* assist = Live(run);
    if (!assist) return 0;
    popup->SetMessageString(0, Percent(assist->downloadProgress, "P"));
    return assist->downloadProgress;
  };
  p->delayTime = 0.1f;
  p->displayTerm = ViewControl::LoadingTipTerm();
  p->delegateTipMessage = [] { return ViewControl::GetLoadingTip(); };

  StartDownload([p](InstallMusicAssist&) {
    p->icon = Text(120801001);
    p->title = Text(120802001);
    p->message = Percent(1.0f, "P0");
    p->backBtnIsOk = true;
  });
  // The download may have ended the flow inside the call; without this check the gauge would open
  // with no flow left to close it.
  if (!Live(run)) return;
  // Cancel or close during the download gives up (closing ends the download).
  Keep(run, ViewControl::OpenPopup(kGaugePopup, p, Answer(run, [run](InstallMusicAssist&) {
                                     WaitThen(run, [](InstallMusicAssist& a) { a.Complete(true); });
                                   }),
                                   {}, true));
}

// Also the way a retry runs: a gauge left open from the first try reads the new progress, and
// Complete closes it.
void InstallMusicAssist::DownloadWithoutPopups() {
  StartDownload([](InstallMusicAssist& assist) { assist.Complete(true); });
}

void InstallMusicAssist::StartDownload(std::function<void(InstallMusicAssist&)> done) {
  const uint64_t run = run_;
  MusicDownload::Signal signal =
      MusicDownload::DownloadMusic(music_, [run, done = std::move(done)](float progress, bool isDone, bool isFailed) {
        InstallMusicAssist* assist = Live(run);
        if (!assist) return;
        if (isDone && isFailed) {
          // The progress stays as it was (a cancelled load reads as complete),
          // so a gauge below does not turn to its finished look.
          assist->OpenFailedPopup();
          return;
        }
        assist->downloadProgress = progress;
        if (isDone) done(*assist);
      });
  // The callback may already have run, and even ended the flow, before the signal comes back; it
  // is stored only for the run that asked for it.
  if (InstallMusicAssist* assist = Live(run)) assist->downloadSignal_ = std::move(signal);
}

void InstallMusicAssist::OpenFailedPopup() {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(120901001);
  p->title = Text(120902001);
  p->message = Text(120903001);
  p->btnOkText = Text(120904001);
  p->btnCancelText = Text(120904002);
  const uint64_t run = run_;
  Keep(run, ViewControl::OpenPopup(kGaugeFailedPopup, p, Answer(run, [run](InstallMusicAssist&) {
                                     WaitThen(run, [](InstallMusicAssist& a) { a.DownloadWithoutPopups(); });
                                   }),
                                   {}, true));
}

Popup::OnResultCallback InstallMusicAssist::Answer(uint64_t run, std::function<void(InstallMusicAssist&)> onOk) {
  return [run, onOk = std::move(onOk)](Popup*, Popup::Result& result) {
    InstallMusicAssist* assist = Live(run);
    if (!assist) return;
    if (result.isOk)
      onOk(*assist);
    else
      assist->Complete(false);
  };
}

void InstallMusicAssist::WaitThen(uint64_t run, std::function<void(InstallMusicAssist&)> then) {
  LoadingIndicator::Active();
  auto done = [run, then](WaitData&) {
    LoadingIndicator::Complete();
    if (InstallMusicAssist* assist = Live(run)) then(*assist);
  };
  // A false result means the callback was not taken, so it is called below; otherwise the
  // indicator would stay on.
  if (!Wait::Active(1.0f, true, done)) {
    // Without the wait service the flow goes on at once.
    WaitData now(0, false, false, {});
    done(now);
  }
}

}  // namespace gn
