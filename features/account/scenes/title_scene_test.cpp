#include "features/account/scenes/title_scene.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "engine/device/network.h"

namespace gn {

namespace titletest {
void UsePopupTexts(int32_t popup);
void ClearPopupTexts();
}  // namespace titletest

namespace {

using M = MediaDownload;

// The title scene's media download asks and warns through the popup facade:
// popup text 53 holds the size question, with every text code shown as its
// locale text.
class TitleSceneDownloadTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    auto text = std::make_shared<LocaleData>();
    text->code32 = 5301;
    text->koKR = text->enUS = text->esES = "Download {0} MB?";
    Storage<int32_t, LocaleData>::Open({text}, [](const LocaleData& l) { return l.code32; }, "Asset");
    auto popup = std::make_shared<LocalePopupData>();
    popup->code32 = M::DOWNLOAD_SIZE_POPUP;
    popup->messages = {5301};
    popup->buttons = {5302, 5303};
    Storage<int32_t, LocalePopupData>::Open({popup}, [](const LocalePopupData& p) { return p.code32; }, "Asset");
    LocalePopupControl::Open();
    titletest::UsePopupTexts(M::DOWNLOAD_SIZE_POPUP);
    scene_.OnOpen();
  }
  void TearDown() override {
    M::Stop();
    M::SetHooks({});
    AssetControl::SetDownloadedSize(0);
    engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    titletest::ClearPopupTexts();
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    Storage<int32_t, LocaleData>::Close();
    PersistentUiTest::TearDown();
  }
  TitleScene scene_;
};

TEST_F(TitleSceneDownloadTest, TheSizeQuestionIsAPopupWithTheSize) {
  AssetControl::SetDownloadedSize(200000);
  M::StartResourceDownload();
  Popup* question = Popup::Focused();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetParam()->message, "Download 0.2 MB?");
  EXPECT_EQ(question->GetParam()->btnOkText, "#5303");
  EXPECT_FALSE(M::IsConfirmedDownload());
  Frame();
  question->OnOk();
  EXPECT_TRUE(M::IsConfirmedDownload());
}

TEST_F(TitleSceneDownloadTest, OfflineTheNetworkPopupHoldsTheDownload) {
  engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
  AssetControl::SetDownloadedSize(1000);  // small: no question
  M::StartResourceDownload();
  Frame(3);
  Popup* offline = Popup::Focused();
  ASSERT_NE(offline, nullptr);
  EXPECT_EQ(offline->gameObject()->name(), "System/Popup_Exception_2Btn");
  AssetControl::ClearProgress();
  Frame(5);
  EXPECT_EQ(AssetControl::Progress(), 0.0f);  // still waiting

  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  offline->OnOk();
  Frame(5);
  EXPECT_GT(AssetControl::Progress(), 0.0f);  // the gauge moves on
}

TEST_F(TitleSceneDownloadTest, HeldDownloadsGoOnAtOnceOnWifiAndAfterTheWarningOnMobileData) {
  AssetControl::OpenWithoutStartUp(true);
  AssetControl::SetIsDownloading(true);
  scene_.CheckTryDownload();
  EXPECT_FALSE(AssetControl::IsRequireTryDownload());  // Wi-Fi
  EXPECT_EQ(Popup::Focused(), nullptr);

  AssetControl::OpenWithoutStartUp(true);
  AssetControl::SetIsDownloading(true);
  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  scene_.CheckTryDownload();
  Popup* warning = Popup::Focused();
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->gameObject()->name(), "System/Popup_Exception_2Btn");
  scene_.CheckTryDownload();  // one warning at a time
  EXPECT_EQ(Popup::Focused(), warning);
  EXPECT_TRUE(AssetControl::IsRequireTryDownload());
  Frame();
  warning->OnOk();
  EXPECT_FALSE(AssetControl::IsRequireTryDownload());
  AssetControl::Close();
}

}  // namespace
}  // namespace gn
