#include "devserver/master_data.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace gn::devserver {
namespace fs = std::filesystem;

namespace {

// The first instant of today on the server's wall clock (UTC+9), Unix ms.
int64_t TodayMs() {
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return (now + kWallMs) / kDayMs * kDayMs - kWallMs;
}

// The sample files write times as "now+Nd" or "now-Nd": today's start moved
// by N days, as the content tool writes them into the tables.
void ResolveDays(rapidjson::Value& value, int64_t todayMs) {
  if (value.IsString()) {
    const std::string text(value.GetString(), value.GetStringLength());
    if (text.size() < 6 || text.compare(0, 3, "now") != 0 || (text[3] != '+' && text[3] != '-') || text.back() != 'd')
      return;
    const std::string digits = text.substr(4, text.size() - 5);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return;
    const int64_t days = std::stoll(digits) * (text[3] == '-' ? -1 : 1);
    value.SetInt64(todayMs + days * 86'400'000);
  } else if (value.IsArray()) {
    for (auto& element : value.GetArray()) ResolveDays(element, todayMs);
  } else if (value.IsObject()) {
    for (auto& member : value.GetObject()) ResolveDays(member.value, todayMs);
  }
}

}  // namespace

void ResolveRelativeDays(rapidjson::Value& value) { ResolveDays(value, TodayMs()); }

MasterData MasterData::Load(const std::string& folder) {
  MasterData data;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw std::runtime_error("master data: cannot read the folder " + folder);
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    auto fail = [&](const std::string& why) { throw std::runtime_error("master data: " + file.string() + ": " + why); };
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Table table;
    table.doc = std::make_shared<rapidjson::Document>();
    table.doc->Parse<rapidjson::kParseTrailingCommasFlag>(text.c_str(), text.size());
    if (table.doc->HasParseError()) fail("not JSON");
    ResolveDays(*table.doc, TodayMs());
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
      if (code == row.MemberEnd() || !code->value.IsInt64()) fail("a row without an integer \"code\"");
      if (!table.byCode.emplace(code->value.GetInt64(), &row).second)
        fail("the code " + std::to_string(code->value.GetInt64()) + " is given twice");
      table.rows.push_back(&row);
    }
    if (!data.tables_.emplace(name, std::move(table)).second) fail("the table " + name + " is given twice");
  }
  return data;
}

std::vector<std::string> MasterData::Tables() const {
  std::vector<std::string> names;
  for (const auto& [name, table] : tables_) names.push_back(name);
  return names;
}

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
