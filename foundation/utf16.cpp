/*
 * Counts, cuts and converts UTF-8 text by UTF-16 positions, walking it one code point at a time.
 * DecodeAt is the base of every walk: it reports at least one byte consumed, even for malformed
 * input, which is what makes the loops end. Cutting and searching turn a unit index into a byte
 * offset with ByteOffset, work on the bytes, and use UnitIndex for the way back. Nothing is
 * cached, so each call scans the text again from its start.
 */
#include "foundation/utf16.h"

namespace gn::Utf16 {
namespace {

// It lies below 0x10000, which is why a malformed byte counts as exactly one unit.
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t UnitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

}  // namespace

// The length is set to 1 before any check, so each early return makes the caller step over a
// single byte. For "é" (C3 A9) the lead byte gives 3, and (3 << 6) | 0x29 is 0xE9.
char32_t DecodeAt(std::string_view s, size_t pos, size_t& bytes) {
  bytes = 1;
  if (pos >= s.size()) return kReplacement;
  const auto c0 = static_cast<unsigned char>(s[pos]);
  if (c0 < 0x80) return c0;
  size_t need = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // The high bits of the lead byte tell how many continuation bytes follow. The minimum is the
  // smallest value that really needs that length, and is checked at the end to refuse overlong
  // forms.
  if ((c0 & 0xE0) == 0xC0) {
    need = 1, cp = c0 & 0x1F, min = 0x80;
  } else if ((c0 & 0xF0) == 0xE0) {
    need = 2, cp = c0 & 0x0F, min = 0x800;
  } else if ((c0 & 0xF8) == 0xF0) {
    need = 3, cp = c0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
    return kReplacement;
  }
  // The last byte needed is at pos + need and must lie inside the text; E2 82 alone needs index 2
  // of a two-byte text and is refused.
  if (pos + need >= s.size()) return kReplacement;
  for (size_t k = 1; k <= need; ++k) {
    const auto c = static_cast<unsigned char>(s[pos + k]);
    // Only the lead byte is given up, so a valid character right after it survives: C3 41 reads as
    // U+FFFD and then "A".
    if (!IsContinuation(c)) return kReplacement;
    cp = (cp << 6) | (c & 0x3F);
  }
  // C0 80 would give 0, below its minimum of 0x80, and ED A0 80 would give the surrogate 0xD800;
  // both are refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  bytes = need + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replacing comes before the length is chosen, so a bad value is written as the three bytes of
  // U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // U+1F600 becomes F0 9F 98 80: the top three bits go into the lead byte, then six bits into
    // each of the others.
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t Length(std::string_view s) {
  size_t units = 0;
  for (size_t pos = 0; pos < s.size();) {
    size_t bytes = 1;
    units += UnitsOf(DecodeAt(s, pos, bytes));
    pos += bytes;
  }
  return units;
}

size_t ByteOffset(std::string_view s, size_t index) {
  size_t units = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t bytes = 1;
    const size_t next = units + UnitsOf(DecodeAt(s, pos, bytes));
    // In "a", U+1F600, "b", index 2 falls inside the pair: after "a" one unit is counted and the
    // next total would be 3, so the walk stops at byte 1.
    if (next > index) break;  // the index is this code point's start or inside it
    units = next;
    pos += bytes;
  }
  return pos;
}

size_t UnitIndex(std::string_view s, size_t offset) {
  size_t units = 0;
  // A code point that starts before the offset is counted whole, so offset 1 in "é" gives 1.
  for (size_t pos = 0; pos < s.size() && pos < offset;) {
    size_t bytes = 1;
    units += UnitsOf(DecodeAt(s, pos, bytes));
    pos += bytes;
  }
  return units;
}

std::string Substring(std::string_view s, size_t start, size_t length) {
  const size_t from = ByteOffset(s, start);
  if (length == npos) return std::string(s.substr(from));
  // The length is counted from the adjusted start. With "a", U+1F600, "b", start 2 and length 2,
  // the start moves back to unit 1 and the end is unit 3, giving just the emoji; counting from 2
  // would add "b" and return three units.
  const size_t startUnit = UnitIndex(s, from);  // the start moved back out of a pair
  const size_t endUnit = startUnit + length < startUnit ? npos : startUnit + length;  // no wrap
  const size_t to = ByteOffset(s, endUnit);
  return std::string(s.substr(from, to - from));
}

// Walks the text itself rather than using ByteOffset, which would hide which half of a pair was
// asked for.
char16_t CodeUnitAt(std::string_view s, size_t index) {
  size_t units = 0;
  for (size_t pos = 0; pos < s.size();) {
    size_t bytes = 1;
    const char32_t cp = DecodeAt(s, pos, bytes);
    const size_t n = UnitsOf(cp);
    if (index < units + n) {
      if (n == 1) return static_cast<char16_t>(cp);
      // For U+1F600 the rest is 0xF600: its top ten bits, 0x3D, give the high half 0xD83D and its
      // low ten, 0x200, the low half 0xDE00.
      const char32_t v = cp - 0x10000;
      return static_cast<char16_t>(index == units ? 0xD800 + (v >> 10) : 0xDC00 + (v & 0x3FF));
    }
    units += n;
    pos += bytes;
  }
  // A real U+0000 also gives 0, so callers who must tell the two apart need Length.
  return 0;
}

// Searching bytes is enough, because in valid UTF-8 a character's bytes never match in the middle
// of another. An empty needle is found at the start position, clamped to the text. A start inside
// a pair moves back, so the result can be one less than the start given.
int64_t IndexOf(std::string_view s, std::string_view needle, size_t start) {
  const size_t from = ByteOffset(s, start);
  const size_t found = s.find(needle, from);
  if (found == std::string_view::npos) return -1;
  return static_cast<int64_t>(UnitIndex(s, found));
}

std::string Truncate(std::string_view s, size_t maxUnits) {
  return std::string(s.substr(0, ByteOffset(s, maxUnits)));
}

bool IsWhiteSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

namespace {

// Gives the text's size when all of it is white space. A malformed byte reads as U+FFFD, which is
// not white space, and so stops the trimming.
size_t FirstNonSpace(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    size_t bytes = 1;
    if (!IsWhiteSpace(DecodeAt(s, pos, bytes))) break;
    pos += bytes;
  }
  return pos;
}

// One past the last byte that is not white space.
size_t EndOfNonSpace(std::string_view s) {
  // The scan runs forward because white space may take several bytes and decoding needs the lead
  // byte. Inner blanks are kept, since a later visible character moves the end past them; it stays
  // 0 if there is none.
  size_t end = 0;
  for (size_t pos = 0; pos < s.size();) {
    size_t bytes = 1;
    if (!IsWhiteSpace(DecodeAt(s, pos, bytes))) end = pos + bytes;
    pos += bytes;
  }
  return end;
}

}  // namespace

std::string Trim(std::string_view s) {
  const size_t from = FirstNonSpace(s);
  const size_t to = EndOfNonSpace(s);
  // For blank text the start is the size and the end is 0, so the subtraction would wrap without
  // this check.
  return from >= to ? std::string() : std::string(s.substr(from, to - from));
}

std::string TrimStart(std::string_view s) { return std::string(s.substr(FirstNonSpace(s))); }

std::string TrimEnd(std::string_view s) { return std::string(s.substr(0, EndOfNonSpace(s))); }

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  // One reservation is enough: no character takes more units than it has UTF-8 bytes.
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    size_t bytes = 1;
    const char32_t cp = DecodeAt(s, pos, bytes);
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      // Malformed bytes are stored as U+FFFD here, so converting back does not restore them.
      out.push_back(static_cast<char16_t>(cp));
    }
    pos += bytes;
  }
  return out;
}

std::string FromUtf16(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    // The bound is tested before the next unit is read, so a high surrogate at the very end falls
    // to the other branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600; the extra step below
      // then skips the low half already used.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

}  // namespace gn::Utf16
