/*
 * Drives the help scene and its view with real picture files and small in-memory tables. The
 * fixture creates the view from its template, opens a HelpScene on it and advances frames by hand,
 * with hooks that poll downloads and update the scene. Most tests open the scene, wait for the
 * menu state, then touch tabs or jump pages and check the view's state or the opened URLs. Two
 * work on a bare view or a scene without one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "data/cdn/urls_control.h"
#include "data/cdn/www_file.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/settings/help/help_control.h"
#include "features/settings/help/help_scene.h"

namespace gn {
namespace {

// A failed assertion here ends this helper but not its caller, so the test goes on; the table's
// name in the message tells which one failed.
template <class K, class V>
void OpenTable(const std::string& json, K (*key)(const V&), const char* name) {
  TableType<K, V> type(name, key);
  ASSERT_TRUE(AssetControl::OpenStorage(json, type)) << name;
}
int32_t LocaleKey(const LocaleData& v) { return v.code32; }
int64_t UrlKey(const URLs& v) { return v.code64; }

using Tab = HelpView::TabButtonTypes;

// The scene on its own view: League has two pages, Music one, Card a picture
// that fails, and the probability topic one more picture.
class HelpSceneTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    // The temporary folder has to be in place before the base set-up and before any picture is
    // written.
    engine::Folders::SetFolders(folder_.Path());
    PersistentUiTest::SetUp();
    RegisterHelpSceneTemplate();
    engine::Application::Reset();
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
    // No scene control owns this scene, so the hook updates it. It checks the pointer because it
    // also runs in tests that open no scene.
    sceneHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [this] {
      if (scene_) scene_->Update();
    });
    WWWFile::DownloadPath::ClearShared();
    LocaleControl::SetLanguageCode(Language::enUS);
    const std::string a = Picture("a.png", 40, 20), b = Picture("b.png", 30, 30), c = Picture("c.png", 20, 20);
    const std::string missing = "file://" + folder_.File("missing.png");
    // Pictures a and b are the two pages of the first topic, c serves two topics, and the missing
    // path names a file that is not written. The last row holds the keys "5001" and "5002" of the
    // URL table below.
    OpenTable<int32_t, LocaleData>(
        "[" + Row(25106001, a) + "," + Row(25106002, b) + "," + Row(25206001, c) + "," + Row(25306001, missing) + "," +
            Row(25606001, c) + R"(,{"code":63214997,"enUS":"5001","esES":"5002"}])",
        &LocaleKey, "LocaleData");
    OpenTable<int64_t, URLs>(
        R"([{"code":5001,"url":"https://odds.example/en"},{"code":5002,"url":"https://odds.example/tw"}])", &UrlKey,
        "URLs");
    URLsControl::Open();
    HelpControl::Open();
    // The start tab and page are static and would otherwise carry over from one test to the next.
    HelpScene::ResetOpenPage(0, 0);
    // Turns a text code into a visible label, so a test can see which code a tab asked for.
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
  }
  void TearDown() override {
    // Comes first, while the tables and controls the scene was opened with are still there.
    CloseScene();
    ViewControl::LocaleText = nullptr;
    HelpControl::Close();
    URLsControl::Close();
    Storage<int32_t, LocaleData>::Close();
    Storage<int64_t, URLs>::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::Terminate();
    // The hooks call into this fixture or into the loader, so they must not outlive the test.
    engine::Engine::RemoveFrameHook(pollHook_);
    engine::Engine::RemoveFrameHook(updateHook_);
    engine::Engine::RemoveFrameHook(sceneHook_);
    PersistentUiTest::TearDown();
    engine::Application::Reset();
    engine::Folders::UseDefaultFolders();
  }
  // Both languages get the same address, so the pictures do not depend on the language a test
  // sets.
  static std::string Row(int32_t code, const std::string& url) {
    return R"({"code":)" + std::to_string(code) + R"(,"enUS":")" + url + R"(","esES":")" + url + R"("})";
  }
  std::string Picture(const std::string& name, int w, int h) {
    engine::Texture(w, h).SavePNG(folder_.File(name));
    return "file://" + folder_.File(name);
  }
  // Loading needs real time as well as frames, hence the short sleep: 3000 rounds give at least
  // 0.6 seconds. The condition is read once more at the end, so success on the last frame still
  // counts.
  bool RunUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return condition();
  }
  // Returns with the scene still in its wait state; OpenAndWait goes on to the menu.
  HelpView* OpenScene() {
    root_ = engine::Object::Instantiate(engine::Resources::Load(HelpView::kTemplate));
    HelpView* view = root_->GetComponent<HelpView>();
    scene_ = std::make_unique<HelpScene>();
    scene_->Open(nullptr, view);
    return view;
  }
  bool OpenAndWait() {
    OpenScene();
    return RunUntil([this] { return scene_->State() == static_cast<int32_t>(HelpScene::STATE::Menu); });
  }
  void CloseScene() {
    // The scene closes before its view is destroyed, because closing removes the scene's handlers
    // from the view.
    if (scene_) scene_->Close();
    scene_.reset();
    if (root_) engine::Object::DestroyImmediate(root_);
    root_ = nullptr;
  }
  // Calls the button's listeners directly, without input or raycasts, so it works on hidden or
  // covered tabs too.
  static void Touch(HelpView* view, Tab tab) {
    view->tabButtons[static_cast<size_t>(tab)].button->onClick().Invoke();
  }
  static bool Marked(HelpView* view, Tab tab) {
    return view->tabButtons[static_cast<size_t>(tab)].selectedObj->activeSelf();
  }

  engine::devtest::TempFolder folder_;
  engine::Engine::HookId pollHook_ = 0, updateHook_ = 0, sceneHook_ = 0;
  std::unique_ptr<HelpScene> scene_;
  engine::GameObject* root_ = nullptr;
};

TEST_F(HelpSceneTest, WaitsUnderTheIndicatorUntilEveryTopicHasTriedItsPictures) {
  HelpView* view = OpenScene();
  EXPECT_EQ(scene_->State(), static_cast<int32_t>(HelpScene::STATE::Wait));
  EXPECT_TRUE(LoadingIndicator::IsOne());
  // Tab 5 takes the label code 20905001 + 5.
  EXPECT_EQ(view->tabButtons[5].texts[0]->text(), "#20905006");
  ASSERT_TRUE(RunUntil([this] { return scene_->State() == static_cast<int32_t>(HelpScene::STATE::Menu); }));
  EXPECT_FALSE(LoadingIndicator::IsOne());
  // The flag falls for failed and empty topics too, otherwise the menu state would not have been
  // reached.
  for (const auto& [index, item] : scene_->helpItemList()) EXPECT_FALSE(item->IsWait) << index;
  const auto& items = scene_->helpItemList();
  EXPECT_EQ(items.at(0)->Textures.size(), 2u);
  EXPECT_EQ(items.at(2)->Textures.size(), 0u);  // the failed picture is left out
  EXPECT_EQ(items.at(5)->Textures.size(), 1u);  // the probability topic was loaded too
  EXPECT_EQ(view->dataList.size(), 2u);
  EXPECT_EQ(HelpScene::OpenTab, 0);
}

TEST_F(HelpSceneTest, ArrowsAndSidewaysScrollingOnlyForMoreThanOnePage) {
  ASSERT_TRUE(OpenAndWait());
  HelpView* view = scene_->View();
  EXPECT_TRUE(view->arrow->activeSelf());
  EXPECT_TRUE(view->scrollRect->horizontal());
  Touch(view, Tab::SelectMusic);
  EXPECT_EQ(scene_->selectedIndex(), 1);
  EXPECT_EQ(view->dataList.size(), 1u);
  EXPECT_FALSE(view->arrow->activeSelf());
  EXPECT_FALSE(view->scrollRect->horizontal());
  // A topic without pictures keeps the pages shown, its tab marked all the same.
  Touch(view, Tab::Card);
  // The one page left over is the SelectMusic picture, shown just before.
  EXPECT_EQ(view->dataList.size(), 1u);
  EXPECT_TRUE(Marked(view, Tab::Card));
}

TEST_F(HelpSceneTest, PagesWrapAroundAndAnimatedJumpsReportTheirPage) {
  ASSERT_TRUE(OpenAndWait());
  HelpView* view = scene_->View();
  std::vector<int32_t> reported;
  // Replaces the scene's sound handler, so the test sees the reports instead.
  view->PageJumpComplete = [&](int32_t page) { reported.push_back(page); };
  // Page 0 - 1 gives -1, which wraps to page 1 of the two.
  view->OnLeft();  // left of the first page is the last
  ASSERT_TRUE(RunUntil([&] { return !reported.empty(); }));
  EXPECT_EQ(view->pageIndex, 1);
  view->OnRight();  // right of the last is the first
  ASSERT_TRUE(RunUntil([&] { return reported.size() == 2; }));
  EXPECT_EQ(reported, (std::vector<int32_t>{1, 0}));
  view->JumpToDataIndex(0, true);  // the same page: nothing
  view->JumpToDataIndex(1, false);  // without animation: no report
  // Gives a wrong late report time to arrive before the count is checked.
  Frame(30);
  EXPECT_EQ(view->pageIndex, 1);
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(HelpSceneTest, TabsBeforeTheFirstStateAreIgnoredAndTheProbabilityTabKeepsTheMarks) {
  // Held in root_, so the fixture destroys it. No HelpScene is made: the events are bound by the
  // test, and what is checked is the view's own behaviour.
  root_ = engine::Object::Instantiate(engine::Resources::Load(HelpView::kTemplate));
  HelpView* bare = root_->GetComponent<HelpView>();
  int selects = 0, probability = 0;
  bare->BindEvent(HelpView::EVENT::Select, [&] { ++selects; });
  bare->BindEvent(HelpView::EVENT::Probability, [&] { ++probability; });
  Touch(bare, Tab::Card);
  EXPECT_EQ(selects, 0);
  // This first call opens the topic tabs to touches; the touch on Card before it raised nothing.
  bare->SetButtonState(0);
  Touch(bare, Tab::Card);
  Touch(bare, Tab::Probability);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(probability, 1);
  EXPECT_TRUE(Marked(bare, Tab::Card));
  // The Probability event was raised, yet the mark is still on Card, the last topic touched.
  EXPECT_FALSE(Marked(bare, Tab::Probability));
}

TEST_F(HelpSceneTest, TheProbabilityPageIsTheUrlTableEntryOfTheLanguagesText) {
  const struct {
    Language language;
    // Korean has no text of its own in the table and stands for the languages that fall back to
    // the English entry.
    const char* page;
  } rows[] = {{Language::esES, "https://odds.example/tw"}, {Language::enUS, "https://odds.example/en"},
              {Language::koKR, "https://odds.example/en"}};
  ASSERT_TRUE(OpenAndWait());
  for (const auto& row : rows) {
    // Clears the list of opened URLs, so the count of one below belongs to this language alone.
    engine::Application::Reset();
    LocaleControl::SetLanguageCode(row.language);
    Touch(scene_->View(), Tab::Probability);
    Frame(60);
    ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u) << static_cast<int>(row.language);
    EXPECT_EQ(engine::Application::OpenedURLs()[0], row.page);
  }
}

TEST_F(HelpSceneTest, AProbabilityCodeThatIsNoNumberOrMissingOpensNothing) {
  // The two texts fail at different steps: the first is no number, while 7777 is read as a number
  // but has no entry in the URL table.
  for (const char* text : {"not a code", "7777"}) {
    Storage<int32_t, LocaleData>::Close();
    OpenTable<int32_t, LocaleData>(std::string(R"([{"code":63214997,"enUS":")") + text + R"("}])", &LocaleKey,
                                   "LocaleData");
    // Neither opened nor given a view; looking up the address needs only the tables.
    HelpScene scene;
    scene.OnOpenProbability();
    Frame(60);
    EXPECT_TRUE(engine::Application::OpenedURLs().empty()) << text;
  }
}

TEST_F(HelpSceneTest, TheSameTabAgainChangesNothingAndClosingDropsThePictures) {
  ASSERT_TRUE(OpenAndWait());
  HelpView* view = scene_->View();
  // Moves off page 0 first, since a reload by the next touch would show up as a return to page 0.
  view->JumpToDataIndex(1, false);
  Touch(view, Tab::Main);  // the tab shown: the page stays
  EXPECT_EQ(view->pageIndex, 1);
  // A weak pointer, so the test does not keep the item alive itself. It expires only if the list
  // and the finished tasks have let go of it.
  std::weak_ptr<HelpScene::Item> item = scene_->helpItemList().at(0);
  scene_->Close();
  EXPECT_TRUE(item.expired());
  EXPECT_FALSE(view->IsBound(HelpView::EVENT::Select));
}

}  // namespace
}  // namespace gn
