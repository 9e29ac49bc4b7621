#pragma once
// The players the stand-in server knows, kept in SQLite ("devserver.db" in its
// data folder, or in memory without one). Every statement binds its values;
// no outside text is ever part of the SQL.
//
// Used by one command at a time (the server serialises its handlers).

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace gn::devserver {

struct PlayerRow {
  int64_t objectId = 0;
  std::string userId;
  std::string localPassword;
  std::string accessToken;
  std::string nextAccessToken;  // pushed, not yet confirmed
};

class PlayerState {
 public:
  // An empty path keeps the state in memory. Throws std::runtime_error when
  // the file cannot be opened.
  explicit PlayerState(const std::string& path);
  ~PlayerState();
  PlayerState(const PlayerState&) = delete;
  PlayerState& operator=(const PlayerState&) = delete;

  // A new guest player with fresh credentials and an access token.
  PlayerRow CreatePlayer();
  std::optional<PlayerRow> Find(int64_t objectId) const;
  // True when the player exists and `token` is its access token in force.
  bool CheckToken(int64_t objectId, const std::string& token) const;
  void SetNextAccessToken(int64_t objectId, const std::string& token);
  // Puts the pushed token in force; false when none waits.
  bool ApplyNextAccessToken(int64_t objectId);

  sqlite3* db() { return db_; }

 private:
  void Exec(const char* sql);
  sqlite3* db_ = nullptr;
};

}  // namespace gn::devserver
