/*
 * TryParse cuts the text from the front into scheme, host, path and query and returns nothing at
 * the first broken rule; the throwing constructor is built on it. The fragment survives only in
 * the original string, and path and query keep their case.
 */
#include "foundation/absolute_uri.h"

#include <cctype>
#include <utility>

namespace gn {

namespace {

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

AbsoluteUri::AbsoluteUri(std::string_view text) {
  std::optional<AbsoluteUri> parsed = TryParse(text);
  if (!parsed) throw UriFormatError("not an absolute link: the scheme or host cannot be read");
  *this = std::move(*parsed);
}

std::optional<AbsoluteUri> AbsoluteUri::TryParse(std::string_view text) {
  const size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view scheme = text.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
  for (char c : scheme)
    if (!IsSchemeChar(c)) return std::nullopt;
  std::string_view rest = text.substr(colon + 3);
  // The whole text is scanned, not just the host. The cast keeps bytes above 0x7f from turning
  // negative, and so being refused, where char is signed.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '\\') return std::nullopt;
  const size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, hostEnd);
  if (host.empty()) return std::nullopt;
  rest = hostEnd == std::string_view::npos ? std::string_view{} : rest.substr(hostEnd);
  // The fragment goes first, so a '?' inside it does not start a query: "/a#b?c" after the host
  // gives the path "/a" and no query.
  const size_t fragment = rest.find('#');
  if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
  const size_t query = rest.find('?');
  AbsoluteUri uri;
  uri.original_ = std::string(text);
  uri.scheme_ = Lower(scheme);
  uri.host_ = Lower(host);
  uri.path_ = std::string(rest.substr(0, query));
  if (query != std::string_view::npos) uri.query_ = std::string(rest.substr(query + 1));
  return uri;
}

}  // namespace gn
