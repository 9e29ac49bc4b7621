/*
 * Follows a whole restart frame by frame, then checks the font switch that runs with scene loads.
 * The fixture boots the app first, so each test begins with an open core and a living entry
 * object. Frames are run by hand, which lets a test look at the state just before and just after
 * each step of the countdown.
 */
#include "app/shell/restart.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/shell/shell_test_support.h"
#include "app/shell/startup.h"
#include "data/locale_control.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "foundation/broadcast_keys.h"

namespace gn::shelltest {
namespace {

// Finds them by type, so it also shows when the restart scene was loaded twice or its object is
// gone.
size_t RestartObjects() { return engine::Object::FindObjectsOfType<Restart>().size(); }

class ArrayReceiver {
 public:
  void Notice(const BroadcastArray&) { ++count; }
  int count = 0;
};

// The observer is set after Boot, so `closes` counts only the steps reported from then on. It
// holds a pointer to the fixture.
class RestartTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Boot();
    shell_hooks::SetStepObserver([this](std::string_view name) {
      if (name == "SystemControl.IsOpened") ++closes;
    });
  }
  int closes = 0;
};

TEST_F(RestartTest, ARestartReplacesTheEntryObjectOverThirtyUpdates) {
  // The id is kept, not the pointer, because the old entry object is destroyed during the test.
  int32_t old = Startup::Instance()->GetInstanceID();
  // The count belongs to the process and other tests restart too, so only the difference is
  // checked.
  int32_t generation = Restart::Generation();
  ArrayReceiver receiver;
  StringArrayTunnel::Add(BroadcastKey::kEventRefresh, BroadcastReceiver<BroadcastArray>::Of<&ArrayReceiver::Notice>(&receiver));
  LoadingIndicator::Active();

  // This already opens the restart, which makes the Open below the second request.
  SystemControl::Reset();
  Restart::Open();  // a second request in the same frame is ignored
  EXPECT_TRUE(Restart::IsRestarting());
  EXPECT_FALSE(LoadingIndicator::IsOne());
  StringArrayTunnel::Notify(BroadcastKey::kEventRefresh, nullptr);
  EXPECT_EQ(receiver.count, 0);  // the string/array receivers are dropped
  // One object after two requests: the second did not load the scene again.
  EXPECT_EQ(RestartObjects(), 1u);

  // First frame: the core closes once and the old entry object goes.
  engine_->RunFrames(1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(SystemControl::IsOpened());
  EXPECT_EQ(Startup::Instance(), nullptr);

  // Updates 2 to 9 keep counting; the 10th loads the first scene again.
  engine_->RunFrames(8);
  // Nine updates have run (1 + 8), and no new entry object may exist yet.
  EXPECT_EQ(engine::Object::FindObjectsOfType<Startup>().size(), 0u);
  engine_->RunFrames(1);
  ASSERT_NE(Startup::Instance(), nullptr);
  EXPECT_NE(Startup::Instance()->GetInstanceID(), old);
  EXPECT_TRUE(Restart::IsRestarting());

  // The 30th update completes the restart.
  engine_->RunFrames(19);
  // 29 updates have run (10 + 19), so the restart is still one short of complete.
  EXPECT_TRUE(Restart::IsRestarting());
  EXPECT_EQ(Restart::Generation(), generation);
  engine_->RunFrames(1);
  EXPECT_FALSE(Restart::IsRestarting());
  EXPECT_EQ(Restart::Generation(), generation + 1);
  // The restart object is looked for one frame after the update that destroys it.
  engine_->RunFrames(1);
  EXPECT_EQ(RestartObjects(), 0u);

  Boot();
  EXPECT_TRUE(SystemControl::IsOpened());
  // Opening the core again adds no further close.
  EXPECT_EQ(closes, 1);
}

// The font switch runs once per scene load, also after new entry objects.
TEST_F(RestartTest, TheFontSwitchRunsOncePerSceneLoadAfterARestart) {
  SystemControl::Reset();
  RunUntil([] { return !Restart::IsRestarting(); });
  Boot();
  // Read after the restart, so the check below sees one scene load only. A handler left over from
  // the old entry object would make the difference 2.
  int32_t before = Startup::FontSwitchCount();
  engine::SceneManager::LoadScene("NextScene", engine::LoadSceneMode::Additive);
  EXPECT_EQ(Startup::FontSwitchCount(), before + 1);
}

TEST_F(RestartTest, TheFontSwitchGivesTextsTheFontOfTheStoredLanguage) {
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  auto* jp = engine::GameObject::Create("Jp", canvas->transform())->AddComponent<engine::Text>();
  jp->SetFont("Fonts/NotoSansCJKjp-Regular");
  auto* hidden = engine::GameObject::Create("Hidden", canvas->transform());
  auto* inactive = hidden->AddComponent<engine::Text>();
  inactive->SetFont("Fonts/NotoSansCJKjp-Regular");
  // The text on the inactive object must be switched too, though a plain search for active objects
  // would miss it.
  hidden->SetActive(false);
  auto* other = engine::GameObject::Create("Other", canvas->transform())->AddComponent<engine::Text>();
  other->SetFont("Fonts/Other");
  auto* none = engine::GameObject::Create("None", canvas->transform())->AddComponent<engine::Text>();
  none->SetFont("");

  struct Row {
    Language language;
    const char* font;
  };
  // The rows run on the same texts, so each starts from the font the row before left. The repeated
  // esES shows that a second switch changes nothing, and enUS that the first font comes back.
  const Row rows[] = {{Language::esES, "Fonts/NotoSansCJKtc-DemiLight"},
                      {Language::esES, "Fonts/NotoSansCJKtc-DemiLight"},
                      {Language::enUS, "Fonts/NotoSansCJKjp-Regular"},
                      {Language::koKR, "Fonts/NotoSansCJKjp-Regular"}};
  for (const Row& row : rows) {
    LocaleControl::SetLanguageCode(row.language);
    Startup::SwitchFontToMatchLangaugeSetting();
    EXPECT_EQ(jp->font(), row.font);
    EXPECT_EQ(inactive->font(), row.font);
    // A font outside the switched pair stays the same in each language.
    EXPECT_EQ(other->font(), "Fonts/Other");
    EXPECT_EQ(none->font(), "");
  }
}

}  // namespace
}  // namespace gn::shelltest
