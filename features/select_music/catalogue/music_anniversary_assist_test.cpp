// The anniversary popup of a song, with the sample's texts: what it says for
// a song with a release anniversary and three birthdays and for one with
// none, the flow's one answer on any close, a second opening and an unknown
// song; and a screenshot of the popup.

#include "features/select_music/catalogue/music_anniversary_assist.h"
#include "engine/device/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using D = DateTime;

// The inverse of MsToDateTime: subtracting the ticks it gives for 0 cancels its starting point, so
// a wall time written into the tables reads back as the same wall time.
int64_t ServerMs(DateTime wallTime) {
  return TimeExtension::DateTimeTickToMs(wallTime.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

int32_t PopupCode(const LocalePopupData& v) { return v.code32; }

// Sets up a headless screen, small tables and a fixed clock of 2 January 2025, 12:00. With 3 bonus
// days, song 1 has its release window (30 December to 5 January) and three birthdays open, while
// song 2 and artist 8, both in June, have none.
class MusicAnniversaryTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    PersistentUiTest::SetUp();
    RegisterMusicAnniversaryTemplates();
    engine::Folders::SetFolders(folder_.File("data"));
    // The bonus settings are static, so these values decide the numbers expected below: 1 for the
    // release and 0.5 per birthday.
    GameControl::ReleaseBonusDays = GameControl::BirthdayBonusDays = 3;
    GameControl::ReleaseBonusValue = 1.0f;
    GameControl::BirthdayBonusValue = 0.5f;
    // The sample's texts, with the artists' names and birthdays added.
    std::string locale = cardtest::ContentTable("LocaleData");
    // Drops the closing bracket of the JSON array so that rows can be appended; it is put back
    // when the table is opened.
    locale.pop_back();
    // Codes 91 to 94 are the artists' names and 81 to 84 their birthdays, as the artist rows below
    // refer to them. The rows carry a text for enUS only, hence the language chosen after it.
    for (auto [code, text] : {std::pair{91, "Mina"}, {92, "ムーンライトボーイズ メンバー1"}, {93, "Hana"}, {94, "Yui"}, {81, "2000-01-02"},
                              {82, "1995-01-03"}, {83, "1999-01-02"}, {84, "1990-06-01"}})
      locale += R"(,{"code":)" + std::to_string(code) + R"(,"enUS":")" + text + R"("})";
    cardtest::Locales(locale + "]");
    // Remembered because the language is global; TearDown() restores it.
    language_ = LocaleControl::LanguageCode();
    LocaleControl::SetLanguageCode(Language::enUS);
    cardtest::OpenTable<int32_t, LocalePopupData>(cardtest::ContentTable("LocalePopupData"), PopupCode,
                                                  "LocalePopupData");
    LocalePopupControl::Open();
    // Artist 5 sings vocals, 6 rhythm, 7 has no position; 8's birthday is in June.
    cardtest::Artists(R"([{"code":5,"localeName":91,"birthday":81,"position":0},)"
                      R"({"code":6,"localeName":92,"birthday":82,"position":2},)"
                      R"({"code":7,"localeName":93,"birthday":83},)"
                      R"({"code":8,"localeName":94,"birthday":84,"position":1}])");
    ArtistControl::Open();
    // Song 1: released 2 January 2020 at 10:00, sung by 8, 6, 7 and 5; song 2:
    // released in June, sung by 8.
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"releaseDate":)" + std::to_string(ServerMs(D(2020, 1, 2, 10, 0, 0))) +
            R"(,"artistCode":"[8,6,7,5]"},{"code":2,"releaseDate":)" + std::to_string(ServerMs(D(2020, 6, 1))) +
            R"(,"artistCode":"[8]"}])",
        music));
    MusicControl::Open();
    // The clock has to be set before a bonus is read: with an unset time CheckAnniversary()
    // reports no bonus.
    TimeControl::SetServerTime(ServerMs(D(2025, 1, 2, 12, 0, 0)));
    TimeControl::Update();
  }
  void TearDown() override {
    // Comes first, and calls nobody back. The test's answer vector is already gone here, and a
    // popup still open, as in the screenshot test, would otherwise write to it when the base class
    // takes the UI down.
    MusicAnniversaryAssist::Close();
    PersistentUiTest::TearDown();
    // The clock, controls, tables, download paths and screen settings are shared by the whole
    // process, so they are undone here to keep the next test independent.
    TimeControl::Reset();
    MusicControl::Close();
    ArtistControl::Close();
    LocalePopupControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, MusicData>::Close();
    Storage<int16_t, ArtistData>::Close();
    Storage<int32_t, LocalePopupData>::Close();
    Storage<int32_t, LocaleData>::Close();
    LocaleControl::SetLanguageCode(language_);
    engine::Folders::UseDefaultFolders();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  // Looks for the popup among those on the stack by type and gives null when none is fully opened,
  // which is how the tests see that it has gone.
  static MusicAnniversaryPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* pop = dynamic_cast<MusicAnniversaryPopup*>(p); pop && pop->IsOpened()) return pop;
    return nullptr;
  }
  // Opens the popup of the song; the answers go to `answers`.
  MusicAnniversaryPopup* Open(int16_t code, std::vector<bool>& answers) {
    // The vector is captured by reference and must outlive the flow or be followed by Close(). It
    // collects every answer, so a double call shows up as a second element.
    MusicAnniversaryAssist::Open(code, [&answers](bool ok) { answers.push_back(ok); });
    // Gives the preload callback and the opening of the popup time to run before the search.
    Frame(3);
    return Shown();
  }
  // Tests the whole chain of parents, since the release texts are hidden by switching off their
  // parent rather than themselves.
  static bool On(const engine::Ref<engine::Text>& text) { return text && text->gameObject()->activeInHierarchy(); }
  static bool On(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

  engine::devtest::TempFolder folder_;
  int16_t language_ = 0;
};

TEST_F(MusicAnniversaryTest, TheDaysTextsForASongWithReleaseAndBirthdaysAndForOneWithout) {
  // Calls MakeParams() directly, so the texts are checked without a popup on screen.
  const auto p = MusicAnniversaryAssist::MakeParams(*MusicControl::GetData(1));
  EXPECT_EQ(p->title, "記念日ボーナス");
  // The total is 1 + 3 * 0.5 = 2.5, and both windows last 2 * 3 + 1 = 7 days.
  EXPECT_EQ(p->messageList,
            (std::vector<std::string>{"本日のこの曲のボーナス：スコア +2.5%",
                                      "誕生日ボーナスは誕生日の3日前から7日間、リリースボーナスはリリース日の3日前から7日間もらえます。"}));
  EXPECT_EQ(p->btnOkText, "OK");
  const ReleaseView::Params& release = p->releaseViewparam;
  EXPECT_TRUE(release.isRelease);
  EXPECT_EQ(release.title, "リリース記念日");
  EXPECT_EQ(release.releaseTitle, "リリース日");
  EXPECT_EQ(release.releaseDate, "2020.01.02");
  EXPECT_EQ(release.bonusText, "スコア +1%");
  EXPECT_EQ(release.bonusPeriod, "2024.12.30 ~ 2025.01.05");

  // In the order of the song's artists, each with one artist's share.
  const struct {
    const char* name;
    const char* birthday;
    const char* period;
  } artists[] = {{"ムーンライトボーイズ メンバー1 (リズム)", "1995-01-03", "2024.12.31 ~ 2025.01.06"},
                 {"Hana", "1999-01-02", "2024.12.30 ~ 2025.01.05"},
                 {"Mina (ボーカル)", "2000-01-02", "2024.12.30 ~ 2025.01.05"}};
  const auto& items = p->birthdayViewparam.paramsList;
  EXPECT_EQ(p->birthdayViewparam.title, "誕生日");
  // The song lists 8, 6, 7, 5; artist 8 drops out, which leaves 6, 7, 5 in that order. Asserted,
  // because the loop indexes both lists by the same i.
  ASSERT_EQ(items.size(), std::size(artists));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(artists[i].name);
    EXPECT_EQ(items[i].name, artists[i].name);
    EXPECT_EQ(items[i].birthday, artists[i].birthday);
    EXPECT_EQ(items[i].bonus, "スコア +0.5%");
    // The first artist's birthday is 3 January, so that window starts and ends a day later than
    // the other two.
    EXPECT_EQ(items[i].period, artists[i].period);
    EXPECT_EQ(items[i].artistPath, ArtistControl::Find(i == 0 ? 6 : i == 1 ? 7 : 5)->ProfileImagePath());
  }

  // No window holds: the empty labels, and no release texts. The period of a
  // release that never held stops at the calendar's start.
  const auto none = MusicAnniversaryAssist::MakeParams(*MusicControl::GetData(2));
  EXPECT_EQ(none->messageList.at(0), "本日のこの曲のボーナス：スコア +0%");
  EXPECT_FALSE(none->releaseViewparam.isRelease);
  // The empty label is filled whether or not the release bonus holds; the view decides if it
  // shows.
  EXPECT_EQ(none->releaseViewparam.nothingText, "本日該当する記念日はありません。");
  EXPECT_EQ(none->releaseViewparam.releaseDate, "");
  EXPECT_TRUE(none->birthdayViewparam.paramsList.empty());
  // Asked directly, past the check MakeParams() makes: the date is still the default 1 January of
  // year 1, and three days later is the 4th.
  EXPECT_EQ(MusicControl::GetData(2)->AnniversaryPeriod(), "0001.01.01 ~ 0001.01.04");
}

TEST_F(MusicAnniversaryTest, ThePopupShowsThePanelsAndAnswersTrueOnceWhateverClosesIt) {
  const struct {
    const char* closer;
    void (*close)(MusicAnniversaryPopup&);
  } closers[] = {{"OK", [](MusicAnniversaryPopup& p) { p.OnOk(); }},
                 {"X", [](MusicAnniversaryPopup& p) { p.OnX(); }},
                 {"back", [](MusicAnniversaryPopup& p) { p.OnBack(); }}};
  // Each round starts a fresh instance, as the one before was dropped on closing, while the
  // generation count carries on.
  for (const auto& c : closers) {
    SCOPED_TRACE(c.closer);
    std::vector<bool> answers;
    MusicAnniversaryPopup* pop = Open(1, answers);
    ASSERT_NE(pop, nullptr);
    // The preload has finished, so its callback must have released the indicator.
    EXPECT_FALSE(LoadingIndicator::IsActive());
    ReleaseView& release = *pop->releaseView;
    EXPECT_FALSE(On(release.nothing));
    EXPECT_TRUE(On(release.line) && On(release.releaseBase));
    EXPECT_EQ(release.releaseDate->text(), "2020.01.02");
    BirthdayView& birthday = *pop->birthdayView;
    EXPECT_FALSE(On(birthday.nothing));
    EXPECT_EQ(birthday.GetNumberOfCells(*birthday.scroller), 3);
    // Cells are named after their data index, so "0" is the first artist of the list, number 6.
    engine::Transform* first = birthday.scroller->transform()->Find("Viewport/Content/0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->GetComponent<BirthdayItemView>()->name->text(), "ムーンライトボーイズ メンバー1 (リズム)");
    // Nothing may be answered while the popup is still up.
    EXPECT_EQ(answers, std::vector<bool>{});
    c.close(*pop);
    Frame(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(MusicAnniversaryAssist::Instance(), nullptr);
    EXPECT_EQ(Shown(), nullptr);
  }
}

TEST_F(MusicAnniversaryTest, ASecondOpeningAnswersTheFirstFalseAndAnUnknownSongFalse) {
  std::vector<bool> first, second, unknown;
  // Left open on purpose, so that the next opening has a running flow to replace.
  ASSERT_NE(Open(1, first), nullptr);
  MusicAnniversaryPopup* pop = Open(2, second);
  EXPECT_EQ(first, std::vector<bool>{false});
  ASSERT_NE(pop, nullptr);
  // The replaced popup must have gone, not merely been covered by the new one.
  EXPECT_EQ(Popup::Opened().size(), 1u);
  EXPECT_TRUE(On(pop->releaseView->nothing));
  EXPECT_FALSE(On(pop->releaseView->releaseBase) || On(pop->releaseView->line));
  EXPECT_TRUE(On(pop->birthdayView->nothing));
  EXPECT_EQ(pop->birthdayView->nothing->text(), "本日該当する記念日はありません。");
  pop->OnOk();
  Frame(3);
  // Still a single false: the close callback of the aborted popup was stale and gave no second
  // answer.
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_EQ(second, std::vector<bool>{true});

  // There is no song 99, so Start() answers and closes at once, before a preload or popup.
  EXPECT_EQ(Open(99, unknown), nullptr);
  EXPECT_EQ(unknown, std::vector<bool>{false});
  EXPECT_EQ(MusicAnniversaryAssist::Instance(), nullptr);
}

TEST_F(MusicAnniversaryTest, Screenshot) {
  std::vector<bool> answers;
  ASSERT_NE(Open(1, answers), nullptr);
  Frame(2);
  const auto folder = engine::devtest::ScreenshotFolder();
  std::filesystem::create_directories(folder);
  // Checks only that the picture could be read back and saved; its content is compared with
  // nothing.
  ASSERT_TRUE(engine::RenderPipeline::device()->ReadPixels()->SavePNG((folder / "anniversary_popup.png").string()));
}

}  // namespace
}  // namespace gn
