#pragma once
// The master data as the server knows it: the content tool's source tables
// (content/data), read by the server itself so that its answers can be
// computed from the same rows the game downloads. A source file holds either
// a JSON array of rows, the table being named after the file
// ("MusicData.json"), or {"table": "<RecordType>", "rows": [...]}. Each row is
// an object; its key is the integer member "code". Texts stay as written
// ("cdn:<path>?<version>" included).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace gn::devserver {

// "now+Nd" and "now-Nd" texts anywhere in the value become the start of
// today on the server's wall clock (UTC+9) moved by N days, in Unix ms.
void ResolveRelativeDays(rapidjson::Value& value);
// The same, also turning "day:now-Ny" texts into the day's "yyyy-MM-dd".
void ResolveRelativeDays(rapidjson::Document& doc);

class MasterData {
 public:
  // Reads every *.json file of the folder. Throws std::runtime_error naming
  // the file for a file that is no table (not JSON, no array of objects, a
  // row without an integer "code", a code given twice, a table given twice).
  static MasterData Load(const std::string& folder);

  bool Has(const std::string& table) const { return tables_.count(table) != 0; }
  // The table's names, in name order.
  std::vector<std::string> Tables() const;
  // The rows of a table in file order; empty for an unknown table.
  std::vector<const rapidjson::Value*> Rows(const std::string& table) const;
  // The row of that code, or null.
  const rapidjson::Value* Find(const std::string& table, int64_t code) const;

 private:
  struct Table {
    std::shared_ptr<rapidjson::Document> doc;  // owns the rows
    std::vector<const rapidjson::Value*> rows;
    std::map<int64_t, const rapidjson::Value*> byCode;
  };
  std::map<std::string, Table> tables_;
};

}  // namespace gn::devserver
