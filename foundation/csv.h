#pragma once
// Comma-separated text as RFC 4180 describes it: records end with CRLF (a
// lone LF is accepted too), fields are separated by commas, and a field in
// double quotes may hold commas, quotes (doubled) and line breaks. The writer
// quotes every field, so whatever it writes reads back exactly.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

class Csv {
 public:
  using Record = std::vector<std::string>;

  // Every record of the text; none (with `error` set) for a quote left open
  // or text after a closing quote. A final line break adds no record.
  static std::optional<std::vector<Record>> Read(std::string_view text, std::string* error = nullptr);
  // One record with every field quoted, followed by CRLF.
  static void WriteRecord(const Record& record, std::string& out);
  static std::string Write(const std::vector<Record>& records);
};

}  // namespace gn
