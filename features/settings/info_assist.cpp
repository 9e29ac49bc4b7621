#include "features/settings/info_assist.h"

#include <memory>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/lobby/news/news_control.h"
#include "features/lobby/notice/server_notice.h"
#include "features/select_music/music_control.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/clear_data_assist.h"
#include "features/settings/language_popup.h"
#include "features/settings/setting.h"
#include "foundation/debug_x.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "native/video/video_control.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

#include "app/shell/system_control.h"
#include "features/account/flows/change_password_assist.h"
#include "features/account/flows/info_logout_assist.h"
#include "features/account/flows/sign_up_assist.h"
#include "features/account/login/login_control.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/account/scenes/login_assist.h"

namespace gn {
namespace {

// The popup text of the earphone mode's notice.
constexpr int32_t kBluetoothNotice = 61;
constexpr float kMusicVolume = 0.7f;

struct State {
  bool opened = false;
  uint64_t generation = 0;
  InfoAssist::CompleteCallback completeCallback;
  engine::Ref<Popup> popup;
  int32_t OpenGraphicOptionValue = -1;
};

State& S() {
  static State state;
  return state;
}

void PlaySound() { SoundFx::Play(AssetControl::SOUND_SELECT); }

void Complete(bool isChangeScene) {
  State& s = S();
  InfoAssist::CompleteCallback callback = std::exchange(s.completeCallback, nullptr);
  s.opened = false;
  s.popup = nullptr;
  if (callback) callback(isChangeScene);
}

void ReopenScene() {
  LoadingIndicator::Active();
  SceneControl::OpenScene(SceneControl::SceneId());
}

void OnClosed(uint64_t generation, const Popup::Result& r) {
  State& s = S();
  if (s.generation != generation) return;
  const int32_t openedQuality = s.OpenGraphicOptionValue;
  Complete(r.isOk);
  if (Setting::Quality() != openedQuality) {
    if (VideoControl* video = VideoControl::Instance()) video->SetForceVideo(true);
    if (r.isX) ReopenScene();
  } else if (SceneControl::SceneId() == SCENE_TYPE::Inventory && InfoAssist::inventorySortChange && r.isX) {
    ReopenScene();
  }
}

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
          {E::ClearCache, &InfoAssist::OnEventClearCache}};
}

}  // namespace

bool InfoAssist::inventorySortChange = false;

bool InfoAssist::IsOpened() { return S().opened; }

void InfoAssist::Open(InfoPopup::TYPE type, CompleteCallback callback) {
  State& s = S();
  if (s.opened) {
    // The earlier caller is answered before the popup opens for the new one.
    Popup* earlier = s.popup.get();
    ++s.generation;
    Complete(false);
    if (earlier) earlier->Close();
  }
  s.opened = true;
  s.completeCallback = std::move(callback);
  const uint64_t generation = ++s.generation;
  auto p = std::make_shared<InfoPopup::Params>();
  p->icon = ViewControl::Text(40101001);
  p->title = ViewControl::Text(type == InfoPopup::TYPE::Player ? 40102001 : 40102002);
  p->type = type;
  p->handlers = Handlers();
  p->selected = &InfoAssist::SelectedToggle;
  p->recycle = false;
  s.OpenGraphicOptionValue = Setting::Quality();
  s.popup = ViewControl::OpenPopup(
      InfoPopup::kPopup, std::move(p), [generation](Popup*, Popup::Result& r) { OnClosed(generation, r); },
      [](Popup*) { inventorySortChange = false; });
}

void InfoAssist::Close() {
  State& s = S();
  ++s.generation;
  s.completeCallback = nullptr;
  s.opened = false;
  if (Popup* pop = s.popup.get()) pop->Close();
  s.popup = nullptr;
}

int32_t InfoAssist::SelectedToggle(InfoPopup::EVENT group) {
  using E = InfoPopup::EVENT;
  switch (group) {
    case E::BgmSync: return Setting::NoteSync();
    case E::Bluetooth: return GameControl::IsBluetooth() ? 0 : 1;
    case E::SimpleNotice: return Setting::LocalNotice() ? 0 : 1;
    case E::MusicInfo: return Setting::MusicInfo() ? 0 : 1;
    case E::InventorySort: return Setting::InventorySort() ? 0 : 1;
    case E::Graphic: return Setting::Quality() == -1 ? 0 : 1;
    case E::Bgm: return LoginControl::IsPlayBgmSound() ? 1 : 0;
    case E::Effect: return LoginControl::IsPlayEffectSound() ? 1 : 0;
    default: return -1;
  }
}

void InfoAssist::OnEventBgmSync(InfoPopup*, int32_t index) {
  if (index == Setting::NoteSync()) return;
  PlaySound();
  Setting::SetNoteSync(index);
}

void InfoAssist::OnEventTouchSync(InfoPopup* popup, int32_t) {
  PlaySound();
  engine::Ref<Popup> pop(popup);
  Fade::Out(engine::Color::black(), 0.5f, [pop] {
    IngameView::IsTutorialPlay = false;
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
    ++S().generation;  // the close below is this flow's own
    Complete(true);
    if (Popup* p = pop.get()) p->Close();
    SceneControl::OpenScene(SCENE_TYPE::IngameLoading);
  });
}

void InfoAssist::OnEventGraphic(InfoPopup*, int32_t index) {
  const int32_t wanted = index == 0 ? -1 : 0;
  if (wanted == Setting::Quality()) return;
  PlaySound();
  Setting::SetQuality(wanted);
}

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

void InfoAssist::OnEventEffect(InfoPopup*, int32_t index) {
  const bool on = index != 0;
  if (on == LoginControl::IsPlayEffectSound()) return;
  LoginControl::SetIsPlayEffectSound(on);
  LoginControl::SetEffectSound();
  if (on) PlaySound();
}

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
  p->updateCallback = [](LanguagePopup* pop, int16_t language) {
    PlaySound();
    pop->Refresh(language, LocaleControl::GetStringWantlang(40803001, static_cast<Language>(language)));
  };
  ViewControl::OpenPopup(LanguagePopup::kPopup, std::move(p), [info](Popup*, Popup::Result& r) {
    const auto* result = dynamic_cast<const LanguagePopup::Result*>(&r);
    if (r.isOk && result && result->isChanged) {
      RequestChangeLanguage(info.get(), result->language);
      return;
    }
    if (InfoPopup* pop = info.get()) pop->Show();
  });
}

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
    SceneControl::OpenScene(SceneControl::SceneId(), [info] {
      ++S().generation;  // the close below is this flow's own
      Complete(true);
      if (InfoPopup* pop = info.get()) pop->Close();
    });
  });
}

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
      OnBluetoothEarphonesConfig(info.get(), 0);
      return;
    }
    if (InfoPopup* pop = info.get()) pop->Show();
  });
}

void InfoAssist::OnBluetoothEarphonesConfig(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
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
  ServerNotice::SwitchNotice(wanted);
}

void InfoAssist::OnMusicInfo(InfoPopup*, int32_t index) {
  const bool wanted = index == 0;
  if (wanted == Setting::MusicInfo()) return;
  PlaySound();
  Setting::SetMusicInfo(wanted);
}

void InfoAssist::OnInventorySort(InfoPopup*, int32_t index) {
  const bool wanted = index == 0;
  if (wanted == Setting::InventorySort()) return;
  PlaySound();
  Setting::SetInventorySort(wanted);
  if (SceneControl::SceneId() != SCENE_TYPE::Inventory) return;
  InventoryControl::SortDisplayGroupList(true);
  MusicControl::SortDisplayList();
  inventorySortChange = !inventorySortChange;
}

void InfoAssist::OnEventClearCache(InfoPopup* popup, int32_t) {
  PlaySound();
  if (popup) popup->Hide();
  engine::Ref<InfoPopup> info(popup);
  ClearDataAssist::Open([info](bool) {
    if (InfoPopup* pop = info.get()) pop->Show();
  });
}

void InfoAssist::OpenSignUp(Callback callback) { SignUpAssist::Open(std::move(callback)); }

void InfoAssist::OpenChangePassword(Callback callback) { ChangePasswordAssist::Open(std::move(callback)); }

void InfoAssist::OpenAnotherLogin(Callback callback) { LoginAssist::OpenAnotherLogin(true, std::move(callback)); }

void InfoAssist::Logout(Callback callback) {
  InfoLogoutAssist::Open([callback = std::move(callback)](bool isOk, InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE type) {
    if (!isOk) {
      if (callback) callback(false);
      return;
    }
    using Type = InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE;
    if (type == Type::RegularGoogle) GoogleSignInControl::OnSignOut();
    if (type == Type::RegularFacebook) FacebookControl::OnSignOut();
    if (type == Type::RegularApple) AppleLoginControl::Close();
    LoginControl::ClearAccount();
    if (callback) callback(true);
    SystemControl::Reset();
  });
}

}  // namespace gn
