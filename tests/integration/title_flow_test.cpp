// The title scene's state machine through the game's own boot against an
// in-process stand-in server (the boot connection runs for real), with the
// master-data loader held: the title finds it already started (the return
// flag), and the test sets the loader's states by hand. Each case follows
// rows of the title's transitions and checks the state reached and what the
// player is shown there.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/shell_test_support.h"
#include "app/ui/input_popup.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/wait.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/device/device_info.h"
#include "features/account/login/login_control.h"
#include "features/account/scenes/title_login_assist.h"
#include "features/account/scenes/title_scene.h"
#include "features/account/scenes/title_view.h"

namespace gn {
namespace {

using STATE = TitleScene::STATE;
using LOGIN_INDEX = TitleScene::LOGIN_INDEX;

class TitleFlow : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Traditional Chinese on the device: the language step sets code 2.
    engine::DeviceInfo::SetLanguage(engine::SystemLanguage::ChineseTraditional);
    LocaleControl::SetLanguageCode(int16_t{1});
    // The loader counts as started already: the title does not start it,
    // and the test moves its state.
    AssetControl::SetIsReturnTitle(true);
  }
  void TearDown() override {
    AssetControl::SetIsReturnTitle(false);
    AssetControl::SetState(AssetControl::STATE::None);
    engine::DeviceInfo::UseEnvironmentLanguage();
    ShellTest::TearDown();
  }

  static TitleScene* Title() { return dynamic_cast<TitleScene*>(SceneControl::SceneInstance()); }
  static STATE Now() { return Title() ? Title()->State() : STATE::NetworkStatusCheck; }

  // Frames run until the title is in `state`; every state seen at the end of
  // a frame on the way is kept in `seen_`.
  bool To(STATE state, int limit = 600) {
    return RunUntil(
        [&] {
          if (Title() == nullptr) return false;
          if (seen_.empty() || seen_.back() != Now()) seen_.push_back(Now());
          return Now() == state && !Wait::IsActive();
        },
        limit);
  }
  // The frames of the title's opening up to the terms or the loading.
  void OpenTheTitle(STATE until) {
    Boot();
    ASSERT_TRUE(To(until, 900)) << static_cast<int>(Now());
  }
  template <class P>
  static P* Top() {
    for (Popup* popup : Popup::Opened())
      if (auto* found = dynamic_cast<P*>(popup)) return found;
    return nullptr;
  }
  // The loader reports `state` to the loading task.
  void Loader(AssetControl::STATE state) {
    AssetControl::SetState(state);
    engine_->RunFrames(2);
  }

  std::vector<STATE> seen_;
};

// No stored account: the network check passes to the language (code 2 for
// traditional Chinese), the intro, and the terms once the band's animation
// has run; both pages agreed, the loading; the loader's failure shows the
// download-failed popup, whose OK loads again; Done, and with no account the
// main panel with the back key on. Its start button opens the login choice;
// a cancelled choice stays in SelectLogin; Guest
// opens the account creation, and giving it up goes back to Main.
TEST_F(TitleFlow, WithoutAnAccountFromTheNetworkCheckToTheMainPanelAndTheLoginChoice) {
  OpenTheTitle(STATE::TermsAndPolicy);
  EXPECT_EQ(LocaleControl::LanguageCode(), 2) << "the language step ran";
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), STATE::Intro), 1);
  TitleView* view = Title()->View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsIntroAnimCompleted());
  EXPECT_EQ(Popup::OpenCount(), 0) << "no notice without a stored account";

  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(Title()->TermsPage(), page);
    view->OnAgree();  // not ticked: the check popup, the page stays
    engine_->RunFrames(2);
    EXPECT_EQ(Title()->TermsPage(), page);
    ASSERT_GT(Popup::OpenCount(), 0);
    for (Popup* popup : Popup::Opened()) popup->OnOk();
    engine_->RunFrames(2);
    view->OnCheck();
    view->OnAgree();
    engine_->RunFrames(2);
  }
  ASSERT_TRUE(To(STATE::Loading));
  EXPECT_TRUE(NetworkControl::IsTermsAndPolicy());
  EXPECT_FALSE(AssetControl::IsReturnTitle()) << "the return flag is used once";

  Loader(AssetControl::STATE::Except);
  EXPECT_EQ(Now(), STATE::Loading);
  ASSERT_EQ(Popup::OpenCount(), 1) << "the download-failed popup";
  AssetControl::SetIsReturnTitle(true);  // the loading again, still held
  AssetControl::SetState(AssetControl::STATE::None);
  Popup::Opened().front()->OnOk();
  engine_->RunFrames(2);
  EXPECT_EQ(Now(), STATE::Loading);
  EXPECT_TRUE(view->IsLoading());

  EXPECT_FALSE(SceneControl::IsEnableBackButton());
  Loader(AssetControl::STATE::Done);
  EXPECT_EQ(Now(), STATE::Main) << "LoadingDone without an account goes to Main at once";
  EXPECT_TRUE(SceneControl::IsEnableBackButton()) << "LoadingDone switched the back key on";
  EXPECT_FALSE(view->IsLoading());

  view->OnStart();
  ASSERT_TRUE(RunUntil([] { return Top<TitleLoginPopup>() != nullptr; }));
  EXPECT_EQ(Now(), STATE::SelectLogin);
  Top<TitleLoginPopup>()->OnX();
  ASSERT_TRUE(RunUntil([] { return Top<TitleLoginPopup>() == nullptr; }));
  engine_->RunFrames(5);
  EXPECT_EQ(Now(), STATE::SelectLogin) << "a cancelled choice changes nothing";

  view->OnStart();
  ASSERT_TRUE(RunUntil([] { return Top<TitleLoginPopup>() != nullptr; }));
  Top<TitleLoginPopup>()->OnOk();  // the preselected Guest
  ASSERT_TRUE(To(STATE::GuestLogin));
  // The account creation: its notice, then the nickname entry, given up.
  ASSERT_TRUE(RunUntil([] { return Popup::OpenCount() > 0; }));
  for (Popup* popup : Popup::Opened()) popup->OnOk();
  ASSERT_TRUE(RunUntil([] { return Top<InputPopup>() != nullptr; }));
  Top<InputPopup>()->OnX();
  ASSERT_TRUE(To(STATE::Main));
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_FALSE(LoginControl::IsAccountExists());
}

}  // namespace
}  // namespace gn
