// The play view's overlay as the player sees it: which of the pause button,
// pause menu, leave confirmation, countdown and game-over popup show for the
// view's state, where the pause button lies, the kit's touch switch, the
// buttons' clicks reaching the view, and screenshots of the menu and the
// game-over popup (GN_SCREENSHOT_DIR, else the test's temporary folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/sprite_ui/controls/ui_button.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "play/render/render_test_support.h"
#include "play/view/ingame_popup_panel.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using ACTIVE = IngamePaused::ACTIVE;

// The panel under test is the one found below the play screen's renderer, and it shows whichever
// view IngameView::Instance points to. A test changes a view, runs frames so that the panel picks
// the change up, and then looks at the panel's objects.
class IngamePopupPanelTest : public render_test::PlayScreenWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first because the search for the panel starts at the renderer it
    // provides.
    PlayScreenWorld::SetUp();
    panel_ = renderer_->gameObject()->GetComponentInChildren<IngamePopupPanel>(true);
    ASSERT_NE(panel_, nullptr);
    // A corner and a size: 488 + 60 / 2 and 250 + 60 / 2 put the centre at (518, 280), the
    // position the first test expects of the button.
    view_.BtnPauseCode = {488, 250, 60, 60};
    view_.PopupPause.Rebuild();
    IngameView::Instance = &view_;
  }
  void TearDown() override {
    // Instance points at a member of this fixture, so it is cleared before the world is torn down
    // and the fixture goes away.
    IngameView::Instance = nullptr;
    PlayScreenWorld::TearDown();
  }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // Looks a widget up by its path below the panel; a wrong path gives null, which the callers
  // assert on before clicking.
  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* t = panel_->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // Reads back what was last drawn, so run frames after a state change before calling it. A file
  // that can't be written fails the test, yet the frame is still returned for the pixel checks.
  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    const char* dir = std::getenv("GN_SCREENSHOT_DIR");
    const std::filesystem::path folder = dir ? std::filesystem::path(dir) : folder_;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame && frame->SavePNG((folder / name).string()));
    return frame;
  }
  // Takes an offset from the screen's centre, so {0, 0} is the middle pixel and {-400, 0} lies 400
  // pixels to its left.
  static engine::Color32 At(const engine::Texture& frame, engine::Vector2 p) {
    return frame.GetPixel(kWidth / 2 + static_cast<int>(p.x), kHeight / 2 + static_cast<int>(p.y));
  }
  IngameView view_;
  IngamePopupPanel* panel_ = nullptr;
};

TEST_F(IngamePopupPanelTest, EachStateShowsItsObjects) {
  struct Row {
    const char* name;
    void (*set)(IngameView&);
    bool button, menu, content, confirm, countdown, gameOver;
  };
  // Each row names a state, the changes that lead to it from a fresh view, and the six expected
  // visibilities in the order of the struct's flags.
  const Row rows[] = {
      {"running", [](IngameView&) {}, true, false, false, false, false, false},
      {"pause menu",
       [](IngameView& v) {
         v.PopupPanelShown = true;
         v.PopupPause.SetActive(ACTIVE::ACTIVATES);
       },
       false, true, true, false, false, false},
      {"leave confirmation",
       [](IngameView& v) {
         v.PopupPanelShown = true;
         v.PopupPause.SetActive(ACTIVE::ACTIVATES);
         // Asking to leave keeps the menu's box up and swaps its content for the confirmation,
         // hence menu and confirm true but content false.
         v.PopupPause.SetActive(ACTIVE::LOBBYPOPUP);
       },
       false, true, false, true, false, false},
      {"countdown",
       [](IngameView& v) {
         v.PopupPanelShown = true;
         v.PopupPause.SetActive(ACTIVE::DEACTIVATES);
         v.PopupPauseContinueShown = true;
       },
       false, false, false, false, true, false},
      {"game over",
       [](IngameView& v) {
         v.PopupPanelShown = true;
         v.PopupGameOverShown = true;
       },
       false, false, false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A view of its own for each row keeps one state's flags from leaking into the next.
    IngameView view;
    view.BtnPauseCode = {488, 250, 60, 60};
    view.PopupPause.Rebuild();
    row.set(view);
    IngameView::Instance = &view;
    RunFrames(1);
    // The row's view dies at the end of this pass, so the instance goes back to the fixture's view
    // first. The checks below read the panel's objects, which keep what the last frame gave them.
    IngameView::Instance = &view_;
    EXPECT_EQ(Shown(panel_->PauseButton->gameObject()), row.button);
    EXPECT_EQ(Shown(panel_->PauseMenu.get()), row.menu);
    EXPECT_EQ(Shown(panel_->PauseContent.get()), row.content);
    EXPECT_EQ(Shown(panel_->LeaveConfirm.get()), row.confirm);
    EXPECT_EQ(Shown(panel_->Countdown.get()), row.countdown);
    EXPECT_EQ(Shown(panel_->GameOver.get()), row.gameOver);
  }
  // The button on the view's code rectangle; the countdown from 3.
  RunFrames(1);
  EXPECT_EQ(panel_->PauseButton->transform()->localPosition(), engine::Vector3(518, 280, 0));
  view_.PopupPauseContinueShown = true;
  RunFrames(1);
  // With three seconds to count, the number is the remaining time rounded up: 3 at the start, 2
  // with about 1.8 s left, 1 with about 0.8 s left.
  EXPECT_EQ(panel_->CountdownNumber->Value(), 3u);
  RunFrames(70);  // 1.2 s
  EXPECT_EQ(panel_->CountdownNumber->Value(), 2u);
  RunFrames(60);  // 2.2 s
  EXPECT_EQ(panel_->CountdownNumber->Value(), 1u);
  // The second button set without a retry.
  panel_->Show(&view_, false);
  // The popup itself is closed here, so the sets' own switches are checked; visibility through the
  // hierarchy would be false for both.
  EXPECT_FALSE(panel_->GameOverButtons[0]->activeSelf());
  EXPECT_TRUE(panel_->GameOverButtons[1]->activeSelf());
}

TEST_F(IngamePopupPanelTest, TheKitTakesTouchesWhileThePopupsWantThemAndClicksReachTheView) {
  // Starting from off shows that the panel, and not an earlier setting, turns the kit's touches
  // on.
  UICamera::SetEnableProcessTouch(false);
  view_.TouchProcessing = true;
  RunFrames(1);
  EXPECT_TRUE(UICamera::EnableProcessTouch());
  view_.TouchProcessing = false;
  RunFrames(1);
  EXPECT_FALSE(UICamera::EnableProcessTouch());

  std::vector<int32_t> events;
  for (auto e : {IngameView::EVENT::Lobby, IngameView::EVENT::Retry, IngameView::EVENT::SelectMusic})
    view_.Events.Bind(static_cast<int32_t>(e), [&events](int32_t key, engine::GameObject*) { events.push_back(key); });
  // The clicks go straight to the message component, so the popups need not be open and the touch
  // switch above, now off, doesn't matter.
  for (const char* path : {"PopupGameOver/Buttons0/BtnRetry", "PopupGameOver/Buttons1/BtnSelectMusic",
                           "PopupPause/EndObj/BtnYes"}) {
    engine::GameObject* button = Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->GetComponent<UIButtonMessage>()->onClick(button);
  }
  // The order is that of the clicks, not of the bindings, which proves that each button sends its
  // own event.
  EXPECT_EQ(events, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::Retry),
                                          static_cast<int32_t>(IngameView::EVENT::SelectMusic),
                                          static_cast<int32_t>(IngameView::EVENT::Lobby)}));
  // The menu's leave button asks first.
  view_.PopupPause.SetActive(ACTIVE::ACTIVATES);
  engine::GameObject* leave = Find("PopupPause/PauseObj/BtnLobby");
  ASSERT_NE(leave, nullptr);
  leave->GetComponent<UIButtonMessage>()->onClick(leave);
  EXPECT_TRUE(view_.PopupPause.EndObj);
  // Still three events: this button opened the confirmation and sent no Lobby event; that comes
  // from the confirmation's yes button.
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(IngamePopupPanelTest, ThePauseMenuTheGameOverPopupAndTheCountdownOnThePlayScreen) {
  renderer_->Clear();
  view_.PopupPanelShown = true;
  view_.PopupPause.SetActive(ACTIVE::ACTIVATES);
  RunFrames(2);
  auto menu = Shot("pause_menu.png");
  // The resume button above its label, and the dimmed screen beside the box.
  EXPECT_EQ(At(*menu, {0, 57}).b, 0xc0);
  EXPECT_LT(At(*menu, {-400, 0}).r, 0x40);

  // The panel flag stays on from the menu, so the menu has to be closed here for the game-over
  // popup to stand alone.
  view_.PopupPause.SetActive(ACTIVE::DEACTIVATES);
  view_.PopupGameOverShown = true;
  RunFrames(2);
  auto over = Shot("game_over.png");
  EXPECT_EQ(At(*over, {-150, 70}).r, 0x80);  // the title's left end
  EXPECT_EQ(At(*over, {-175, -40}).r, 0x60);  // the retry button above its label

  view_.PopupGameOverShown = false;
  view_.PopupPanelShown = false;
  view_.PopupPauseContinueShown = true;
  RunFrames(2);
  auto count = Shot("countdown.png");
  EXPECT_EQ(panel_->CountdownNumber->Value(), 3u);
  // The digit's three bars in white on its dark box, the play field around it.
  for (engine::Vector2 bar : {engine::Vector2{0, 0}, engine::Vector2{10, 25}, engine::Vector2{10, -25}})
    EXPECT_EQ(At(*count, bar).r, 0xff) << bar.y;
  // A 3 is open on its left side, so this point between the middle and upper bars must show the
  // box's colour.
  EXPECT_EQ(At(*count, {-10, 12}).b, 0x40);  // between two bars: the box
  EXPECT_EQ(At(*count, {-60, 0}).r, 0x00);
}

}  // namespace
}  // namespace gn
