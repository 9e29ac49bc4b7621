/*
 * Runs the flow that shows a song's anniversary popup and reports back to the caller. Start()
 * builds the texts from the song's state of the day, preloads textures behind the loading
 * indicator, then opens the popup, whose closing answers the caller and drops the instance. The
 * callbacks hold no pointer to the instance; they carry the generation number of their flow and
 * look the instance up again, so a callback from a replaced or closed flow does nothing to the
 * current one.
 */
#include "features/select_music/catalogue/music_anniversary_assist.h"

#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

// The static pointer owns the instance; a pointer taken from Instance() dangles after Close().
std::unique_ptr<MusicAnniversaryAssist>& TheInstance() {
  static std::unique_ptr<MusicAnniversaryAssist> instance;
  return instance;
}

// Counts the openings and closings, so that a preload or popup of an earlier
// flow finds out it is stale even after the instance was made anew.
uint64_t& Generation() {
  static uint64_t generation = 0;
  return generation;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// The locale text of a position: vocal, dance, rhythm; none for any other.
int32_t PositionText(std::optional<PositionType> position) {
  if (!position) return 0;
  switch (static_cast<int32_t>(*position)) {
    case 0: return 51003001;
    case 1: return 51003002;
    case 2: return 51003003;
    default: return 0;
  }
}

}  // namespace

MusicAnniversaryAssist* MusicAnniversaryAssist::Instance() { return TheInstance().get(); }

void MusicAnniversaryAssist::Open(int16_t musicCode, CompleteCallback callback) {
  if (!TheInstance()) TheInstance() = std::make_unique<MusicAnniversaryAssist>();
  TheInstance()->Start(musicCode, std::move(callback));
}

void MusicAnniversaryAssist::Close() {
  ++Generation();
  TheInstance().reset();
}

std::shared_ptr<MusicAnniversaryPopup::Params> MusicAnniversaryAssist::MakeParams(const MusicControlData& song) {
  auto p = std::make_shared<MusicAnniversaryPopup::Params>();
  const int32_t birthdayDays = GameControl::BirthdayBonusDays, releaseDays = GameControl::ReleaseBonusDays;
  // Without the record the title, messages and button text stay empty, while both panels are still
  // filled.
  if (const LocalePopupControl::Data* record = LocalePopupControl::Find(kPopupText)) {
    p->title = record->Title();
    // A window is the day itself plus the same number of days on both sides: 3 days give 2 * 3 + 1
    // = 7.
    p->messageList = {Format(record->GetMessage(0), song.AnniversaryBonusValue()),
                      Format(record->GetMessage(1), birthdayDays, 2 * birthdayDays + 1, releaseDays, 2 * releaseDays + 1)};
    p->btnOkText = record->GetButton(0);
  }

  ReleaseView::Params& release = p->releaseViewparam;
  release.title = Text(kReleaseTitle);
  release.nothingText = Text(kNothingText);
  release.isRelease = song.IsReleaseBonus();
  if (release.isRelease) {
    release.releaseTitle = Text(kReleaseDateTitle);
    release.releaseDate = Format(Text(kReleaseDate), TimeExtension::MsToDateTime(song.ReleaseDate()));
    release.bonusText = Format(Text(kBonusText), GameControl::ReleaseBonusValue);
    release.bonusPeriod = song.AnniversaryPeriod();
  }

  BirthdayView::Params& birthday = p->birthdayViewparam;
  birthday.title = Text(kBirthdayTitle);
  birthday.nothingText = Text(kNothingText);
  for (const int16_t code : song.BirthdayArtists()) {
    const ArtistControl::Data* artist = ArtistControl::Find(code);
    if (!artist) continue;
    BirthdayItemView::Params& item = birthday.paramsList.emplace_back();
    item.artistPath = artist->ProfileImagePath();
    item.name = artist->Name();
    // Code 0 means no position text, and the name then stands without brackets.
    if (const int32_t position = PositionText(artist->Position()))
      item.name = Format("{0} ({1})", item.name, Text(position));
    item.birthday = artist->Birthday();
    item.bonus = Format(Text(kBonusText), GameControl::BirthdayBonusValue);
    item.period = artist->AnniversaryPeriod();
  }
  return p;
}

void MusicAnniversaryAssist::Complete(bool result) {
  // The callback is taken out and the flow marked as ended before the call, so a second Complete()
  // finds nothing left to answer.
  CompleteCallback callback = std::exchange(completeCallback, nullptr);
  running_ = false;
  popup_ = nullptr;
  if (callback) callback(result);
}

void MusicAnniversaryAssist::Start(int16_t musicCode, CompleteCallback callback) {
  // The popup is held in a local because Complete() clears popup_. Abort() comes last: the close
  // callback it may trigger finds a newer generation and cannot answer again.
  if (running_) {
    // A flow still open: its caller hears first, and its popup goes.
    engine::Ref<Popup> old = popup_;
    ++Generation();  // its preload and popup are stale from now on
    Complete(false);
    if (old) old->Abort();
  }
  const uint64_t generation = ++Generation();
  running_ = true;
  completeCallback = std::move(callback);
  const MusicControlData* song = MusicControl::GetData(musicCode);
  if (!song) {
    // Answer first, then close: Close() destroys this very object, so no member may be touched
    // after it.
    Complete(false);
    Close();
    return;
  }
  std::shared_ptr<MusicAnniversaryPopup::Params> p = MakeParams(*song);
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture({}, [p, generation] {
    // Runs before the stale check, so that the Active() of an abandoned flow is matched as well.
    LoadingIndicator::Complete();
    MusicAnniversaryAssist* self = Instance();
    if (!self || generation != Generation()) return;
    Popup* pop = ViewControl::OpenPopup(
        MusicAnniversaryPopup::kName, p,
        [generation](Popup*, Popup::Result&) {
          MusicAnniversaryAssist* self = Instance();
          if (!self || generation != Generation()) return;
          self->Complete(true);
          Close();
        },
        {}, true);
    // No popup means no close callback will come, so the caller is answered here.
    if (!pop) {
      self->Complete(false);
      Close();
      return;
    }
    self->popup_ = pop;
  });
}

}  // namespace gn
