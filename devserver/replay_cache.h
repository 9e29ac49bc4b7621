#pragma once
// The answers of the game endpoint kept for a resent request: a request that
// comes again byte for byte (the same IV and body, as the request client
// resends a kept transfer) gets the answer it got the first time and runs no
// command again. Answers are kept for ten minutes of the server clock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace gn::devserver {

class ReplayCache {
 public:
  static constexpr int64_t kWindowMs = 10 * 60 * 1000;

  struct Answer {
    int status = 200;
    std::string body;
  };
  // The kept answer of the request, when it came within the window.
  std::optional<Answer> Find(const std::string& iv, const std::string& body, int64_t nowMs);
  void Keep(const std::string& iv, const std::string& body, Answer answer, int64_t nowMs);
  size_t size() const { return kept_.size(); }

 private:
  struct Entry {
    Answer answer;
    int64_t at = 0;
  };
  void DropOld(int64_t nowMs);
  static std::string Key(const std::string& iv, const std::string& body) { return iv + '\n' + body; }
  std::map<std::string, Entry> kept_;
};

}  // namespace gn::devserver
