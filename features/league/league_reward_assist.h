#pragma once
// The league result flows the lobby opens: the weekly result and rewards
// once the week has ended, and the two reward tables. Until their popups
// exist they show nothing; each calls back exactly once, on every answer.

#include <functional>

namespace gn {

class LeagueRewardAssist {
 public:
  // Calls back false at once while the week runs; after its end fetches the
  // weekly result and calls back whether a reward was received (false on
  // every code other than 1000: -11001, -11002, -11003 or a failure).
  static void Open(std::function<void(bool isReward)> callback);
  static void Close();
};

class LeagueRewardInfoAssist {
 public:
  static void Open(std::function<void()> callback);
};

class NovaLeagueRewardAssist {
 public:
  // Calls back whether OK closed the table.
  static void Open(std::function<void(bool)> callback);
};

}  // namespace gn
