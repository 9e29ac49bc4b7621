#pragma once
// The plays the stand-in server keeps (one row per accepted completion) and
// the per-song rankings and monthly records computed from them: each
// player's best score of a song within a world-record event's window from
// the master data (event -1: all time), by score, then the earlier time,
// then the smaller object id. The players' looks (special-user code,
// profile, leader card) live beside the plays.

#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace httplib {
class Server;
}

namespace gn::devserver {

class MasterData;
class PlayerState;

struct PlayRow {
  int64_t objectId = 0;
  int32_t musicId = 0;
  int32_t difficult = 0;
  int32_t score = 0;
  int32_t miss = 0, good = 0, perfect = 0, superPerfect = 0;
  std::optional<int32_t> grade;
  int64_t playedAt = 0;  // Unix ms
};

struct PlayerLook {
  int32_t specialUserCode = 0;
  std::optional<int32_t> profileCode;
  std::optional<int32_t> leaderCardId;  // with grade and level
  int32_t leaderGrade = 0;
  int32_t leaderLevel = 0;
};

struct BestPlay {
  int64_t objectId = 0;
  int32_t score = 0;
  int64_t playedAt = 0;
};

class Rankings {
 public:
  static constexpr int32_t kFullRows = 150;

  Rankings(PlayerState& state, const MasterData& master);

  void AddPlay(const PlayRow& play);
  void SetLook(int64_t objectId, const PlayerLook& look);
  PlayerLook Look(int64_t objectId) const;

  // The window of an event: none for an unknown event; -1 is all time.
  struct Window {
    int64_t from = INT64_MIN, to = INT64_MAX;
  };
  std::optional<Window> EventWindow(int32_t eventCode) const;
  // Every player's best of the song in the window, ranked.
  std::vector<BestPlay> Best(int32_t musicId, const Window& window) const;
  // The ranking file: the first row, or up to 150; "[]" for an unknown event
  // or song.
  std::string FileText(int32_t eventCode, int32_t musicId, bool first) const;

  // Seeds the sample rival players of the file (nicknames, looks, plays at
  // "now±Nd") once: a database that holds them already is left as it is.
  // Throws std::runtime_error for a file that is not such a list.
  void SeedRivals(const std::string& path);

  // GET {base}/ranking/{event}/{music}/latest_first.json and latest.json, as
  // a CDN serves them; `lock` serialises them with the commands.
  void Register(httplib::Server& http, std::mutex& lock) const;

 private:
  PlayerState& state_;
  const MasterData& master_;
};

}  // namespace gn::devserver
