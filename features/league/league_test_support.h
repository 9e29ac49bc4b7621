/*
 * Builds small JSON tables in code and opens them as the storages and controls that league tests
 * run on. The string builders make the rows, the Open helpers load a table and then its control,
 * and LeagueWorld calls them in SetUp and undoes them in TearDown. The tables refer to one another
 * by code, so the ranges used by the builders and by SetUp have to be changed together. Row and
 * Week then make the server's side of a week, which a test passes to LeagueControl itself.
 */
#pragma once
// The league tests' world: the card tests' world (data folder, manual clock,
// server time) with a logged-in player, a song catalogue of `kGroups` groups,
// their cards, the NPC table, the profile table and the class table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/model/league_records.h"
#include "engine/core/random.h"
#include "engine/log/logger.h"
#include "features/card/card_test_support.h"
#include "features/league/league_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/league/npc_control.h"
#include "features/select_music/catalogue/music_control.h"

namespace gn::leaguetest {

inline constexpr int64_t kMe = 77;
inline constexpr const char* kMyName = "Me";

// Counts the warnings written while it lives.
class Warnings {
 public:
  // The listener captures `this`, so the object has to stay in place until its destructor removes
  // the listener.
  Warnings() : id_(engine::Logger::AddListener([this](const std::string& text, const std::string&, engine::LogType t) {
      if (t == engine::LogType::Warning) texts.push_back(text);
    })) {}
  ~Warnings() { engine::Logger::RemoveListener(id_); }
  std::vector<std::string> texts;

 private:
  // Declared after `texts`, so the vector already exists when the listener is added and can be
  // written to.
  engine::Logger::ListenerId id_;
};

// Songs coded group x 100 + i, `perGroup` to a group, groups 1 .. groups;
// one hidden song and one of the unused group 9999 besides.
inline std::string Songs(int32_t groups, int32_t perGroup) {
  std::string out = "[";
  auto add = [&](int32_t code, int32_t group, bool hidden) {
    // A length of 1 means only the opening bracket is there, so the first entry gets no comma.
    if (out.size() > 1) out += ",";
    out += R"({"code":)" + std::to_string(code) + R"(,"groupData":)" + std::to_string(group) +
           R"(,"isHidden":)" + (hidden ? "true" : "false") + "}";
  };
  // Song 1 of group 2 is 201. Codes stay unique while `perGroup` is at most 100 and `groups` at
  // most 89, since group 90 would begin at 9000, the hidden song's code.
  for (int32_t g = 1; g <= groups; ++g)
    for (int32_t i = 0; i < perGroup; ++i) add(g * 100 + i, g, false);
  add(9000, 1, true);
  add(9001, NpcControl::NO_SETTING_GROUP, false);
  return out + "]";
}

// Two cards per group, coded group x 10 + 1 and + 2.
inline std::string CardsOf(int32_t groups) {
  std::string out = "[";
  for (int32_t g = 1; g <= groups; ++g)
    for (int32_t i = 1; i <= 2; ++i) {
      if (out.size() > 1) out += ",";
      out += R"({"code":)" + std::to_string(g * 10 + i) + R"(,"groupID":)" + std::to_string(g) + "}";
    }
  return out + "]";
}

// NPC codes 0 .. count - 1 with nicknames 5100 + code and profile 1001.
inline std::string Npcs(int32_t count) {
  // LeagueWorld has name texts for 5100 to 5129 only, so up to 30 NPCs have a nickname to show;
  // profile 1001 is the one row of its profile table.
  std::string out = "[";
  for (int32_t c = 0; c < count; ++c) {
    if (out.size() > 1) out += ",";
    out += R"({"code":)" + std::to_string(c) + R"(,"nickname":)" + std::to_string(5100 + c) + R"(,"artistID":1001})";
  }
  return out + "]";
}

// Class rows 0 .. 14: promote 5 / degrade 0 in Bronze, 3 / 3 above, 0 / 3 in
// the highest class.
inline std::string Classes(int32_t count = 15) {
  std::string out = "[";
  for (int32_t c = 0; c < count; ++c) {
    // The highest class is fixed at 14, whatever `count` is: Classes(6) ends with class 5, which
    // still promotes 3.
    const int32_t promote = c < 3 ? 5 : (c == 14 ? 0 : 3);
    const int32_t degrade = c < 3 ? 0 : 3;
    if (out.size() > 1) out += ",";
    out += R"({"code":)" + std::to_string(c) + R"(,"className":)" + std::to_string(10600216 + c) +
           R"(,"classColor":"FFD700FF","tipImage":"tip_)" + std::to_string(c) + R"(","promote":)" +
           std::to_string(promote) + R"(,"degrade":)" + std::to_string(degrade) + "}";
  }
  return out + "]";
}

// Loads the table before opening its control, as the two helpers below do; a test may call it
// again after SetUp to use class rows of its own.
inline void OpenClasses(const std::string& json) {
  cardtest::OpenTable<int16_t, LeagueWeeklyInfoData>(json, cardtest::Code, "LeagueWeeklyInfoData");
  LeagueWeeklyInfoControl::Open();
}
inline void OpenNpcs(const std::string& json) {
  cardtest::OpenTable<int16_t, NpcData>(json, cardtest::Code, "NpcData");
  NpcControl::Open();
}
inline void OpenSongs(const std::string& json) {
  cardtest::OpenTable<int16_t, MusicData>(json, cardtest::Code, "MusicData");
  MusicControl::Open();
}

class LeagueWorld : public cardtest::CardWorld {
 protected:
  // The base world comes first, then the player, the texts and the tables. A derived fixture calls
  // this before opening its own data, or these tables would be opened over it.
  void SetUp() override {
    CardWorld::SetUp();
    Player me = test::PlayerInDisplayLanguage();
    me.objectID = kMe;
    me.nickname = kMyName;
    UserControl::Open(me);
    // The id is given to the client as well as to the user record, so both name the same player,
    // the one Row recognises by kMe.
    Client::SetUserObjectID(kMe);
    std::string texts = "[";
    for (int32_t code = 5100; code < 5130; ++code)
      texts += (code > 5100 ? "," : "") + std::string(R"({"code":)") + std::to_string(code) + R"(,"koKR":"npc)" +
               std::to_string(code) + R"(","enUS":"npc)" + std::to_string(code) + R"(","esES":"npc)" +
               std::to_string(code) + "\"}";
    cardtest::Locales(texts + "]");
    // The unary plus turns the lambda into a plain function pointer; this table is keyed by the
    // 32-bit code, unlike the 16-bit ones around it.
    cardtest::OpenTable<int32_t, ProfileData>(R"([{"code":1001}])", +[](const ProfileData& v) { return v.code32; },
                                              "ProfileData");
    ProfileControl::Open();
    // Cards and songs both cover groups 1 to 6, so each ordinary song's group has two cards.
    cardtest::Cards(CardsOf(6));
    OpenCatalogue();
    OpenSongs(Songs(6, 3));
    OpenNpcs(Npcs(25));
    OpenClasses(Classes());
    // These limits are static and outlive a test, so they are set here and put back in TearDown
    // for tests that change them.
    LeagueControl::MaxCount = 20;
    LeagueControl::ForcedPromote = 5;
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::InitState(12345);
  }
  // Controls close before the storages, and the base world goes last. The reward control and its
  // table are closed here too, though SetUp opens neither, because derived fixtures open them.
  void TearDown() override {
    LeagueControl::Close();
    LeagueControl::MaxCount = 20;
    LeagueControl::ForcedPromote = 5;
    LeagueWeeklyRewardControl::Close();
    LeagueWeeklyInfoControl::Close();
    NpcControl::Close();
    MusicControl::Close();
    ProfileControl::Close();
    Storage<int16_t, LeagueWeeklyRewardData>::Close();
    Storage<int16_t, LeagueWeeklyInfoData>::Close();
    Storage<int16_t, NpcData>::Close();
    Storage<int16_t, MusicData>::Close();
    Storage<int32_t, ProfileData>::Close();
    CardWorld::TearDown();
  }

  // A server row with its songs (music, score) and the rest empty.
  static std::shared_ptr<LeagueWeeklyInfo::Ranking> Row(int64_t id, std::vector<std::pair<int16_t, int32_t>> songs,
                                                        int64_t updatedAt = 0, int16_t leaderCard = 0) {
    auto row = std::make_shared<LeagueWeeklyInfo::Ranking>();
    row->objectID = id;
    // Any id but the player's gets a made-up name: 12 becomes "p12".
    row->nickname = id == kMe ? kMyName : "p" + std::to_string(id);
    row->updatedAt = updatedAt;
    row->leaderCard.cardID = leaderCard;
    row->leaderCard.level = 3;
    row->leaderCard.grade = CardGrade::A;
    // Exactly five songs remain: missing ones become music -1 with score 0, and any past the fifth
    // are dropped. A list of just {101, 900000} fills the first slot and leaves four empty.
    songs.resize(5, {int16_t{-1}, 0});
    row->music1ID = songs[0].first, row->score1 = songs[0].second;
    row->music2ID = songs[1].first, row->score2 = songs[1].second;
    row->music3ID = songs[2].first, row->score3 = songs[2].second;
    row->music4ID = songs[3].first, row->score4 = songs[3].second;
    row->music5ID = songs[4].first, row->score5 = songs[4].second;
    return row;
  }
  static LeagueWeeklyInfo Week(LeagueWeeklyClass leagueClass, std::vector<std::shared_ptr<LeagueWeeklyInfo::Ranking>> rows) {
    LeagueWeeklyInfo info;
    info.leagueClass = leagueClass;
    info.endAt = cardtest::kNow + 3600'000;
    // One average per class, all 1000, so a test can overwrite entries 0 to 14 by class index.
    info.lastWeekAverage = std::vector<int32_t>(15, 1000);
    info.ranking = std::move(rows);
    return info;
  }
};

}  // namespace gn::leaguetest
