/*
 * Reads text in one pass, byte by byte, building a field, then a record, then the list; the first
 * quoting error drops everything read so far. Writing goes the other way, appending each record to
 * one string.
 */
#include "foundation/csv.h"

namespace gn {

std::optional<std::vector<Csv::Record>> Csv::Read(std::string_view text, std::string* error) {
  std::vector<Record> records;
  Record record;
  std::string field;
  // inQuotes: between an opening quote and its partner. quoted: the field's quotes have closed, so
  // only a separator may follow. any: the current record has begun, even if its fields are empty.
  bool inQuotes = false, quoted = false, any = false;
  auto fail = [&](const char* why, size_t at) -> std::optional<std::vector<Record>> {
    if (error) *error = std::string(why) + " at byte " + std::to_string(at);
    return std::nullopt;
  };
  auto endField = [&] {
    record.push_back(std::move(field));
    // A moved-from string has unspecified content, so it is cleared before reuse.
    field.clear();
    quoted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        inQuotes = false;
        quoted = true;
      }
      continue;
    }
    if (c == ',') {
      endField();
      any = true;
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      // Steps over the CR so that the loop's increment passes the LF; a CR without LF is ordinary
      // text.
      if (c == '\r') ++i;
      endField();
      records.push_back(std::move(record));
      record.clear();
      any = false;
    } else if (quoted) {
      return fail("text after a closing quote", i);
    } else if (c == '"') {
      if (!field.empty()) return fail("a quote inside an unquoted field", i);
      inQuotes = true;
      any = true;
    } else {
      field += c;
      any = true;
    }
  }
  if (inQuotes) return fail("a quote left open", text.size());
  // Closes a last record that has no line break: "a," yields two fields, while text ending in a
  // line break adds nothing.
  if (any || quoted || !field.empty()) {
    endField();
    records.push_back(std::move(record));
  }
  return records;
}

void Csv::WriteRecord(const Record& record, std::string& out) {
  for (size_t i = 0; i < record.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (char c : record[i]) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

std::string Csv::Write(const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) WriteRecord(r, out);
  return out;
}

}  // namespace gn
