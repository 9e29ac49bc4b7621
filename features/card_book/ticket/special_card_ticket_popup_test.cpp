// The ticket confirmation drawn headless: the held count through its format
// text, the spent count in the message, the group's name; written as a
// picture under the build tree for a look.
#include "features/card_book/ticket/special_card_ticket_popup.h"
#include "engine/device/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/text.h"
#include "features/account/player/profile.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/ticket/select_card_templates.h"
#include "foundation/format.h"

namespace gn {
namespace {

constexpr int kWidth = 1136, kHeight = 640;

class SpecialCardTicketPopupTest : public ui_test::PersistentUiTest {
 protected:
  // The headless device is set at the screen's size before the base fixture runs, so whatever that
  // sets up already finds the device in place.
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(kWidth, kHeight));
    PersistentUiTest::SetUp();
    RegisterCardWidgetTemplates();
    // The popup is opened by its name, which is found only once its template is registered under
    // the popup base path plus that name.
    RegisterSelectCardTemplates();
    LocaleControl::SetLanguageCode(Language::enUS);
    // The held-count line is the one text the popup itself looks up, so one row is enough.
    cardtest::Locales(R"([{"code":21704019,"enUS":"Tickets held: {0}"}])");
  }
  // The locale rows and the device are global, so they are dropped here to keep them out of the
  // next test.
  void TearDown() override {
    PersistentUiTest::TearDown();
    Storage<int32_t, LocaleData>::Close();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
};

TEST_F(SpecialCardTicketPopupTest, ShowsTheGroupTheHeldCountAndTheTicketsSpent) {
  auto p = std::make_shared<SpecialCardTicketPopup::Params>();
  p->title = "Group ticket";
  // The spent count is written into the message here, because the popup's build step does not read
  // usedCount.
  p->message = Format("Spend {0} tickets for a card of every member of this group.", 25);
  p->btnOkText = "OK";
  p->btnCancelText = "Cancel";
  p->groupName = "Moonlight Boys";
  p->ticketCount = "30";
  p->usedCount = 25;
  auto* pop = dynamic_cast<SpecialCardTicketPopup*>(ViewControl::OpenPopup(SpecialCardTicketPopup::kName, p));
  ASSERT_NE(pop, nullptr);
  Frame(10);
  EXPECT_EQ(pop->ticketCount->text(), "Tickets held: 30");
  EXPECT_EQ(pop->profile->profileName->text(), "Moonlight Boys");
  EXPECT_TRUE(pop->profile->profileName->gameObject()->activeInHierarchy());
  // A name left transparent would still pass the text and active checks, so its alpha is checked
  // too.
  EXPECT_GT(pop->profile->profileName->color().a, 0.5f) << pop->profile->profileName->color().r;

  const auto shot = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_NE(shot, nullptr);
  // The picture is not compared with a stored one; the test fails here only when the file can't be
  // written.
  const std::filesystem::path folder = engine::devtest::ScreenshotFolder();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(shot->SavePNG((folder / "special_card_ticket_popup.png").string()));
}

}  // namespace
}  // namespace gn
