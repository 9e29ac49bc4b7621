/*
 * Runs the character filter against small range tables written as JSON, and the e-mail filter
 * against fixed texts. The fixture's OpenRanges loads the storage and then opens the control over
 * it, and TearDown closes both so that no range reaches the next test.
 */
#include "features/account/player/input_control.h"

#include <gtest/gtest.h>

#include <string>

#include "data/asset/asset_control.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

class InputControlTest : public ::testing::Test {
 protected:
  void TearDown() override {
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
  }
  // The storage must be filled before the control opens. A failed ASSERT_TRUE leaves only this
  // helper, not the test that called it.
  static void OpenRanges(const std::string& json) {
    TableType<int16_t, InputCharRangeData> table("InputCharRangeData",
                                                 [](const InputCharRangeData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json, table));
    InputControl::Open();
  }
};

TEST_F(InputControlTest, KeepsTheCharactersSomeRangeHoldsInOrder) {
  struct Case {
    const char* ranges;
    const char* text;
    const char* kept;
  };
  // In the second case the ends have no "0x", é (U+00E9) lies above 0x7E, and the tab and U+0001
  // lie below 0x20. The Hangul case uses the two ends of its range, U+AC00 and U+D7A3, which shows
  // that both are included. In the second surrogate case the low unit 0xDE00 lies above 0xDBFF, so
  // the whole character goes.
  const Case cases[] = {
      {R"([{"code":1,"min":"0x20","max":"0x7E"}])", "Mina99", "Mina99"},
      {R"([{"code":1,"min":"20","max":"7E"}])", "a\tb\u00e9c\u0001d", "abcd"},
      // Overlapping ranges act as their union.
      {R"([{"code":1,"min":"0x41","max":"0x50"},{"code":2,"min":"0x48","max":"0x5A"}])", "AZaHP", "AZHP"},
      {R"([{"code":1,"min":"0xAC00","max":"0xD7A3"}])", "가a힣", "가힣"},
      // A pair of surrogates stays whole only when both units lie in ranges.
      {R"([{"code":1,"min":"0x61","max":"0x61"},{"code":2,"min":"0xD800","max":"0xDFFF"}])", "a\U0001F600b", "a\U0001F600"},
      {R"([{"code":1,"min":"0x61","max":"0x61"},{"code":2,"min":"0xD800","max":"0xDBFF"}])", "a\U0001F600", "a"},
      // A range whose ends are not hexadecimal is passed over; the others hold.
      {R"([{"code":1,"min":"g","max":"0x7A"},{"code":2,"min":"0x30","max":"0x39"}])", "ab12", "12"},
      {"[]", "abc", ""},
  };
  for (const Case& c : cases) {
    // Created anew for each case and before the table opens, because the warning about a skipped
    // row is expected during opening.
    engine::devtest::LogRecorder log;
    // Opens over the table of the case before, whose ranges must be gone: the third case drops an
    // "a" that the second one kept.
    OpenRanges(c.ranges);
    EXPECT_EQ(InputControl::Filtering(c.text), c.kept) << c.ranges;
    EXPECT_EQ(InputControl::Filtering(""), "");
    const bool warned = !log.texts.empty() && log.texts.back().find("range 1 is not hexadecimal") != std::string::npos;
    // Checks both directions: the case with the "g" must warn, and the others must not.
    EXPECT_EQ(warned, std::string(c.ranges).find("\"g\"") != std::string::npos) << c.ranges;
  }
  InputControl::Close();
  EXPECT_EQ(InputControl::Filtering("abc"), "") << "a closed control holds no range";
}

TEST(KelmaInputControl, EmptiesATextThatIsNoAddress) {
  EXPECT_EQ(KelmaInputControl::EmailFiltering("mina.example.com"), "");
  EXPECT_EQ(KelmaInputControl::EmailFiltering("a@b@c.com"), "");
  EXPECT_EQ(KelmaInputControl::EmailFiltering("mina@example.com"), "mina@example.com");
  EXPECT_EQ(KelmaInputControl::EmailFiltering(""), "");
  // The quoted form passes the address check with any character inside.
  EXPECT_EQ(KelmaInputControl::EmailFiltering("\"mi na\"@example.com"), "\"mi na\"@example.com");
  // The escapes end before the "n", which is no hexadecimal digit, so each is one control byte:
  // 0x02 lies below 0x20, and 0x7F is tested by itself.
  EXPECT_EQ(KelmaInputControl::EmailFiltering("\"mi\x02na\"@example.com"), "");
  EXPECT_EQ(KelmaInputControl::EmailFiltering("\"mi\x7Fna\"@example.com"), "");
}

}  // namespace
}  // namespace gn
