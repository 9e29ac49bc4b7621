#pragma once
// How the native libraries turn the URIs the game hands them into file paths.
// Header-only: the shared libraries use it without linking the engine.
//   "file:///abs/path"          -> "/abs/path"
//   "jar:<...>!/assets/a/b.ogg" -> "<package folder>/a/b.ogg"
//   "jar:a/b.ogg"               -> "<package folder>/a/b.ogg"
// A package path that climbs out of the package folder ("..") is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::native_uri {

enum class UriError { None, UnknownScheme, BadPath };

struct ResolvedUri {
  std::string path;
  UriError error = UriError::None;
};

inline bool IsSafeRelative(std::string_view rel) {
  if (rel.empty()) return false;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view part = rel.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return rel.find('\0') == std::string_view::npos;
}

inline ResolvedUri Resolve(std::string_view uri, std::string_view packageFolder) {
  constexpr std::string_view kFile = "file://";
  constexpr std::string_view kJar = "jar:";
  if (uri.substr(0, kFile.size()) == kFile) {
    std::string_view path = uri.substr(kFile.size());
    if (path.empty() || path.find('\0') != std::string_view::npos) return {{}, UriError::BadPath};
    return {std::string(path), UriError::None};
  }
  if (uri.substr(0, kJar.size()) == kJar) {
    std::string_view rel = uri.substr(kJar.size());
    if (size_t bang = rel.rfind("!/"); bang != std::string_view::npos) rel = rel.substr(bang + 2);
    while (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    if (rel.substr(0, 7) == "assets/") rel.remove_prefix(7);
    if (packageFolder.empty() || !IsSafeRelative(rel)) return {{}, UriError::BadPath};
    std::string path(packageFolder);
    if (path.back() != '/') path += '/';
    path += rel;
    return {path, UriError::None};
  }
  return {{}, UriError::UnknownScheme};
}

// A text the game passed as pointer and length (the length counts the zero
// byte); the text ends at the first zero byte or at the length.
inline std::optional<std::string_view> NativeText(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return std::nullopt;
  size_t n = 0;
  while (n < static_cast<size_t>(length) && text[n] != '\0') ++n;
  return std::string_view(text, n);
}

}  // namespace engine::native_uri
