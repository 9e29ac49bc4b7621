#pragma once
// The players' balances on the stand-in server (rhythm points, diamonds,
// theme-exchange tickets...), one SQLite row per player and kind. A kind is a
// member name of the player record the client reads ("freeRhythmPoint",
// "rhythmPoint", "themeChanger"); an absent row is 0.

#include <cstdint>
#include <string>

struct sqlite3;

namespace gn::devserver {

class Wallet {
 public:
  explicit Wallet(sqlite3* db);

  int64_t Get(int64_t owner, const std::string& kind) const;
  void Set(int64_t owner, const std::string& kind, int64_t amount);
  void Add(int64_t owner, const std::string& kind, int64_t amount) { Set(owner, kind, Get(owner, kind) + amount); }
  // Takes `amount` from the free kind first, then from the paid one; false
  // (and nothing taken) when both together hold less.
  bool Spend(int64_t owner, const std::string& freeKind, const std::string& paidKind, int64_t amount);
  // Takes `amount` from one kind; false (and nothing taken) when it holds less.
  bool Take(int64_t owner, const std::string& kind, int64_t amount);

 private:
  sqlite3* db_;
};

}  // namespace gn::devserver
