#pragma once
// The login queue the game may ask before logging in: POST /enter/{name}
// gives a new ticket (its id, the wait and the count of tickets ahead),
// POST /leave/{name} with {"id": N} gives the place back. {name} is one of
// the server names (DEV, DEVBETA, QA, QABETA, REVIEW, LIVE); each name has a
// queue of its own. The tickets live in SQLite; the wait is the tickets
// ahead times the admission interval (a server setting). A test setting
// makes every enter answer 503.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace httplib {
class Server;
}

namespace gn::devserver {

class ServerClock;

struct QueueTicket {
  int64_t id = 0;
  int64_t waitMs = 0;
  int64_t ahead = 0;
};

class LoginQueue {
 public:
  LoginQueue(sqlite3* db, int64_t admissionIntervalMs);
  static bool IsServerName(const std::string& name);
  QueueTicket Enter(const std::string& name);
  // False when the id holds no place in that queue.
  bool Leave(const std::string& name, int64_t id);
  int64_t Size(const std::string& name) const;

 private:
  sqlite3* db_;
  int64_t intervalMs_;
};

// The two routes; `serialise` runs each handler under the server's lock.
void AddLoginQueueRoutes(httplib::Server& http, LoginQueue& queue, bool refuseEnter,
                         std::function<std::unique_lock<std::mutex>()> serialise);

}  // namespace gn::devserver
