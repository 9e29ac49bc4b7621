#pragma once
// Typed reads of the server's configuration table. Every read falls back to
// the default: a missing key, a value of another kind, a closed table or a
// malformed text never fails.

#include <cstdint>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "engine/core/math.h"

namespace gn {

class ConfigControl {
 public:
  // integerValue, else floatValue truncated toward zero.
  static int32_t GetSafe(int32_t defaultValue, GameConfig key);
  static int64_t GetSafe(int64_t defaultValue, GameConfig key);
  // As int32, reduced to its low 16 bits as a signed number.
  static int16_t GetSafe(int16_t defaultValue, GameConfig key);
  // floatValue, else integerValue converted.
  static float GetSafe(float defaultValue, GameConfig key);
  static double GetSafe(double defaultValue, GameConfig key);
  // stringValue when not empty.
  static std::string GetSafe(const std::string& defaultValue, GameConfig key);
  static std::string GetSafe(const char* defaultValue, GameConfig key) { return GetSafe(std::string(defaultValue), key); }
  // booleanValue only: numbers are not converted.
  static bool GetSafe(bool defaultValue, GameConfig key);
  // integerValue packed 0xRRGGBBAA, else stringValue as hexadecimal digits.
  static engine::Color32 GetSafe(engine::Color32 defaultValue, GameConfig key);

  // The grade-and-theme bonus keys: index (grade + 1) x (maxThemeLevel + 1) +
  // themeLevel from the first key; grades -1 (none) to 4, six rows.
  static constexpr int32_t kGradeThemeBonusFirstIndex = 15901;
  static constexpr int32_t kGradeThemeBonusRows = 6;
  static constexpr int32_t GradeThemeBonusIndex(int32_t grade, int32_t themeLevel, int32_t maxThemeLevel) {
    return (grade + 1) * (maxThemeLevel + 1) + themeLevel;
  }
  // The bonus values, one per index, read with the default 0.
  static std::vector<int32_t> ReadGradeThemeBonuses(int32_t maxThemeLevel);
  // The three theme ability values, read with the default 0. The list is
  // filled afresh, so a second opening does not leave older entries first.
  static void ReadThemeAbilityValues(std::vector<int32_t>& values);
};

}  // namespace gn
