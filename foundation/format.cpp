#include "foundation/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "foundation/utf16.h"

namespace gn {
namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. `digits` has no
// trailing zeros; a zero value has no digits and scale 0.
struct Number {
  std::string digits;
  int scale = 0;
  bool negative = false;
  bool isInteger = false;
};

void StripTrailingZeros(Number& n) {
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  if (n.digits.empty()) n.scale = 0;
}

Number FromUnsigned(uint64_t magnitude, bool negative) {
  Number n;
  n.isInteger = true;
  if (magnitude == 0) return n;
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
  n.digits.assign(buf, res.ptr);
  n.scale = static_cast<int>(n.digits.size());
  n.negative = negative;
  StripTrailingZeros(n);
  return n;
}

Number FromSigned(int64_t v) {
  const uint64_t magnitude = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return FromUnsigned(magnitude, v < 0);
}

// Reads "d.dddde[+-]xx" as produced by printf or to_chars.
Number FromScientific(const char* text, bool negative) {
  Number n;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') n.digits.push_back(*p);
  }
  int exp = 0;
  if (*p == 'e') exp = std::atoi(p + 1);
  // Leading zeros only appear for a zero value.
  size_t lead = 0;
  while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
  if (lead == n.digits.size()) return Number{};
  n.digits.erase(0, lead);
  n.scale = exp + 1 - static_cast<int>(lead);
  n.negative = negative;
  StripTrailingZeros(n);
  return n;
}

// A finite floating value taken to `precision` significant digits.
Number FromDouble(double v, int precision) {
  if (v == 0.0) return Number{};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  return FromScientific(buf, v < 0);
}

// The shortest digits that read back as the same value.
Number FromDoubleRoundTrip(double v, bool isFloat) {
  if (v == 0.0) return Number{};
  char buf[64];
  std::to_chars_result res;
  if (isFloat) {
    res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(static_cast<float>(v)), std::chars_format::scientific);
  } else {
    res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific);
  }
  *res.ptr = '\0';
  return FromScientific(buf, v < 0);
}

// Keeps `pos` digits, rounding half away from zero.
void RoundNumber(Number& n, int pos) {
  const int len = static_cast<int>(n.digits.size());
  int i = 0;
  while (i < pos && i < len) ++i;
  if (i == pos && i < len && n.digits[static_cast<size_t>(i)] >= '5') {
    while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '9') --i;
    if (i > 0) {
      ++n.digits[static_cast<size_t>(i - 1)];
    } else {
      ++n.scale;
      n.digits.assign(1, '1');
      i = 1;
    }
  } else {
    while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '0') --i;
  }
  if (i == 0) {
    n.scale = 0;
    n.negative = false;
  }
  n.digits.resize(static_cast<size_t>(i));
}

char DigitAt(const Number& n, size_t i) { return i < n.digits.size() ? n.digits[i] : '0'; }

// Integer part (grouped by three when asked), then `decimals` fraction digits.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
  size_t dig = 0;
  if (n.scale > 0) {
    const int intDigits = n.scale;
    for (int k = 0; k < intDigits; ++k) {
      out.push_back(DigitAt(n, dig++));
      const int left = intDigits - k - 1;
      if (group && left > 0 && left % 3 == 0) out.push_back(',');
    }
  } else {
    out.push_back('0');
  }
  if (decimals > 0) {
    out.push_back('.');
    int digPos = n.scale;
    if (digPos < 0) {
      const int zeros = std::min(-digPos, decimals);
      out.append(static_cast<size_t>(zeros), '0');
      decimals -= zeros;
    }
    for (; decimals > 0; --decimals) out.push_back(DigitAt(n, dig++));
  }
}

void AppendExponent(std::string& out, int exp, char expChar, int minDigits, bool positiveSign) {
  out.push_back(expChar);
  if (exp < 0) {
    out.push_back('-');
    exp = -exp;
  } else if (positiveSign) {
    out.push_back('+');
  }
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, exp);
  const int len = static_cast<int>(res.ptr - buf);
  if (len < minDigits) out.append(static_cast<size_t>(minDigits - len), '0');
  out.append(buf, res.ptr);
}

void AppendScientific(std::string& out, const Number& n, int totalDigits, char expChar) {
  size_t dig = 0;
  out.push_back(DigitAt(n, dig++));
  if (totalDigits != 1) out.push_back('.');
  while (--totalDigits > 0) out.push_back(DigitAt(n, dig++));
  AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
  int digPos = n.scale;
  bool scientific = false;
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  size_t dig = 0;
  if (digPos > 0) {
    do {
      out.push_back(DigitAt(n, dig++));
    } while (--digPos > 0);
  } else {
    out.push_back('0');
  }
  if (dig < n.digits.size() || digPos < 0) {
    out.push_back('.');
    for (; digPos < 0; ++digPos) out.push_back('0');
    while (dig < n.digits.size()) out.push_back(n.digits[dig++]);
  }
  if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

// Custom numeric patterns: "0", "#", ".", ",", "%", "\u2030", "E+0", quotes,
// escapes and up to three sections split by ';'.
size_t FindSection(std::string_view f, int section) {
  if (section == 0) return 0;
  size_t src = 0;
  while (src < f.size()) {
    const char ch = f[src++];
    if (ch == '\'' || ch == '"') {
      while (src < f.size() && f[src++] != ch) {
      }
    } else if (ch == '\\') {
      if (src < f.size()) ++src;
    } else if (ch == ';') {
      if (--section != 0) continue;
      if (src < f.size() && f[src] != ';') return src;
      return 0;
    }
  }
  return 0;
}

size_t SectionEnd(std::string_view f, size_t start) {
  size_t src = start;
  while (src < f.size()) {
    const char ch = f[src];
    if (ch == ';') return src;
    ++src;
    if (ch == '\'' || ch == '"') {
      while (src < f.size() && f[src++] != ch) {
      }
    } else if (ch == '\\') {
      if (src < f.size()) ++src;
    }
  }
  return src;
}

constexpr std::string_view kPermille = "\xE2\x80\xB0";  // U+2030

void AppendCustom(std::string& out, Number n, std::string_view format) {
  size_t section = FindSection(format, n.digits.empty() ? 2 : (n.negative ? 1 : 0));
  size_t sectionEnd = 0;
  int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0, scaleAdjust = 0;
  bool thousandSeps = false, scientific = false;
  while (true) {
    sectionEnd = SectionEnd(format, section);
    digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0, scaleAdjust = 0;
    thousandSeps = false, scientific = false;
    int thousandPos = -1, thousandCount = 0;
    for (size_t src = section; src < sectionEnd;) {
      const char ch = format[src++];
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (src < sectionEnd && format[src++] != ch) {
          }
          break;
        case '\\':
          if (src < sectionEnd) ++src;
          break;
        case 'E':
        case 'e':
          if ((src < sectionEnd && format[src] == '0') ||
              (src + 1 < sectionEnd && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
            while (++src < sectionEnd && format[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          if (format.substr(src - 1).starts_with(kPermille)) {
            scaleAdjust += 3;
            src += kPermille.size() - 1;
          }
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = true;
      }
    }
    if (!n.digits.empty()) {
      n.scale += scaleAdjust;
      const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
      RoundNumber(n, pos);
      if (n.digits.empty()) {
        const size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      n.negative = false;
      n.scale = 0;
    }
    break;
  }

  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos, adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    digPos = std::max(n.scale, decimalPos);
    adjust = n.scale - decimalPos;
  }
  if (n.negative && section == 0) out.push_back('-');

  size_t dig = 0;
  bool decimalWritten = false;
  auto emitDigit = [&](char d) {
    out.push_back(d);
    if (thousandSeps && digPos > 1 && (digPos - 1) % 3 == 0) out.push_back(',');
  };
  for (size_t src = section; src < sectionEnd;) {
    const char ch = format[src++];
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // Integer digits beyond the pattern's placeholders come out first.
      while (adjust > 0) {
        emitDigit(dig < n.digits.size() ? n.digits[dig++] : '0');
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char d;
        if (adjust < 0) {
          ++adjust;
          d = digPos <= firstDigit ? '0' : '\0';
        } else {
          d = dig < n.digits.size() ? n.digits[dig++] : (digPos > lastDigit ? '0' : '\0');
        }
        if (d != '\0') emitDigit(d);
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        if (lastDigit < 0 || (decimalPos < digitCount && dig < n.digits.size())) {
          out.push_back('.');
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < sectionEnd && format[src] != ch) out.push_back(format[src++]);
        if (src < sectionEnd) ++src;
        break;
      case '\\':
        if (src < sectionEnd) out.push_back(format[src++]);
        break;
      case 'E':
      case 'e': {
        bool positiveSign = false;
        int zeros = 0;
        if (scientific) {
          if (src < sectionEnd && format[src] == '0') {
            ++zeros;
          } else if (src + 1 < sectionEnd && format[src] == '+' && format[src + 1] == '0') {
            positiveSign = true;
          } else if (src + 1 < sectionEnd && format[src] == '-' && format[src + 1] == '0') {
          } else {
            out.push_back(ch);
            break;
          }
          while (++src < sectionEnd && format[src] == '0') ++zeros;
          if (zeros > 10) zeros = 10;
          const int exp = n.digits.empty() ? 0 : n.scale - decimalPos;
          AppendExponent(out, exp, ch, zeros, positiveSign);
          scientific = false;
        } else {
          out.push_back(ch);
          if (src < sectionEnd && (format[src] == '+' || format[src] == '-')) out.push_back(format[src++]);
          while (src < sectionEnd && format[src] == '0') out.push_back(format[src++]);
        }
        break;
      }
      default:
        out.push_back(ch);
        break;
    }
  }
}

void AppendHex(std::string& out, uint64_t v, int precision, bool upper) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v, 16);
  const int len = static_cast<int>(res.ptr - buf);
  if (len < precision) out.append(static_cast<size_t>(precision - len), '0');
  for (char* p = buf; p != res.ptr; ++p) out.push_back(upper ? static_cast<char>(std::toupper(*p)) : *p);
}

struct Standard {
  char letter = 0;    // upper-case letter; 0 for a custom pattern
  bool lower = false;
  int precision = -1;  // -1 when not given
};

// A letter and at most two digits is a standard format; anything else is custom.
Standard ParseStandard(std::string_view f) {
  Standard s;
  if (f.empty() || f.size() > 3) return s;
  const char c = f[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return s;
  int precision = -1;
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return s;
    precision = (precision < 0 ? 0 : precision * 10) + (f[i] - '0');
  }
  s.lower = c >= 'a';
  s.letter = static_cast<char>(s.lower ? c - 'a' + 'A' : c);
  s.precision = precision;
  return s;
}

// Standard formats common to integers and floating values.
bool AppendStandard(std::string& out, Number n, const Standard& s, int defaultPrecision) {
  int p = s.precision;
  switch (s.letter) {
    case 'F':
    case 'N': {
      if (p < 0) p = 2;
      RoundNumber(n, n.scale + p);
      if (n.negative) out.push_back('-');
      AppendFixed(out, n, p, s.letter == 'N');
      return true;
    }
    case 'P': {
      if (p < 0) p = 2;
      if (!n.digits.empty()) n.scale += 2;
      RoundNumber(n, n.scale + p);
      if (n.negative) out.push_back('-');
      AppendFixed(out, n, p, true);
      out += " %";
      return true;
    }
    case 'C': {
      if (p < 0) p = 2;
      RoundNumber(n, n.scale + p);
      if (n.negative) out.push_back('(');
      out += "\xC2\xA4";  // the invariant currency sign U+00A4
      AppendFixed(out, n, p, true);
      if (n.negative) out.push_back(')');
      return true;
    }
    case 'E': {
      if (p < 0) p = 6;
      ++p;
      RoundNumber(n, p);
      if (n.negative) out.push_back('-');
      AppendScientific(out, n, p, s.lower ? 'e' : 'E');
      return true;
    }
    case 'G': {
      if (p < 1) p = defaultPrecision;
      RoundNumber(n, p);
      if (n.negative) out.push_back('-');
      AppendGeneral(out, n, p, s.lower ? 'e' : 'E');
      return true;
    }
    default:
      return false;
  }
}

bool FormatInteger(std::string& out, int64_t sv, uint64_t uv, bool isSigned, std::string_view format) {
  const Number n = isSigned ? FromSigned(sv) : FromUnsigned(uv, false);
  const Standard s = ParseStandard(format);
  if (format.empty() || (s.letter == 'G' && s.precision < 1) || s.letter == 'D' || s.letter == 'R') {
    const int p = s.letter == 'D' ? s.precision : -1;
    const uint64_t magnitude = isSigned ? (sv < 0 ? uint64_t(0) - static_cast<uint64_t>(sv) : static_cast<uint64_t>(sv)) : uv;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const int len = static_cast<int>(res.ptr - buf);
    if (isSigned && sv < 0) out.push_back('-');
    if (len < p) out.append(static_cast<size_t>(p - len), '0');
    out.append(buf, res.ptr);
    return true;
  }
  if (s.letter == 'X') {
    AppendHex(out, isSigned ? static_cast<uint64_t>(sv) : uv, s.precision, !s.lower);
    return true;
  }
  if (s.letter != 0) return AppendStandard(out, n, s, 20);
  AppendCustom(out, n, format);
  return true;
}

bool FormatFloating(std::string& out, double v, bool isFloat, std::string_view format) {
  const Standard s = ParseStandard(format);
  if (s.letter == 'D' || s.letter == 'X') return false;
  if (s.letter != 0 && !std::strchr("CEFGNPR", s.letter)) return false;
  if (std::isnan(v)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  const int precision = isFloat ? 7 : 15;
  if (s.letter == 'R') {
    Number n = FromDoubleRoundTrip(v, isFloat);
    if (n.digits.empty()) n.negative = false;
    if (n.negative) out.push_back('-');
    // Scientific beyond the usual precision, unless more digits are needed.
    AppendGeneral(out, n, std::max(precision, static_cast<int>(n.digits.size())), s.lower ? 'e' : 'E');
    return true;
  }
  const Number n = FromDouble(v, precision);
  if (format.empty()) return AppendStandard(out, n, Standard{'G', false, -1}, precision);
  if (s.letter != 0) return AppendStandard(out, n, s, precision);
  AppendCustom(out, n, format);
  return true;
}

bool AppendValue(std::string& out, const FormatArg& arg, std::string_view format) {
  switch (arg.index()) {
    case 0:
      return true;
    case 1:
      out += std::get<bool>(arg) ? "True" : "False";
      return true;
    case 2:
      return FormatInteger(out, std::get<int64_t>(arg), 0, true, format);
    case 3:
      return FormatInteger(out, 0, std::get<uint64_t>(arg), false, format);
    case 4:
      return FormatFloating(out, std::get<float>(arg), true, format);
    case 5:
      return FormatFloating(out, std::get<double>(arg), false, format);
    case 6:
      out += std::get<std::string>(arg);
      return true;
    default: {
      // A one-letter format that names no date form cannot be taken.
      const DateTime& date = std::get<DateTime>(arg);
      try {
        out += format.empty() ? date.ToString() : date.ToString(format);
      } catch (const std::exception&) {
        return false;
      }
      return true;
    }
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the placeholder that starts at pattern[start] == '{'. On success sets
// the parts and `end` to one past its closing brace.
bool ParsePlaceholder(std::string_view p, size_t start, size_t& index, int& width, std::string& format,
                      size_t& end) {
  constexpr size_t kLimit = 1000000;
  size_t i = start + 1;
  if (i >= p.size() || !IsDigit(p[i])) return false;
  index = 0;
  while (i < p.size() && IsDigit(p[i])) {
    index = index * 10 + static_cast<size_t>(p[i] - '0');
    if (index >= kLimit) return false;
    ++i;
  }
  while (i < p.size() && p[i] == ' ') ++i;
  width = 0;
  if (i < p.size() && p[i] == ',') {
    ++i;
    while (i < p.size() && p[i] == ' ') ++i;
    bool left = false;
    if (i < p.size() && p[i] == '-') {
      left = true;
      ++i;
    }
    if (i >= p.size() || !IsDigit(p[i])) return false;
    int w = 0;
    while (i < p.size() && IsDigit(p[i])) {
      w = w * 10 + (p[i] - '0');
      if (w >= static_cast<int>(kLimit)) return false;
      ++i;
    }
    width = left ? -w : w;
    while (i < p.size() && p[i] == ' ') ++i;
  }
  format.clear();
  if (i < p.size() && p[i] == ':') {
    ++i;
    while (true) {
      if (i >= p.size()) return false;
      const char c = p[i];
      if (c == '}') {
        if (i + 1 < p.size() && p[i + 1] == '}') {
          format.push_back('}');
          i += 2;
          continue;
        }
        break;
      }
      if (c == '{') {
        if (i + 1 < p.size() && p[i + 1] == '{') {
          format.push_back('{');
          i += 2;
          continue;
        }
        return false;
      }
      format.push_back(c);
      ++i;
    }
  }
  if (i >= p.size() || p[i] != '}') return false;
  end = i + 1;
  return true;
}

}  // namespace

bool TryFormatValue(const FormatArg& value, std::string_view format, std::string& out) {
  std::string text;
  if (!AppendValue(text, value, format)) return false;
  out = std::move(text);
  return true;
}

std::string FormatValue(const FormatArg& value, std::string_view format) {
  std::string out;
  if (!AppendValue(out, value, format)) {
    out.clear();
    AppendValue(out, value, {});
  }
  return out;
}

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::string format;
  std::string text;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t index = 0, end = 0;
      int width = 0;
      if (ParsePlaceholder(pattern, i, index, width, format, end)) {
        text.clear();
        if (index < args.size() && AppendValue(text, args[index], format)) {
          const size_t units = Utf16::Length(text);
          const size_t pad = static_cast<size_t>(width < 0 ? -width : width);
          if (width > 0 && units < pad) out.append(pad - units, ' ');
          out += text;
          if (width < 0 && units < pad) out.append(pad - units, ' ');
        } else {
          out.append(pattern.substr(i, end - i));  // missing argument or unusable format: as written
        }
        i = end;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace gn
