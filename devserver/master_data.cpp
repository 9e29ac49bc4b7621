/*
 * Reads a folder of JSON tables into memory, refuses malformed ones, and replaces relative dates
 * with real ones. Load takes the files in path order, parses each into its own document, resolves
 * the dates in place, and then indexes the rows by code. The index holds pointers into the parsed
 * documents, so a document must not be changed once its rows are collected. Dates are resolved
 * once, at load time, and do not move on while the process runs.
 */
#include "devserver/master_data.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace gn::devserver {
namespace fs = std::filesystem;

namespace {

// The first instant of today on the server's wall clock (UTC+9), Unix ms.
int64_t TodayMs() {
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Adding nine hours first makes the division cut at wall-clock midnight instead of UTC midnight.
  // At 54,000,000 ms (15:00 UTC) the sum is 86,400,000, which is day 1, and the result is
  // 54,000,000 again: 15:00 UTC is exactly when a wall day starts.
  return (now + kWallMs) / kDayMs * kDayMs - kWallMs;
}

// The sample files write times as "now+Nd" or "now-Nd": today's start moved
// by N days, as the content tool writes them into the tables.
// "now-Ny": N whole years before today (1 to 9999), on today's month and day
// (29 February becomes 28 February in a year without one).
std::optional<std::chrono::year_month_day> YearsBefore(std::string_view text, int64_t todayMs) {
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  // Six characters is the shortest form, "now-1y", so there is at least one digit and stoi below
  // cannot fail on an empty text.
  if (text.size() < 6 || text.substr(0, 4) != "now-" || text.back() != 'y') return std::nullopt;
  const std::string_view digits = text.substr(4, text.size() - 5);
  if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const int years = std::stoi(std::string(digits));
  // todayMs is 15:00 UTC of the previous UTC date, so the nine hours go back on before the
  // division to get the wall clock's calendar date.
  const std::chrono::year_month_day today{std::chrono::sys_days{std::chrono::days{(todayMs + kWallMs) / kDayMs}}};
  const std::chrono::year year = today.year() - std::chrono::years{years};
  // Refuses "now-0y" and results before year 1, such as 9999 years before 2026. The text then
  // stays as it was.
  if (years < 1 || !year.ok() || static_cast<int>(year) < 1) return std::nullopt;
  std::chrono::year_month_day day{year, today.month(), today.day()};
  if (!day.ok())
    day = std::chrono::year_month_day{
        std::chrono::year_month_day_last{year, std::chrono::month_day_last{today.month()}}};
  return day;
}

// "now-Ny" becomes the start of that day on the server's wall clock in ms;
// "day:now-Ny" the text "yyyy-MM-dd" of that day (as the artists' birthdays
// are written), so the sample has release and birthday anniversaries today.
bool ResolveYears(rapidjson::Value& value, int64_t todayMs, rapidjson::Document::AllocatorType* alloc) {
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  std::string_view text(value.GetString(), value.GetStringLength());
  // The prefix is taken off so that both forms share the parsing in YearsBefore.
  const bool asText = text.substr(0, 4) == "day:";
  if (asText) text.remove_prefix(4);
  const auto day = YearsBefore(text, todayMs);
  if (!day) return false;
  if (!asText) {
    // The date counts as whole days since 1970, and wall midnight lies nine hours before UTC
    // midnight: 2 January 1970 is day 1 and gives 86,400,000 - 32,400,000 = 54,000,000.
    value.SetInt64(std::chrono::sys_days{*day}.time_since_epoch().count() * kDayMs - kWallMs);
    return true;
  }
  // A new text needs an allocator to hold its copy. Without one the value is left alone, and
  // ResolveDays then passes it over too because it does not start with "now".
  if (!alloc) return false;
  char buffer[40];
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(day->year()),
                              static_cast<unsigned>(day->month()), static_cast<unsigned>(day->day()));
  // The overload with an allocator copies the characters, which is needed because buffer ends with
  // this call.
  value.SetString(buffer, static_cast<rapidjson::SizeType>(n), *alloc);
  return true;
}

// Walks arrays and objects to any depth and changes matching texts in place; texts of another
// form, numbers and member names stay untouched.
void ResolveDays(rapidjson::Value& value, int64_t todayMs, rapidjson::Document::AllocatorType* alloc = nullptr) {
  if (value.IsString()) {
    if (ResolveYears(value, todayMs, alloc)) return;
    const std::string text(value.GetString(), value.GetStringLength());
    // The length test comes first because text[3] is read after it.
    if (text.size() < 6 || text.compare(0, 3, "now") != 0 || (text[3] != '+' && text[3] != '-') || text.back() != 'd')
      return;
    const std::string digits = text.substr(4, text.size() - 5);
    // Six digits at most keep the product far inside 64 bits: 999,999 days are about 8.64e13 ms.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return;
    // "now-10d" has the digits "10" and becomes -10, so the value is today's start minus
    // 864,000,000 ms.
    const int64_t days = std::stoll(digits) * (text[3] == '-' ? -1 : 1);
    value.SetInt64(todayMs + days * 86'400'000);
  } else if (value.IsArray()) {
    for (auto& element : value.GetArray()) ResolveDays(element, todayMs, alloc);
  } else if (value.IsObject()) {
    for (auto& member : value.GetObject()) ResolveDays(member.value, todayMs, alloc);
  }
}

}  // namespace

void ResolveRelativeDays(rapidjson::Value& value) { ResolveDays(value, TodayMs()); }
// The document's own allocator holds the new texts, so they live as long as the document does.
void ResolveRelativeDays(rapidjson::Document& doc) { ResolveDays(doc, TodayMs(), &doc.GetAllocator()); }

MasterData MasterData::Load(const std::string& folder) {
  MasterData data;
  std::error_code ec;
  std::vector<fs::path> files;
  // If the folder cannot be opened, ec is set and the loop has nothing to visit; the check below
  // then reports it. Subfolders are not entered.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw std::runtime_error("master data: cannot read the folder " + folder);
  // Directory order is unspecified. Sorting makes the error the same on every run, for instance
  // which of two files with one table name is blamed.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // Throws every time, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& why) { throw std::runtime_error("master data: " + file.string() + ": " + why); };
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Table table;
    table.doc = std::make_shared<rapidjson::Document>();
    // A comma after the last element is accepted. An empty file is a parse error and ends as "not
    // JSON".
    table.doc->Parse<rapidjson::kParseTrailingCommasFlag>(text.c_str(), text.size());
    if (table.doc->HasParseError()) fail("not JSON");
    ResolveDays(*table.doc, TodayMs(), &table.doc->GetAllocator());
    std::string name = file.stem().string();
    const rapidjson::Value* rows = table.doc.get();
    if (table.doc->IsObject()) {
      auto named = table.doc->FindMember("table");
      auto list = table.doc->FindMember("rows");
      if (named == table.doc->MemberEnd() || !named->value.IsString() || list == table.doc->MemberEnd())
        fail("an object must hold \"table\" and \"rows\"");
      name = named->value.GetString();
      rows = &list->value;
    }
    if (!rows->IsArray()) fail("no array of rows");
    for (const auto& row : rows->GetArray()) {
      if (!row.IsObject()) fail("a row that is no object");
      auto code = row.FindMember("code");
      // Codes beyond 32 bits pass, while 1.0 and "1" are refused.
      if (code == row.MemberEnd() || !code->value.IsInt64()) fail("a row without an integer \"code\"");
      // emplace keeps the first entry and reports false for a second one with the same code.
      if (!table.byCode.emplace(code->value.GetInt64(), &row).second)
        fail("the code " + std::to_string(code->value.GetInt64()) + " is given twice");
      table.rows.push_back(&row);
    }
    // Moving the table moves the shared pointer, not the document it points to, so the row
    // pointers stay valid.
    if (!data.tables_.emplace(name, std::move(table)).second) fail("the table " + name + " is given twice");
  }
  return data;
}

std::vector<std::string> MasterData::Tables() const {
  std::vector<std::string> names;
  for (const auto& [name, table] : tables_) names.push_back(name);
  return names;
}

// The list is a copy but its pointers lead into the loaded documents, so they hold only while this
// MasterData or a copy of it exists. The same goes for Find.
std::vector<const rapidjson::Value*> MasterData::Rows(const std::string& table) const {
  auto it = tables_.find(table);
  return it == tables_.end() ? std::vector<const rapidjson::Value*>{} : it->second.rows;
}

const rapidjson::Value* MasterData::Find(const std::string& table, int64_t code) const {
  auto it = tables_.find(table);
  if (it == tables_.end()) return nullptr;
  auto row = it->second.byCode.find(code);
  return row == it->second.byCode.end() ? nullptr : row->second;
}

}  // namespace gn::devserver
