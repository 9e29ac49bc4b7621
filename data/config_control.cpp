/*
 * Each typed read fetches the row of its key, takes the field that suits the type, tries a second
 * field for numbers and colours, and otherwise answers the caller's default. The bulk reads at the
 * end are built on the int32 read with default 0.
 */
#include "data/config_control.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/asset/records/catalogue_records.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

// An exception from the storage is turned into a missing row, so callers have only null to handle.
std::shared_ptr<GameConfigData> Find(GameConfig key) {
  try {
    if (!Storage<int32_t, GameConfigData>::IsOpened()) return nullptr;
    return Storage<int32_t, GameConfigData>::Find(static_cast<int32_t>(key));
  } catch (...) {
    return nullptr;
  }
}

// floatValue truncated toward zero; none when it does not fit.
template <class T>
std::optional<T> Truncated(const std::optional<float>& value) {
  // NaN has to be refused here: it compares false with both limits below and would reach the cast.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double t = std::trunc(static_cast<double>(*value));
  if (t < static_cast<double>(std::numeric_limits<T>::min()) || t > static_cast<double>(std::numeric_limits<T>::max()))
    return std::nullopt;
  return static_cast<T>(t);
}

// The top byte is red and the lowest is alpha: 0xFF0000FF gives 255, 0, 0, 255.
engine::Color32 Unpack(uint32_t rgba) {
  return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
          static_cast<uint8_t>(rgba)};
}

}  // namespace

int32_t ConfigControl::GetSafe(int32_t defaultValue, GameConfig key) {
  auto row = Find(key);
  if (!row) return defaultValue;
  // Presence decides, not the value: a stored 0 is returned and does not fall through to the
  // float.
  if (row->integerValue) return *row->integerValue;
  return Truncated<int32_t>(row->floatValue).value_or(defaultValue);
}

int64_t ConfigControl::GetSafe(int64_t defaultValue, GameConfig key) {
  auto row = Find(key);
  if (!row) return defaultValue;
  if (row->integerValue) return *row->integerValue;
  return Truncated<int64_t>(row->floatValue).value_or(defaultValue);
}

int16_t ConfigControl::GetSafe(int16_t defaultValue, GameConfig key) {
  auto row = Find(key);
  if (!row) return defaultValue;
  std::optional<int32_t> value = row->integerValue ? row->integerValue : Truncated<int32_t>(row->floatValue);
  if (!value) return defaultValue;
  // The high bits are dropped, not clamped: 70000 is 0x11170, leaving 0x1170 = 4464, while 40000
  // becomes -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*value) & 0xFFFFu));
}

float ConfigControl::GetSafe(float defaultValue, GameConfig key) {
  auto row = Find(key);
  if (!row) return defaultValue;
  // The order is the reverse of the integer reads: a row holding 7 and 1.5 gives 1.5 here and 7
  // there.
  if (row->floatValue) return *row->floatValue;
  if (row->integerValue) return static_cast<float>(*row->integerValue);
  return defaultValue;
}

double ConfigControl::GetSafe(double defaultValue, GameConfig key) {
  auto row = Find(key);
  if (!row) return defaultValue;
  if (row->floatValue) return static_cast<double>(*row->floatValue);
  if (row->integerValue) return static_cast<double>(*row->integerValue);
  return defaultValue;
}

std::string ConfigControl::GetSafe(const std::string& defaultValue, GameConfig key) {
  auto row = Find(key);
  return row && !row->stringValue.empty() ? row->stringValue : defaultValue;
}

bool ConfigControl::GetSafe(bool defaultValue, GameConfig key) {
  auto row = Find(key);
  // A stored false wins over a default of true.
  return row && row->booleanValue ? *row->booleanValue : defaultValue;
}

engine::Color32 ConfigControl::GetSafe(engine::Color32 defaultValue, GameConfig key) {
  auto row = Find(key);
  if (!row) return defaultValue;
  // The signed number is read by its bits: -16776961 is 0xFF0000FF, opaque red.
  if (row->integerValue) return Unpack(static_cast<uint32_t>(*row->integerValue));
  const std::string& text = row->stringValue;
  if (text.empty()) return defaultValue;
  uint32_t rgba = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rgba, 16);
  // The whole text must be digits: "red" fails at once, and "0xFF" stops at the x. A short text
  // fills the low bytes, so "FF" is black with alpha 255.
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return Unpack(rgba);
}

std::vector<int32_t> ConfigControl::ReadGradeThemeBonuses(int32_t maxThemeLevel) {
  std::vector<int32_t> bonuses;
  // A maxThemeLevel of 3 gives 6 x 4 = 24 keys; a negative one gives an empty list.
  const int32_t count = maxThemeLevel < 0 ? 0 : kGradeThemeBonusRows * (maxThemeLevel + 1);
  bonuses.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    bonuses.push_back(GetSafe(int32_t{0}, static_cast<GameConfig>(kGradeThemeBonusFirstIndex + i)));
  return bonuses;
}

// A missing key still adds its 0, so the list has three entries and each value keeps its position.
void ConfigControl::ReadThemeAbilityValues(std::vector<int32_t>& values) {
  values.clear();
  for (GameConfig key : {GameConfig::THEME_ABILITY_VALUE_FIRST, GameConfig::THEME_ABILITY_VALUE_SECOND,
                         GameConfig::THEME_ABILITY_VALUE_THIRD})
    values.push_back(GetSafe(int32_t{0}, key));
}

}  // namespace gn
