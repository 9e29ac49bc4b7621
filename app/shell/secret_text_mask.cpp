#include "app/shell/secret_text_mask.h"

#include "client/log_mask.h"

namespace gn {

namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The quote that opens at `pos`: "\"" (escaped JSON), "\"" or "'"; empty when none.
std::string_view QuoteAt(std::string_view text, size_t pos) {
  if (text.substr(pos).starts_with("\\\"")) return "\\\"";
  if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) return text.substr(pos, 1);
  return {};
}

// Where the value that begins at `pos` ends, and where its masked part
// begins and ends (the quotes stay).
struct ValueSpan {
  size_t begin;
  size_t end;
  size_t next;  // where scanning goes on
};

ValueSpan ValueAt(std::string_view text, size_t pos) {
  const std::string_view quote = QuoteAt(text, pos);
  if (!quote.empty()) {
    const size_t begin = pos + quote.size();
    size_t i = begin;
    while (i < text.size()) {
      if (text.substr(i).starts_with(quote)) break;
      // Inside a plain quoted value a backslash escapes the next character.
      if (quote.size() == 1 && text[i] == '\\' && i + 1 < text.size()) {
        i += 2;
        continue;
      }
      ++i;
    }
    const size_t end = i < text.size() ? i : text.size();
    return {begin, end, i < text.size() ? end + quote.size() : end};
  }
  constexpr std::string_view kStops = " \t\r\n,;&}])\"'<>";
  size_t end = text.find_first_of(kStops, pos);
  if (end == std::string_view::npos) end = text.size();
  return {pos, end, end};
}

bool EndsWithSecretWord(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (std::string_view word : {"password", "token", "credential", "credentials"})
    if (lower.ends_with(word)) return true;
  return false;
}

// A record written with a tag reads "Tag: text": a capitalised name at the
// very start followed by ": " names the writer ("CredentialStore: cannot
// ..."), not a secret, unless the name itself ends in a secret's word.
bool IsRecordTag(std::string_view text, size_t begin, size_t end) {
  return begin == 0 && text[0] >= 'A' && text[0] <= 'Z' && text.substr(end).starts_with(": ") &&
         !EndsWithSecretWord(text.substr(begin, end - begin));
}

void MaskKnownValue(std::string& text, std::string_view secret) {
  if (secret.size() < kMinKnownSecretLength) return;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMaskText.size()))
    text.replace(at, secret.size(), kMaskText);
}

}  // namespace

std::string MaskSecretsInText(std::string_view text, std::span<const std::string_view> knownSecrets) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsNameChar(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    const std::string_view name = text.substr(i, end - i);
    const size_t begin = i;
    i = end;
    if (!IsSecretMemberName(name) || IsRecordTag(text, begin, end)) continue;

    // The name's closing quote, blanks, the separator, blanks.
    size_t j = end + QuoteAt(text, end).size();
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j >= text.size() || (text[j] != ':' && text[j] != '=')) continue;
    ++j;
    while (j < text.size() && IsBlank(text[j])) ++j;
    const ValueSpan value = ValueAt(text, j);
    if (value.end > value.begin) {
      out.append(text.substr(copied, value.begin - copied));
      out += kMaskText;
      copied = value.end;
    }
    i = value.next;
  }
  out.append(text.substr(copied));
  for (std::string_view secret : knownSecrets) MaskKnownValue(out, secret);
  return out;
}

}  // namespace gn
