// The tutorial's lobby steps on a new guest's road, headless on the manual
// clock against the stand-in server run as its own process, through the
// real start-up and touches injected through the engine's input: the title,
// the guest's creation and the calibration play bring the guest to the
// lobby, whose tutorial state reports the first step; without the media the
// title downloads them and the lobby reports the step again; the group
// chooser (a group and a picture touched); the second step with its card
// reward; the account question; and the lobby's help state showing the
// league's full help once. A second start shows neither; answering the
// account question with Cancel undoes the tutorial on the device and the
// title signs the guest in afresh, its nickname asked again and its
// renaming free.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/scene_control.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/popup.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/lobby/lobby_scene.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/settings/help/help_assist.h"
#include "features/settings/tutorial/tutorial_assist.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "play/view/ingame_auto_sync.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

class TutorialRoad : public integration::LobbyRoad {
 protected:
  TutorialRoad() : LobbyRoad("gn_tutorial") { devicePace_ = true; }
  void SetUp() override {
    callLog_ = std::filesystem::temp_directory_path() /
               ("gn_tutorial_calls_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
    std::filesystem::remove(callLog_);
    // The guest credential's hash at a test's cost: its full rounds take a
    // tenth of a second at each creation and login.
    serverFlags_ = {"--call-log", callLog_.string(), "--password-iterations", "1000"};
    LobbyRoad::SetUp();
  }
  void TearDown() override {
    LobbyRoad::TearDown();
    std::filesystem::remove(callLog_);
  }

  int Calls(const std::string& name) const { return integration::CallsIn(callLog_, name); }
  std::filesystem::path callLog_;
  std::optional<int64_t> ServerStep() const {
    return ServerInt("SELECT tutorial_step FROM player WHERE object_id = ?", {UserControl::ObjectID()});
  }
  std::optional<int64_t> TutorialGrants() const {
    return ServerInt("SELECT COUNT(*) FROM card_grant WHERE owner = ? AND tag = 'tutorialNormalCardPack30'",
                     {UserControl::ObjectID()});
  }
  // The started popup titled with the locale text of `code`.
  static Popup* Titled(int32_t code) {
    const std::string title = LocaleControl::GetString(code);
    for (Popup* p : Popup::Opened())
      if (p->IsOpened() && p->IsStarted() && p->GetParam() && p->GetParam()->title == title) return p;
    return nullptr;
  }
  static CardGetPopup* Reveal() { return Newest<CardGetPopup>(); }
  // The opened popups by name, for a failure's message.
  static std::string Popups() {
    std::string names = " popups:";
    for (Popup* p : Popup::Opened())
      names += " " + p->gameObject()->name() +
               (p->GetParam() ? " \"" + p->GetParam()->title + "\" \"" + p->GetParam()->message + "\"" : "");
    return names;
  }
  // The lobby's chain state, for a failure's message.
  static std::string LobbyState() {
    auto* lobby = dynamic_cast<LobbyScene*>(SceneControl::SceneInstance());
    return lobby ? " lobby state " + std::string(LobbyScene::StateName(static_cast<LobbyScene::STATE>(lobby->State())))
                 : " no lobby";
  }
  static bool LobbyDone() {
    auto* lobby = dynamic_cast<LobbyScene*>(SceneControl::SceneInstance());
    return lobby && lobby->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone) && Popup::Focused() == nullptr;
  }
  // Frames a popup on top is left before its button is touched: popups
  // open without an animation, so a few frames show it drawn.
  static constexpr int kSettle = 4;
  // Frames pass, OK (or X) touched on the popup on top once it has settled, until
  // `done`; popups `stop` names are left for the test.
  bool PressThrough(const std::function<bool()>& done, const std::function<bool(Popup*)>& stop) {
    int settled = 0;
    Popup* last = nullptr;
    return When([&] {
      if (done()) return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || !top->IsStarted() || stop(top)) return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      if (++settled == kSettle) {
        // OK, else X for a popup without one (the update notices); down
        // now, up with the next frame of the wait.
        const auto shown = [](const ButtonCache& b) { return b.gameObject && b.gameObject->activeInHierarchy(); };
        const ButtonCache& button = shown(top->BtnOK()) ? top->BtnOK() : top->btnX;
        const auto at = shown(button) ? engine::InputScript::ScreenCentre(*button.gameObject) : std::nullopt;
        if (at) {
          engine::Input::InjectTouchDown(9, *at);
          engine::Host::Step();
          engine::Input::InjectTouchUp(9, *at);
        }
        last = nullptr;
      }
      return false;
    });
  }
  // Frames pass until `done` holds; none when it holds already.
  bool When(const std::function<bool()>& done) { return done() || Run(done); }
  // A touch at the object's centre, down and up over one frame; the caller
  // then waits on what the touch brings.
  static bool Press(const engine::GameObject& object) {
    const auto at = engine::InputScript::ScreenCentre(object);
    if (!at) return false;
    engine::Input::InjectTouchDown(9, *at);
    engine::Host::Step();
    engine::Input::InjectTouchUp(9, *at);
    return true;
  }
  // A touch on a kit object where the kit's camera shows it.
  bool TapKit(const engine::GameObject* go) {
    UICamera* kit = go ? UICamera::FindCameraForLayer(go->layer()) : nullptr;
    engine::Camera* cam = kit ? kit->cachedCamera() : nullptr;
    if (cam == nullptr) return false;
    const engine::Vector3 at = cam->WorldToScreenPoint(go->transform()->position());
    engine::Input::InjectTouchDown(9, {at.x, at.y});
    engine::Host::Step();
    engine::Input::InjectTouchUp(9, {at.x, at.y});
    engine::Host::Step();
    return true;
  }
  bool PlayEveryNote(IngameView& view, const std::function<bool()>& done) {
    if (!Run([&] { return view.State == IngameView::STATE::Running; })) return false;
    const std::vector<playtest::ScriptedTouch> touches = playtest::ScriptEveryNote(view);
    size_t next = 0;
    return Run([&] {
      if (done()) return true;
      if (view.Sequencer) playtest::InjectScript(view, touches, next, view.Sequencer->Sec(), 1.0f / 60);
      return false;
    });
  }
  // The new guest's calibration play through to its next button.
  void ThroughTheCalibration() {
    using S = IngameAutoSync::STATE;
    ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; })) << Where();
    const std::shared_ptr<IngameView> view = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
    ASSERT_TRUE(view);
    IngameAutoSync* sync = nullptr;
    ASSERT_TRUE(Run([&] {
      sync = IngameLoadingScene::Datas.LoadedIngameAutoSync.get();
      return sync != nullptr && sync->State() == S::Step1_CheckYourRhythmReady;
    })) << Where();
    ASSERT_TRUE(Then("frames 2")) << Where();
    ASSERT_TRUE(TapKit(sync->Step1Touch.get()));
    ASSERT_TRUE(PlayEveryNote(*view, [&] { return sync->State() != S::Step2_DefaultPlay; })) << Where();
    ASSERT_TRUE(Run([&] { return sync->State() == S::Step4_1_Nice || sync->State() == S::Step4_2_Bad; })) << Where();
    ASSERT_TRUE(Then("frames 2")) << Where();
    const char* again = sync->State() == S::Step4_1_Nice ? "BtnReplay" : "BtnRetry";
    engine::Transform* replay = (sync->State() == S::Step4_1_Nice ? sync->Step4_1 : sync->Step4_2)->transform()->Find(again);
    ASSERT_NE(replay, nullptr) << again;
    ASSERT_TRUE(TapKit(replay->gameObject()));
    ASSERT_TRUE(PlayEveryNote(*view, [&] { return sync->State() != S::Step6_SyncPlay; })) << Where();
    ASSERT_TRUE(Run([&] { return sync->State() == S::Step8_Great; })) << Where();
    ASSERT_TRUE(Then("frames 2")) << Where();
    ASSERT_TRUE(TapKit(sync->Step8->transform()->Find("BtnNext")->gameObject()));
  }
  // A new guest through the title, the calibration play and the lobby's
  // first tutorial report, the title's media download and the second, to
  // the group chooser the tutorial opens; then a group and a picture chosen.
  void NewGuestChoosesItsPicture() {
    Start("new_guest.txt");
    ASSERT_TRUE(Run()) << Where();
    ThroughTheCalibration();
    ASSERT_FALSE(HasFatalFailure());
    // The lobby's tutorial state reports step 0; without the media the title
    // takes them and the lobby reports it again.
    ASSERT_TRUE(When([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; })) << Where();
    ASSERT_TRUE(When([this] { return ServerStep() == 0; })) << Where();
    EXPECT_FALSE(MediaDownload::IsResourceDownloadComplete());
    ASSERT_TRUE(When([] { return SceneControl::SceneId() == SCENE_TYPE::Title; })) << Where();
    EXPECT_EQ(Calls("Game/tutorialStepComplete"), 1);
    ASSERT_TRUE(PressThrough([] { return Newest<ChangeGroupPopup>() && Newest<ChangeGroupPopup>()->IsStarted(); },
                             [](Popup*) { return false; }))
        << Where();
    EXPECT_TRUE(MediaDownload::IsResourceDownloadComplete());
    EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
    EXPECT_EQ(Calls("Game/tutorialStepComplete"), 2) << "step 0 reported again after the media download";
    EXPECT_EQ(ServerStep(), 0);
    ASSERT_TRUE(Then("frames 4\nshot 20_group_chooser.png")) << Where();
    // A group (through its members where it has them), then an unlocked picture.
    for (int i = 0; i < 4 && !Newest<ChangeProfileNewPopup>(); ++i) {
      ChangeGroupPopup* groups = Newest<ChangeGroupPopup>();
      ASSERT_NE(groups, nullptr);
      ASSERT_FALSE(groups->Items().empty());
      ASSERT_TRUE(Press(*groups->Items()[0])) << Where();
      ASSERT_TRUE(When([&] {
        ChangeGroupPopup* members = Newest<ChangeGroupPopup>();
        return (Newest<ChangeProfileNewPopup>() && Newest<ChangeProfileNewPopup>()->IsStarted()) ||
               (members && members != groups && members->IsStarted() && !members->Items().empty());
      })) << Where();
    }
    ChangeProfileNewPopup* pictures = Newest<ChangeProfileNewPopup>();
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(Then("frames 4\nshot 21_pictures.png")) << Where();
    engine::GameObject* open = nullptr;
    for (const auto& item : pictures->Items())
      if (Profile* face = item ? item->GetComponentInChildren<Profile>() : nullptr; face && !face->IsLocking())
        open = item.get();
    ASSERT_NE(open, nullptr) << "the group offers an unlocked picture";
    // The chosen picture's equipment question, answered OK.
    ASSERT_TRUE(Press(*open)) << Where();
    ASSERT_TRUE(When([] {
      Popup* top = Popup::Focused();
      return top && top->IsStarted() && top->gameObject()->name() == "Custom/Popup_Profile_Equipment";
    })) << Where() << Popups();
    ASSERT_TRUE(Then("frames 4\nshot 22_picture_chosen.png\ntap BtnOk")) << Where() << Popups();
  }

  // Step 1 and its card reward: the pack of 30 opened, its three groups
  // touched through, up to the account question.
  void ThroughTheCardRewardToTheQuestion() {
    // The server keeps the step before the game hears its answer.
    ASSERT_TRUE(When([this] { return ServerStep() == 1 && TutorialControl::Step() == 1; })) << Where() << Popups();
    EXPECT_GT(UserControl::ProfileCode(), 0);
    ASSERT_TRUE(PressThrough([] { return Reveal() != nullptr; }, [](Popup*) { return false; })) << Where() << Popups();
    ASSERT_TRUE(Then("wait OpenCardPackNormal/Pack 600\nframes 4\nshot 23_card_reward.png\ntap OpenCardPackNormal/Pack"))
        << Where();
    CardGetPopup* reveal = Reveal();
    ASSERT_NE(reveal, nullptr);
    const auto groupIn = [&] { return reveal->CurrentGroup() && reveal->CurrentGroup()->IsDone(); };
    for (int32_t next : {20, 30}) {
      ASSERT_TRUE(When(groupIn)) << Where();
      ASSERT_TRUE(Then("frames 2\ntap Card10X/BtnOk")) << Where();
      ASSERT_TRUE(When([&] { return reveal->CurrentIndex() == next; })) << next;
    }
    ASSERT_TRUE(When(groupIn)) << Where();
    ASSERT_TRUE(When([&] { return reveal->MessageShown(); })) << Where();
    ASSERT_TRUE(Then("frames 4\nshot 24_card_reward_last.png\ntap Card10X/BtnOk")) << Where();
    ASSERT_TRUE(PressThrough([] { return Titled(20802001) != nullptr; }, [](Popup*) { return false; }))
        << Where() << Popups();
  }
};

TEST_F(TutorialRoad, ANewGuestFinishesTheTutorialInTheLobbyAndSeesTheLeaguesHelpOnce) {
  NewGuestChoosesItsPicture();
  ASSERT_FALSE(HasFatalFailure());
  ThroughTheCardRewardToTheQuestion();
  ASSERT_FALSE(HasFatalFailure());
  // The account question of a guest: OK and Cancel.
  Popup* question = Titled(20802001);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetParam()->message, LocaleControl::GetString(20803001));
  ASSERT_TRUE(question->btnCancel.gameObject);
  EXPECT_TRUE(question->btnCancel.gameObject->activeInHierarchy());
  ASSERT_TRUE(Then("frames 4\nshot 25_account_question.png")) << Where();
  ASSERT_TRUE(Press(*question->BtnOK().gameObject)) << Where();
  ASSERT_TRUE(When([] { return Titled(20802001) == nullptr; })) << Where();
  EXPECT_TRUE(LoginControl::isCreatedNow());

  // The lobby's chain goes on to its help state: the league's full help.
  ASSERT_TRUE(PressThrough([] { return Newest<FullHelpPopup>() && Newest<FullHelpPopup>()->IsStarted(); },
                           [](Popup*) { return false; }))
      << Where() << Popups() << LobbyState();
  FullHelpPopup* help = Newest<FullHelpPopup>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(HelpAssist::GetCompleted(HelpControl::STATE::League), false);
  ASSERT_TRUE(Then("frames 4\nshot 26_help_first.png")) << Where();
  EXPECT_EQ(help->stepIndex, 0);
  ASSERT_TRUE(Press(*help->BtnOK().gameObject)) << Where();
  ASSERT_TRUE(When([help] { return help->stepIndex == 1; })) << Where();
  ASSERT_TRUE(Then("frames 4\nshot 27_help_second.png")) << Where();
  ASSERT_TRUE(Press(*help->BtnOK().gameObject)) << Where();
  ASSERT_TRUE(PressThrough(&LobbyDone, [](Popup*) { return false; })) << Where();
  ASSERT_TRUE(Then("frames 4\nshot 28_lobby.png")) << Where();
  // Some 3750 frames, nearly all of them the game's own pace: the media
  // download takes the largest share (four loads at a time over the sample's
  // 1323 pictures and previews), then the table download, the two
  // calibration plays and the card reward.
  EXPECT_LT(engine::Host::FramesRun(), 4000);
  std::printf("tutorial road: %lld frames\n", static_cast<long long>(engine::Host::FramesRun()));

  // The server holds step 1 and one tutorial grant; the help counts as seen.
  EXPECT_EQ(ServerStep(), 1);
  EXPECT_EQ(TutorialGrants(), 1);
  EXPECT_EQ(engine::Preferences::GetString("help_full_League"), "True");
  const int reports = Calls("Game/tutorialStepComplete");
  EXPECT_EQ(reports, 3);

  // A second start on the same data folder: neither the tutorial nor the help.
  engine::Host::Stop();
  Start("tutorial_again.txt");
  ASSERT_TRUE(Run()) << Where();
  // The day's popups (the update notices again, closed with X before) are
  // answered on the way; neither the tutorial nor a full help is among them.
  bool helpShown = false;
  ASSERT_TRUE(PressThrough(&LobbyDone, [&helpShown](Popup* top) {
    helpShown = helpShown || dynamic_cast<FullHelpPopup*>(top) != nullptr;
    return false;
  })) << Where() << Popups() << LobbyState();
  ASSERT_TRUE(Then("frames 30\nshot 30_lobby_again.png")) << Where();
  EXPECT_FALSE(helpShown);
  EXPECT_EQ(Calls("Game/tutorialStepComplete"), reports);
  EXPECT_EQ(TutorialGrants(), 1);
  EXPECT_LT(engine::Host::FramesRun(), 4000);
}

TEST_F(TutorialRoad, CancelAtTheAccountQuestionUndoesTheTutorialAndTheGuestNamesItselfAgainForFree) {
  NewGuestChoosesItsPicture();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t first = UserControl::ObjectID();
  ThroughTheCardRewardToTheQuestion();
  ASSERT_FALSE(HasFatalFailure());
  Popup* question = Titled(20802001);
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(Press(*question->btnCancel.gameObject)) << Where();
  // Step 1 reported again (granting nothing more), the tutorial undone on
  // the device, and the title signing the guest in afresh: the nickname
  // entry again, whose name renames the same account.
  ASSERT_TRUE(When([] { return SceneControl::SceneId() == SCENE_TYPE::Title; })) << Where();
  EXPECT_EQ(Calls("Game/tutorialStepComplete"), 4);
  EXPECT_EQ(TutorialControl::Step(), -1);
  EXPECT_EQ(UserControl::ProfileCode(), -1);
  EXPECT_EQ(InventoryControl::Cards().Count(), 0);
  EXPECT_EQ(ServerStep(), 1);
  EXPECT_EQ(TutorialGrants(), 1);
  const char* changers = "SELECT amount FROM wallet WHERE owner = ? AND kind = 'nicknameChanger'";
  EXPECT_EQ(ServerInt(changers, {first}), 1) << "the renaming that follows is free";
  ASSERT_TRUE(Then("wait Contents/BtnOk 1200\nframes 4\nshot 29_start_again.png\ntap Contents/BtnOk\n"
                   "wait InputBase/Input0 600\nframes 2\ntap InputBase/Input0\n"
                   "type Kaede\nframes 2\nsubmit\ntap Contents/BtnOk\nwait Contents/BtnCancel 600\nframes 2\n"
                   "tap Contents/BtnOk"))
      << Where() << Popups();
  ASSERT_TRUE(When([this, first] {
    return ServerInt("SELECT COUNT(*) FROM player WHERE object_id = ? AND nickname = 'Kaede'", {first}) == 1;
  })) << Where() << Popups();
  EXPECT_EQ(UserControl::ObjectID(), first);
  EXPECT_EQ(ServerInt(changers, {first}), 0);
  EXPECT_TRUE(LoginControl::IsGuest());
  EXPECT_LT(engine::Host::FramesRun(), 4000);
  std::printf("tutorial road with Cancel: %lld frames\n", static_cast<long long>(engine::Host::FramesRun()));
}

}  // namespace
}  // namespace gn
