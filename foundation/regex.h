#pragma once
// Regular expressions over UTF-8 text with PCRE2: look-behind, conditional
// groups, Unicode classes (\d, \w match Unicode digits and letters).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

class Regex {
 public:
  struct Options {
    bool ignoreCase = false;
  };

  // The compiled pattern; nullopt (and `error` set) when it does not compile.
  static std::optional<Regex> Compile(std::string_view pattern, Options options, std::string* error = nullptr);
  static std::optional<Regex> Compile(std::string_view pattern) { return Compile(pattern, Options{}); }

  // True when the pattern matches anywhere in `subject` (anchors in the pattern hold).
  bool IsMatch(std::string_view subject) const;

  // The subject with every match replaced by what `replacer` makes of the
  // match's groups (group 0 the whole match; an unset group is empty).
  std::string Replace(std::string_view subject,
                      const std::function<std::string(const std::vector<std::string_view>& groups)>& replacer) const;

 private:
  struct Code;
  explicit Regex(std::shared_ptr<const Code> code) : code_(std::move(code)) {}
  std::shared_ptr<const Code> code_;
};

}  // namespace gn
