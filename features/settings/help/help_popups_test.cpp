/*
 * Drives the full-screen help and the paged help popup through frames and file loads, from opening
 * to callback. The fixture writes small PNG files, opens tables that point to them and hooks web
 * requests and the file loader into the frame loop. A test opens a help, runs frames until its
 * popup is built, touches it or presses back, and checks what follows: callback count, seen mark,
 * tracking event. Marks, tables and the tutorial flag outlive a single test, so the fixture resets
 * them around each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "app/shell/network_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_test_support.h"
#include "client/command/account_tables.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/device/folders.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/settings/help/help_assist.h"
#include "features/settings/help/help_control.h"
#include "features/settings/help/popup_help_assist.h"
#include "features/settings/help/popup_help_control.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

using STATE = HelpControl::STATE;

// Loads JSON rows into the storage for K and V. A failed assertion leaves only this helper, not
// the test or SetUp that called it.
template <class K, class V>
void OpenTable(const std::string& json, K (*key)(const V&), const char* name) {
  TableType<K, V> type(name, key);
  ASSERT_TRUE(AssetControl::OpenStorage(json, type)) << name;
}
int32_t LocaleKey(const LocaleData& v) { return v.code32; }
int16_t Code(const auto& v) { return v.code; }

// The open popup of a type once it has been built.
template <class T>
T* OpenPopupOf() {
  // A popup that is opened but not yet started is passed over, because a test goes on to read its
  // widgets. One that has closed is passed over too, so a second help is not mistaken for the
  // first.
  for (Popup* p : Popup::Opened())
    if (auto* t = dynamic_cast<T*>(p); t && t->IsStarted() && t->IsOpened()) return t;
  return nullptr;
}

class HelpPopupsTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    PersistentUiTest::SetUp();
    RegisterHelpTemplates();
    // Loads move on only while frames run: these two hooks poll the web requests and update the
    // file loader in each frame. A test that waits for a picture therefore has to go through
    // RunUntil.
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
    WWWFile::DownloadPath::ClearShared();
    LocaleControl::SetLanguageCode(Language::enUS);
    // The widths 40 and 30 differ so that a test can tell from the texture which picture is shown.
    const std::string a = Picture("a.png", 40, 20), b = Picture("b.png", 30, 30);
    // The address has a valid form, so the catalogue takes it; only the load fails, as no such
    // file is written.
    const std::string missing = "file://" + folder_.File("missing.png");
    // League gets two pictures, Music one, and Card one that cannot be loaded.
    OpenTable<int32_t, LocaleData>(
        "[" + Row(26106001, a) + "," + Row(26106002, b) + "," + Row(26206001, b) + "," + Row(26306001, missing) +
            R"(,{"code":500,"enUS":"How to"},{"code":501,"enUS":"Page one"},{"code":502,"enUS":"Page two"},)"
            R"({"code":503,"enUS":"Page three"}])",
        &LocaleKey, "LocaleData");
    OpenTable<int16_t, ExtraResourceData>(R"([{"code":312,"url":")" + a + R"("},{"code":313,"url":")" + b + R"("}])",
                                          &Code<ExtraResourceData>, "ExtraResourceData");
    // Code 1 has three pages: without a picture, with a left one only (312), with a right one only
    // (313). Code 3 has a title but no page.
    OpenTable<int16_t, PopupHelpData>(
        R"([{"code":1,"titleLocale":500,"Image1":[0,312,0],"Image2":[0,0,313],"description":[501,502,503]},)"
        R"({"code":3,"titleLocale":500}])",
        &Code<PopupHelpData>, "PopupHelpData");
    // The controls read the tables while opening, so they come after them, and the extra resources
    // come before the popup help that refers to them.
    ExtraResourceControl::Open();
    HelpControl::Open();
    PopupHelpControl::Open();
    // The help event goes out only while this flag is false, and sending it sets the flag, so each
    // test starts from false.
    NetworkControl::SetIsTapjoyTutorialFinish(false);
    // The marks are kept device-wide; one left by an earlier run would make Open complete at once
    // without a popup.
    for (STATE s : {STATE::League, STATE::Music, STATE::Card}) engine::Preferences::DeleteKey(Mark(s));
  }
  void TearDown() override {
    // Drops a help that is still running along with its callback, which holds references to locals
    // of the finished test.
    HelpAssist::Close();
    PopupHelpAssist::Close();
    HelpControl::Close();
    PopupHelpControl::Close();
    ExtraResourceControl::Close();
    Storage<int32_t, LocaleData>::Close();
    Storage<int16_t, PopupHelpData>::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    MediaDownload::ClearDownloadPaths();
    HelpControl::SetIsEnableHelp(true);
    for (STATE s : {STATE::League, STATE::Music, STATE::Card}) engine::Preferences::DeleteKey(Mark(s));
    WWWFile::Terminate();
    // SetUp adds a new pair of hooks for each test, so the pair is taken off again by the ids kept
    // from there.
    engine::Engine::RemoveFrameHook(pollHook_);
    engine::Engine::RemoveFrameHook(updateHook_);
    PersistentUiTest::TearDown();
    engine::Folders::UseDefaultFolders();
  }

  // Spells the key out again, as in "help_full_League", so that a change of the stored key shows
  // up as a failure.
  static std::string Mark(STATE s) { return "help_full_" + std::string(HelpControl::StateName(s)); }
  // Both languages get the same address, so the language chosen makes no difference to the
  // picture.
  static std::string Row(int32_t code, const std::string& url) {
    return R"({"code":)" + std::to_string(code) + R"(,"enUS":")" + url + R"(","esES":")" + url + R"("})";
  }
  // Writes a real PNG of the given size into the temporary folder and returns its file address.
  std::string Picture(const std::string& name, int w, int h) {
    engine::Texture(w, h).SavePNG(folder_.File(name));
    return "file://" + folder_.File(name);
  }
  // Runs frames until the condition holds; each frame yields a moment to
  // the file loads.
  bool RunUntil(const std::function<bool()>& condition) {
    // Gives up after 5000 frames, which is at least one second of sleeping plus the time of the
    // frames themselves.
    for (int i = 0; i < 5000 && !condition(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Asked once more after the loop, so the condition must be repeatable and free of side
    // effects.
    return condition();
  }
  // Calls the popup's click handler directly with its OK button, so no pointer position or layout
  // is involved.
  static void Touch(Popup* pop) { pop->OnClick(pop->btnOk.button.get()); }

  engine::devtest::TempFolder folder_;
  engine::Engine::HookId pollHook_ = 0, updateHook_ = 0;
};

// A switched-off help completes without leaving a mark, so the topic can still be shown once help
// is on again. The mark counts in lower case as well.
TEST_F(HelpPopupsTest, AHelpSwitchedOffOrSeenCompletesAtOnceWithoutLoadingOrMarking) {
  const struct {
    bool enabled;
    const char* mark;  // null: absent
  } rows[] = {{false, nullptr}, {true, "True"}, {true, "true"}};
  for (const auto& row : rows) {
    HelpControl::SetIsEnableHelp(row.enabled);
    if (row.mark) engine::Preferences::SetString(Mark(STATE::League), row.mark);
    int calls = 0;
    HelpAssist::Open(STATE::League, [&] { ++calls; });
    // Checked before any frame runs: the callback has to come from within Open.
    EXPECT_EQ(calls, 1) << row.enabled;
    EXPECT_FALSE(LoadingIndicator::IsOne());
    EXPECT_FALSE(HelpAssist::IsRunning());
    EXPECT_EQ(engine::Preferences::HasKey(Mark(STATE::League)), row.mark != nullptr);
    // A few frames more, to catch a popup that would appear late.
    Frame(3);
    EXPECT_EQ(OpenPopupOf<FullHelpPopup>(), nullptr);
    engine::Preferences::DeleteKey(Mark(STATE::League));
  }
}

TEST_F(HelpPopupsTest, TheFirstVisitShowsEachPictureInOrderAndMarksTheTopicWhenClosed) {
  const vocabulary::Recorder recorded;
  int calls = 0;
  // The count runs on through the process, so the test compares differences and not absolute
  // numbers.
  const int32_t events = TrackingControl::EventCount();
  HelpAssist::Open(STATE::League, [&] { ++calls; });
  EXPECT_TRUE(LoadingIndicator::IsOne());
  // The popup comes up only when the loading is over, which is why the indicator is expected to be
  // gone right after this.
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<FullHelpPopup>() != nullptr; }));
  FullHelpPopup* pop = OpenPopupOf<FullHelpPopup>();
  EXPECT_FALSE(LoadingIndicator::IsOne());
  ASSERT_TRUE(pop->ImageTexture());
  EXPECT_EQ(pop->ImageTexture()->width(), 40);
  Touch(pop);  // the next picture
  ASSERT_TRUE(pop->IsOpened());
  EXPECT_EQ(pop->ImageTexture()->width(), 30);
  EXPECT_EQ(calls, 0);
  // The mark is set by closing, not by showing, so a help still open on its last picture is not
  // yet seen.
  EXPECT_FALSE(HelpAssist::GetCompleted(STATE::League));
  Touch(pop);  // the last picture closes
  // `pop` is read straight after the touch, before another frame runs.
  EXPECT_FALSE(pop->IsOpened());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::Preferences::GetString(Mark(STATE::League)), "True");
  EXPECT_EQ(TrackingControl::EventCount(), events + 1);
  EXPECT_EQ(TrackingControl::LastEvent().name, "15_Help");
  EXPECT_EQ(TrackingControl::LastEvent().category, "08_connecting");
  EXPECT_TRUE(NetworkControl::IsTapjoyTutorialFinish());

  // A second topic, closed with the back key on its first picture: marked,
  // and the device's event is not sent again.
  HelpAssist::Open(STATE::Music, [&] { ++calls; });
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<FullHelpPopup>() != nullptr; }));
  // The back key closes the popup like its X and takes the same way to mark and callback.
  OpenPopupOf<FullHelpPopup>()->OnBack();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(HelpAssist::GetCompleted(STATE::Music));
  // Still one more than at the start: the flag set by the first help holds the event back for the
  // second topic.
  EXPECT_EQ(TrackingControl::EventCount(), events + 1);
  EXPECT_EQ(recorded.Names(), std::vector<std::string>{"08_connecting/15_Help"});
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

// League has two pictures, so this closes the help with the second one never shown, and the topic
// still counts as seen.
TEST_F(HelpPopupsTest, TheBackKeyOnTheFirstPictureMarksTheTopicAndSendsTheEventOnce) {
  int calls = 0;
  HelpAssist::Open(STATE::League, [&] { ++calls; });
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<FullHelpPopup>() != nullptr; }));
  OpenPopupOf<FullHelpPopup>()->OnBack();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(HelpAssist::GetCompleted(STATE::League));
  EXPECT_EQ(TrackingControl::LastEvent().name, "15_Help");
}

TEST_F(HelpPopupsTest, ASecondOpenCompletesTheEarlierCallerFirst) {
  std::vector<std::string> calls;
  HelpAssist::Open(STATE::League, [&] { calls.push_back("league"); });
  HelpAssist::Open(STATE::Music, [&] { calls.push_back("music"); });
  // The League callback runs inside the second Open, before Music has loaded anything.
  EXPECT_EQ(calls, (std::vector<std::string>{"league"}));
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<FullHelpPopup>() != nullptr; }));
  // Music has a single picture, so one touch is enough to close it.
  Touch(OpenPopupOf<FullHelpPopup>());
  EXPECT_EQ(calls, (std::vector<std::string>{"league", "music"}));
  // League was completed without being shown, so it stays unmarked and can be offered again.
  EXPECT_FALSE(HelpAssist::GetCompleted(STATE::League));
  EXPECT_TRUE(HelpAssist::GetCompleted(STATE::Music));
  Frame(5);
  EXPECT_EQ(calls.size(), 2u);
}

// Card's picture has an address but cannot be loaded. The caller is still called back, after the
// failed load and not within Open, while mark, event and flag stay untouched.
TEST_F(HelpPopupsTest, AHelpWithoutAnyLoadedPictureShowsNothingAndIsOfferedAgain) {
  int calls = 0;
  const int32_t events = TrackingControl::EventCount();
  HelpAssist::Open(STATE::Card, [&] { ++calls; });
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(OpenPopupOf<FullHelpPopup>(), nullptr);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  EXPECT_FALSE(engine::Preferences::HasKey(Mark(STATE::Card)));
  EXPECT_EQ(TrackingControl::EventCount(), events);
  EXPECT_FALSE(NetworkControl::IsTapjoyTutorialFinish());
}

// The layout follows from the picture codes of a page: none gives NO, a left one alone gives ONE,
// and a right one gives SIDE even without a left one.
TEST_F(HelpPopupsTest, TheHelpPopupCountsItsPagesAndPicksEachPagesLayout) {
  int calls = 0;
  PopupHelpAssist::Open(1, [&] { ++calls; });
  EXPECT_TRUE(LoadingIndicator::IsOne());
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<HelpPopup>() != nullptr; }));
  HelpPopup* pop = OpenPopupOf<HelpPopup>();
  EXPECT_FALSE(LoadingIndicator::IsOne());
  EXPECT_EQ(pop->popupTitle->text(), "How to");

  using T = HelpPopup::PAGE_IMAGE_TYPE;
  const struct {
    const char* counter;
    T layout;
    const char* text;
  } pages[] = {{"1 / 3", T::NO, "Page one"}, {"2 / 3", T::ONE, "Page two"}, {"3 / 3", T::SIDE, "Page three"}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.counter);
    EXPECT_EQ(pop->pageLabel->text(), page.counter);
    EXPECT_EQ(pop->shownType, page.layout);
    EXPECT_EQ(pop->noImage_obj->activeSelf(), page.layout == T::NO);
    EXPECT_EQ(pop->oneImage_obj->activeSelf(), page.layout == T::ONE);
    EXPECT_EQ(pop->twoImage_obj->activeSelf(), page.layout == T::SIDE);
    if (page.layout == T::SIDE) {
      // Only a right picture: the left widget stays hidden.
      ASSERT_TRUE(RunUntil([&] { return pop->twoImageRight_img->enabled(); }));
      EXPECT_FALSE(pop->twoImageLeft_img->enabled());
      EXPECT_EQ(pop->twoImage_description->text(), page.text);
    } else if (page.layout == T::ONE) {
      ASSERT_TRUE(RunUntil([&] { return pop->oneImage_img->enabled(); }));
      EXPECT_EQ(pop->oneImage_description->text(), page.text);
    } else {
      EXPECT_EQ(pop->noImage_description->text(), page.text);
    }
    EXPECT_EQ(calls, 0);
    // Leads to the next page, and on the third page closes the popup, so the callback count above
    // is still 0 there.
    Touch(pop);
  }
  EXPECT_FALSE(pop->IsOpened());  // the third touch closed it
  EXPECT_EQ(calls, 1);
  // Further frames show that closing does not call back a second time.
  Frame(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(HelpPopupsTest, AnUnknownCodeOrAPopupWithoutPagesCallsBackOnce) {
  {
    // Lives only in this block, so the single line it expects belongs to the unknown code alone.
    engine::devtest::LogRecorder log;
    int calls = 0;
    PopupHelpAssist::Open(77, [&] { ++calls; });
    // An unknown code calls back within Open, with no loading indicator started.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("NOT Found PopupHelpData CODE : 77"), std::string::npos);
    EXPECT_FALSE(LoadingIndicator::IsOne());
  }
  int calls = 0;
  PopupHelpAssist::Open(3, [&] { ++calls; });
  // Code 3 is known but has no page, so its callback is waited for over frames and no popup may
  // appear.
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(OpenPopupOf<HelpPopup>(), nullptr);
  // The back key closes an open one, once.
  PopupHelpAssist::Open(1, [&] { ++calls; });
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<HelpPopup>() != nullptr; }));
  OpenPopupOf<HelpPopup>()->OnBack();
  // One call from code 3 and one from the back key.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace gn
