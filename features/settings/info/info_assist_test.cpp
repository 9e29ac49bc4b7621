#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/device/preferences.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info_assist.h"
#include "features/settings/setting.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using E = InfoPopup::EVENT;

InfoPopup* OpenInfo() {
  for (Popup* p : Popup::Opened())
    if (auto* t = dynamic_cast<InfoPopup*>(p); t && t->IsStarted() && t->IsOpened()) return t;
  return nullptr;
}

class InfoAssistTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterInfoPopupTemplate();
    RegisterSettingsTemplates();
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      if (code != 61) return std::nullopt;
      return PopupTextRecord{0, 1, {2}, {3, 4}};
    };
    for (const char* key : {Setting::kNoteSyncKey, Setting::kQualityKey, Setting::kLocalNoticeKey,
                            Setting::kMusicInfoKey, Setting::kInventorySortKey})
      engine::Preferences::DeleteKey(key);
    GameControl::SetIsBluetooth(false);
    LoginControl::SetIsPlayBgmSound(true);
    LoginControl::SetIsPlayEffectSound(false);
  }
  void TearDown() override {
    InfoAssist::Close();
    BluetoothAssist::Close();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    PersistentUiTest::TearDown();
  }
  InfoPopup* Open(std::vector<bool>* answers = nullptr) {
    InfoAssist::Open(InfoPopup::TYPE::Player, [answers](bool changed) {
      if (answers) answers->push_back(changed);
    });
    Frame(2);
    return OpenInfo();
  }
  static engine::Toggle* ToggleOf(InfoPopup* pop, E group, int i) {
    return pop->toggleRows[static_cast<size_t>(group)].toggles[static_cast<size_t>(i)].get();
  }
  static int OnIndex(InfoPopup* pop, E group) {
    for (int i = 0; i < 2; ++i)
      if (ToggleOf(pop, group, i)->isOn()) return i;
    return -1;
  }
};

TEST_F(InfoAssistTest, TheTogglesShowTheStoredSettingsWithTheSoundGroupsInverted) {
  Setting::SetNoteSync(1);
  Setting::SetMusicInfo(false);
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  const struct {
    E group;
    int on;
  } rows[] = {{E::BgmSync, 1},      {E::Bluetooth, 1}, {E::SimpleNotice, 0}, {E::MusicInfo, 1},
              {E::InventorySort, 0}, {E::Graphic, 0},   {E::Bgm, 1},          {E::Effect, 0}};
  for (const auto& row : rows) EXPECT_EQ(OnIndex(pop, row.group), row.on) << static_cast<int>(row.group);
  EXPECT_EQ(pop->infoSync->bgmHeader->text(), "#40103005");
  EXPECT_EQ(pop->TitleString(), "#40102001");
}

TEST_F(InfoAssistTest, ASwitchActsOnceAndStoresTheChoice) {
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(Setting::NoteSync(), 0);  // building raised nothing
  ToggleOf(pop, E::BgmSync, 1)->SetIsOn(true);
  EXPECT_EQ(Setting::NoteSync(), 1);
  ToggleOf(pop, E::Graphic, 1)->SetIsOn(true);
  EXPECT_EQ(Setting::Quality(), 0);
  ToggleOf(pop, E::Effect, 1)->SetIsOn(true);
  EXPECT_TRUE(LoginControl::IsPlayEffectSound());
  ToggleOf(pop, E::InventorySort, 1)->SetIsOn(true);
  EXPECT_FALSE(Setting::InventorySort());
  ToggleOf(pop, E::SimpleNotice, 1)->SetIsOn(true);
  EXPECT_FALSE(Setting::LocalNotice());
  ToggleOf(pop, E::MusicInfo, 1)->SetIsOn(true);
  EXPECT_FALSE(Setting::MusicInfo());
  // Switching a toggle that is already on raises nothing.
  ToggleOf(pop, E::BgmSync, 1)->SetIsOn(true);
  EXPECT_EQ(Setting::NoteSync(), 1);
}

TEST_F(InfoAssistTest, ALowerQualityClosedAsXReloadsTheSceneButNotWhenClosedAsOk) {
  for (bool asX : {true, false}) {
    engine::Preferences::DeleteKey(Setting::kQualityKey);
    LoadingIndicator::Complete();
    std::vector<bool> answers;
    InfoPopup* pop = Open(&answers);
    ASSERT_NE(pop, nullptr);
    ToggleOf(pop, E::Graphic, 1)->SetIsOn(true);
    asX ? pop->OnX() : pop->OnOk();
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{!asX});
    EXPECT_EQ(LoadingIndicator::IsOne(), asX) << asX;  // the reload's indicator
  }
}

TEST_F(InfoAssistTest, TheEarphoneModeStaysOnAfterCancelOnItsNoticeAndThePopupShowsAgain) {
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  ToggleOf(pop, E::Bluetooth, 0)->SetIsOn(true);
  Frame(2);
  Popup* notice = nullptr;
  for (Popup* p : Popup::Opened())
    if (p != pop && p->IsOpened()) notice = p;
  ASSERT_NE(notice, nullptr);
  notice->OnClick(notice->btnCancel.button.get());
  Frame(2);
  EXPECT_TRUE(GameControl::IsBluetooth());
  EXPECT_FALSE(BluetoothAssist::IsOpened());
  EXPECT_TRUE(pop->IsOpened());
}

TEST_F(InfoAssistTest, ASecondOpenAnswersTheEarlierCallerFirst) {
  std::vector<bool> first, second;
  ASSERT_NE(Open(&first), nullptr);
  InfoPopup* pop = Open(&second);
  EXPECT_EQ(first, std::vector<bool>{false});
  ASSERT_NE(pop, nullptr);
  pop->OnX();
  Frame();
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_EQ(second, std::vector<bool>{false});
}

}  // namespace
}  // namespace gn
