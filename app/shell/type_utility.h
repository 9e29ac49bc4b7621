#pragma once
// Conversions of built-in and server data:
// - CsvToJson turns the CSV tables built into the app (locale texts,
//   languages, game settings) into the JSON array of objects that the table
//   store reads. Every value, array and object is followed by a comma, so the
//   reader must accept trailing commas (ours does).
// - ToTerm makes the time window of a server record with a start and an end.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/term.h"

namespace gn {

class TypeUtility {
 public:
  // One column rule of CsvToJson.
  struct CsvToJsonParseInfo {
    enum class TYPE : int32_t {
      Plain = 0,      // the cell as it stands (numbers, booleans)
      String = 1,     // the cell as a JSON string
      ArrayOpen = 2,  // structure only: read no cell
      ArrayClose = 3,
      ObjectOpen = 4,
      ObjectClose = 5,
    };
    std::string key;  // the JSON key; empty: no key is written
    TYPE type = TYPE::Plain;
  };

  // The JSON text of the CSV text `thiz` (none for none). Rows are lines (LF,
  // CR or CRLF end one) and end at the first empty line; cells are separated
  // by commas; a cell beginning with a double quote runs to the next quote
  // that is not doubled ("" stands for one quote) and what follows it up to
  // the next comma is dropped. `skipRows` rows are dropped at the start and
  // `skipColumns` cells at the start of every row. `useIndent` lays the text
  // out with line feeds and four-blank indents. An empty cell writes nothing.
  // String cells are JSON-escaped, so a text holding a quote, a backslash or a
  // control character stays one string.
  // Throws ArgumentError when a row has fewer cells than its rules read, and
  // ArgumentOutOfRangeError for a negative count.
  static std::optional<std::string> CsvToJson(std::optional<std::string_view> thiz,
                                              std::span<const CsvToJsonParseInfo> headers, bool useIndent = false,
                                              int32_t skipRows = 0, int32_t skipColumns = 0);

  // The window from the record's timeStartAt and timeEndAt (optional
  // milliseconds of the server's time base; absent ends are open), moved by
  // the two offsets in seconds.
  template <class Timing>
  requires requires(const Timing& t) {
    { t.timeStartAt } -> std::convertible_to<std::optional<int64_t>>;
    { t.timeEndAt } -> std::convertible_to<std::optional<int64_t>>;
  }
  static Term ToTerm(const Timing& thiz, int32_t clientStartOffsetSeconds = 0, int32_t clientEndOffsetSeconds = 0) {
    return Term(std::optional<int64_t>(thiz.timeStartAt), std::optional<int64_t>(thiz.timeEndAt),
                clientStartOffsetSeconds, clientEndOffsetSeconds);
  }
};

}  // namespace gn
