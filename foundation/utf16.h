#pragma once
// Texts are UTF-8 std::string; the game counts, indexes and cuts them in
// UTF-16 code units. These helpers do that over UTF-8 without converting.
//
// A character outside the Basic Multilingual Plane (4 bytes in UTF-8) is two
// code units. An index that falls between the two units of such a character
// is moved back to the character's start, so no helper ever cuts a code
// point: Substring(s, 0, n) is at most n units long, and Substring(s, 0, n)
// followed by Substring(s, n) gives back s. Indexes past the end are clamped.
// A byte that is not part of valid UTF-8 counts as one unit (it reads as
// U+FFFD) and is kept as it stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gn::Utf16 {

inline constexpr size_t npos = static_cast<size_t>(-1);

// Decodes the code point at byte `pos`; sets `bytes` to its length (1 for an
// invalid byte, which decodes as U+FFFD).
char32_t DecodeAt(std::string_view s, size_t pos, size_t& bytes);

// Appends the UTF-8 form of `cp` (an invalid or surrogate code point as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// Number of UTF-16 code units.
size_t Length(std::string_view s);

// Byte offset of UTF-16 index `index` (moved back to a code point start; the
// text's size when the index is at or past the end).
size_t ByteOffset(std::string_view s, size_t index);

// UTF-16 index of byte offset `offset` (counted up to the code point that
// holds that byte).
size_t UnitIndex(std::string_view s, size_t offset);

// At most `length` code units from `start` (clamped to the text).
std::string Substring(std::string_view s, size_t start, size_t length = npos);

// The code unit at `index` (a high or low surrogate inside a pair); 0 past the end.
char16_t CodeUnitAt(std::string_view s, size_t index);

// UTF-16 index of the first `needle` at or after unit `start`; -1 when absent.
int64_t IndexOf(std::string_view s, std::string_view needle, size_t start = 0);

// The text cut to at most `maxUnits` code units.
std::string Truncate(std::string_view s, size_t maxUnits);

// The Unicode white-space set of the game: U+0009..U+000D, U+0020, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t cp);

// Leading and/or trailing white space removed.
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);

// Conversions. A lone surrogate becomes U+FFFD.
std::u16string ToUtf16(std::string_view s);
std::string FromUtf16(std::u16string_view s);

}  // namespace gn::Utf16
