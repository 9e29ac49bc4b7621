/*
 * The tests open the popup through ViewControl and step frames while a counting reader supplies
 * the progress. The first follows a download to its finished look and checks that the result
 * clears; the second covers a popup without a reader and one closed halfway.
 */
#include "app/ui/gauge_popup.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"

namespace gn {
namespace {

class GaugePopupTest : public ui_test::PersistentUiTest {
 protected:
  GaugePopup* Open(std::shared_ptr<GaugePopup::Params> p) {
    // A prefab that lacks the component gives null here, which the tests assert against before
    // using the popup.
    auto* pop = dynamic_cast<GaugePopup*>(ViewControl::OpenPopup("System/Popup_Gauge", std::move(p)));
    Frame();
    return pop;
  }
};

TEST_F(GaugePopupTest, TheGaugeFollowsItsReaderAndTakesTheFinishedLookAtOne) {
  float progress = 0;
  auto p = std::make_shared<GaugePopup::Params>();
  p->title = "downloading";
  p->message = "0.00 %";
  p->btnOkText = "OK";
  p->btnCancelText = "Cancel";
  int reads = 0;
  p->progressCallback = [&](GaugePopup*) {
    ++reads;
    return progress;
  };
  GaugePopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->GaugeVisible());
  EXPECT_TRUE(pop->BtnCancelVisible());
  EXPECT_FALSE(pop->BtnOkVisible());
  progress = 0.4f;
  // The reader is asked at the end of a frame, so a second frame makes sure the new progress has
  // been read and drawn.
  Frame(2);
  EXPECT_FLOAT_EQ(pop->GaugeFill(), 0.4f);
  EXPECT_TRUE(pop->BtnCancelVisible());

  // The finished look reads the parameters as they are then.
  p->title = "done";
  p->message = "100 %";
  progress = 3;  // clamped
  Frame(2);
  EXPECT_FLOAT_EQ(pop->GaugeFill(), 1.0f);
  EXPECT_EQ(pop->TitleString(), "done");
  EXPECT_EQ(pop->MessageString(), "100 %");
  EXPECT_FALSE(pop->BtnCancelVisible());
  EXPECT_TRUE(pop->BtnOkVisible());
  const int after = reads;
  Frame(5);
  EXPECT_EQ(reads, after);  // the reader is not asked once finished

  auto& result = dynamic_cast<GaugePopup::Result&>(pop->GetResult());
  result.isComplete = true;
  // Sets a flag of the base result as well, to show that clearing reaches both levels.
  result.isOk = true;
  result.Clear();
  EXPECT_FALSE(result.isComplete);
  EXPECT_FALSE(result.isOk);
}

TEST_F(GaugePopupTest, WithoutAReaderTheGaugeIsHiddenAndAClosedPopupStopsReading) {
  GaugePopup* plain = Open(std::make_shared<GaugePopup::Params>());
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->GaugeVisible());
  plain->Close();

  int reads = 0;
  auto p = std::make_shared<GaugePopup::Params>();
  p->progressCallback = [&](GaugePopup*) {
    ++reads;
    // Stays below 1, so the reading can stop through closing alone and not through completion.
    return 0.5f;
  };
  GaugePopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  Frame(2);
  EXPECT_GT(reads, 0);
  pop->OnX();
  // Counted after the close, so a single later reading would fail the test.
  const int closed = reads;
  Frame(5);
  EXPECT_EQ(reads, closed);
}

}  // namespace
}  // namespace gn
