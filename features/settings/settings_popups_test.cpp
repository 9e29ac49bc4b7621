/*
 * Drives the clear-data, quit, Bluetooth and language popups through their own handlers and checks
 * the answers, stored values and visible state that follow. The base fixture shows locale texts as
 * their codes and moves downloads forward on each frame; two derived fixtures add ways to open the
 * Bluetooth and language popups. A test typically opens a popup, runs frames until it has started,
 * calls a handler, and runs frames again before it looks at the outcome. Much of the state
 * involved is static, so the fixture closes and resets it after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/physics2d.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/clear_data_assist.h"
#include "features/settings/exit_assist.h"
#include "features/settings/language_popup.h"
#include "native/audio/bgm_player.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

// Loads a table from JSON text under the given key function. A failed ASSERT_TRUE returns from
// this helper alone, so the calling test carries on and fails further down as well.
template <class K, class V>
void OpenTable(const std::string& json, K (*key)(const V&), const char* name) {
  TableType<K, V> type(name, key);
  ASSERT_TRUE(AssetControl::OpenStorage(json, type)) << name;
}
int16_t Code16(const ExtraResourceData& v) { return v.code; }
int32_t Code32(const GameConfigData& v) { return v.code32; }

// Finds the first popup of type T that has both started and opened, else null. A popup just asked
// for may not qualify yet, so callers run frames first or use this as a RunUntil condition.
template <class T>
T* OpenPopupOf() {
  for (Popup* p : Popup::Opened())
    if (auto* t = dynamic_cast<T*>(p); t && t->IsStarted() && t->IsOpened()) return t;
  return nullptr;
}

// A missing text gives "(none)", so a comparison fails with a readable value instead of reading
// through null.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "(none)"; }

// The settings popups with every locale code shown as "#<code>" and the
// leave question (popup text 62) as a two-button notice.
class SettingsPopupsTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    PersistentUiTest::SetUp();
    RegisterSettingsTemplates();
    engine::Application::Reset();
    // Showing the code in place of a text lets a test check which locale entry a popup used,
    // without loading any locale data.
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      // Only the leave question is known here; a lookup of another popup text finds nothing.
      if (code != BluetoothPopup::kLeavePopupCode) return std::nullopt;
      return PopupTextRecord{0, 1, {2}, {3, 4}};
    };
    // These two hooks let the Frame calls of a test carry web requests and file downloads forward.
    // Their ids are kept so that TearDown can remove them.
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
    WWWFile::DownloadPath::ClearShared();
    GameControl::SetBluetoothEarphonesDelayTime(0);
  }
  // The controls, tables and ViewControl hooks are static and outlive the fixture object, so
  // whatever a test opened or replaced is undone here before the next one starts.
  void TearDown() override {
    ClearDataAssist::Close();
    BluetoothAssist::Close();
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    Storage<int32_t, GameConfigData>::Close();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    LocaleControl::SetLanguageCode(Language::enUS);
    WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(pollHook_);
    engine::Engine::RemoveFrameHook(updateHook_);
    PersistentUiTest::TearDown();
    engine::Application::Reset();
    engine::Folders::UseDefaultFolders();
  }
  // Runs frames until the condition holds, giving up after 3000. The sleep of 200 microseconds per
  // frame gives loading some real time, at least 0.6 seconds in total when the condition stays
  // false. The condition is evaluated once more for the result, so it should have no side effects.
  bool RunUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return condition();
  }
  // Writes a PNG of the given size into the test's folder and returns its file address. Tests use
  // the size to tell one picture from another.
  std::string Picture(const std::string& name, int w, int h) {
    engine::Texture(w, h).SavePNG(folder_.File(name));
    return "file://" + folder_.File(name);
  }
  // Answers the open two-button notice (the leave question).
  static void AnswerNotice(bool ok) {
    // Answers the first open notice of that name and stops. If there is none, the failure is
    // recorded but the test keeps running.
    for (Popup* p : Popup::Opened())
      if (p->gameObject()->name() == ViewControl::kNotice2Btn && p->IsOpened()) {
        ok ? p->OnOk() : p->OnClick(p->btnCancel.button.get());
        return;
      }
    ADD_FAILURE() << "no leave question";
  }

  engine::devtest::TempFolder folder_;
  engine::Engine::HookId pollHook_ = 0, updateHook_ = 0;
};

// A unit is left only above 1024 of it: 1024 is still in bytes, while 1025 is already 1 KB.
// Gigabytes alone carry two decimals, so 1610612736 / 1073741824 = 1.5 gives "1.50 GB". A negative
// size stays in bytes.
TEST(ClearDataPopupTest, MemorySizeTextsByUnit) {
  const struct {
    int64_t size;
    const char* text;
  } rows[] = {{0, "0 B"},
              {-5, "-5 B"},
              {1024, "1024 B"},
              {1025, "1 KB"},
              {1048576, "1024 KB"},
              {1048577, "1 MB"},
              {1073741824, "1024 MB"},
              {1073741825, "1.00 GB"},
              {1610612736, "1.50 GB"}};
  for (const auto& row : rows) EXPECT_EQ(ClearDataPopup::GetMemorySize(row.size), row.text) << row.size;
}

TEST_F(SettingsPopupsTest, TheCacheQuestionsSizeLineShowsWhatTheClearingDeletes) {
  // Nothing downloaded yet: nothing to free.
  ClearDataAssist::Open({});
  Frame(2);
  auto* pop = OpenPopupOf<ClearDataPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(TextOf(pop->clearMemoryText), "0 B");
  pop->OnX();
  Frame();
  // A table and a song, and the asset list and an emblem the clearing keeps.
  const auto write = [](const std::string& path, size_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::devtest::WriteFile(path, std::string(bytes, 'x'));
  };
  write(AssetControl::PATH_FOLDER_DATA() + "t.bin", 3000);
  write(AssetControl::PATH_FOLDER_SOUND() + "101.a.bytes", 2000);
  write(AssetControl::PATH_FILE_ASSETCONTEXT(), 9000);
  write(AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + "e1.i.bytes", 9000);
  // At the size of a 1280 x 720 window each line of the size line must fit
  // its box, or it is not drawn.
  const int32_t width = engine::Screen::Width(), height = engine::Screen::Height();
  engine::Screen::SetSize(1280, 720);
  ClearDataAssist::Open({});
  Frame(2);
  pop = OpenPopupOf<ClearDataPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(TextOf(pop->clearText), "#21600004");
  // The table and the song make 3000 + 2000 = 5000 bytes, and 5000 / 1024 = 4.88 is shown as 5. If
  // the two kept files were counted, the sum would be 23,000 bytes and the line would read 22 KB.
  EXPECT_EQ(TextOf(pop->clearMemoryText), "5 KB");  // 5,000 bytes
  for (const engine::Text* t : {pop->clearText.get(), pop->clearMemoryText.get()}) {
    SCOPED_TRACE(t->gameObject()->name());
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
    EXPECT_LE(t->preferredHeight(), t->GetComponent<engine::RectTransform>()->rect().height) << "its line fits";
  }
  // The label and the size lie side by side, clear of each other.
  engine::Vector3 label[4], size[4];
  pop->clearText->GetComponent<engine::RectTransform>()->GetWorldCorners(label);
  pop->clearMemoryText->GetComponent<engine::RectTransform>()->GetWorldCorners(size);
  // Corner 2 gives the label's right side and corner 0 the left side of the size, so this fails as
  // soon as the two overlap horizontally.
  EXPECT_LE(label[2].x, size[0].x);
  pop->OnX();
  Frame();
  engine::Screen::SetSize(width, height);
}

TEST_F(SettingsPopupsTest, ClearingDeclinedAnswersFalseOnceAndASecondQuestionAnswersTheFirstCaller) {
  std::vector<std::string> answers;
  ClearDataAssist::Open([&](bool ok) { answers.push_back(std::string("first:") + (ok ? "ok" : "no")); });
  Frame(2);
  auto* pop = OpenPopupOf<ClearDataPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->TitleString(), "#21700025");
  EXPECT_EQ(TextOf(pop->clearText), "#21600004");

  // Opening a second question has to answer the first caller with false within this very call,
  // which is why the check below comes before any frame is run.
  ClearDataAssist::Open([&](bool ok) { answers.push_back(std::string("second:") + (ok ? "ok" : "no")); });
  EXPECT_EQ(answers, std::vector<std::string>{"first:no"});
  Frame(2);
  // Looked up again, since the earlier pointer belongs to the question that has just been
  // replaced.
  pop = OpenPopupOf<ClearDataPopup>();
  ASSERT_NE(pop, nullptr);
  pop->OnX();
  Frame();
  // Comparing the whole list also proves that the first caller was not answered a second time when
  // the second question closed.
  EXPECT_EQ(answers, (std::vector<std::string>{"first:no", "second:no"}));
  EXPECT_FALSE(ClearDataAssist::IsOpened());
}

TEST_F(SettingsPopupsTest, QuitQuestionPicksTheBannerAndPageOfTheLanguage) {
  const vocabulary::Recorder recorded;
  const std::string a = Picture("us.png", 40, 20), b = Picture("tw.png", 30, 30);
  OpenTable<int16_t, ExtraResourceData>(R"([{"code":909,"url":")" + a + R"("},{"code":950,"url":")" + b + R"("}])",
                                        &Code16, "ExtraResourceData");
  OpenTable<int32_t, GameConfigData>(
      R"([{"code":50001,"stringValue":"https://pages.example/us"},{"code":90000,"stringValue":"https://pages.example/tw"}])",
      &Code32, "GameConfigData");
  ExtraResourceControl::Open();
  // The two pictures differ in width, so the width tells which one was loaded. Language 2 takes
  // the picture of code 950 and the page of code 90000; languages 1 and 0 take those of codes 909
  // and 50001.
  const struct {
    int16_t language;
    int width;
    const char* page;
  } rows[] = {{2, 30, "https://pages.example/tw"}, {1, 40, "https://pages.example/us"}, {0, 40, "https://pages.example/us"}};
  for (const auto& row : rows) {
    // Each round expects exactly one opened address and no quit request, so what the previous
    // round left behind has to be cleared.
    engine::Application::Reset();
    LocaleControl::SetLanguageCode(row.language);
    std::vector<bool> answers;
    ExitAssist::Open([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([] { return OpenPopupOf<ExitPopup>() != nullptr; })) << row.language;
    auto* pop = OpenPopupOf<ExitPopup>();
    // The picture may arrive later than the popup itself, so it is waited for separately.
    ASSERT_TRUE(RunUntil([&] { return pop->image && pop->image->enabled() && pop->image->texture(); }));
    EXPECT_TRUE(pop->image->gameObject()->activeInHierarchy());
    EXPECT_EQ(pop->image->texture()->width(), row.width);
    EXPECT_EQ(pop->TitleString(), "#120302001");

    pop->OnClickImage();
    // Leaves time for the page to open, and for an unwanted second opening to show up in the count
    // below.
    Frame(60);
    ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u) << row.language;
    EXPECT_EQ(engine::Application::OpenedURLs()[0], row.page);
    EXPECT_TRUE(pop->IsOpened());  // the question stays

    pop->OnBack();  // the back key answers like X
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(engine::Application::IsQuitRequested());
  }
  EXPECT_TRUE(recorded.Sent("07_url/Popup_Exit"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

TEST_F(SettingsPopupsTest, QuitQuestionWithoutBannerIsTheNoticeAndOkQuitsAfterAnswering) {
  std::vector<bool> answers;
  // Starts as true, so the check below passes only if the callback ran and found that no quit had
  // been requested yet.
  bool quitBeforeAnswer = true;
  ExitAssist::Open([&](bool ok) {
    answers.push_back(ok);
    quitBeforeAnswer = engine::Application::IsQuitRequested();
  });
  Frame(2);
  Popup* notice = nullptr;
  // This test opens no banner table, so the question is expected as the general two-button notice.
  // It is therefore looked for among the opened popups and recognised by its name.
  for (Popup* p : Popup::Opened())
    if (p->IsOpened()) notice = p;
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->gameObject()->name(), ViewControl::kNotice2Btn);
  notice->OnOk();
  Frame();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(quitBeforeAnswer);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(SettingsPopupsTest, ABannerThatFailsToLoadLeavesTheQuestionWithoutItsPicture) {
  OpenTable<int16_t, ExtraResourceData>(
      R"([{"code":909,"url":"file://)" + folder_.File("gone.png") + R"("}])", &Code16, "ExtraResourceData");
  ExtraResourceControl::Open();
  LocaleControl::SetLanguageCode(Language::enUS);
  std::vector<bool> answers;
  ExitAssist::Open([&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(RunUntil([] { return OpenPopupOf<ExitPopup>() != nullptr; }));
  auto* pop = OpenPopupOf<ExitPopup>();
  Frame(30);
  EXPECT_FALSE(pop->image->enabled());
  // A failed load must not leave the loading indicator on, as it would otherwise stay over a
  // question that can still be answered.
  EXPECT_FALSE(LoadingIndicator::IsOne());
  pop->OnX();
  Frame();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(SettingsPopupsTest, TheBannerTouchDoesNothingWithoutAWebAddress) {
  ExitAssist::OnClickImage();  // no configuration at all
  Frame(60);
  for (const char* address : {"mailto:someone@example.com", "file:///etc/passwd", "javascript:alert(1)"}) {
    // The table is closed and opened again for each address, so that code 50001 holds just the one
    // being tried.
    Storage<int32_t, GameConfigData>::Close();
    OpenTable<int32_t, GameConfigData>(std::string(R"([{"code":50001,"stringValue":")") + address + R"("}])", &Code32,
                                       "GameConfigData");
    ExitAssist::OnClickImage();
    // As many frames as in the test where a page does open, so a late opening would be noticed
    // here too.
    Frame(60);
  }
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

class BluetoothPopupTest : public SettingsPopupsTest {
 protected:
  // The delay is stored before the popup opens because the popup takes its starting value from
  // there. The callback keeps the answers pointer, so the vector has to live until the popup
  // closes; null means the answer is not wanted.
  BluetoothPopup* OpenPopup(float stored, std::vector<bool>* answers) {
    GameControl::SetBluetoothEarphonesDelayTime(stored);
    BluetoothAssist::Open([answers](bool ok) {
      if (answers) answers->push_back(ok);
    });
    Frame(2);
    return OpenPopupOf<BluetoothPopup>();
  }
  static float MarkerX(BluetoothPopup* pop) { return pop->syncNoteView->transform()->localPosition().x; }
  static constexpr float kMarkerZero = -200;  // the template's place of the marker
};

TEST_F(BluetoothPopupTest, StepsStayWithinZeroAndOneAndMoveTheMarker) {
  BluetoothPopup* pop = OpenPopup(0, nullptr);
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(BgmPlayer::IsBluetoothSync());
  EXPECT_EQ(TextOf(pop->timeLabel), "0.00");
  pop->OnMinus();  // at the bottom: nothing moves
  EXPECT_EQ(TextOf(pop->timeLabel), "0.00");
  EXPECT_FLOAT_EQ(MarkerX(pop), kMarkerZero);
  // Each step adds 0.05, so twenty of them cover the range from 0 to 1. The marker travels 180
  // over that range, or 9 per step, which puts it at 171 after the one step back to 0.95.
  for (int i = 0; i < 20; ++i) pop->OnPlus();
  EXPECT_EQ(TextOf(pop->timeLabel), "1.00");
  // Compared exactly on purpose: 0.05 has no exact binary form, yet repeated steps must still end
  // on 1 and not just beside it.
  EXPECT_EQ(pop->bluetoothTime, 1.0f);
  EXPECT_FLOAT_EQ(MarkerX(pop), kMarkerZero + 180);
  pop->OnPlus();  // at the top: nothing more
  EXPECT_EQ(TextOf(pop->timeLabel), "1.00");
  EXPECT_FLOAT_EQ(MarkerX(pop), kMarkerZero + 180);
  pop->OnMinus();
  EXPECT_EQ(TextOf(pop->timeLabel), "0.95");
  EXPECT_FLOAT_EQ(MarkerX(pop), kMarkerZero + 171);
}

TEST_F(BluetoothPopupTest, AStoredDelayPlacesTheMarkerAndANegativeOneIsStoredAsZero) {
  const struct {
    float stored;
    const char* shown;
    float offset;
  } rows[] = {{0.35f, "0.35", 63}, {-1, "0.00", 0}, {0.95f, "0.95", 171}};
  // The marker's offset is the delay times 180: 0.35 gives 63 and 0.95 gives 171. A stored -1 is
  // shown as 0.00 with the marker at its starting place.
  for (const auto& row : rows) {
    BluetoothPopup* pop = OpenPopup(row.stored, nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(TextOf(pop->timeLabel), row.shown) << row.stored;
    EXPECT_FLOAT_EQ(MarkerX(pop), kMarkerZero + row.offset) << row.stored;
    pop->OnX();
    // Lets the closed popup go before the next round, so that OpenPopup does not find the old one.
    Frame(3);
  }
}

TEST_F(BluetoothPopupTest, OkStoresTheEditedDelayAndCancelOrXKeepTheStoredOne) {
  const struct {
    bool ok;
    float stored;
  } rows[] = {{true, 0.1f}, {false, 0.0f}};
  for (const auto& row : rows) {
    std::vector<bool> answers;
    BluetoothPopup* pop = OpenPopup(0, &answers);
    ASSERT_NE(pop, nullptr);
    // Two steps edit the delay from 0 to 0.1. OK stores that value, X leaves 0 in place, and both
    // ways of closing must switch the Bluetooth sync of the player off again.
    pop->OnPlus();
    pop->OnPlus();
    row.ok ? pop->OnOk() : pop->OnX();
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{row.ok});
    EXPECT_FLOAT_EQ(GameControl::BluetoothEarphonesDelayTime(), row.stored);
    EXPECT_FALSE(BgmPlayer::IsBluetoothSync());
    Frame(3);
  }
}

TEST_F(BluetoothPopupTest, TheBackKeyAsksFirstOkLeavesUnsavedCancelReturnsWithTheEditedValue) {
  std::vector<bool> answers;
  BluetoothPopup* pop = OpenPopup(0.2f, &answers);
  ASSERT_NE(pop, nullptr);
  pop->OnPlus();
  pop->OnBack();
  Frame(2);
  EXPECT_FALSE(pop->syncNoteView->IsBluetoothSettingSound);  // stopped while asking
  // Cancelling the leave question returns to the popup, which plays again and still shows the
  // edited 0.2 + 0.05 = 0.25. The caller has not been answered at this point.
  AnswerNotice(false);
  Frame(2);
  EXPECT_TRUE(pop->IsOpened());
  EXPECT_TRUE(pop->syncNoteView->IsBluetoothSettingSound);
  EXPECT_EQ(TextOf(pop->timeLabel), "0.25");
  EXPECT_TRUE(answers.empty());

  pop->OnBack();
  Frame(2);
  // Confirming the question leaves without saving: the caller gets false and the stored delay is
  // still 0.2, although 0.25 was on display.
  AnswerNotice(true);
  Frame(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FLOAT_EQ(GameControl::BluetoothEarphonesDelayTime(), 0.2f);
}

TEST_F(BluetoothPopupTest, TheStripWaitsASecondThenMovesAndJumpsBackTenNotes) {
  BluetoothPopup* pop = OpenPopup(0, nullptr);
  ASSERT_NE(pop, nullptr);
  BluetoothSyncView* view = pop->syncNoteView.get();
  EXPECT_EQ(view->active.size(), 15u);
  EXPECT_FLOAT_EQ(view->active[1]->transform()->localPosition().x, -27 + 194);
  view->IsBluetoothSettingSound = false;  // driven by hand below
  auto stripX = [view] { return view->Contents()->transform()->localPosition().x; };
  // The strip rests at 0 until move passes 1, then lies at -3000 * (move - 1) * 0.065. At move 2
  // that makes -195.
  view->move = 0;
  view->Step(0.5f);
  EXPECT_FLOAT_EQ(stripX(), 0);
  view->Step(0.5f);  // move 1.0
  EXPECT_FLOAT_EQ(stripX(), 0);
  view->Step(1.0f);  // move 2.0
  EXPECT_NEAR(stripX(), -195, 1e-3);
  view->move = 13.0f;
  view->Step(0.3f);  // reaches 13.29: placed there, then back to 3.34
  EXPECT_NEAR(stripX(), -3000 * (13.3f - 1) * 0.065f, 1e-2);
  EXPECT_FLOAT_EQ(view->move, 3.34f);
  // The jump in the step before changed move after the strip had been placed, at about -2398.5. A
  // step of zero time places the strip again without advancing it, now at about -456.3 for move
  // 3.34.
  view->Step(0.0f);
  EXPECT_NEAR(stripX(), -3000 * (3.34f - 1) * 0.065f, 1e-2);
}

class LanguagePopupTest : public SettingsPopupsTest {
 protected:
  // Plays the part of the popup's caller: its updateCallback records the pick and calls Refresh,
  // without which a touch would not change the choice. Both pointers may be null, and what they
  // point to has to live until the popup closes. The result is copied out inside the closing
  // callback.
  LanguagePopup* OpenPopup(int16_t language, std::vector<int16_t>* updates, LanguagePopup::Result* result) {
    auto p = std::make_shared<LanguagePopup::Params>();
    p->language = language;
    p->btnOkText = "OK";
    p->updateCallback = [updates](LanguagePopup* pop, int16_t picked) {
      if (updates) updates->push_back(picked);
      pop->Refresh(picked, "picked " + std::to_string(picked));
    };
    ViewControl::OpenPopup(LanguagePopup::kPopup, std::move(p), [result](Popup*, Popup::Result& r) {
      if (result) *result = static_cast<LanguagePopup::Result&>(r);
    });
    Frame(2);
    return OpenPopupOf<LanguagePopup>();
  }
  // Looks at the whole parent chain, so an active object under a hidden button counts as not
  // shown.
  static bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }
  // Fires the button's click event directly, which reaches OnSelect through the listener added in
  // OnAwake and needs no screen position.
  static void Touch(LanguagePopup* pop, int index) {
    pop->languageButtons[static_cast<size_t>(index)].button->onClick().Invoke();
  }
};

TEST_F(LanguagePopupTest, WithoutAChoiceOkIsOffAndThereIsNoX) {
  LanguagePopup* pop = OpenPopup(-1, nullptr, nullptr);
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->isSelected);
  EXPECT_FALSE(pop->BtnOkEnable());
  EXPECT_FALSE(pop->BtnXVisible());
  for (const auto& l : pop->languageButtons) EXPECT_FALSE(Shown(l.selectedObj));
  // Only the two offered languages remain, Traditional Chinese in button 0's place.
  for (int i = 0; i < LanguagePopup::kButtonCount; ++i)
    EXPECT_EQ(pop->languageButtons[static_cast<size_t>(i)].button->gameObject()->activeSelf(), i == 1 || i == 2) << i;
  // Button 0 is inactive by now, but its position can still be read and compared.
  EXPECT_EQ(pop->languageButtons[2].button->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y,
            pop->languageButtons[0].button->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y);
  EXPECT_EQ(pop->titleBase->GetComponent<engine::RectTransform>()->anchoredPosition().x, -39);
  const auto* label = pop->languageButtons[2].normalObj->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(label->text(), "繁體中文");

  // The first pick has to turn OK on. This works because OnSelect sets isSelected before the
  // callback's Refresh reads it.
  Touch(pop, 1);
  EXPECT_TRUE(pop->BtnOkEnable());
  EXPECT_TRUE(Shown(pop->languageButtons[1].selectedObj));
  EXPECT_EQ(pop->MessageString(), "picked 1");
}

TEST_F(LanguagePopupTest, PickingTraditionalChineseSwitchesFontsAtOnceAndXSwitchesThemBack) {
  LocaleControl::SetLanguageCode(Language::enUS);
  std::vector<int16_t> updates;
  LanguagePopup::Result result;
  LanguagePopup* pop = OpenPopup(1, &updates, &result);
  ASSERT_NE(pop, nullptr);
  engine::Text* title = pop->title.get();
  // The title has to start in kJpFont, as a switch to Traditional Chinese replaces that font
  // alone; otherwise the later checks would say nothing about the swap.
  ASSERT_EQ(title->font(), LanguagePopup::kJpFont);
  Touch(pop, 2);
  EXPECT_EQ(updates, std::vector<int16_t>{2});
  EXPECT_EQ(title->font(), pop->twFont);
  pop->OnX();
  Frame();
  EXPECT_FALSE(result.isChanged);
  EXPECT_EQ(result.language, -1);
  // The pick never changed the stored language, which is still enUS, so closing brings back the
  // font the title had at first.
  EXPECT_EQ(title->font(), pop->jpFont);
}

TEST_F(LanguagePopupTest, OkReportsWhetherTheChoiceDiffers) {
  const struct {
    int16_t opened;
    int touch;  // -1: none
    bool changed;
    int16_t language;
  } rows[] = {{1, 1, false, 1}, {1, -1, false, 1}, {1, 2, true, 2}, {2, 1, true, 1}};
  // OK reports the current choice even when it is unchanged. With no touch, or a touch on the
  // language it was opened with, isChanged stays false while language is still 1; going from 1 to
  // 2 or from 2 to 1 sets it to true.
  for (const auto& row : rows) {
    LanguagePopup::Result result;
    LanguagePopup* pop = OpenPopup(row.opened, nullptr, &result);
    ASSERT_NE(pop, nullptr);
    if (row.touch >= 0) Touch(pop, row.touch);
    // Clicking the OK button itself leads through OnClickOverride, which fills in the result that
    // is checked below.
    pop->OnClick(pop->btnOk.button.get());
    Frame(3);
    EXPECT_EQ(result.isChanged, row.changed) << row.opened << "->" << row.touch;
    EXPECT_EQ(result.language, row.language) << row.opened << "->" << row.touch;
  }
  // Both fields are first moved away from their defaults, so the checks fail if Clear leaves
  // either of them alone.
  LanguagePopup::Result cleared;
  cleared.isChanged = true;
  cleared.language = 2;
  cleared.Clear();
  EXPECT_FALSE(cleared.isChanged);
  EXPECT_EQ(cleared.language, -1);
}

}  // namespace
}  // namespace gn
