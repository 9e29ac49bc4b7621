#pragma once
// The players the stand-in server knows, kept in SQLite ("devserver.db" in its
// data folder, or in memory without one). Every statement binds its values;
// no outside text is ever part of the SQL.
//
// Secrets are never kept in clear. The guest credential is kept as a salted
// slow hash (PBKDF2-HMAC-SHA256, a 16-byte random salt and the iteration
// count stored with it); a row still in the older salted SHA-256 form is
// checked once that way and rewritten. The access tokens (random and
// short-lived: the one in force and a pushed one waiting for its
// confirmation) keep their salted SHA-256. A secret is shown in clear once,
// when it is issued.
//
// Used by one command at a time (the server serialises its handlers).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

#include "devserver/server_clock.h"

namespace gn::devserver {

struct PlayerRow {
  int64_t objectId = 0;
  std::string userId;
  std::string nickname;
  int32_t language = 0;
  int64_t createdAt = 0;  // Unix ms
  int32_t tutorialStep = -1;
  int32_t freeHeadphone = 0;
  int64_t lastHeadphoneCharge = 0;  // Unix ms
  int32_t maxCardInvenCount = 0;
  bool accountMade = false;  // createAccount has named the player
  int32_t provider = 0;      // 0 guest, 1 e-mail member (userId is then the address)
  int64_t agreedAt = 0;      // the terms acceptance, Unix seconds
  // Filled only by the calls that issue them; never read back from the store.
  std::string localPassword;
  std::string accessToken;
};

// One record of a song, as the stage status lists it.
struct RecordRow {
  int32_t musicId = 0;
  int32_t highscore = 0;
  int64_t updatedAt = 0;
};

enum class TokenCheck { Ok, Unknown, Expired };

// The outcome of a login by login id and credential.
enum class CredentialCheck { Ok, UnknownUser, WrongCredential };

// The starting values of a new guest: the game's defaults, which the
// account rows replace with the master data's settings where it has them.
struct NewPlayer {
  int32_t freeHeadphone = 5;        // MAX_RECHARGABBLE_HEADPHONE
  int32_t maxCardInvenCount = 200;  // INIT_MAX_CARD_INVENTORY
};

class PlayerState {
 public:
  static constexpr int64_t kTokenLifetimeMs = 24LL * 3600 * 1000;
  static constexpr int32_t kPasswordIterations = 600000;

  // An empty path keeps the state in memory. Throws std::runtime_error when
  // the file cannot be opened.
  // `clock` (kept, not owned) is the server's clock; none: the wall clock.
  // `passwordIterations` is lowered only by tests.
  explicit PlayerState(const std::string& path, const ServerClock* clock = nullptr,
                       int32_t passwordIterations = kPasswordIterations);
  ~PlayerState();
  PlayerState(const PlayerState&) = delete;
  PlayerState& operator=(const PlayerState&) = delete;

  // A new guest player with fresh credentials and an access token, all from
  // the secure random source; the row carries them in clear this once.
  PlayerRow CreatePlayer(const NewPlayer& start = NewPlayer{});
  std::optional<PlayerRow> FindByNickname(const std::string& nickname) const;
  // Names the player and marks its account made.
  void MakeAccount(int64_t objectId, const std::string& nickname, int32_t language);
  void SetTutorialStep(int64_t objectId, int32_t step);
  void SetHeadphones(int64_t objectId, int32_t freeHeadphone, int64_t lastHeadphoneCharge);
  void SetAgreedAt(int64_t objectId, int64_t agreedAt);
  // Keeps the guest credential in the older SHA-256 form (tests of the
  // rewrite).
  void SetLegacyPasswordHash(int64_t objectId, const std::string& localPassword);
  std::string PasswordHashText(int64_t objectId) const;
  std::optional<PlayerRow> Find(int64_t objectId) const;
  // The player whose guest credential this is, or none.
  std::optional<PlayerRow> FindByCredential(const std::string& userId, const std::string& localPassword) const;

  // The login by login id and credential. An unknown login id costs the same
  // hashing work as a wrong credential, so the answer time tells nothing.
  CredentialCheck CheckLogin(const std::string& userId, const std::string& credential,
                             std::optional<PlayerRow>* row = nullptr) const;
  // Whether `credential` is the player's credential in force.
  bool CheckCredential(int64_t objectId, const std::string& credential) const;
  // The player whose login id this is (any credential), or none.
  std::optional<PlayerRow> FindByUserId(const std::string& userId) const;
  // New login id, credential (kept only as its slow hash) and provider.
  void ChangeCredential(int64_t objectId, int32_t provider, const std::string& userId, const std::string& credential);
  // Marks the sign-up grant given; false when it had been given already.
  bool MarkSignUpGranted(int64_t objectId);
  // Deletes the player with every row of theirs, in one transaction.
  void DeletePlayer(int64_t objectId);
  // The tables that keep rows of a player, each with the column naming the
  // player; a table that keeps such rows belongs here.
  struct OwnedTable {
    const char* table;
    const char* column;
  };
  static const std::vector<OwnedTable>& OwnedTables();

  // Whether `token` is the player's access token in force and not expired.
  TokenCheck CheckAccessToken(int64_t objectId, const std::string& token) const;
  bool CheckToken(int64_t objectId, const std::string& token) const {
    return CheckAccessToken(objectId, token) == TokenCheck::Ok;
  }
  // Whether `token` is the pushed token waiting for its confirmation.
  bool CheckNextAccessToken(int64_t objectId, const std::string& token) const;
  // The player whose pushed token, waiting for its confirmation, this is.
  std::optional<int64_t> FindByNextAccessToken(const std::string& token) const;
  // Issues a fresh token that waits for its confirmation; answers it in clear.
  std::string IssueNextAccessToken(int64_t objectId);
  // Keeps `token` as the one waiting for its confirmation (tests choose it).
  void SetNextAccessToken(int64_t objectId, const std::string& token);
  // Puts the pushed token in force with a fresh lifetime; false when none waits.
  bool ApplyNextAccessToken(int64_t objectId);
  // Ends the lifetime of the token in force (tests of the expiry).
  void ExpireAccessToken(int64_t objectId);

  void SetLanguage(int64_t objectId, int32_t language);
  void SetNickname(int64_t objectId, const std::string& nickname);

  std::vector<RecordRow> Records(int64_t objectId) const;
  void PutRecord(int64_t objectId, const RecordRow& record);

  // Runs the slow credential hashing (the caller's `work`) with the caller's
  // command lock released, so that other commands go on meanwhile; the
  // server installs it. Hashing inside an open SQL transaction, or without
  // one installed, runs in place.
  using Unlocker = std::function<void(const std::function<void()>& work)>;
  void SetUnlocker(Unlocker unlocker) { unlocker_ = std::move(unlocker); }

  sqlite3* db() { return db_; }
  // The server's time, milliseconds since the Unix epoch.
  int64_t Now() const;

 private:
  void Exec(const char* sql);
  void AddColumn(const char* definition);
  std::string SlowHash(const std::string& secret) const;
  void RunUnlocked(const std::function<void()>& work) const;
  sqlite3* db_ = nullptr;
  Unlocker unlocker_;
  const ServerClock* clock_ = nullptr;
  int32_t passwordIterations_;
};


}  // namespace gn::devserver
