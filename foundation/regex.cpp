/*
 * Wraps PCRE2 for UTF-8 text: it compiles a pattern, tests a subject and replaces matches through
 * a callback. Compile stores the compiled pattern in a shared Code, which IsMatch and Replace only
 * read, each call using match data of its own. A negative matcher result, be it no match or an
 * error, is not reported: IsMatch gives false and Replace keeps the remaining text unchanged.
 */
#include "foundation/regex.h"

// Must come before pcre2.h, which uses it to map plain names such as pcre2_match to the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace gn {

struct Regex::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

namespace {

// Owns one match block, sized for the groups of the pattern. Copying is deleted because two owners
// would free the same block.
struct MatchData {
  explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

PCRE2_SPTR Subject(std::string_view s) { return reinterpret_cast<PCRE2_SPTR>(s.data()); }

}  // namespace

std::optional<Regex> Regex::Compile(std::string_view pattern, Options options, std::string* error) {
  // Invalid UTF-8 in a subject is a failed match, not undefined behaviour:
  // PCRE2 checks every subject unless PCRE2_NO_UTF_CHECK is passed.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* compiled =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &code, &offset, nullptr);
  if (compiled == nullptr) {
    if (error) {
      PCRE2_UCHAR buffer[256];
      // A message too long for the buffer is cut but still ends in a zero. The offset counts bytes
      // of the pattern.
      pcre2_get_error_message(code, buffer, sizeof buffer);
      *error = std::string(reinterpret_cast<const char*>(buffer)) + " at offset " + std::to_string(offset);
    }
    return std::nullopt;
  }
  auto holder = std::make_shared<Code>();
  holder->code = compiled;
  return Regex(std::move(holder));
}

bool Regex::IsMatch(std::string_view subject) const {
  MatchData md(code_->code);
  return pcre2_match(code_->code, Subject(subject), subject.size(), 0, 0, md.data, nullptr) >= 0;
}

std::string Regex::Replace(std::string_view subject,
                           const std::function<std::string(const std::vector<std::string_view>&)>& replacer) const {
  MatchData md(code_->code);
  std::string out;
  std::vector<std::string_view> groups;
  size_t pos = 0;   // where the next search begins
  size_t copied = 0;  // subject copied to the output up to here
  while (pos <= subject.size()) {
    // Passes the whole subject with a start offset, not a substring, so that lookbehind and ^
    // still take account of the text before pos.
    const int rc = pcre2_match(code_->code, Subject(subject), subject.size(), pos, 0, md.data, nullptr);
    if (rc < 0) break;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    const uint32_t count = pcre2_get_ovector_count(md.data);
    groups.clear();
    for (uint32_t g = 0; g < count; ++g) {
      // A group that took no part becomes an empty view, which keeps each index equal to its group
      // number; 0 is the whole match.
      if (ov[2 * g] == PCRE2_UNSET || ov[2 * g + 1] < ov[2 * g]) {
        groups.emplace_back();
      } else {
        groups.push_back(subject.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
      }
    }
    const size_t start = ov[0];
    const size_t end = ov[1];
    if (start < copied || end < start) break;  // \K tricks: stop rather than copy backwards
    out.append(subject.substr(copied, start - copied));
    out += replacer(groups);
    copied = end;
    // Searching again from the same place would find the same empty match for ever. Replacing a*
    // with "-" in "baac" gives "-b--c-": the empty matches before b and c each copy that character
    // and move past it, and the one at the end stops the loop.
    if (end == start) {
      if (end >= subject.size()) break;
      // An empty match: step over one whole character before searching again.
      size_t step = 1;
      while (end + step < subject.size() && (static_cast<unsigned char>(subject[end + step]) & 0xC0) == 0x80) ++step;
      out.append(subject.substr(end, step));
      copied = end + step;
      pos = end + step;
    } else {
      pos = end;
    }
  }
  // Copies what follows the last match, or the whole subject if nothing matched.
  if (copied < subject.size()) out.append(subject.substr(copied));
  return out;
}

}  // namespace gn
