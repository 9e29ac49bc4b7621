/*
 * Runs the install flow against a test server and a clock moved by hand, and checks what the
 * caller hears, which popups appear and how many requests the server sees. The usual pattern is to
 * select a song and open the flow, step frames until a popup or an answer comes, tap a button and
 * compare. A song has five files in fixed order, with the image at index 0, the song at 1 and
 * charts from 2, and the indices used here rely on it. Answers collect in a vector, so a missing
 * answer and a second one both show.
 */
#include "data/asset/install_music_assist.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/ui/download_confirm_popup.h"
#include "app/ui/gauge_popup.h"
#include "app/ui/view_control.h"
#include "content/tool/media_writer.h"
#include "data/asset/cache_cleaner.h"
#include "data/asset/music_test_support.h"
#include "data/cdn/urls_control.h"
#include "data/storage/storage.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/io/storage.h"

namespace gn {
namespace {

using A = InstallMusicAssist;
using engine::NetworkReachability;

// Adds to the shared music fixture the steps of this flow: opening it, tapping its popups and
// filling the tables behind the size question.
class InstallMusicAssistTest : public musictest::MusicTest {
 protected:
  // The tables are closed after each test, also where SizeQuestion never opened them, and before
  // the base fixture goes down, so that no test sees another's rows.
  void TearDown() override {
    URLsControl::Close();
    Storage<int64_t, URLs>::Close();
    Storage<int32_t, LocalePopupData>::Close();
    LocalePopupControl::Close();
    MusicTest::TearDown();
  }
  // Selects the song and opens the flow; the answers land in `answers`.
  void Install(int code, std::vector<bool>& answers, bool withHard = true) {
    // The selection comes first, since Open reads it once; the callback holds the vector by
    // reference, so the vector must outlive the flow.
    GameControl::SetSelectedMusic(Song(code, withHard));
    A::Open([&answers](bool ok) { answers.push_back(ok); });
  }
  bool RunUntilAnswered(const std::vector<bool>& answers, int maxFrames = 20000) {
    return RunUntil([&] { return !answers.empty(); }, maxFrames);
  }
  static void Tap(Popup* pop, const ButtonCache& button) {
    // A failed ASSERT leaves only this helper, so the calling test goes on; the return still keeps
    // the null from being used below.
    ASSERT_NE(pop, nullptr);
    pop->OnClick(button.gameObject.get());
  }
  // Popup text 54 and the URL table's sizes of song `code` (0.5 MiB each).
  void SizeQuestion(int code) {
    auto popup = std::make_shared<LocalePopupData>();
    popup->code32 = A::kConfirmPopupCode;
    popup->icon = 5401;
    popup->title = 5402;
    popup->messages = {5403};
    // Index 0 is Cancel and 1 is OK, so OK must show 5405.
    popup->buttons = {5404, 5405};
    Storage<int32_t, LocalePopupData>::Open({popup}, [](const LocalePopupData& p) { return p.code32; }, "Asset");
    LocalePopupControl::Open();
    std::vector<std::shared_ptr<URLs>> rows;
    int64_t key = 1;
    // One row per file under keys 1, 2, 3 and on; five rows of 524288 bytes make 2.5 MiB.
    for (const std::string& name : Remote(code)) {
      auto row = std::make_shared<URLs>();
      row->code64 = key++;
      row->url = Url(name) + "?1";
      row->version = "1";
      row->size = 524288;
      row->isExist = true;
      rows.push_back(row);
    }
    Storage<int64_t, URLs>::Open(rows, [](const URLs& u) { return u.code64; }, "Asset");
    URLsControl::Open();
  }
};

TEST_F(InstallMusicAssistTest, AnInstalledSongAnswersTrueAtOnceAndStampsItsImageAndSong) {
  const int64_t old = 1'000'000'000'000;  // 2001
  for (bool stamping : {true, false}) {
    SCOPED_TRACE(stamping);
    // With stamping turned off the same flow must still answer true and leave the old times alone.
    CacheCleaner::SetEnableLastWriteTime(stamping);
    const auto files = LocalFiles(201);
    for (const std::string& file : files) {
      Keep(file.substr(Local("").size()), "kept", "1");
      // Set back on each pass, or the stamps of the first pass would count as fresh in the second.
      for (const std::string& f : {file, file + ".ver"}) Ext::IO::Storage::SetLastWriteTime(f, old);
    }
    std::vector<bool> answers;
    Install(201, answers);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(A::Instance(), nullptr);
    for (size_t i = 0; i < files.size(); ++i) {
      const bool stamped = stamping && i < 2;  // the image and the song, not the charts
      for (const std::string& f : {files[i], files[i] + ".ver"})
        EXPECT_EQ(*Ext::IO::Storage::GetLastWriteTime(f) > old, stamped) << f;
    }
  }
  EXPECT_EQ(SongRequests(201), 0);
}

TEST_F(InstallMusicAssistTest, OnWifiTheSongDownloadsWithoutPopupsOnce) {
  ServeSong(202);
  std::vector<bool> answers;
  Install(202, answers);
  bool popup = false;
  ASSERT_TRUE(RunUntil([&] {
    // Remembered over all frames, since a popup that opened and closed again would be missed by a
    // look at the end.
    popup = popup || Popup::OpenCount() > 0;
    return !answers.empty();
  }));
  EXPECT_FALSE(popup);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(Read(LocalFiles(202)[2]), "body of " + Remote(202)[2]);
  EXPECT_EQ(A::Instance(), nullptr);

  std::vector<bool> again;
  Install(202, again);
  EXPECT_EQ(again, std::vector<bool>{true});
  // Five files were fetched once by the first flow; the second finds them on disk and adds none.
  EXPECT_EQ(SongRequests(202), 5);
}

TEST_F(InstallMusicAssistTest, OnMobileDataTheWarningDecidesAndADeclineAnswersFalse) {
  ServeSong(203);
  engine::Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  // Declining comes first: accepting installs the song, and a later Open would then answer true
  // with no warning.
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    std::vector<bool> answers;
    Install(203, answers);
    ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
    Popup* warning = Find(ViewControl::kException2Btn);
    EXPECT_EQ(warning->GetParam()->message, ViewControl::Text(121603001));
    Frames(30);
    EXPECT_EQ(SongRequests(203), 0);
    Tap(warning, accept ? warning->btnOk : warning->btnCancel);
    ASSERT_TRUE(RunUntilAnswered(answers));
    EXPECT_EQ(answers, std::vector<bool>{accept});
    EXPECT_EQ(A::Instance(), nullptr);
  }
  // Five in total over both passes, so the declined one asked for nothing.
  EXPECT_EQ(SongRequests(203), 5);
}

TEST_F(InstallMusicAssistTest, WithoutANetworkThePopupBlocksUntilItIsAnswered) {
  ServeSong(204);
  engine::Network::SetReachability(NetworkReachability::NotReachable);
  std::vector<bool> declined;
  LoadingIndicator::Active();
  Install(204, declined);
  // The test turned the indicator on before; the flow must take it off while the popup waits for
  // the player.
  EXPECT_FALSE(LoadingIndicator::IsOne());
  ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
  Frames(100);
  EXPECT_TRUE(declined.empty());
  EXPECT_EQ(SongRequests(204), 0);
  Tap(Find(ViewControl::kException2Btn), Find(ViewControl::kException2Btn)->btnCancel);
  // No frame runs between the tap and this check: the answer comes inside the click.
  EXPECT_EQ(declined, std::vector<bool>{false});

  // OK asks again from the start: still offline, the popup comes back; once
  // connected the song downloads.
  std::vector<bool> answers;
  Install(204, answers);
  ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
  Tap(Find(ViewControl::kException2Btn), Find(ViewControl::kException2Btn)->btnOk);
  ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
  // Changed before the tap, because OK reads the network state at once.
  engine::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Tap(Find(ViewControl::kException2Btn), Find(ViewControl::kException2Btn)->btnOk);
  EXPECT_TRUE(LoadingIndicator::IsOne());
  ASSERT_TRUE(RunUntilAnswered(answers));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(SongRequests(204), 5);
}

TEST_F(InstallMusicAssistTest, AFailedDownloadOffersARetryOrGivesUp) {
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry);
    // Each pass has its own song, so files fetched in the first cannot hide requests in the
    // second.
    const int code = retry ? 206 : 205;
    ServeSong(code);
    // Index 1 is the song file: the server no longer has it, while the other four can still be
    // fetched.
    std::filesystem::remove(Content(Remote(code)[1]));
    std::vector<bool> answers;
    Install(code, answers);
    ASSERT_TRUE(RunUntilPopup(A::kGaugeFailedPopup));
    Popup* failed = Find(A::kGaugeFailedPopup);
    EXPECT_EQ(failed->TitleString(), "T120902001");
    EXPECT_EQ(failed->MessageString(), "T120903001");
    EXPECT_EQ(failed->BtnOkString(), "T120904001");
    EXPECT_EQ(failed->BtnCancelString(), "T120904002");
    EXPECT_TRUE(answers.empty());
    if (!retry) {
      Tap(failed, failed->btnCancel);
      EXPECT_EQ(answers, std::vector<bool>{false});
      continue;
    }
    Serve(Remote(code)[1], "late song", "1");
    std::vector<bool> installed;
    // What the first try stored, file by file; it depends on how far the loads came before the
    // failure, so it is read rather than assumed.
    for (const std::string& file : LocalFiles(code)) installed.push_back(Exists(file));
    const int before = SongRequests(code);
    Tap(failed, failed->btnOk);
    EXPECT_TRUE(LoadingIndicator::IsOne());
    Frames(900);  // the 1 s touch-locked wait of the manual clock
    EXPECT_EQ(SongRequests(code), before);
    ASSERT_TRUE(RunUntilAnswered(answers));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(LoadingIndicator::IsOne());
    EXPECT_EQ(Read(LocalFiles(code)[1]), "late song");
    EXPECT_TRUE(Song(code)->IsInstalledAll());
    for (size_t i = 0; i < installed.size(); ++i) {  // files installed before the failure stay
      if (installed[i]) {
        // One request from the first try and none from the retry.
        EXPECT_EQ(Requests(Remote(code)[i]), 1) << i;
      }
    }
  }
}

TEST_F(InstallMusicAssistTest, TheSizeQuestionAndTheGaugeLeadToTrueAfterOk) {
  LocalConfig::ENABLE_LOADING_MUSIC_POPUP = true;
  SizeQuestion(207);
  ServeSong(207);
  // The cover must be a real picture, as the popup turns it into a texture; the plain text that
  // ServeSong puts there would not do.
  const auto png = content::MakeLabelledPng(8, 8, 0x336699, "7");
  Serve(Remote(207)[0], std::string(png.begin(), png.end()), "1");
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    std::vector<bool> answers;
    Install(207, answers);
    ASSERT_TRUE(RunUntilPopup(A::kConfirmPopup));
    auto* confirm = dynamic_cast<DownloadConfirmPopup*>(Find(A::kConfirmPopup));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->TitleString(), "T5402");
    EXPECT_EQ(confirm->sizeText->text(), "T5403");  // the text holds no "{0}"
    EXPECT_EQ(confirm->musicNameText->text(), "T3101");
    EXPECT_EQ(confirm->groupText->text(), "T1001");
    EXPECT_EQ(confirm->BtnOkString(), "T5405");
    EXPECT_TRUE(RunUntil([&] { return confirm->albumImage->texture() != nullptr; }));
    if (!accept) {
      Tap(confirm, confirm->btnCancel);
      EXPECT_EQ(answers, std::vector<bool>{false});
      // Only the song file is counted, because showing the question already loads the cover.
      EXPECT_EQ(Requests(Remote(207)[1]), 0);
      continue;
    }
    Tap(confirm, confirm->btnOk);
    ASSERT_TRUE(RunUntilPopup(A::kGaugePopup));
    auto* gauge = dynamic_cast<GaugePopup*>(Find(A::kGaugePopup));
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->GaugeVisible());
    EXPECT_TRUE(gauge->BtnCancelVisible());
    EXPECT_FALSE(gauge->BtnOkVisible());
    EXPECT_EQ(gauge->TitleString(), "T120702001");
    // The parameter keeps its opening text, while the shown text below follows the progress and
    // may have moved on.
    EXPECT_EQ(gauge->GetParam()->message, "0.00 %");
    EXPECT_TRUE(gauge->MessageString().ends_with(" %")) << gauge->MessageString();
    ASSERT_TRUE(RunUntil([&] { return gauge->BtnOkVisible(); }));
    EXPECT_FALSE(gauge->BtnCancelVisible());
    EXPECT_FLOAT_EQ(gauge->GaugeFill(), 1.0f);
    EXPECT_EQ(gauge->TitleString(), "T120802001");
    EXPECT_EQ(gauge->MessageString(), "100 %");
    EXPECT_TRUE(gauge->GetParam()->backBtnIsOk);
    EXPECT_TRUE(answers.empty());
    Tap(gauge, gauge->btnOk);
    Frames(900);
    EXPECT_TRUE(answers.empty());
    // No answer after 900 frames and one within the next 400 puts the end of the 1 s wait between
    // frames 900 and 1300.
    ASSERT_TRUE(RunUntilAnswered(answers, 400));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(LoadingIndicator::IsOne());
  }
}

// The files are never served, since the question needs only the sizes in the table. Only the exact
// {0} is replaced: {0:N2} differs from it at the third character and {1} at the second.
TEST_F(InstallMusicAssistTest, TheSizeTextPutsTheMebibytesInTheLiteralPlace) {
  LocalConfig::ENABLE_LOADING_MUSIC_POPUP = true;
  SizeQuestion(208);
  // The record's message: "{0} MiB, {1} %s {0:N2}" in the player's language.
  ASSERT_TRUE(LocaleControl::OpenFromTexts(
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n"
      ",5403,,\"{0} MiB, {1} %s {0:N2}\",,,,,\n",
      "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
      "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  std::vector<bool> answers;
  Install(208, answers);
  ASSERT_TRUE(RunUntilPopup(A::kConfirmPopup));
  auto* confirm = dynamic_cast<DownloadConfirmPopup*>(Find(A::kConfirmPopup));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->sizeText->text(), "2.5 MiB, {1} %s {0:N2}");  // five files of 0.5 MiB
}

// No popup record is set up here, so the size question is also seen to open without its texts.
TEST_F(InstallMusicAssistTest, AFailureUnderTheGaugeNeverOffersItsOk) {
  LocalConfig::ENABLE_LOADING_MUSIC_POPUP = true;
  ServeSong(212);
  std::filesystem::remove(Content(Remote(212)[2]));
  std::vector<bool> answers;
  Install(212, answers);
  ASSERT_TRUE(RunUntilPopup(A::kConfirmPopup));
  Tap(Find(A::kConfirmPopup), Find(A::kConfirmPopup)->btnOk);
  ASSERT_TRUE(RunUntilPopup(A::kGaugeFailedPopup));
  auto* gauge = dynamic_cast<GaugePopup*>(Find(A::kGaugePopup));
  ASSERT_NE(gauge, nullptr);
  // Gives the gauge frames to read the progress again after the failure, which must not have moved
  // it to its finished look.
  Frames(50);
  // The gauge stays in its downloading look: its OK would report a song
  // that is not installed.
  EXPECT_FALSE(gauge->BtnOkVisible());
  EXPECT_TRUE(gauge->BtnCancelVisible());

  Serve(Remote(212)[2], "late chart", "1");
  Tap(Find(A::kGaugeFailedPopup), Find(A::kGaugeFailedPopup)->btnOk);
  ASSERT_TRUE(RunUntilAnswered(answers));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(gauge->IsOpened());  // the flow's gauge went with it
}

TEST_F(InstallMusicAssistTest, CancellingTheGaugeStopsTheDownloadAndAnswersFalse) {
  LocalConfig::ENABLE_LOADING_MUSIC_POPUP = true;
  ServeSong(209);
  std::vector<bool> answers;
  Install(209, answers);
  ASSERT_TRUE(RunUntilPopup(A::kConfirmPopup));
  Tap(Find(A::kConfirmPopup), Find(A::kConfirmPopup)->btnOk);
  ASSERT_NE(Find(A::kGaugePopup), nullptr);
  Tap(Find(A::kGaugePopup), Find(A::kGaugePopup)->btnCancel);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(A::Instance(), nullptr);
  // Late callbacks of the stopped download get 300 frames to show themselves: there must be no
  // second answer and no installed song.
  Frames(300);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(Song(209)->IsInstalledAll());
}

TEST_F(InstallMusicAssistTest, APopupReusedByAnotherOpenerOutlivesTheFlow) {
  ServeSong(211);
  engine::Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  std::vector<bool> answers;
  Install(211, answers);
  ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
  Popup* warning = Find(ViewControl::kException2Btn);
  Tap(warning, warning->btnOk);
  // Another screen's popup takes the recycled object while the song downloads.
  Popup* other = ViewControl::OpenNetworkNotConnectedPopup();
  // The case rests on this: the same object must be handed out again, or the check at the end
  // would prove nothing.
  ASSERT_EQ(other, warning);
  ASSERT_TRUE(RunUntilAnswered(answers));
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The flow still listed this object, but under its own older parameters, so its closing passed
  // it by.
  EXPECT_TRUE(other->IsOpened());
}

TEST_F(InstallMusicAssistTest, ASecondOpenAnswersTheFirstCallerFalseFirst) {
  ServeSong(210);
  engine::Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  std::vector<bool> first, second;
  Install(210, first);
  ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
  Popup* earlier = Find(ViewControl::kException2Btn);
  Install(210, second);
  // The second Open answers the first caller before it returns, and its own flow then waits at the
  // warning.
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_TRUE(second.empty());
  ASSERT_TRUE(RunUntilPopup(ViewControl::kException2Btn));
  int open = 0;
  for (Popup* pop : Popup::Opened()) open += pop->IsOpened() ? 1 : 0;
  ASSERT_EQ(open, 1);
  Popup* warning = Find(ViewControl::kException2Btn);
  Tap(warning, warning->btnOk);
  ASSERT_TRUE(RunUntilAnswered(second));
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_EQ(second, std::vector<bool>{true});
  (void)earlier;
}

}  // namespace
}  // namespace gn
