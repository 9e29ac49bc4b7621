/*
 * Converts three CSV texts to JSON and opens each as a typed table, keeping a separate map of the
 * locale rows that stays when the locale table is replaced later. A text look-up asks the table
 * first and turns to the map when the code has no row there. The chosen language is not cached: it
 * is read from the preferences at each look-up, so a change takes effect with the next text.
 */
#include "data/locale_control.h"

#include <charconv>
#include <map>
#include <vector>

#include "app/shell/type_utility.h"
#include "app/shell/version_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

using Column = TypeUtility::CsvToJsonParseInfo;
using ColumnType = Column::TYPE;

struct LocaleState {
  // Set by opening and cleared by Close; the text look-ups below do not test it.
  bool opened = false;
  std::map<int32_t, LocaleData> builtInLocale;  // kept for the whole run
};
LocaleState& State() {
  static LocaleState state;
  return state;
}
constexpr const char* kLanguageKey = "language";

// The built-in texts: three heading rows, then one row a record.
constexpr int32_t kHeadingRows = 3;
// Listed in the order of the CSV columns that remain once the leading ones are skipped.
const Column kLocaleColumns[] = {
    {"code", ColumnType::Plain},    {"koKR", ColumnType::String},
    {"enUS", ColumnType::String},       {"esES", ColumnType::String},   {"ptPT", ColumnType::String},
    {"arAR", ColumnType::String},       {"trTR", ColumnType::String},   {"idID", ColumnType::String},
};
const Column kLanguageColumns[] = {{"code", ColumnType::Plain}, {"value", ColumnType::String}};
const Column kConfigColumns[] = {
    {"code", ColumnType::Plain},          {"stringValue", ColumnType::String},
    {"integerValue", ColumnType::Plain},  {"floatValue", ColumnType::Plain},   {"booleanValue", ColumnType::Plain},
};

// A conversion error becomes a warning and nullopt, so one bad table does not keep the others from
// opening. skipColumns is 1 for the texts with a leading marker column and 0 for the language
// text.
std::optional<std::string> ToJson(const std::string& csv, std::span<const Column> columns, int32_t skipColumns) {
  try {
    return TypeUtility::CsvToJson(csv, columns, true, kHeadingRows, skipColumns);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning(std::string("locale: a built-in table does not convert: ") + e.what());
    return std::nullopt;
  }
}

// Opens the table even when the conversion failed, then with an empty JSON array, so that rows of
// an earlier opening do not linger. The final test of json makes the result false in that case.
template <class K, class V>
bool OpenTable(const std::optional<std::string>& json, const char* name) {
  TableType<K, V> type(name, [](const V& v) -> K {
    // The record types name their key by width: code32 for 32-bit keys, code for the 16-bit
    // language key.
    if constexpr (std::is_same_v<K, int32_t>) {
      return v.code32;
    } else {
      return v.code;
    }
  });
  return AssetControl::OpenStorage(json.value_or("[]"), type) && json;
}

// Every language but esES ends at enUS, koKR included; GetString_BuiltIn is stricter.
std::string TextOf(const LocaleData& row, Language language) { return language == Language::esES ? row.esES : row.enUS; }

std::string ReadBuiltIn(const char* path) {
  auto asset = engine::Resources::LoadTextAsset(path);
  if (!asset) {
    Ext::DebugX::LogWarning(std::string("locale: no built-in table ") + path);
    return {};
  }
  return asset->text();
}

}  // namespace

// The result is dropped here; a caller that needs to know whether all three tables opened calls
// OpenFromTexts.
void LocaleControl::Open() {
  OpenFromTexts(ReadBuiltIn("Data/locale_builtin"), ReadBuiltIn("Data/language_builtin"),
                ReadBuiltIn("Data/game_config_builtin"));
}

bool LocaleControl::OpenFromTexts(const std::string& localeCsv, const std::string& languageCsv,
                                  const std::string& configCsv) {
  Close();
  LocaleState& s = State();
  s.opened = true;
  bool ok = true;

  const auto localeJson = ToJson(localeCsv, kLocaleColumns, 1);
  ok &= OpenTable<int32_t, LocaleData>(localeJson, "LocaleData");
  // Cleared even when the conversion failed, so no row of an earlier opening survives as a
  // fallback.
  s.builtInLocale.clear();
  std::vector<LocaleData> rows;
  if (localeJson && Json::TryRead(*localeJson, rows, nullptr)) {
    for (auto& row : rows) s.builtInLocale.try_emplace(row.code32, row);  // the first row of a code wins
  }

  ok &= OpenTable<int16_t, gn::LanguageData>(ToJson(languageCsv, kLanguageColumns, 0), "LanguageData");
  // A stored -1 counts as no choice. The build language is written over it, so the preference
  // itself changes and not just the value returned here.
  if (LanguageCode() == -1) SetLanguageCode(VersionControl::BuildLanguage());
  ok &= OpenTable<int32_t, GameConfigData>(ToJson(configCsv, kConfigColumns, 1), "GameConfigData");
  return ok;
}

void LocaleControl::Close() { State().opened = false; }
bool LocaleControl::IsOpened() { return State().opened; }

int16_t LocaleControl::LanguageCode() {
  return static_cast<int16_t>(
      engine::Preferences::GetInt(kLanguageKey, static_cast<int32_t>(VersionControl::BuildLanguage())));
}
void LocaleControl::SetLanguageCode(int16_t code) { engine::Preferences::SetInt(kLanguageKey, code); }
Language LocaleControl::LanguageBuiltInType() { return static_cast<Language>(LanguageCode()); }

std::shared_ptr<gn::LanguageData> LocaleControl::LanguageData() {
  using Table = Storage<int16_t, gn::LanguageData>;
  // Tests for an open table first, so a call before any opening gives null, as an unknown language
  // does.
  return Table::IsOpened() ? Table::Find(LanguageCode()) : nullptr;
}

std::string LocaleControl::GetString(int32_t code32) { return GetStringWantlang(code32, LanguageBuiltInType()); }

std::string LocaleControl::GetStringWantlang(int32_t code32, Language language) {
  // A row that exists decides, even when its text is empty: the built-in rows stand in for missing
  // codes, not for missing translations.
  if (auto row = Storage<int32_t, LocaleData>::Find(code32)) return TextOf(*row, language);
  return GetString_BuiltIn(code32, language);
}

std::string LocaleControl::GetString_DeviceLanguage(int32_t code32) {
  return GetStringWantlang(code32, LanguageConvert::ConvertLanguage(engine::DeviceInfo::Language()));
}

std::string LocaleControl::GetString(int32_t popupCode, LocaleType type, int32_t index) {
  return LocalePopupControl::GetString(popupCode, type, index);
}

std::string LocaleControl::GetString_BuiltIn(int32_t code32) { return GetString_BuiltIn(code32, LanguageBuiltInType()); }

std::string LocaleControl::GetString_BuiltIn(int32_t code32, Language language) {
  const auto& map = State().builtInLocale;
  auto found = map.find(code32);
  if (found == map.end()) return {};
  // No language stands in for another here: koKR gives an empty text even for a row whose koKR
  // column is filled.
  if (language == Language::esES) return found->second.esES;
  if (language == Language::enUS) return found->second.enUS;
  return {};
}

std::string LocaleControl::TryParseString(const std::string& codeStr) {
  int32_t code = 0;
  const char* end = codeStr.data() + codeStr.size();
  auto [ptr, ec] = std::from_chars(codeStr.data(), end, code);
  // The number must span the whole text: "2x" stops before the x, " 20" fails at the space, and
  // "99999999999" does not fit int32_t and sets an error.
  if (codeStr.empty() || ec != std::errc() || ptr != end) return {};
  return GetString(code);
}

}  // namespace gn
