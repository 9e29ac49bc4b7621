// The weekly league's reward table drawn headless: the total tab and the
// Gold tab with the player's place, at the phone's screen size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "features/league/league_reward_info_assist.h"
#include "features/league/league_templates.h"
#include "features/league/league_test_support.h"

namespace gn {
namespace {

// Sets up a league world whose texts, classes, rewards and averages are chosen so that both lists
// of the popup have something distinct to draw, then compares rendered frames with stored
// pictures. SetUp readies the screen and device, runs the base fixture, registers the templates
// and finally opens its own tables over the base ones. The test opens the popup through
// LeagueRewardInfoAssist, finds it again with Shown and switches tabs on it.
class RewardInfoScreenshotTest : public leaguetest::LeagueWorld {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    // Screen and headless device get the same size, so the layout fills the picture that Expect
    // reads back.
    engine::Screen::SetSize(852, 480);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(852, 480));
    LeagueWorld::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterLeagueTemplates();
    const char* tiers[5] = {"Bronze", "Silver", "Gold", "Platinum", "Master"};
    // Texts 9001 and 9002 are the two bonus lines: HasBonus wants more than one character, so "+"
    // alone earns no bonus icon.
    std::string texts = R"([{"code":21700208,"enUS":"Weekly league rewards"},{"code":21700209,"enUS":"Class"},)"
                        R"({"code":21700210,"enUS":"Last week's average"},{"code":21700212,"enUS":"Bonus"},)"
                        R"({"code":21700213,"enUS":"League"},{"code":10600231,"enUS":"Total"},)"
                        R"({"code":9001,"enUS":"+10% diamonds"},{"code":9002,"enUS":"+"})";
    for (int32_t t = 0; t < 5; ++t)
      texts += R"(,{"code":)" + std::to_string(10600232 + t) + R"(,"enUS":")" + tiers[t] + "\"}";
    // Three classes to a tier: class 7 is tier 7 / 3 = 2 with number 7 % 3 + 1 = 2, hence "Gold 2"
    // under code 10600223.
    for (int32_t c = 0; c < 15; ++c)
      texts += R"(,{"code":)" + std::to_string(10600216 + c) + R"(,"enUS":")" + tiers[c / 3] + " " +
               std::to_string(c % 3 + 1) + "\"}";
    cardtest::Locales(texts + "]");
    std::string classes = "[";
    // Classes 12 to 14, the Master tier, carry the long bonus line; the twelve below get the bare
    // "+".
    for (int32_t c = 0; c < 15; ++c)
      classes += std::string(c ? "," : "") + R"({"code":)" + std::to_string(c) + R"(,"className":)" +
                 std::to_string(10600216 + c) + R"(,"classColor":"FFD700FF","promote":3,"degrade":3,"rateLocale":)" +
                 std::to_string(c >= 12 ? 9001 : 9002) + "}";
    leaguetest::OpenClasses(classes + "]");
    std::vector<std::shared_ptr<LeagueWeeklyRewardData>> rows;
    auto add = [&](int16_t code, int32_t leagueClass, int32_t grade, int32_t itemType, int32_t quantity) {
      auto row = std::make_shared<LeagueWeeklyRewardData>();
      row->code = code;
      row->leagueClass = static_cast<LeagueWeeklyClass>(leagueClass);
      row->grade = grade;
      row->itemType = itemType;
      row->quantity = quantity;
      row->paymentCategory = PaymentCategory::FREE_DIAMOND;
      rows.push_back(row);
    };
    // Grade 0 holds one row per class, coded like the class itself; class 7 gets 100 * 8 = 800.
    for (int32_t c = 0; c < 15; ++c) add(static_cast<int16_t>(c), c, 0, 2, 100 * (c + 1));
    int16_t code = 1001;
    const int32_t kinds[4] = {2, 4, 6, 4833};
    // Places start at grade 1 and run to 9, but to 11 for class 7, so places 10 and 11 of the Gold
    // tier have a reward in its middle class only. The kinds rotate through every one with a
    // reward object: grade 1 takes kinds[1] = 4, grade 4 wraps to 2. Class 7, grade 1 gives 2500 *
    // 8 - 150 = 19850.
    for (int32_t c = 0; c < 15; ++c)
      for (int32_t g = 1; g < (c == 7 ? 12 : 10); ++g) add(code++, c, g, kinds[g % 4], 2500 * (c + 1) - 150 * g);
    Storage<int16_t, LeagueWeeklyRewardData>::Open(rows, [](const LeagueWeeklyRewardData& v) { return v.code; });
    LeagueWeeklyRewardControl::Open();
    // The player is the only ranked row, in class 7, which puts the marked class inside the Gold
    // tab.
    LeagueWeeklyInfo week = Week(static_cast<LeagueWeeklyClass>(7), {Row(leaguetest::kMe, {{101, 900000}}, 5)});
    for (int32_t c = 0; c < 15; ++c) week.lastWeekAverage[static_cast<size_t>(c)] = 1200000 + 84321 * c;
    LeagueControl::Open(week);
  }
  // The popup goes before the base fixture closes the tables behind it; pipeline and screen are
  // reset last so that their static state doesn't reach the next test.
  void TearDown() override {
    LeagueRewardInfoAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LeagueWorld::TearDown();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  void Expect(const char* name) {
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
  // Returns the first open popup of this type, or null, which the test asserts against before
  // clicking.
  static LeagueRewardInfoPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* pop = dynamic_cast<LeagueRewardInfoPopup*>(p); pop && pop->IsOpened()) return pop;
    return nullptr;
  }
};

TEST_F(RewardInfoScreenshotTest, TheTotalAndTheGoldTabs) {
  LeagueRewardInfoAssist::Open([](bool) {});
  engine_->RunFrames(30);
  Expect("league_reward_info_total.png");
  LeagueRewardInfoPopup* pop = Shown();
  ASSERT_NE(pop, nullptr);
  pop->OnClickTabButton(static_cast<int32_t>(LeagueRewardInfoAssist::TabType::Gold));
  engine_->RunFrames(3);
  Expect("league_reward_info_gold.png");
}

}  // namespace
}  // namespace gn
