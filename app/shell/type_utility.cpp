/*
 * Turns CSV text into JSON text in one pass, without building a document. LineReader hands out one
 * line at a time, SplitCells breaks it into cells, and CsvToJson walks the column rules over those
 * cells while appending to a single output string. Rules that read a value move a shared cell
 * index forward; structure rules only write brackets and change the indent. Rules are applied in
 * order, so their list has to balance its own opens and closes.
 */
#include "app/shell/type_utility.h"

#include <vector>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"

namespace gn {

namespace {

using Rule = TypeUtility::CsvToJsonParseInfo;
using StringExtension = Ext::String::StringExtension;

// Reads the text line by line: LF, CR and CRLF each end a line; a final
// line ending does not start another line.
class LineReader {
 public:
  // Only a view is kept, and the lines handed out point into it, so the text must outlive both.
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Next(std::string_view& line) {
    // A position at the end means no more lines, so "a\n" gives one line and an empty text none.
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
      return true;
    }
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    // Steps over the LF of a CRLF; otherwise the pair would give an extra empty line, which
    // CsvToJson takes as the end of the table.
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Splits one line into its cells (see CsvToJson).
void SplitCells(std::string_view line, std::vector<std::string>& cells) {
  cells.clear();
  size_t pos = 0;
  while (true) {
    std::string cell;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      while (pos < line.size()) {
        if (line[pos] == '"') {
          // Two quotes in a row add one to the cell and both are consumed; a lone one closes the
          // cell. With no closing quote the cell runs to the end of the line.
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            cell += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        cell += line[pos++];
      }
      // Whatever follows the closing quote up to the next comma is dropped.
      const size_t comma = line.find(',', pos);
      pos = comma == std::string_view::npos ? line.size() : comma;
    } else {
      const size_t comma = line.find(',', pos);
      const size_t end = comma == std::string_view::npos ? line.size() : comma;
      cell.assign(line.substr(pos, end - pos));
      pos = end;
    }
    cells.push_back(std::move(cell));
    // Tested before the comma is stepped over, so a line ending in a comma goes round once more
    // and gets its last, empty cell: "7," gives "7" and "".
    if (pos >= line.size()) return;
    ++pos;  // the comma
  }
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the control
    // character test below; as unsigned they are copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendKey(std::string& out, const Rule& rule) {
  if (rule.key.empty()) return;
  AppendJsonString(out, rule.key);
  out += ": ";
}

}  // namespace

std::optional<std::string> TypeUtility::CsvToJson(std::optional<std::string_view> thiz,
                                                  std::span<const CsvToJsonParseInfo> headers, bool useIndent,
                                                  int32_t skipRows, int32_t skipColumns) {
  if (!thiz) return std::nullopt;
  if (skipRows < 0) throw ArgumentOutOfRangeError("skipRows");
  if (skipColumns < 0) throw ArgumentOutOfRangeError("skipColumns");

  std::string out = "[";
  if (useIndent) out += '\n';
  int32_t indent = useIndent ? 1 : 0;
  auto newLine = [&] {
    if (useIndent) out += '\n';
  };
  auto doIndent = [&] {
    if (useIndent) StringExtension::AppendIndent(out, indent);
  };

  LineReader reader(*thiz);
  std::string_view line;
  for (int32_t i = 0; i < skipRows; ++i)
    if (!reader.Next(line)) break;

  std::vector<std::string> cells;
  // Counts skipped rows too, so an error names the row's place in the whole text: after three
  // header rows the first data row is 4.
  int32_t rowNumber = skipRows;
  while (reader.Next(line) && !line.empty()) {
    ++rowNumber;
    SplitCells(line, cells);
    doIndent();
    out += '{';
    if (useIndent) {
      newLine();
      ++indent;
    }
    // One index runs through all the rules of a row, starting behind the skipped cells.
    size_t index = static_cast<size_t>(skipColumns);
    for (const Rule& rule : headers) {
      switch (rule.type) {
        case Rule::TYPE::Plain:
        case Rule::TYPE::String: {
          if (index >= cells.size())
            throw ArgumentError(Format("CsvToJson: row {0} has {1} cells; column \"{2}\" reads cell {3}.", rowNumber,
                                       cells.size(), rule.key, index + 1));
          // The index moves on before the empty test, so an empty cell still uses up its column
          // and later rules stay aligned; its key is left out as well.
          const std::string& cell = cells[index++];
          if (cell.empty()) break;
          doIndent();
          AppendKey(out, rule);
          if (rule.type == Rule::TYPE::String)
            AppendJsonString(out, cell);
          else
            out += cell;
          out += ',';
          newLine();
          break;
        }
        case Rule::TYPE::ArrayOpen:
        case Rule::TYPE::ObjectOpen:
          doIndent();
          AppendKey(out, rule);
          if (useIndent) {
            newLine();
            doIndent();
          }
          out += rule.type == Rule::TYPE::ArrayOpen ? '[' : '{';
          if (useIndent) {
            newLine();
            ++indent;
          }
          break;
        case Rule::TYPE::ArrayClose:
        case Rule::TYPE::ObjectClose:
          if (useIndent) {
            // The indent drops before the bracket is written, which puts it in line with its
            // opening one.
            --indent;
            doIndent();
          }
          out += rule.type == Rule::TYPE::ArrayClose ? "]," : "},";
          newLine();
          break;
      }
    }
    if (useIndent) {
      --indent;
      doIndent();
    }
    out += "},";
    newLine();
  }
  out += ']';
  newLine();
  return out;
}

}  // namespace gn
