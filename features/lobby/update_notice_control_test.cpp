// The update notices against the stand-in server: kept by code with their
// pictures queued, shown by index when of the game language and in their
// window, and an answer that comes after a new opening is dropped.

#include "features/lobby/update_notice_control.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "devserver/command_table.h"

namespace gn {
namespace {

// Each test runs the real control against a local server with the server clock fixed at kNow.
// Teardown empties the static state behind the control and the download queue, which would
// otherwise carry over and upset the counts of the next test.
class UpdateNoticeControlTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
  }
  void TearDown() override {
    UpdateNoticeControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  // Registers the notice call's answer; the JSON is captured by value, as the handler runs after
  // this method has returned.
  void Answer(const std::string& json) {
    server_->Commands().Add("Promotion", "getNoticePopupData", [json](const devserver::CommandCall&) {
      devserver::CommandAnswer answer;
      answer.resultJson = json;
      return answer;
    });
  }
  // Gives up after 5000 frames of at least 200 microseconds sleep each, about one second or more,
  // so a caller has to check the flag itself.
  static void RunUntil(const bool& flag) {
    for (int frame = 0; frame < 5000 && !flag; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  static constexpr int64_t kNow = 1'800'000'000'000;
};

TEST_F(UpdateNoticeControlTest, KeepsEveryNoticeAndShowsTheCurrentOnesOfTheGameLanguageByIndex) {
  const int language = static_cast<int>(LocaleControl::LanguageBuiltInType());
  // Any number other than the game language will do: language 0 gives 1, every other language
  // gives 0.
  const int other = language == 0 ? 1 : 0;
  const std::string lang = std::to_string(language);
  // One minute after the fixed clock, which keeps notice 3 out of its window for the whole test.
  const std::string later = std::to_string(kNow + 60'000);
  Answer("[" R"({"code":1,"targetLanguage":)" + lang + R"(,"orderIndex":3,"imageUrl":"http://cdn.test/1.png"},)" +
         R"({"code":2,"targetLanguage":)" + std::to_string(other) + R"(,"orderIndex":1,"imageUrl":"http://cdn.test/2.png"},)" +
         R"({"code":3,"targetLanguage":)" + lang + R"(,"orderIndex":2,"imageUrl":"http://cdn.test/3.png","starAt":)" + later + "}," +
         R"({"code":4,"targetLanguage":)" + lang + R"(,"orderIndex":1,"imageUrl":"http://cdn.test/4.png"}])");
  bool done = false;
  UpdateNoticeControl::Open([&] { done = true; });
  RunUntil(done);
  ASSERT_TRUE(done);
  for (int16_t code : {1, 2, 3, 4}) EXPECT_NE(UpdateNoticeControl::Find(code), nullptr) << code;
  std::vector<int16_t> shown;
  for (const auto* notice : UpdateNoticeControl::DisplayList()) shown.push_back(notice->Code());
  EXPECT_EQ(shown, (std::vector<int16_t>{4, 1}));  // 2 is of another language, 3 not yet in its window
  // Pictures are queued for every kept notice, including 2 and 3, which are not displayed.
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 4u);
  EXPECT_EQ(UpdateNoticeControl::Find(3)->ImagePath->UnsafeAccess_FilePath(),
            AssetControl::PATH_FOLDER_IMAGE() + "updateNotice/3.i.bytes");

  UpdateNoticeControl::Close();
  EXPECT_EQ(UpdateNoticeControl::Find(1), nullptr);
  EXPECT_TRUE(UpdateNoticeControl::DisplayList().empty());
}

TEST_F(UpdateNoticeControlTest, AnAnswerToAnEarlierOpeningIsDropped) {
  // The language does not matter here, since the checks use Find and the download count and not
  // the display list.
  Answer(R"([{"code":7,"targetLanguage":0,"imageUrl":"http://cdn.test/7.png"}])");
  bool first = false;
  bool second = false;
  UpdateNoticeControl::Open([&] { first = true; });
  UpdateNoticeControl::Close();
  UpdateNoticeControl::Open([&] { second = true; });
  RunUntil(second);
  // Both flags are waited for: the order of the answers is not assumed, and the callbacks refer to
  // these local variables.
  RunUntil(first);
  EXPECT_TRUE(first);  // its caller still hears of it
  EXPECT_TRUE(second);
  EXPECT_NE(UpdateNoticeControl::Find(7), nullptr);
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 1u);  // kept once, by the latest opening
}

}  // namespace
}  // namespace gn
