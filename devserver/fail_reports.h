#pragma once
// The failed-play reports the game posts to "/add" (JSON, no envelope): each
// must be an object of exactly the report's thirteen members in their order
// and types, from a known player; a kept report is one SQLite row. Anything
// else is answered 400 and kept nowhere.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace gn::devserver {

class PlayerState;

class FailReports {
 public:
  explicit FailReports(PlayerState& state);

  // Keeps the report; none when kept, else why it was refused.
  std::optional<std::string> Keep(const std::string& body);
  int64_t Count() const;
  // The report's surrender flag and dead time of the last report kept (tests).
  struct Row {
    int64_t owner = 0;
    int32_t musicId = 0, difficult = 0, deadTime = 0, surrender = 0, score = 0;
    std::string env;
  };
  std::optional<Row> Last() const;

  // POST /add; `lock` serialises it with the commands.
  void Register(httplib::Server& http, std::mutex& lock);

 private:
  PlayerState& state_;
};

}  // namespace gn::devserver
