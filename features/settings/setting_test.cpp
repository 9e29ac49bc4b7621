/*
 * Writes values through the setters or straight into the preference store, then compares what the
 * getters return with what the store holds. The fixture deletes the listed keys before and after
 * each test, so no test sees another's values. The last test also checks the timings that
 * IngameView derives from two of the settings.
 */
#include "features/settings/setting.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/logger.h"
#include "engine/device/preferences.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using engine::Preferences;

// Both the clean-up and the fresh-install check walk this list. A key left out would carry its
// value from one test into the next.
const char* const kKeys[] = {Setting::kNoteSyncKey,    Setting::kCalibrationKey, Setting::kQualityKey,
                             Setting::kLocalNoticeKey, Setting::kMusicInfoKey,   Setting::kInventorySortKey};

class SettingTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    for (const char* key : kKeys) Preferences::DeleteKey(key);
  }
};

TEST_F(SettingTest, AFreshInstallReadsTheDefaultsWithoutWritingAKey) {
  EXPECT_EQ(Setting::NoteSync(), 0);
  EXPECT_EQ(Setting::Calibration(), 0.0f);
  EXPECT_EQ(Setting::Quality(), -1);
  EXPECT_FALSE(Setting::IsLowQuality());
  EXPECT_TRUE(Setting::LocalNotice());
  EXPECT_TRUE(Setting::MusicInfo());
  EXPECT_TRUE(Setting::InventorySort());
  // Reading must leave the store untouched: had a getter saved its default, the key would now
  // exist.
  for (const char* key : kKeys) EXPECT_FALSE(Preferences::HasKey(key)) << key;
}

TEST_F(SettingTest, TheInvertedSwitchesStoreZeroForTrueAndReadOnlyZeroAsTrue) {
  struct Switch {
    const char* key;
    bool (*get)();
    void (*set)(bool);
  };
  const Switch switches[] = {{Setting::kMusicInfoKey, &Setting::MusicInfo, &Setting::SetMusicInfo},
                             {Setting::kInventorySortKey, &Setting::InventorySort, &Setting::SetInventorySort}};
  for (const Switch& s : switches) {
    s.set(false);
    // The fallback -9 differs from both stored forms, so a key that was never written fails here
    // instead of passing for 0 or 1.
    EXPECT_EQ(Preferences::GetInt(s.key, -9), 1) << s.key;
    EXPECT_FALSE(s.get()) << s.key;
    s.set(true);
    EXPECT_EQ(Preferences::GetInt(s.key, -9), 0) << s.key;
    EXPECT_TRUE(s.get()) << s.key;
    Preferences::SetInt(s.key, 2);  // written by nothing in the game
    EXPECT_FALSE(s.get()) << s.key;
  }
}

TEST_F(SettingTest, TheLocalNoticeTextIsReadInAnyCaseAndAnythingElseIsTrueWithOneWarning) {
  Setting::SetLocalNotice(false);
  EXPECT_EQ(Preferences::GetString(Setting::kLocalNoticeKey), "False");
  EXPECT_FALSE(Setting::LocalNotice());
  Setting::SetLocalNotice(true);
  EXPECT_EQ(Preferences::GetString(Setting::kLocalNoticeKey), "True");

  const struct {
    const char* stored;
    bool read;
    int warnings;
  } rows[] = {{"TRUE", true, 0}, {"false", false, 0}, {"fAlSe", false, 0}, {"yes", true, 1}, {"", true, 1}};
  for (const auto& row : rows) {
    Preferences::SetString(Setting::kLocalNoticeKey, row.stored);
    int warnings = 0;
    // Listens around the single read below, so log entries from the write above are not counted.
    const auto id = engine::Logger::AddListener([&](const std::string&, const std::string&, engine::LogType type) {
      if (type == engine::LogType::Warning) ++warnings;
    });
    EXPECT_EQ(Setting::LocalNotice(), row.read) << row.stored;
    // The listener refers to this round's warnings counter and has to go before that variable
    // does.
    engine::Logger::RemoveListener(id);
    EXPECT_EQ(warnings, row.warnings) << row.stored;
    EXPECT_EQ(Preferences::GetString(Setting::kLocalNoticeKey), row.stored);  // the read leaves it
  }
}

TEST_F(SettingTest, OnlyAStoredZeroIsLowQuality) {
  const struct {
    int32_t stored;
    bool low;
  } rows[] = {{0, true}, {-1, false}, {1, false}, {7, false}};
  // The -1 row is the same number an absent key gives. It counts as high, so the test must be for
  // equality with 0 and not for zero or less.
  for (const auto& row : rows) {
    Setting::SetQuality(row.stored);
    EXPECT_EQ(Setting::IsLowQuality(), row.low) << row.stored;
  }
}

TEST_F(SettingTest, TheCalibrationIsStoredAsGivenAndThePlayReadsBothTimings) {
  Setting::SetCalibration(0.3f);  // beyond CALI_MAX: only the writers clamp
  EXPECT_FLOAT_EQ(Setting::Calibration(), 0.3f);

  Setting::SetNoteSync(1);
  Setting::SetCalibration(0.05f);
  // Play does not use the stored numbers as they are: sync choice 1 gives 0.12 seconds, and a
  // stored calibration of 0.05 is read as 0.15.
  EXPECT_FLOAT_EQ(IngameView::NoteSyncSec(), 0.12f);
  EXPECT_FLOAT_EQ(IngameView::CalibrationSec(), 0.15f);
}

}  // namespace
}  // namespace gn
