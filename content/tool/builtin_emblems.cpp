/*
 * Turns the group table into the package's emblem list and one drawn picture per emblem. Rows pass
 * from GroupData.json through a filter that folds the groups of one major into a single entry, are
 * sorted by emblem index, and then become CSV records and labelled PNGs in the same pass, so that
 * a record's address and its picture's file name come from one code. The list is written last,
 * after the pictures have succeeded.
 */
#include "content/tool/builtin_emblems.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "content/tool/media_writer.h"

namespace gn::content {

namespace {

constexpr int32_t kMajorEmblemCode = 100000;
constexpr const char* kBuiltInVersion = "b=1";

// A missing file shows in the stream state and an empty one as a parse error, so both give the
// same message. `error` may be null.
bool ReadRows(const std::filesystem::path& file, rapidjson::Document& doc, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  doc.Parse(text.str().c_str());
  if (!in || doc.HasParseError() || !doc.IsArray()) {
    if (error) *error = file.string() + " is no JSON array";
    return false;
  }
  return true;
}

// Every field quoted, quotes doubled, records ended with CRLF.
void WriteCsvRecord(const std::vector<std::string>& fields, std::string& out) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    for (char c : fields[i]) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

struct Emblem {
  std::string id;
  int32_t code = 0;
  int32_t index = 0;
};

}  // namespace

bool WriteBuiltInEmblems(const std::string& folder, const std::string& sourceFolder, std::string* error) {
  namespace fs = std::filesystem;
  rapidjson::Document groups;
  if (!ReadRows(fs::path(sourceFolder) / "GroupData.json", groups, error)) return false;
  std::vector<Emblem> emblems;
  std::set<int32_t> majorsSeen;
  for (const auto& row : groups.GetArray()) {
    if (!row.IsObject() || !row.HasMember("emblemIndex") || !row["emblemIndex"].IsInt()) continue;
    Emblem emblem;
    emblem.id = row.HasMember("emblemBuiltInResId") && row["emblemBuiltInResId"].IsString()
                    ? row["emblemBuiltInResId"].GetString()
                    : "";
    emblem.code = row.HasMember("code") && row["code"].IsInt() ? row["code"].GetInt() : 0;
    emblem.index = row["emblemIndex"].GetInt();
    if (row.HasMember("integrateCode") && row["integrateCode"].IsInt()) {
      const int32_t major = row["integrateCode"].GetInt();
      // The first row of a major stands for it, and later rows are dropped whole, their own group
      // code included. With integrateCode 3 the kept row gets code 100003 and the label "M3".
      if (!majorsSeen.insert(major).second) continue;
      emblem.code = kMajorEmblemCode + major;
    }
    emblems.push_back(std::move(emblem));
  }
  // Stable, so groups with equal indexes keep their table order. The list then carries the
  // position after sorting, not emblemIndex: indexes 2, 5, 9 are written as 0, 1, 2.
  std::stable_sort(emblems.begin(), emblems.end(), [](const Emblem& a, const Emblem& b) { return a.index < b.index; });

  const fs::path list = fs::path(folder) / kBuiltInEmblemList;
  std::string text;
  WriteCsvRecord({"id", "code", "index", "url"}, text);
  WriteCsvRecord({"built-in emblem list"}, text);
  WriteCsvRecord({""}, text);
  for (size_t i = 0; i < emblems.size(); ++i) {
    const Emblem& e = emblems[i];
    const std::string picture = std::to_string(e.code) + ".i.bytes";
    WriteCsvRecord({e.id, std::to_string(e.code), std::to_string(i),
                    "image/emblem/" + picture + "?" + kBuiltInVersion},
                   text);
    // Eight shades by code. The largest step, 7, gives 0xC8947C, so no colour channel carries into
    // the next.
    const uint32_t rgb = 0x204060u + static_cast<uint32_t>(e.code % 8) * 0x180C04u;
    const std::string label = e.code >= kMajorEmblemCode ? "M" + std::to_string(e.code - kMajorEmblemCode)
                                                         : "G" + std::to_string(e.code);
    if (!WriteWithVersion((list.parent_path() / picture).string(), MakeLabelledPng(96, 96, rgb, label),
                          kBuiltInVersion, error)) {
      return false;
    }
  }
  std::ofstream out(list, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    if (error) *error = "cannot write " + list.string();
    return false;
  }
  return true;
}

}  // namespace gn::content
