/*
 * Runs the information popup: opens it for a league row, an arena row or the player, fills its
 * sections and carries out what its buttons ask for. An opening goes from Open through
 * RequestCardBookInfo to OpenInfoPopup, and ends in OnClosed and Complete, which answers the
 * caller. All of this shares one State record, whose generation number lets late answers from an
 * earlier opening be recognised and dropped. Handlers that start another flow hide the popup, hold
 * it by engine::Ref because it can vanish meanwhile, and show it again when the flow ends. The
 * On...Info providers fill the section records, and SelectedToggle must agree with the handlers on
 * which toggle means on.
 */
#include "features/settings/info_assist.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "features/account/flows/change_group_assist.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/lobby/news/news_control.h"
#include "features/lobby/notice/server_notice.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/clear_data_assist.h"
#include "features/settings/language_popup.h"
#include "features/settings/setting.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "native/video/video_control.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

#include "app/shell/system_control.h"
#include "features/account/flows/change_email_assist.h"
#include "features/account/flows/change_nickname_assist.h"
#include "features/account/flows/change_password_assist.h"
#include "features/account/flows/info_login_assist.h"
#include "features/account/flows/info_logout_assist.h"
#include "features/account/flows/leave_assist.h"
#include "features/account/flows/sign_up_assist.h"
#include "features/account/login/login_control.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/account/scenes/login_assist.h"

#include "app/shell/version_control.h"
#include "app/ui/wait.h"
#include "engine/device/application.h"
#include "engine/device/device_info.h"
#include "features/account/player/profile_control.h"
#include "features/card/card_item.h"
#include "features/card/card_view_data.h"
#include "features/card/theme_control.h"
#include "features/card_book/card_book_control.h"
#include "features/league/arena/arena_control.h"
#include "features/league/league_control.h"
#include "features/league/league_reward_assist.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/settings/info/edit_popup.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

// The popup text of the earphone mode's notice.
constexpr int32_t kBluetoothNotice = 61;
// The label of a social account's unlink button.
constexpr int32_t kUnlinkLabel = 40104042;
// Used both when music is switched on again and when it returns after the earphone adjustment, so
// the two end at the same loudness.
constexpr float kMusicVolume = 0.7f;

// The single record behind the static interface. There is one popup at a time, so a second opening
// replaces the first instead of adding to it.
struct State {
  // True from Open until Complete or Close. It already covers the wait for another player's card
  // book, when `popup` is still empty.
  bool opened = false;
  // Raised by each opening and by each close that must not be reported through OnClosed. A
  // callback keeps the number it started with and gives up when the two differ.
  uint64_t generation = 0;
  InfoAssist::CompleteCallback completeCallback;
  engine::Ref<Popup> popup;
  // The graphic quality when the popup opened; OnClosed compares it with the quality at closing to
  // see whether the player changed it.
  int32_t OpenGraphicOptionValue = -1;
  InfoAssist::RankingPtr ranking;
  InfoAssist::ArenaRankingPtr arenaRanking;
};

// A static inside the function is built on first use, so the record is ready even if another
// file's static initialisation calls in early.
State& S() {
  static State state;
  return state;
}

void PlaySound() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Takes the callback out and clears the state before calling it. The callback may call Open again
// at once; clearing afterwards would wipe out that new opening. The exchange also means the same
// callback is not called twice.
void Complete(bool isChangeScene) {
  State& s = S();
  InfoAssist::CompleteCallback callback = std::exchange(s.completeCallback, nullptr);
  s.opened = false;
  s.popup = nullptr;
  if (callback) callback(isChangeScene);
}

// Opens the current scene a second time, so that it is built again under the changed setting.
void ReopenScene() {
  LoadingIndicator::Active();
  SceneControl::OpenScene(SceneControl::SceneId());
}

// Runs when the popup closes by the player's own choice. Flows that close it themselves raise the
// generation first, so their close stops at the first check and the caller is not answered twice.
void OnClosed(uint64_t generation, const Popup::Result& r) {
  State& s = S();
  if (s.generation != generation) return;
  // Read before Complete, because the caller's callback may open the popup again, which stores a
  // new value here.
  const int32_t openedQuality = s.OpenGraphicOptionValue;
  Complete(r.isOk);
  // A quality that was changed and then changed back counts as unchanged. The scene is rebuilt
  // only after closing with X; other ways of closing leave that to whoever follows up.
  if (Setting::Quality() != openedQuality) {
    if (VideoControl* video = VideoControl::Instance()) video->SetForceVideo(true);
    if (r.isX) ReopenScene();
  } else if (SceneControl::SceneId() == SCENE_TYPE::Inventory && InfoAssist::inventorySortChange && r.isX) {
    ReopenScene();
  }
}

// Connects the popup's events to the functions below. Keys must be unique: std::map keeps the
// first of two entries with the same key and drops the other without a word.
std::map<InfoPopup::EVENT, InfoPopup::Handler> Handlers() {
  using E = InfoPopup::EVENT;
  return {{E::BgmSync, &InfoAssist::OnEventBgmSync},
          {E::Bluetooth, &InfoAssist::OnBluetoothEarphones},
          {E::SimpleNotice, &InfoAssist::OnSimpleNotice},
          {E::MusicInfo, &InfoAssist::OnMusicInfo},
          {E::InventorySort, &InfoAssist::OnInventorySort},
          {E::Graphic, &InfoAssist::OnEventGraphic},
          {E::Bgm, &InfoAssist::OnEventBgm},
          {E::Effect, &InfoAssist::OnEventEffect},
          {E::TouchSync, &InfoAssist::OnEventTouchSync},
          {E::BluetoothConfig, &InfoAssist::OnBluetoothEarphonesConfig},
          {E::Language, &InfoAssist::OnEventLanguage},
          {E::ClearCache, &InfoAssist::OnEventClearCache},
          {E::Edit, &InfoAssist::OnEventEdit},
          {E::RewardInfo, &InfoAssist::OnEventRewardInfo},
          {E::Record, &InfoAssist::OnEventRecordButton},
          {E::ArenaRecord, &InfoAssist::OnEventArenaRecordButton},
          {E::CardBook, &InfoAssist::OnEventCardBook},
          {E::Support, &InfoAssist::OnEventSupport},
          {E::Login, &InfoAssist::OnEventLogin},
          {E::Signup, &InfoAssist::OnEventSignup},
          {E::RegularSignup, &InfoAssist::OnEventRegularSignup},
          {E::ChangeEmail, &InfoAssist::OnEventChangeEmail},
          {E::ChangePassword, &InfoAssist::OnEventChangePassword},
          {E::AnotherLogin, &InfoAssist::OnEventAnotherLogin},
          {E::Leave, &InfoAssist::OnEventLeave},
          {E::Logout, &InfoAssist::OnEventLogout},
          {E::RegularGoogleSignup, &InfoAssist::OnEventRegularGoogleSignup},
          {E::RegularFacebookSignup, &InfoAssist::OnEventRegularFacebookSignup},
          {E::RegularAppleSignup, &InfoAssist::OnEventRegularAppleSignup},
          {E::GoogleSignout, &InfoAssist::OnEventGoogleSignout},
          {E::FacebookSignout, &InfoAssist::OnEventFacebookSignout},
          {E::AppleSignout, &InfoAssist::OnEventAppleSignout}};
}

// Shows the popup again, when it is still there.
void ShowAgain(const engine::Ref<InfoPopup>& info) {
  if (InfoPopup* pop = info.get()) pop->Show();
}

// The row whose user's card book is shown: the league row, else the arena
// row; none when neither has a user.
std::shared_ptr<Person> ShownPerson(const InfoAssist::RankingPtr& ranking, const InfoAssist::ArenaRankingPtr& arena) {
  if (ranking) return ranking->User;
  if (arena) return arena->User;
  return nullptr;
}

// With neither row present there is no other player to ask about, so this answers true and the
// card book request is skipped.
bool IsOwnRow(const InfoAssist::RankingPtr& ranking, const InfoAssist::ArenaRankingPtr& arena) {
  if (ranking) return ranking->IsMe();
  if (arena) return arena->IsMe();
  return true;
}

// The last step of an opening, reached at once or after the card book answer. The generation check
// stops an opening that was replaced or closed during the wait. The popup gets provider functions
// rather than finished records, so sections ask for their content when they need it.
void OpenInfoPopup(InfoPopup::TYPE type, uint64_t generation) {
  State& s = S();
  if (s.generation != generation) return;
  auto p = std::make_shared<InfoPopup::Params>();
  p->icon = ViewControl::Text(40101001);
  p->title = ViewControl::Text(type == InfoPopup::TYPE::Player ? 40102001 : 40102002);
  p->type = type;
  p->handlers = Handlers();
  p->infoBasicFunc = &InfoAssist::OnInfoBasic;
  p->infoOfficialFunc = &InfoAssist::OnInfoOfficial;
  p->infoCardBookFunc = &InfoAssist::OnInfoCardBook;
  p->infoRecordFunc = &InfoAssist::OnInfoRecord;
  p->infoSyncFunc = &InfoAssist::OnInfoSync;
  p->infoOptionFunc = &InfoAssist::OnInfoOption;
  p->infoSyncSimpleNoticeFunc = &InfoAssist::OnInfoSyncSimpleNoticeOption;
  p->infoMusinInventoryFunc = &InfoAssist::OnInfoMusicInventoryOption;
  p->infoSoundFunc = &InfoAssist::OnInfoSound;
  p->infoAccountFunc = &InfoAssist::OnInfoAccount;
  p->recycle = false;
  // Stored before the popup exists, so a change made in it can be told from the starting value.
  s.OpenGraphicOptionValue = Setting::Quality();
  s.popup = ViewControl::OpenPopup(
      InfoPopup::kPopup, std::move(p), [generation](Popup*, Popup::Result& r) { OnClosed(generation, r); },
      [](Popup*) { InfoAssist::inventorySortChange = false; });
}

// Asks for another player's card book, then opens the popup whatever the
// answer. A failed answer leaves no card book shown rather than an earlier
// player's.
void RequestCardBookInfo(InfoPopup::TYPE type, uint64_t generation) {
  State& s = S();
  std::shared_ptr<Person> person = ShownPerson(s.ranking, s.arenaRanking);
  // An id of -1 means there is no player to ask the server about. Here, as for the player's own
  // row, the popup opens directly.
  if (IsOwnRow(s.ranking, s.arenaRanking) || !person || person->ObjectID() == -1) {
    OpenInfoPopup(type, generation);
    return;
  }
  LoadingIndicator::Active();
  // `person` is captured as a shared pointer, so the user outlives the request even if another
  // opening replaces the rows in State meanwhile.
  CardBookControl::GetList(false, person->ObjectID(),
                           [type, generation, person](int32_t code, CardBookControl::InfoPtr info) {
                             // Comes before the generation check, so a late answer also takes down
                             // the indicator its request put up. With the two swapped, an
                             // abandoned request would leave the indicator on.
                             LoadingIndicator::Complete();
                             if (S().generation != generation) return;
                             if (code == 1000 && info) {
                               // The owner is attached and the entries are sorted and rated before
                               // the information is shared, because OnInfoCardBook reads the best
                               // entry straight from the shared object.
                               info->person = person;
                               info->Sort();
                               info->RefreshBestCard(false);
                               CardBookControl::SetOthersInfo(info);
                               CardBookControl::SetSharedInfo(info);
                             } else {
                               Ext::DebugX::LogWarning("InfoAssist: another player's card book could not be read");
                               // With null here OnInfoCardBook stops after the header and button
                               // text, so no badge appears.
                               CardBookControl::SetOthersInfo(nullptr);
                             }
                             OpenInfoPopup(type, generation);
                           });
}

}  // namespace

// Flipped by OnInventorySort rather than set, so switching the sort and then switching it back
// leaves it false and OnClosed does not rebuild the inventory.
bool InfoAssist::inventorySortChange = false;

bool InfoAssist::IsOpened() { return S().opened; }

// Opening while a popup is up, or still waiting for its card book, ends the earlier one first with
// the answer false. Both rows may be null. The callback is kept until Complete uses it or Close
// drops it.
void InfoAssist::Open(RankingPtr ranking, ArenaRankingPtr arenaRanking, InfoPopup::TYPE type,
                      CompleteCallback callback) {
  State& s = S();
  if (s.opened) {
    // The earlier caller is answered before the popup opens for the new one.
    Popup* earlier = s.popup.get();
    // Raised before the earlier popup is closed, so that its OnClosed finds an old number and does
    // nothing. Complete has emptied `s.popup` by the time of the Close, which is why the pointer
    // was fetched beforehand.
    ++s.generation;
    Complete(false);
    if (earlier) earlier->Close();
  }
  s.opened = true;
  s.completeCallback = std::move(callback);
  s.ranking = std::move(ranking);
  s.arenaRanking = std::move(arenaRanking);
  // The first opening gets 1. If a second replaces it, the number goes to 2 to cut off the first
  // popup and then to 3 for the new one, so an answer carrying 1 is ignored.
  const uint64_t generation = ++s.generation;
  RequestCardBookInfo(type, generation);
}

// Opens with the player's own league and arena rows.
void InfoAssist::Open(InfoPopup::TYPE type, CompleteCallback callback) {
  Open(LeagueControl::MyRanking(), ArenaControl::MyRanking(), type, std::move(callback));
}

// Copies the row, so the popup does not depend on the caller's list staying alive. There is no
// arena row in this case.
void InfoAssist::OpenMusicRanking(const Ranking& row, CompleteCallback callback) {
  Open(std::make_shared<Ranking>(row), nullptr, InfoPopup::TYPE::MusicRanking, std::move(callback));
}

const InfoAssist::RankingPtr& InfoAssist::ranking() { return S().ranking; }
const InfoAssist::ArenaRankingPtr& InfoAssist::arenaRanking() { return S().arenaRanking; }

// Ends the popup without answering the caller: the callback is dropped and the raised generation
// silences OnClosed. Use it when nobody should react to the closing.
void InfoAssist::Close() {
  State& s = S();
  ++s.generation;
  s.completeCallback = nullptr;
  s.opened = false;
  if (Popup* pop = s.popup.get()) pop->Close();
  s.popup = nullptr;
}

// Tells which toggle of a pair matches the current setting, and so must mirror the handlers. Most
// pairs use 0 for on and 1 for off; for the two sounds it is the other way round.
int32_t InfoAssist::SelectedToggle(InfoPopup::EVENT group) {
  using E = InfoPopup::EVENT;
  switch (group) {
    case E::BgmSync: return Setting::NoteSync();
    case E::Bluetooth: return GameControl::IsBluetooth() ? 0 : 1;
    case E::SimpleNotice: return Setting::LocalNotice() ? 0 : 1;
    case E::MusicInfo: return Setting::MusicInfo() ? 0 : 1;
    case E::InventorySort: return Setting::InventorySort() ? 0 : 1;
    // Quality -1 belongs to toggle 0 and other values to toggle 1, the same split that
    // OnEventGraphic writes.
    case E::Graphic: return Setting::Quality() == -1 ? 0 : 1;
    case E::Bgm: return LoginControl::IsPlayBgmSound() ? 1 : 0;
    case E::Effect: return LoginControl::IsPlayEffectSound() ? 1 : 0;
    // An event without a toggle pair gives -1, which SelectToggle treats as no toggle.
    default: return -1;
  }
}

void InfoAssist::OnEventBgmSync(InfoPopup*, int32_t index) {
  // Choosing the current value again is ignored, so it neither plays the sound nor stores
  // anything. The other toggle handlers start with the same kind of check.
  if (index == Setting::NoteSync()) return;
  PlaySound();
  Setting::SetNoteSync(index);
}

// Leaves the popup for the sync adjustment, which is played as a game scene. The popup is held by
// reference because it may be gone when the half-second fade ends.
void InfoAssist::OnEventTouchSync(InfoPopup* popup, int32_t) {
  PlaySound();
  engine::Ref<Popup> pop(popup);
  Fade::Out(engine::Color::black(), 0.5f, [pop] {
    IngameView::IsTutorialPlay = false;
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
    ++S().generation;  // the close below is this flow's own
    // Since the generation was just raised, OnClosed will not answer the caller, so it has to
    // happen here, before the popup closes and the scene changes.
    Complete(true);
    if (Popup* p = pop.get()) p->Close();
    SceneControl::OpenScene(SCENE_TYPE::IngameLoading);
  });
}

void InfoAssist::OnEventGraphic(InfoPopup*, int32_t index) {
  // Toggle 0 stores quality -1 and toggle 1 stores 0. With -1 stored, a second choice of toggle 0
  // gives -1 again and the next line returns.
  const int32_t wanted = index == 0 ? -1 : 0;
  if (wanted == Setting::Quality()) return;
  PlaySound();
  Setting::SetQuality(wanted);
}

// Stores the choice and applies it before touching the music. Switching off stops all background
// music; switching on resumes the saved piece, except in the two song selection scenes.
void InfoAssist::OnEventBgm(InfoPopup*, int32_t index) {
  const bool on = index != 0;
  if (on == LoginControl::IsPlayBgmSound()) return;
  LoginControl::SetIsPlayBgmSound(on);
  LoginControl::SetBgmSound();
  PlaySound();
  if (!on) {
    BgmPlayer::StopAllBgm();
    return;
  }
  const SCENE_TYPE scene = SceneControl::SceneId();
  if (scene != SCENE_TYPE::SelectMusic && scene != SCENE_TYPE::SelectMusicNova) BgmPlayer::PlaySaveBgm(kMusicVolume);
}

// The click sound is played only when effects were just switched on, and after the setting is
// applied, so that the player hears the result. Switching off stays silent.
void InfoAssist::OnEventEffect(InfoPopup*, int32_t index) {
  const bool on = index != 0;
  if (on == LoginControl::IsPlayEffectSound()) return;
  LoginControl::SetIsPlayEffectSound(on);
  LoginControl::SetEffectSound();
  if (on) PlaySound();
}

// Hides the popup and opens the language choice. After a real change the popup stays hidden, and
// RequestChangeLanguage decides whether it comes back or closes.
void InfoAssist::OnEventLanguage(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  auto p = std::make_shared<LanguagePopup::Params>();
  p->icon = ViewControl::Text(40801001);
  p->title = ViewControl::Text(40802001);
  p->message = ViewControl::Text(40803001);
  p->btnOkText = ViewControl::Text(40804001);
  p->language = LocaleControl::LanguageCode();
  // Redraws the message in the language being pointed at without storing it, so the player can
  // read the question before confirming.
  p->updateCallback = [](LanguagePopup* pop, int16_t language) {
    PlaySound();
    pop->Refresh(language, LocaleControl::GetStringWantlang(40803001, static_cast<Language>(language)));
  };
  ViewControl::OpenPopup(LanguagePopup::kPopup, std::move(p), [info](Popup*, Popup::Result& r) {
    // The cast gives null if the closing popup supplies another result type; both branches below
    // check for that before reading the language.
    const auto* result = dynamic_cast<const LanguagePopup::Result*>(&r);
    if (r.isOk && result && result->isChanged && result->language < 0) {
      // A choice of no language changes nothing.
      Ext::DebugX::LogWarning("InfoAssist: the language popup answered no language");
    } else if (r.isOk && result && result->isChanged) {
      // A language code of 0 or more reaches this point. The negative case was caught by the
      // branch above, so the server is not asked for a language that does not exist.
      RequestChangeLanguage(info.get(), result->language);
      // The ad services follow the region of the language stored now,
      // without waiting for the server.
      const bool japan = LocaleControl::LanguageBuiltInType() == Language::enUS;
      VAMPControl::initialize(japan ? VAMPControl::Region::Japan : VAMPControl::Region::Taiwan,
                              UserControl::IsAgeLimit());
      ADControl::CreateOfferwallPlacement();
      return;
    }
    // Reached on cancel, on OK without a change, and when no language was chosen.
    if (InfoPopup* pop = info.get()) pop->Show();
  });
}

// Asks the server first and stores the language locally only after it answered 1000, so a refusal
// leaves device and server in agreement.
void InfoAssist::RequestChangeLanguage(InfoPopup* popup, int16_t language) {
  LoadingIndicator::Active();
  engine::Ref<InfoPopup> info(popup);
  UserControl::ChangeLanguage(language, [info, language](int32_t code) {
    if (code != 1000) {
      // Refused: the popup comes back with the stored language unchanged.
      LoadingIndicator::Complete();
      Ext::DebugX::LogWarning("InfoAssist: the server refused the language change");
      if (InfoPopup* pop = info.get()) pop->Show();
      return;
    }
    LocaleControl::SetLanguageCode(language);
    NewsControl::SetLastTime(NewsControl::LastTime().AddDays(-1));
    // The current scene is opened again so that its texts are built in the new language. The popup
    // is closed from the scene's callback, and not before, so it lives until the scene has been
    // dealt with.
    SceneControl::OpenScene(SceneControl::SceneId(), [info] {
      ++S().generation;  // the close below is this flow's own
      Complete(true);
      if (InfoPopup* pop = info.get()) pop->Close();
    });
  });
}

// Switching off takes effect at once. Switching on shows a notice first, and the mode is set when
// that notice closes, whatever the answer; OK then goes on to the adjustment, and any other answer
// returns to the popup.
void InfoAssist::OnBluetoothEarphones(InfoPopup* popup, int32_t index) {
  const bool wanted = index == 0;
  if (wanted == GameControl::IsBluetooth()) return;
  PlaySound();
  if (!wanted) {
    GameControl::SetIsBluetooth(false);
    return;
  }
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  ViewControl::OpenLocalePopup(kBluetoothNotice, [info](bool ok) {
    GameControl::SetIsBluetooth(true);
    if (ok) {
      // The reference may be empty by now, so this can pass null; the adjustment checks for that
      // and still runs.
      OnBluetoothEarphonesConfig(info.get(), 0);
      return;
    }
    if (InfoPopup* pop = info.get()) pop->Show();
  });
}

// Reached from the config button and from the notice above.
void InfoAssist::OnBluetoothEarphonesConfig(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  // Music is muted during the adjustment. Afterwards the volume goes to the fixed 0.7, not to the
  // value it had before, so a different volume set elsewhere would be lost here.
  BgmPlayer::SetVolume(0);
  BluetoothAssist::Open([info](bool) {
    if (InfoPopup* pop = info.get()) pop->Show();
    BgmPlayer::SetVolume(kMusicVolume);
  });
}

void InfoAssist::OnSimpleNotice(InfoPopup*, int32_t index) {
  const bool wanted = index == 0;
  if (wanted == Setting::LocalNotice()) return;
  PlaySound();
  Setting::SetLocalNotice(wanted);
  // The stored setting and the notices themselves are separate, so both must be switched together.
  ServerNotice::SwitchNotice(wanted);
}

void InfoAssist::OnMusicInfo(InfoPopup*, int32_t index) {
  const bool wanted = index == 0;
  if (wanted == Setting::MusicInfo()) return;
  PlaySound();
  Setting::SetMusicInfo(wanted);
}

// Stores the new order. In the inventory scene it also sorts the lists behind the popup at once
// and notes the change, so that OnClosed can rebuild the scene.
void InfoAssist::OnInventorySort(InfoPopup*, int32_t index) {
  const bool wanted = index == 0;
  if (wanted == Setting::InventorySort()) return;
  PlaySound();
  Setting::SetInventorySort(wanted);
  if (SceneControl::SceneId() != SCENE_TYPE::Inventory) return;
  InventoryControl::SortDisplayGroupList(true);
  MusicControl::SortDisplayList();
  // One switch gives true and a second gives false again, as the order is then back where it
  // started.
  inventorySortChange = !inventorySortChange;
}

// The answer of the clearing flow is not used: the popup returns in either case.
void InfoAssist::OnEventClearCache(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  ClearDataAssist::Open([info](bool) {
    if (InfoPopup* pop = info.get()) pop->Show();
  });
}

void InfoAssist::OpenSignUp(Callback callback) { SignUpAssist::Open(std::move(callback)); }

void InfoAssist::OpenChangeEmail(Callback callback) { ChangeEmailAssist::Open(std::move(callback)); }

void InfoAssist::OpenChangePassword(Callback callback) { ChangePasswordAssist::Open(std::move(callback)); }

void InfoAssist::OpenAnotherLogin(Callback callback) { LoginAssist::OpenAnotherLogin(true, std::move(callback)); }

void InfoAssist::OpenLeave(bool isRegular, Callback callback) { LeaveAssist::Open(isRegular, std::move(callback)); }

// Signs out of the linked platform, forgets the account and restarts the game. On cancel nothing
// is touched and the callback gets false.
void InfoAssist::Logout(Callback callback) {
  InfoLogoutAssist::Open([callback = std::move(callback)](bool isOk, InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE type) {
    if (!isOk) {
      if (callback) callback(false);
      return;
    }
    using Type = InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE;
    if (type == Type::RegularGoogle) GoogleSignInControl::OnSignOut();
    if (type == Type::RegularFacebook) FacebookControl::OnSignOut();
    if (type == Type::RegularApple) AppleLoginControl::Close(true);
    LoginControl::ClearAccount();
    // The callback runs before the reset, because the reset tears down the popups that the
    // callback may refer to.
    if (callback) callback(true);
    SystemControl::Reset();
  });
}

// ---- the providers ----

namespace {

// The trophy's light is used for league classes whose number is above this one, not for the class
// itself.
constexpr int32_t kClassP3 = static_cast<int32_t>(LeagueWeeklyClass::CLASS_P3);

// Null for a negative code or for a code the profile table does not know, so callers need no check
// before asking.
InfoPathPtr ProfilePathOf(int32_t code) {
  const ProfileControl::Data* profile = code < 0 ? nullptr : ProfileControl::Find(code);
  return profile ? profile->ProfileImagePath() : nullptr;
}

InfoPathPtr EmblemPathOf(int16_t groupCode) {
  const GroupControl::Data* group = groupCode < 0 ? nullptr : GroupControl::Find(groupCode);
  return group ? group->EmblemImagePath : nullptr;
}

// Takes the class from LeagueControl and not from the row on display, so the popup shows that
// class whichever row was opened.
void FillLeague(InfoBasicView::Param& p) {
  const int32_t leagueClass = static_cast<int32_t>(LeagueControl::LeagueClass());
  p.isLeagueVisible = true;
  p.trophyIndex = leagueClass;
  p.useTrophyLight = leagueClass > kClassP3;
  p.className = LeagueControl::ClassName();
}

}  // namespace

// Name, picture and special code come from the league row when there is one, otherwise from the
// arena row; with neither they stay empty. The popup type then decides about the edit button and
// the league badge.
const InfoBasicView::Param* InfoAssist::OnInfoBasic(InfoBasicView& view, InfoPopup::TYPE type) {
  const State& s = S();
  InfoBasicView::Param& p = view.GetParam();
  if (s.ranking) {
    p.profilePath = ProfilePathOf(s.ranking->ProfileCode());
    p.nickname = s.ranking->Name();
    p.specialUserCode = s.ranking->SpecialUserCode();
  } else if (s.arenaRanking) {
    p.profilePath = ProfilePathOf(s.arenaRanking->ProfileCode());
    p.nickname = s.arenaRanking->Name();
    p.specialUserCode = s.arenaRanking->SpecialUserCode();
  }
  switch (type) {
    case InfoPopup::TYPE::MusicRanking:
      p.isEditVisible = false;
      p.isLeagueVisible = false;
      break;
    case InfoPopup::TYPE::LeagueRanking:
      p.isEditVisible = false;
      FillLeague(p);
      // In arena view the badge is always the arena one. Otherwise the league row's own flag
      // decides, and with no league row the badge follows whether there is an arena row.
      if (GameControl::IsArenaView()) p.isArena = true;
      else if (s.ranking) p.isArena = s.ranking->IsArena;
      else p.isArena = s.arenaRanking != nullptr;
      break;
    case InfoPopup::TYPE::Player:
      p.isEditVisible = true;
      FillLeague(p);
      p.isArena = false;
      break;
  }
  return &p;
}

// Chooses one of the two rows and shows its leader card, or the group of its best song when it has
// no card. With no rows just the two headers are set.
const InfoOfficialView::Param* InfoAssist::OnInfoOfficial(InfoOfficialView& view, InfoPopup::TYPE type) {
  const State& s = S();
  InfoOfficialView::Param& p = view.GetParam();
  p.groupHeader = ViewControl::Text(40103002);
  p.leaderCardHeader = ViewControl::Text(40103001);
  if (!s.ranking && !s.arenaRanking) return &p;
  bool leaguePreferred = s.ranking != nullptr;
  if (s.ranking && s.arenaRanking) {
    const auto league = s.ranking->TopRecord();
    const auto arena = s.arenaRanking->TopRecord();
    // A row without a best record counts as 0, and a tie goes to the league. For example, league
    // 900000 against arena 950000 prefers the arena, while 0 against 0 prefers the league.
    leaguePreferred = (league ? league->Score : 0) >= (arena ? arena->Score : 0);
  }
  // On the player's own popup the better score decides. On a ranking popup the game mode does:
  // arena view takes the arena row if there is one, and otherwise the league row wins whenever it
  // exists.
  bool useArena = false;
  if (type == InfoPopup::TYPE::Player) useArena = !leaguePreferred;
  else useArena = GameControl::IsArenaView() ? s.arenaRanking != nullptr : s.ranking == nullptr;
  std::optional<RecordInfo> top;
  Person::CardPtr card;
  if (useArena && s.arenaRanking) {
    top = s.arenaRanking->TopRecord();
    card = s.arenaRanking->CardItem();
  } else if (s.ranking) {
    top = s.ranking->TopRecord();
    card = s.ranking->CardItem();
  }
  // The leader card comes from the row itself; only the song's group, the
  // fallback without a card, needs a best record.
  if (card) {
    // Each table is asked separately, so an unknown group, artist or theme leaves just its own
    // name empty.
    const GroupControl::Data* group = GroupControl::Find(card->GroupCode());
    p.groupName = group ? group->Name() : std::string();
    p.emblemPath = EmblemPathOf(card->GroupCode());
    const ArtistControl::Data* artist = ArtistControl::Find(card->ArtistCode());
    p.artistName = artist ? artist->Name() : std::string();
    const ThemeControl::Data* theme = ThemeControl::Find(card->ThemeCode());
    p.themeName = theme ? theme->Name() : std::string();
  } else if (top && top->MusicID >= 0) {
    if (const MusicControl::Data* music = MusicControl::Find(top->MusicID)) {
      p.groupName = music->DisplayGroupName();
      p.emblemPath = EmblemPathOf(music->GroupCode());
    }
  }
  CardViewData::GetSmallCardViewData(card.get(), nullptr, false, p.cardParams);
  return &p;
}

// Fills the card book section from the information RequestCardBookInfo left behind. If that
// request failed, the section keeps its header and button text and has no badge.
const InfoCardBookView::Param* InfoAssist::OnInfoCardBook(InfoCardBookView& view) {
  InfoCardBookView::Param& p = view.GetParam();
  p.header = ViewControl::Text(181101002);
  p.btnText = ViewControl::Text(181101003);
  const CardBookControl::InfoPtr& info = CardBookControl::OthersInfo();
  if (!info) return &p;
  // emplace starts from a fresh badge, so fields not set below keep their defaults.
  CardBookStatusView::Param& badge = p.statusParams.emplace(CardBookStatusView::Param{});
  if (const CardBookControl::GroupItem* best = info->BestCardBook()) {
    CardBookControl::GroupItem seen = *best;  // the grade another player sees reads the entry's own field
    p.groupName = best->GroupName();
    badge.grade = seen.GetGrade(false);
    badge.gauge = best->Gauge;
    badge.isRGrade = badge.grade == static_cast<int32_t>(CardGrade::R);
    badge.level = best->Level;
    badge.isMaxLevel = best->IsMaxLevel();
  } else {
    // Known information without a best entry: a fixed text stands in for the group name and the
    // NON grade for the badge.
    p.groupName = ViewControl::Text(180701001);
    badge.grade = static_cast<int32_t>(CardGrade::NON);
  }
  return &p;
}

namespace {

// Writes the usable records over placeholders the caller has already put in `out`. Record i goes
// to slot i; gaps are not closed up, because the button index is later used to look the song up in
// the same row.
template <class Row>
void FillRecords(const Row& row, size_t slotCount, std::vector<InfoRecordView::Record>& out) {
  // Stops at the shorter of the two counts: 5 slots with 3 entries in `out` fill indexes 0 to 2.
  for (size_t i = 0; i < slotCount && i < out.size(); ++i) {
    const int16_t code = row.GetRecordMusic(static_cast<int32_t>(i));
    const MusicControl::Data* music = code < 0 ? nullptr : MusicControl::Find(code);
    if (!music) continue;
    const int32_t score = row.GetRecordScore(static_cast<int32_t>(i));
    const std::string name = music->MusicName();
    // A score of -1 marks a song without a result, while 0 is a real score and is shown. A skipped
    // entry keeps its placeholder.
    if (score == -1 || name.empty()) continue;
    out[i] = {music->AlbumImagePath(), name, score};
  }
}

}  // namespace

// Fills both halves of the record section, as the player can slide between them. A missing row
// leaves its half at total 0 with placeholders.
const InfoRecordView::Param* InfoAssist::OnInfoRecord(InfoRecordView& view) {
  const State& s = S();
  InfoRecordView::Param& p = view.GetParam();
  p.header = ViewControl::Text(40103003);
  p.arenaHeader = Format(ViewControl::Text(43003032), ArenaControl::GetArenaName(LeagueWeeklyClass::CLASS_M3));
  p.totalScoreHeader = ViewControl::Text(40103004);
  p.arenaTotalScoreHeader = p.totalScoreHeader;
  p.isLobbyModeArena = GameControl::IsArenaView();
  const InfoRecordView::Record empty{nullptr, ViewControl::Text(40103026), 0};
  // assign sets both size and content, so each slot of the view has a record before FillRecords
  // replaces some of them.
  p.slotParams.assign(view.slots.size(), empty);
  p.arenaSlotParams.assign(view.arenaSlots.size(), empty);
  if (s.ranking) {
    p.totalScore = s.ranking->Score;
    FillRecords(*s.ranking, view.slots.size(), p.slotParams);
  }
  if (s.arenaRanking) {
    p.arenaTotalScore = s.arenaRanking->Score;
    FillRecords(*s.arenaRanking, view.arenaSlots.size(), p.arenaSlotParams);
  }
  return &p;
}

const InfoSyncView::Param* InfoAssist::OnInfoSync(InfoSyncView& view) {
  InfoSyncView::Param& p = view.GetParam();
  p.bgmHeader = ViewControl::Text(40103005);
  p.bgmDefault = ViewControl::Text(40103006);
  p.bgmSlower = ViewControl::Text(40103007);
  p.touchHeader = ViewControl::Text(40103008);
  p.btnTouchSyncText = ViewControl::Text(40104007);
  // Goes through SelectedToggle so that the highlighted toggle and the stored setting come from
  // one place; the sections below do the same for their pairs.
  p.syncIndex = SelectedToggle(InfoPopup::EVENT::BgmSync);
  return &p;
}

const InfoOptionView::Param* InfoAssist::OnInfoOption(InfoOptionView& view) {
  InfoOptionView::Param& p = view.GetParam();
  p.graphicHeader = ViewControl::Text(40103014);
  p.graphicHigh = ViewControl::Text(40103015);
  p.graphicLow = ViewControl::Text(40103016);
  p.languageHeader = ViewControl::Text(40103028);
  p.btnLanguageText = ViewControl::Text(40104013);
  p.graphicIndex = Setting::Quality();
  return &p;
}

const InfoSyncSimpleNoticeView::Param* InfoAssist::OnInfoSyncSimpleNoticeOption(InfoSyncSimpleNoticeView& view) {
  InfoSyncSimpleNoticeView::Param& p = view.GetParam();
  p.bluetoothHeader = ViewControl::Text(40404102);
  p.bluetoothON_Name = ViewControl::Text(40404107);
  p.bluetoothOFF_Name = ViewControl::Text(40404108);
  p.bluetoothConfigBtnName = ViewControl::Text(40404112);
  p.simpleNoticeHeader = ViewControl::Text(40404109);
  p.simpleNoticeON_Name = ViewControl::Text(40404110);
  p.simpleNoticeOFF_Name = ViewControl::Text(40404111);
  p.bluetoothSelectIndex = SelectedToggle(InfoPopup::EVENT::Bluetooth);
  p.simpleNoticeSelectIndex = SelectedToggle(InfoPopup::EVENT::SimpleNotice);
  return &p;
}

const InfoMusicInventoryView::Param* InfoAssist::OnInfoMusicInventoryOption(InfoMusicInventoryView& view) {
  InfoMusicInventoryView::Param& p = view.GetParam();
  p.musicHeader = ViewControl::Text(40104025);
  p.musicON_Name = ViewControl::Text(40104026);
  p.musicOFF_Name = ViewControl::Text(40104027);
  p.inventoryHeader = ViewControl::Text(40104018);
  p.inventoryON_Name = ViewControl::Text(40104019);
  p.inventoryOFF_Name = ViewControl::Text(40104020);
  p.musicSelectIndex = SelectedToggle(InfoPopup::EVENT::MusicInfo);
  p.inventorySelectIndex = SelectedToggle(InfoPopup::EVENT::InventorySort);
  return &p;
}

const InfoSoundView::Param* InfoAssist::OnInfoSound(InfoSoundView& view) {
  InfoSoundView::Param& p = view.GetParam();
  p.bgmHeader = ViewControl::Text(40104014);
  p.bgmOn = ViewControl::Text(40104016);
  p.bgmOff = ViewControl::Text(40104017);
  p.effectHeader = ViewControl::Text(40104015);
  p.effectOn = ViewControl::Text(40104016);
  p.effectOff = ViewControl::Text(40104017);
  p.bgmIndex = SelectedToggle(InfoPopup::EVENT::Bgm);
  p.effectIndex = SelectedToggle(InfoPopup::EVENT::Effect);
  return &p;
}

// Chooses the panel for the way the player is logged in and fills its headers and button labels.
// The order of the labels must follow the panel's buttons, because the view pairs them by position
// and the events are listed in that order too.
const InfoAccountView::Param* InfoAssist::OnInfoAccount(InfoAccountView& view) {
  using T = InfoAccountView::TYPE;
  InfoAccountView::Param& p = view.GetParam();
  const auto texts = [](std::initializer_list<int32_t> codes) {
    std::vector<std::string> out;
    for (int32_t code : codes) out.push_back(ViewControl::Text(code));
    return out;
  };
  if (LoginControl::IsGuest()) {
    p.type = T::Guest;
    p.headers = texts({40103011, 40103012});
    p.btnText = texts({114004004, 40104001, 40104002, 114004022, 40104003});
  } else if (LoginControl::IsMembership()) {
    p.type = T::Regular;
    // A member's first header is the account code itself, where a guest gets a fixed text.
    p.headers = {LoginControl::AccountCode(), ViewControl::Text(40103013)};
    p.btnText = texts({114004004, 40104001, 40104004, 40104005, 114004003, 114004022, 40104003});
  } else if (LoginControl::IsGoogle() || LoginControl::IsFacebook() || LoginControl::IsAppleAccount()) {
    // One of the three social kinds is certain here, so Apple is what remains after Google and
    // Facebook were ruled out. The three panels share the same five labels.
    p.type = LoginControl::IsGoogle() ? T::RegularGoogle : LoginControl::IsFacebook() ? T::RegularFacebook : T::RegularApple;
    p.headers = texts({114004023});
    // The fifth button unlinks the social identity: it is named, not blank.
    p.btnText = texts({114004004, 40104001, 114004003, 114004022, kUnlinkLabel});
  }
  // If no login kind matched, the record goes back with the Guest type and no texts.
  return &p;
}

// ---- the profile, the records and the card book ----

void InfoAssist::OpenChangeNickname(std::function<void(bool)> callback) {
  // The current nickname as the field's placeholder; whether it was changed.
  ChangeNicknameAssist::Open(UserControl::Nickname(), [callback = std::move(callback)](bool isOk, const std::string&) {
    if (callback) callback(isOk);
  });
}

void InfoAssist::OpenChangeProfile(std::function<void(bool)> callback) {
  // The group choice, then the group's pictures; whether a picture was put on.
  ChangeGroupAssist::Open(true, [callback = std::move(callback)](bool isOk, int32_t) {
    if (callback) callback(isOk);
  });
}

// Opens the edit popup over the hidden information popup. Its two buttons each hide it in turn and
// start their own flow, so up to three layers wait on one another, each held by reference.
void InfoAssist::OnEventEdit(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  auto p = std::make_shared<EditPopup::Params>();
  p->icon = ViewControl::Text(40201001);
  p->title = ViewControl::Text(40202001);
  p->message = ViewControl::Text(40203001);
  p->nicknameTitle = ViewControl::Text(40204001);
  p->profileTitle = ViewControl::Text(40204002);
  p->nickname = UserControl::Nickname();
  p->profilePath = ProfilePathOf(UserControl::ProfileCode());
  p->onNickname = [](EditPopup* edit) {
    PlaySound();
    if (edit) edit->Hide();
    engine::Ref<EditPopup> ref(edit);
    OpenChangeNickname([ref](bool ok) {
      EditPopup* e = ref.get();
      if (!e) return;
      // Shown again after success and cancel alike; just the name is redrawn, and only after a
      // change, read from UserControl because the flow's answer does not carry it.
      e->Show();
      if (ok) e->RefreshNickname(UserControl::Nickname());
    });
  };
  p->onProfile = [](EditPopup* edit) {
    PlaySound();
    if (edit) edit->Hide();
    engine::Ref<EditPopup> ref(edit);
    OpenChangeProfile([ref](bool ok) {
      EditPopup* e = ref.get();
      if (!e) return;
      e->Show();
      if (ok) e->RefreshProfile(ProfilePathOf(UserControl::ProfileCode()));
    });
  };
  // The edit popup's result is not used. RefreshEdit runs after each closing, since a nickname or
  // picture may have been changed inside before the player pressed cancel.
  ViewControl::OpenPopup(EditPopup::kPopup, std::move(p), [info](Popup*, Popup::Result&) {
    if (InfoPopup* pop = info.get()) {
      pop->Show();
      pop->RefreshEdit();
    }
  });
}

void InfoAssist::OnEventRewardInfo(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  LeagueRewardInfoAssist::Open([info] { ShowAgain(info); });
}

namespace {

// Shared by the league and arena record buttons. A missing row or an empty slot gives a negative
// code, and the popup then stays open with nothing but the click sound.
template <class Row>
void OpenRecord(InfoPopup* popup, const std::shared_ptr<const Row>& row, int32_t index) {
  PlaySound();
  const int16_t code = row ? row->GetRecordMusic(index) : int16_t{-1};
  if (code < 0) return;
  // The song code was copied before this, because `row` can refer to the shared State, and closing
  // may run the caller's callback, which can replace the rows.
  if (popup) popup->Close();
  UriExecuteControl::OpenUri(Format("gn://selectmusic?music={0}", code), false);
}

}  // namespace

void InfoAssist::OnEventRecordButton(InfoPopup* popup, int32_t index) { OpenRecord(popup, S().ranking, index); }

void InfoAssist::OnEventArenaRecordButton(InfoPopup* popup, int32_t index) {
  OpenRecord(popup, S().arenaRanking, index);
}

// Gives the tracking label for a popup type number. An unknown type gives an empty text, which
// OnEventCardBook takes as a sign not to send the event.
std::string InfoAssist::CardBookLabel(int32_t type) {
  switch (type) {
    case 0: return "player";
    case 1: return "leagueRanking";
    case 2: return "musicRanking";
    default: return {};
  }
}

// Here the payload is the popup's own type and not a slot index. The player's own popup does
// nothing; from a ranking popup the card book scene opens.
void InfoAssist::OnEventCardBook(InfoPopup* popup, int32_t type) {
  if (type == static_cast<int32_t>(InfoPopup::TYPE::Player)) return;
  PlaySound();
  const std::string label = CardBookLabel(type);
  if (!label.empty()) TrackingControl::TrackEvent("04_flow", "cardBook", label, {}, "quantity", 1);
  // Ends the popup as confirmed before the scene changes, so the caller is answered while the old
  // scene is still there.
  if (popup) popup->OnOk();
  LoadingIndicator::Active();
  SceneControl::OpenScene(SCENE_TYPE::CardBook);
}

// ---- the support mail ----

namespace {

const char kHex[] = "0123456789ABCDEF";

// Writes one byte as a percent sign and two hex digits: 0xE3 splits into 14 and 3 and gives "%E3".
// The parameter is unsigned so that bytes above 127 cannot become negative indexes into the table.
void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The ranges are written out instead of using isalnum, so the result does not change with the
// locale and bytes of multi-byte characters never match.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// Replaces every backslash-n and yen-sign-n pair with a line break.
std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The length check keeps a backslash at the very end as it is. For the four characters a,
    // backslash, n, b the loop writes a, then a line break for two characters, then b.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else if (text.compare(i, 2, "\xC2\xA5") == 0 && i + 2 < text.size() && text[i + 2] == 'n') {  // the yen sign
      out += '\n';
      // The yen sign takes two bytes in UTF-8, so with the letter n three bytes are used up: two
      // here and one by the loop. It appears because Japanese fonts and encodings often show a
      // backslash as a yen sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// Leaves characters that have a role in a URI as they are and escapes the rest byte by byte. A
// space becomes "%20", and a three-byte character becomes three escapes. The percent sign is not
// on the list, so text that is already escaped is escaped again.
std::string InfoAssist::EscapeUriString(const std::string& text) {
  static const std::string reserved = ";/?:@&=+$,!*'()#[]";
  std::string out;
  for (unsigned char c : text) {
    if (IsUnreserved(c) || reserved.find(static_cast<char>(c)) != std::string::npos) out += static_cast<char>(c);
    else AppendEscaped(out, c);
  }
  return out;
}

std::string InfoAssist::EscapeUrlBody(const std::string& text) {
  // Form encoding writes a space as "+"; the mail body wants "%20", and a
  // literal "+" is already "%2B".
  std::string out;
  // Stricter than EscapeUriString: "&", "=", "?" and ":" are escaped too, so a nickname with "&"
  // in it cannot end the body field early. A line break becomes "%0A" and "OS:" becomes "OS%3A".
  for (unsigned char c : text) {
    if (c == ' ') out += "%20";
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
             c == '.' || c == '!' || c == '*' || c == '(' || c == ')')
      out += static_cast<char>(c);
    else AppendEscaped(out, c);
  }
  return out;
}

// Builds the mail link from plain values without reading any game state. The body is put together
// unescaped and escaped once at the end; escaping the parts first would turn their percent signs
// into "%25".
std::string InfoAssist::SupportMailUrl(const std::string& address, const std::string& subject, const std::string& intro,
                                       const std::string& os, const std::string& model, const std::string& version,
                                       const std::string& nickname, const std::string& userCode) {
  // The introduction comes from a text table that writes line breaks as two characters, so they
  // are turned into real ones before escaping.
  std::string body = WithLineBreaks(intro) + "\n";
  body += "OS:" + os + "\n";
  body += "DeviceModel:" + model + "\n";
  body += "Version:" + version + "\n";
  body += "Nickname:" + nickname + "\n";
  body += "UserCode:" + userCode + "\n";
  return "mailto:" + EscapeUriString(address) + "?subject=" + EscapeUriString(subject) + "&body=" + EscapeUrlBody(body);
}

// Gathers device and account details, shows the indicator for half a second and then hands the
// link to the system.
void InfoAssist::OnEventSupport(InfoPopup*, int32_t) {
  PlaySound();
  const std::string url =
      SupportMailUrl(ViewControl::Text(90000000), ViewControl::Text(90000001), ViewControl::Text(90000002),
                     engine::DeviceInfo::OperatingSystem(), engine::DeviceInfo::DeviceModel(),
                     VersionControl::VersionString(), UserControl::Nickname(), LoginControl::AccountCode());
  LoadingIndicator::Active();
  // The link is captured by value because this function has returned by the time the wait ends.
  Wait::Active(0.5f, true, [url](WaitData&) {
    LoadingIndicator::Complete();
    engine::Application::OpenURL(url);
  });
}

// ---- the account section ----

namespace {

// The popup texts and answers of the social binding.
constexpr int32_t kConnectedText = 47;
// Shown when the social identity already has a different account during a sign-up; the player
// chooses which account to go on with.
constexpr int32_t kAnotherAccountText = 50;
constexpr int32_t kGoogleFailedText = 55;
constexpr int32_t kAppleNeedsNewerText = 1002;
constexpr int32_t kUnlinkText = 38;
constexpr int32_t kUnlinkCheckText = 39;
// Server answer for an identity that is bound to a different account. OnConnectResult treats it
// differently for a login and for a sign-up.
constexpr int32_t kConnectedToAnother = -3104;
// Counts only when the platform is Google; it then makes the next Google sign-in fetch a new
// token.
constexpr int32_t kGoogleTokenExpired = -3103;

// E-mail membership has no platform and gives NONE. The callers deal with that kind before coming
// here.
SNSPlatformType PlatformOf(InfoLoginAssist::Type type) {
  switch (type) {
    case InfoLoginAssist::Type::RegularGoogle: return SNSPlatformType::GOOGLE;
    case InfoLoginAssist::Type::RegularFacebook: return SNSPlatformType::FACEBOOK;
    case InfoLoginAssist::Type::RegularApple: return SNSPlatformType::APPLE;
    case InfoLoginAssist::Type::Regular: break;
  }
  return SNSPlatformType::NONE;
}

// Ends the session with the platform on this device. It does not remove the binding on the server;
// that is DisconnectSNS.
void SignOutOf(SNSPlatformType platform) {
  switch (platform) {
    case SNSPlatformType::GOOGLE: GoogleSignInControl::OnSignOut(); break;
    case SNSPlatformType::FACEBOOK: FacebookControl::OnSignOut(); break;
    case SNSPlatformType::APPLE: AppleLoginControl::Close(true); break;
    case SNSPlatformType::NONE: break;
  }
}

// For changes of the account itself, where the account section must be drawn again; ShowAgain is
// enough when nothing changed.
void ShowRefreshed(const engine::Ref<InfoPopup>& info) {
  if (InfoPopup* pop = info.get()) {
    pop->Show();
    pop->Refresh();
  }
}

// The identity belongs to another account: this one is forgotten and the
// game restarts softly, resuming the platform's sign-in there.
void RestartConnecting(SNSPlatformType platform) {
  LoadingIndicator::Complete();
  // The account is cleared first, then the step is stored, and the restart comes last, so the step
  // is in place when the game starts up again and looks for it.
  LoginControl::ClearAccount();
  switch (platform) {
    case SNSPlatformType::GOOGLE: LoginControl::SetConnectingGoogleStep(2); break;
    case SNSPlatformType::FACEBOOK: LoginControl::SetConnectingFacebookStep(2); break;
    case SNSPlatformType::APPLE: LoginControl::SetConnectingAppleStep(2); break;
    case SNSPlatformType::NONE: break;
  }
  SystemControl::Reset();
}

// A notice with a single way out: the X is taken away and `closed` runs whatever the answer. It is
// called without a check, so it must not be empty.
void OpenRestartNotice(std::function<void()> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = ViewControl::Text(124301001);
  p->title = ViewControl::Text(124302001);
  p->message = ViewControl::Text(124303001);
  p->btnOkText = ViewControl::Text(124304001);
  p->useBtnX = false;
  ViewControl::OpenNoticePopup(std::move(p), [closed = std::move(closed)](bool) { closed(); });
}

// Brings the information popup back and takes the indicator down in each branch; a new platform
// needs both, or the player is left with a hidden popup or a lasting indicator.
void SignInFailed(const engine::Ref<InfoPopup>& info, SNSPlatformType platform, const SNSLoginResult& result) {
  switch (platform) {
    case SNSPlatformType::GOOGLE:
      LoadingIndicator::Complete();
      // OpenLocalePopup answers false when it did not open a popup. Its callback then cannot be
      // counted on, so the information popup is shown directly.
      if (!ViewControl::OpenLocalePopup(kGoogleFailedText, [info](bool) { ShowAgain(info); })) ShowAgain(info);
      return;
    case SNSPlatformType::APPLE:
      LoadingIndicator::Complete();
      // Only this error has a notice of its own. The && order matters: the notice is tried only
      // for that error, and if it cannot be opened the code falls through to showing the popup.
      if (result.apple && result.apple->error == "NEED_IOS13" &&
          ViewControl::OpenLocalePopup(kAppleNeedsNewerText, [info](bool) { ShowAgain(info); }))
        return;
      ShowAgain(info);
      return;
    case SNSPlatformType::FACEBOOK:
    case SNSPlatformType::NONE:
      ShowAgain(info);
      LoadingIndicator::Complete();
      return;
  }
}

// The texts of a popup text record with its first two message lines, and
// (when `twoButtons`) button 0 as Cancel and button 1 as OK.
std::shared_ptr<Popup::Params> TwoLineParams(int32_t code, bool twoButtons) {
  auto p = std::make_shared<Popup::Params>();
  // The lookup is itself a replaceable function and may be unset, so that is checked before it is
  // called. Without a record the popup still opens, with empty texts.
  const auto record = ViewControl::FindPopupText ? ViewControl::FindPopupText(code) : std::nullopt;
  if (!record) return p;
  auto text = [](const std::vector<int32_t>& codes, size_t i) {
    // A record with fewer lines or buttons than expected gives empty texts instead of reading past
    // the end. With one message line the list becomes that line and an empty one.
    return i < codes.size() ? ViewControl::Text(codes[i]) : std::string();
  };
  p->icon = ViewControl::Text(record->icon);
  p->title = ViewControl::Text(record->title);
  p->messageList = {text(record->messages, 0), text(record->messages, 1)};
  if (twoButtons) {
    p->btnCancelText = text(record->buttons, 0);
    p->btnOkText = text(record->buttons, 1);
  } else {
    p->btnOkText = text(record->buttons, 0);
  }
  return p;
}

// Asks twice before unlinking: an information popup made for the platform, then a check with
// Cancel and OK. Any answer but OK, at either step, leads back to the information popup with the
// link untouched.
void Unlink(InfoPopup* popup, SNSPlatformType platform) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  const char* name = platform == SNSPlatformType::GOOGLE     ? InfoAssist::kGoogleSignOut
                     : platform == SNSPlatformType::FACEBOOK ? InfoAssist::kFacebookSignOut
                                                             : InfoAssist::kAppleSignOut;
  auto first = TwoLineParams(kUnlinkText, false);
  first->btnOkVisible = true;
  ViewControl::OpenPopup(
      name, std::move(first),
      [info, platform](Popup*, Popup::Result& r) {
        ShowAgain(info);
        if (!r.isOk) return;
        // ShowAgain above already covers the way back, so the confirmed case hides the popup again
        // before the second question opens.
        if (InfoPopup* pop = info.get()) pop->Hide();
        ViewControl::OpenPopup(InfoAssist::kSignOutCheck, TwoLineParams(kUnlinkCheckText, true),
                               [info, platform](Popup*, Popup::Result& check) {
                                 ShowAgain(info);
                                 if (!check.isOk) return;
                                 // The device's platform session is ended before the server is
                                 // asked to remove the link. The popup is redrawn only after the
                                 // server agreed, so the panel does not change for a link that
                                 // still exists.
                                 SignOutOf(platform);
                                 LoginControl::DisconnectSNS([info](bool ok) {
                                   if (!ok) return;
                                   if (InfoPopup* pop = info.get()) pop->Refresh();
                                 });
                               });
      },
      [](Popup* pop) {
        // The OK button is switched on by hand and the popup drawn again, since this popup's own
        // layout may start with the button off.
        if (engine::GameObject* ok = pop->btnOk.gameObject.get()) ok->SetActive(true);
        pop->Refresh();
      });
}

}  // namespace

void InfoAssist::OnEventLogin(InfoPopup* popup, int32_t) {
  // The account-kind choice for a login: e-mail membership opens the member
  // login, restarting the game once it succeeded.
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  InfoLoginAssist::Open(
      [info](bool isOk, InfoLoginAssist::Type type) {
        if (!isOk) return ShowAgain(info);
        ShowAgain(info);
        // The social kinds continue with isSignUp false, which later makes an identity with
        // another account lead to a restart instead of a choice. OnEventRegularSNS hides the popup
        // again itself.
        if (type != InfoLoginAssist::Type::Regular) return OnEventRegularSNS(info.get(), PlatformOf(type), false);
        if (InfoPopup* pop = info.get()) pop->Hide();
        LoginAssist::OpenLogin(true, [info](bool) { ShowAgain(info); });
      },
      false);
}

void InfoAssist::OnEventSignup(InfoPopup* popup, int32_t) {
  // The account-kind choice for a sign-up: e-mail membership opens the
  // sign-up flow.
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  // Used for both the cancelled choice and the end of the sign-up. The popup comes back each time,
  // but is redrawn only if the account really changed.
  const auto shown = [info](bool ok) {
    InfoPopup* pop = info.get();
    if (!pop) return;
    pop->Show();
    if (ok) pop->Refresh();
  };
  InfoLoginAssist::Open(
      [info, shown](bool isOk, InfoLoginAssist::Type type) {
        if (!isOk) return shown(false);
        if (type != InfoLoginAssist::Type::Regular) {
          ShowAgain(info);
          return OnEventRegularSNS(info.get(), PlatformOf(type), true);
        }
        // The popup stays hidden while the e-mail flow runs, unlike the social branch above, which
        // starts from a visible popup.
        OpenSignUp(shown);
      },
      true);
}

// Goes straight to the e-mail sign-up without asking for the kind of account first.
void InfoAssist::OnEventRegularSignup(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  OpenSignUp([info](bool ok) {
    InfoPopup* pop = info.get();
    if (!pop) return;
    pop->Show();
    if (ok) pop->Refresh();
  });
}

void InfoAssist::OnEventRegularGoogleSignup(InfoPopup* popup, int32_t) {
  OnEventRegularSNS(popup, SNSPlatformType::GOOGLE, true);
}

void InfoAssist::OnEventRegularFacebookSignup(InfoPopup* popup, int32_t) {
  OnEventRegularSNS(popup, SNSPlatformType::FACEBOOK, true);
}

void InfoAssist::OnEventRegularAppleSignup(InfoPopup* popup, int32_t) {
  OnEventRegularSNS(popup, SNSPlatformType::APPLE, true);
}

// Signs in with a platform and binds that identity to the current account. The indicator goes up
// here and is taken down in whichever step ends the flow: SignInFailed, OnConnectResult or the
// last lines below. A new way out must take it down as well.
void InfoAssist::OnEventRegularSNS(InfoPopup* popup, SNSPlatformType platform, bool isSignUp) {
  LoadingIndicator::Active();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  // A platform that answers more than once is heard once.
  auto answered = std::make_shared<bool>(false);
  auto signedIn = [info, platform, isSignUp, answered](const SNSLoginResult& result) {
    if (*answered) {
      Ext::DebugX::LogWarning("InfoAssist: the sign-in service answered twice; the later answer is ignored");
      return;
    }
    *answered = true;
    // Checks the platform asked for together with its own result, so an answer filled in for
    // another platform counts as a failure. It also guarantees that the result read in the switch
    // below exists.
    const bool ok = (platform == SNSPlatformType::GOOGLE && result.google && result.google->isSuccess) ||
                    (platform == SNSPlatformType::FACEBOOK && result.facebook && result.facebook->isSuccess) ||
                    (platform == SNSPlatformType::APPLE && result.apple && result.apple->isSuccess);
    if (!ok) return SignInFailed(info, platform, result);
    // Looks the popup up again when the server answers, because it may have been closed since the
    // sign-in started.
    auto connected = [info, platform, isSignUp](int32_t code) {
      InfoAssist::OnConnectResult(info.get(), platform, isSignUp, code);
    };
    switch (platform) {
      case SNSPlatformType::GOOGLE:
        return LoginControl::ConnectSNS(platform, result.google->email, result.google->idToken, connected);
      case SNSPlatformType::FACEBOOK:
        // A Facebook account need not share an e-mail address, so its id takes the place of an
        // empty one.
        return LoginControl::ConnectSNS(
            platform, result.facebook->email.empty() ? result.facebook->id : result.facebook->email,
            result.facebook->accessToken, connected);
      case SNSPlatformType::APPLE:
        return LoginControl::ConnectSNS(platform, result.apple->userId, result.apple->GetAuthorizationCode(),
                                        connected);
      case SNSPlatformType::NONE: break;
    }
  };
  switch (platform) {
    case SNSPlatformType::GOOGLE: return GoogleSignInControl::OnSignIn(signedIn);
    case SNSPlatformType::FACEBOOK: return FacebookControl::OnSignIn(signedIn, false);
    case SNSPlatformType::APPLE: return AppleLoginControl::Open(signedIn, false);
    case SNSPlatformType::NONE: break;
  }
  // Reached for NONE alone, as the other cases return. No sign-in was started, so the indicator
  // and the hidden popup are put right here.
  LoadingIndicator::Complete();
  ShowAgain(info);
}

// Finishes the binding according to the server's answer: 1000 is success, one code means that the
// identity has another account, and the rest share an error popup. The indicator stays on until
// the player has closed the message.
void InfoAssist::OnConnectResult(InfoPopup* popup, SNSPlatformType platform, bool isSignUp, int32_t code) {
  engine::Ref<InfoPopup> info(popup);
  if (code == 1000) {
    ViewControl::OpenLocalePopup(kConnectedText, [info](bool) {
      LoadingIndicator::Complete();
      ShowRefreshed(info);
    });
    return;
  }
  // When logging in, the player asked for the account behind this identity, so after a notice the
  // game restarts into it. When signing up, the next branch asks first.
  if (code == kConnectedToAnother && !isSignUp) {
    OpenRestartNotice([platform] { RestartConnecting(platform); });
    return;
  }
  if (code == kConnectedToAnother) {
    // Popup text 50: OK moves to the other account, Cancel keeps this one.
    ViewControl::OpenLocalePopup(kAnotherAccountText, [info, platform](bool ok) {
      if (ok) return RestartConnecting(platform);
      // The player keeps the current account, so the platform session opened a moment ago is
      // ended; otherwise the device would stay signed in to an identity that is not linked here.
      SignOutOf(platform);
      LoadingIndicator::Complete();
      ShowRefreshed(info);
    });
    return;
  }
  // An expired token would be offered again at the next try, so for Google a refresh is forced
  // after signing out.
  const bool tokenExpired = code == kGoogleTokenExpired && platform == SNSPlatformType::GOOGLE;
  SignUpAssist::OpenServerErrorPopup([info, platform, tokenExpired] {
    SignOutOf(platform);
    if (tokenExpired) GoogleSignInControl::SetForceRefresh(true);
    LoadingIndicator::Complete();
    ShowAgain(info);
  });
}

void InfoAssist::OnEventGoogleSignout(InfoPopup* popup, int32_t) { Unlink(popup, SNSPlatformType::GOOGLE); }

void InfoAssist::OnEventFacebookSignout(InfoPopup* popup, int32_t) { Unlink(popup, SNSPlatformType::FACEBOOK); }

void InfoAssist::OnEventAppleSignout(InfoPopup* popup, int32_t) { Unlink(popup, SNSPlatformType::APPLE); }

void InfoAssist::OpenConnectSNS(InfoLoginAssist::Type type, Callback callback) {
  // A social kind signs in with its platform, then binds that identity to
  // the account in use; the flow answers whether the binding was made.
  SNSPlatformType platform = SNSPlatformType::NONE;
  switch (type) {
    case InfoLoginAssist::Type::RegularGoogle: platform = SNSPlatformType::GOOGLE; break;
    case InfoLoginAssist::Type::RegularFacebook: platform = SNSPlatformType::FACEBOOK; break;
    case InfoLoginAssist::Type::RegularApple: platform = SNSPlatformType::APPLE; break;
    case InfoLoginAssist::Type::Regular: break;
  }
  // The e-mail kind has no platform to bind; it is answered with false at once, before this
  // function returns.
  if (platform == SNSPlatformType::NONE) {
    if (callback) callback(false);
    return;
  }
  LoginControl::SignInAndConnectSNS(platform, [callback](int32_t code) {
    // Turns the server code into yes or no, so callers cannot tell a refused identity from a
    // failed connection.
    if (callback) callback(code == 1000);
  });
}

// Redraws the popup only when the address was changed. If the popup has gone by the time the flow
// ends, nothing is left to do.
void InfoAssist::OnEventChangeEmail(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  OpenChangeEmail([info](bool ok) {
    InfoPopup* pop = info.get();
    if (!pop) return;
    pop->Show();
    if (ok) pop->Refresh();
  });
}

// Handles its ending like the change of e-mail above.
void InfoAssist::OnEventChangePassword(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  OpenChangePassword([info](bool ok) {
    InfoPopup* pop = info.get();
    if (!pop) return;
    pop->Show();
    if (ok) pop->Refresh();
  });
}

// The flow's answer is not used: the popup is simply shown again if it still exists.
void InfoAssist::OnEventAnotherLogin(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  OpenAnotherLogin([info](bool) { ShowAgain(info); });
}

// Deleting is offered to guests and e-mail members. A social account gets a notice for its
// platform instead and keeps its data.
void InfoAssist::OnEventLeave(InfoPopup* popup, int32_t) {
  PlaySound();
  // Null means that no social platform is linked, and this is what the branch below tests. The
  // three checks are in the same order as in OnInfoAccount.
  const char* linked = LoginControl::IsGoogle()     ? kGoogleSignState
                       : LoginControl::IsFacebook() ? kFacebookSignState
                       : LoginControl::IsAppleAccount() ? kAppleSignState
                                                        : nullptr;
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  if (!linked) {
    // A guest or member deletes the account; once deleted the popup closes
    // and the game restarts softly to a title with no stored account.
    OpenLeave(LoginControl::IsMembership(), [info](bool ok) {
      if (!ok) return ShowAgain(info);
      SystemControl::Reset();  // closes every popup, this one too
    });
    return;
  }
  auto p = ViewControl::MakeSimplePopupParam(40);
  // Without a text record an empty one is made, because the next line writes into it.
  if (!p) p = std::make_shared<Popup::Params>();
  p->useBtnX = false;
  ViewControl::OpenPopup(linked, std::move(p), [info](Popup*, Popup::Result&) { ShowAgain(info); });
}

void InfoAssist::OnEventLogout(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  // Nothing is done on success, since Logout resets the game right after this callback. Only a
  // cancelled logout brings the popup back.
  Logout([info](bool ok) {
    if (!ok) ShowAgain(info);
  });
}

}  // namespace gn
