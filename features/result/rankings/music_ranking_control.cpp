/*
 * Turns a song's downloaded ranking into rows to show. A load goes through Request to OnAnswer,
 * which parses the text, builds a Data, merges the player's own record for the running event,
 * keeps the Data by song code, starts the cache write and hands it to the caller; a failed load
 * hands over an unkept empty Data instead. The opened flag and the kept rankings live in one
 * function-level state, and closing it cancels the loads LoadRankData started. In a Data, Raw
 * holds the rows as parsed and List the rows shown, so reordering Raw calls for Rebuild.
 */
#include "features/result/rankings/music_ranking_control.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/shell/network_control.h"
#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/custom_asset.h"
#include "features/account/player/user_control.h"
#include "features/result/records/record_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {

// MigrateForMyRank cuts at this value; OnAnswer cuts at kCutLine, so changing this does not alter
// the length of a freshly merged download.
int32_t MusicRankingControl::DisplayCount = 100;
int64_t MusicRankingControl::RefreshSummarySeconds = 864000;
int64_t MusicRankingControl::RefreshViewSeconds = 1800;

namespace {

using MRC = MusicRankingControl;
using Item = MRC::MusicRank::Item;

struct RankingState {
  bool opened = false;
  std::map<int16_t, MRC::DataPtr> map;
};

RankingState& S() {
  static RankingState state;
  return state;
}

// A null signal counts as not cancelled: the tests pass nullptr to OnAnswer and still get their
// answer.
bool Canceled(const MRC::Signal& signal) { return Ext::Async::CancellableSignal::IsCanceled(signal); }

// The cache's top level.
struct JsonCacheHead {
  int16_t code = 0;
};

// Key order is part of the cache text the tests compare. An absent profile code or card is written
// as null, not left out.
void WriteItem(Json::Writer& w, const Item& item) {
  w.StartObject();
  w.Key("objectID");
  w.Int64(item.objectID);
  w.Key("specialUserCode");
  w.Int(item.specialUserCode);
  w.Key("nickname");
  w.String(item.nickname.c_str(), static_cast<rapidjson::SizeType>(item.nickname.size()));
  w.Key("profileCode");
  if (item.profileCode) {
    w.Int(*item.profileCode);
  } else {
    w.Null();
  }
  w.Key("leaderCard");
  if (item.leaderCard) {
    w.StartObject();
    w.Key("cardID");
    w.Int(item.leaderCard->cardID);
    w.Key("grade");
    w.Int(item.leaderCard->grade);
    w.Key("level");
    w.Int(item.leaderCard->level);
    w.EndObject();
  } else {
    w.Null();
  }
  w.Key("highscore");
  w.Int(item.highscore);
  w.Key("updatedAt");
  w.Int64(item.updatedAt);
  w.EndObject();
}

std::string CacheText(int16_t code, const MRC::MusicRank& raw) {
  rapidjson::StringBuffer buffer;
  Json::Writer w(buffer);
  w.StartObject();
  w.Key("code");
  w.Int(code);
  w.Key("rankDataRaw");
  raw.Write(w);
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// A cache file read back, as strictly as a download; none when it is not one.
std::optional<MRC::MusicRank> ReadCache(const std::string& text) {
  if (text.size() > MRC::kMaxFileBytes) return std::nullopt;
  rapidjson::Document doc;
  if (!Json::ParseDocument(text, doc) || !doc.IsObject()) return std::nullopt;
  auto raw = doc.FindMember("rankDataRaw");
  if (raw == doc.MemberEnd() || !raw->value.IsObject()) return std::nullopt;
  auto type = raw->value.FindMember("type");
  auto next = raw->value.FindMember("nextUpdate");
  auto rows = raw->value.FindMember("ranking");
  // The number is checked against 0 to 2 before the cast, so the enum can hold no value without a
  // name.
  if (type == raw->value.MemberEnd() || !type->value.IsInt() || type->value.GetInt() < 0 || type->value.GetInt() > 2 ||
      next == raw->value.MemberEnd() || !next->value.IsInt64() || rows == raw->value.MemberEnd())
    return std::nullopt;
  // The rows go back to text so that Create applies the same size, row-count and type checks as to
  // a download. The stored nextUpdate is passed on, so a cached ranking keeps its original due
  // time.
  std::string rowsText;
  if (!Json::ToCompactText(rows->value, rowsText)) return std::nullopt;
  return MRC::MusicRank::Create(rowsText, static_cast<MRC::MusicRank::Type>(type->value.GetInt()), 0,
                                next->value.GetInt64());
}

// Parameters are taken by value because the coroutine resumes on later frames, when the caller's
// own variables may be gone. The signal is asked again after each wait; once it is cancelled,
// neither the remaining steps nor the callback run.
engine::Task SaveCache(MRC::Signal signal, std::string path, int16_t code, MRC::MusicRank raw,
                       std::function<void()> callback) {
  std::error_code ec;
  std::string text;
  bool failed = false;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // A folder that cannot be made skips the text and the write, yet the callback still runs: it
  // tells that the work ended, not that a file exists.
  failed = static_cast<bool>(ec);
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  if (!failed) text = CacheText(code, raw);
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  if (!failed) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
  }
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  if (callback) callback();
}

engine::Task LoadCache(MRC::Signal signal, std::string path, int16_t musicCode,
                       std::function<void(MRC::DataPtr)> callback) {
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  std::string text;
  const bool read = CustomAssetControl::TryReadFile(path, text);
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  std::optional<MRC::MusicRank> raw = read ? ReadCache(text) : std::nullopt;
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  // The map is checked after the waits because a download may have stored this song meanwhile.
  // That ranking stays and the caller gets null, just as for an unreadable file.
  if (!raw || S().map.count(musicCode) != 0) {
    if (callback) callback(nullptr);
    co_return;
  }
  auto data = std::make_shared<MRC::Data>(musicCode, std::move(*raw));
  S().map.emplace(musicCode, data);
  if (callback) callback(data);
}

}  // namespace

// Refills the one card_ of this item on each call and returns a reference to it, so the reference
// lives as long as the item and a later call overwrites what it shows.
const LeaderCard& Item::GetLeaderCard() const {
  card_ = LeaderCard{};
  if (leaderCard) {
    card_.cardID = leaderCard->cardID;
    card_.grade = static_cast<CardGrade>(leaderCard->grade);
    card_.level = leaderCard->level;
  }
  return card_;
}

std::optional<MRC::MusicRank> MRC::MusicRank::Create(const std::string& jsonText, Type type, int64_t /*updatedAt*/,
                                                     int64_t nextUpdate) {
  // Size is checked before parsing, so an oversized text is never turned into a document. One row
  // of the wrong type then refuses the whole text; no partial ranking is returned.
  if (jsonText.size() > kMaxFileBytes) return std::nullopt;
  rapidjson::Document doc;
  if (!Json::ParseDocument(jsonText, doc) || !doc.IsArray() || doc.Size() > kMaxRows) return std::nullopt;
  MusicRank rank;
  rank.type = type;
  rank.nextUpdate = nextUpdate;
  rank.ranking.reserve(doc.Size());
  for (const auto& row : doc.GetArray()) {
    auto item = std::make_shared<Item>();
    if (!Json::TryReadValue(row, *item)) return std::nullopt;
    rank.ranking.push_back(std::move(item));
  }
  return rank;
}

void MRC::MusicRank::Migrate(const MusicRank& another, int32_t cutline) {
  // Incoming rows are compared only with those present before the merge. Appending leaves these
  // indices valid, and two incoming rows with the same new id are both added.
  const size_t before = ranking.size();
  for (const ItemPtr& incoming : another.ranking) {
    bool matched = false;
    for (size_t i = 0; i < before; ++i) {
      // The same shared item may sit in both rankings; there is then nothing to copy.
      if (ranking[i] == incoming) {
        matched = true;
        break;
      }
      if (ranking[i]->objectID != incoming->objectID) continue;
      matched = true;
      if (ranking[i]->updatedAt < incoming->updatedAt) {
        ranking[i]->nickname = incoming->nickname;
        ranking[i]->profileCode = incoming->profileCode;
        ranking[i]->leaderCard = incoming->leaderCard;
        ranking[i]->highscore = incoming->highscore;
        ranking[i]->updatedAt = incoming->updatedAt;
      }
      break;
    }
    if (!matched) ranking.push_back(incoming);
  }
  std::stable_sort(ranking.begin(), ranking.end(), [](const ItemPtr& l, const ItemPtr& r) {
    if (l->highscore != r->highscore) return l->highscore > r->highscore;
    if (l->updatedAt != r->updatedAt) return l->updatedAt > r->updatedAt;
    return l->objectID > r->objectID;
  });
  // A negative cutline means no cut.
  if (cutline >= 0 && ranking.size() > static_cast<size_t>(cutline)) ranking.resize(static_cast<size_t>(cutline));
}

void MRC::MusicRank::Write(Json::Writer& w) const {
  w.StartObject();
  w.Key("type");
  w.Int(static_cast<int32_t>(type));
  w.Key("nextUpdate");
  w.Int64(nextUpdate);
  w.Key("ranking");
  w.StartArray();
  for (const ItemPtr& item : ranking) WriteItem(w, *item);
  w.EndArray();
  w.EndObject();
}

MRC::MusicRanking::MusicRanking(int32_t rawIndex, MusicRank::ItemPtr raw) : Ranking(raw), RawIndex(rawIndex) {
  UpdateRaw(std::move(raw));
}

// Points the row at another item and reads person, time and score from it again. Rank becomes a
// placeholder until the caller numbers the rows by position; OnAnswer also relies on the 100 when
// it breaks ties.
void MRC::MusicRanking::UpdateRaw(MusicRank::ItemPtr raw) {
  Item = raw;
  UpdatedAt = std::make_shared<const RankingTime>(raw);
  UpdateUser(raw);
  Rank = 100;
  Score = raw ? raw->highscore : 0;
}

MRC::Data::Data(int16_t code, MusicRank raw) : Code(code), Raw(std::move(raw)) { Rebuild(); }

DateTime MRC::Data::NextUpdateTime() const { return TimeExtension::MsToDateTime(Raw.nextUpdate); }

// Replaces an item in Raw alone and ignores an index out of range. The matching List row still
// holds the old item until UpdateRaw or Rebuild.
void MRC::Data::Link(int32_t itemIndex, MusicRank::ItemPtr item) {
  if (itemIndex >= 0 && itemIndex < static_cast<int32_t>(Raw.ranking.size()))
    Raw.ranking[static_cast<size_t>(itemIndex)] = std::move(item);
}

// Makes new row objects, so rows taken from List earlier are no longer part of it. MyRanking
// points at the very object in List, which is why a change through it shows in the list too.
void MRC::Data::Rebuild() {
  List.clear();
  List.reserve(Raw.ranking.size());
  for (size_t i = 0; i < Raw.ranking.size(); ++i)
    List.push_back(std::make_shared<MusicRanking>(static_cast<int32_t>(i), Raw.ranking[i]));
  MyRanking = nullptr;
  const int64_t me = UserControl::ObjectID();
  for (const RankingPtr& row : List) {
    if (row->User && row->User->ObjectID() == me) {
      MyRanking = row;
      break;
    }
  }
  for (size_t i = 0; i < List.size(); ++i) List[i]->Rank = static_cast<int32_t>(i);
}

// Returns the row to show without touching List or Raw. An empty ranking gives null even when a
// record is passed.
MRC::RankingPtr MRC::Data::CalcWorldRanker(const IUser* user, const Record* record) const {
  RankingPtr first = WorldRanker();
  if (!record || !first || !user) return first;
  const int64_t me = user->GetObjectID();
  const int64_t firstId = first->User ? first->User->ObjectID() : -1;
  if (firstId == me) return first;
  // Higher score wins, then the earlier time, then the smaller id; equal ids have already returned
  // above. With 9,000,000 on both sides and first place set at 100, a record from 50 takes the
  // place and one from 150 does not.
  const bool beats = record->highscore > first->Score ||
                     (record->highscore == first->Score && record->updatedAt < first->UpdatedTimeMs()) ||
                     (record->highscore == first->Score && record->updatedAt == first->UpdatedTimeMs() && firstId >= me);
  if (!beats) return first;
  auto item = std::make_shared<Item>();
  UpdateUser(*item, *user);
  UpdateRecord(*item, record->highscore, record->updatedAt);
  // RawIndex -1 marks a row with no item in Raw, which the range checks elsewhere turn away.
  return std::make_shared<MusicRanking>(-1, item);
}

void MRC::Data::UpdateMyRankInfo_ForClient() {
  const auto& me = UserControl::Me();
  // The own row that OnAnswer adds has no item in Raw: for a file of 2 rows its RawIndex is 2,
  // which fails this check, and nothing is changed.
  if (!MyRanking || !me || MyRanking->RawIndex < 0 || MyRanking->RawIndex >= static_cast<int32_t>(Raw.ranking.size()))
    return;
  // A new item is filled instead of the old one, since items are shared between rankings. Score
  // and time are read from the row before UpdateRaw replaces them.
  auto item = std::make_shared<Item>();
  UpdateUser(*item, *me);
  UpdateRecord(*item, MyRanking->Score, MyRanking->UpdatedTimeMs());
  Link(MyRanking->RawIndex, item);
  MyRanking->UpdateRaw(item);
}

void MRC::Data::Migrate(const Data& data) {
  Raw.Migrate(data.Raw, static_cast<int32_t>(data.List.size()));
  // The merge sorts and cuts Raw, so the old RawIndex values no longer fit and the rows have to be
  // made again.
  Rebuild();
}

void MRC::Data::MigrateForMyRank(const MusicRanking& difference) {
  auto item = std::make_shared<Item>();
  if (difference.User && difference.User->Data) UpdateUser(*item, *difference.User->Data);
  UpdateRecord(*item, difference.Score, difference.UpdatedTimeMs());
  if (MyRanking) {
    // The present row stays when it scores higher, or has the same score from an earlier time, or
    // ties on both and its id is not larger. For 500 points at time 20 against 500 at 30, 20 is
    // earlier and the row is kept.
    const bool keep = MyRanking->Score > difference.Score ||
                      (MyRanking->Score == difference.Score &&
                       (MyRanking->UpdatedTimeMs() < difference.UpdatedTimeMs() ||
                        (MyRanking->UpdatedTimeMs() == difference.UpdatedTimeMs() &&
                         MyRanking->User->ObjectID() <= item->objectID)));
    if (keep || MyRanking->RawIndex < 0 || MyRanking->RawIndex >= static_cast<int32_t>(Raw.ranking.size())) return;
    Link(MyRanking->RawIndex, item);
    Rebuild();
    return;
  }
  // Without an own row, the item is wrapped in a one-row ranking so that Migrate can place, sort
  // and cut it. Migrate reads only the rows, so Raw keeps its own type and nextUpdate.
  MusicRank one;
  one.type = MusicRank::Type::Summary;
  one.nextUpdate = TimeExtension::DateTimeToUnixTimeMs(NextUpdateTime());
  one.ranking.push_back(item);
  Raw.Migrate(one, DisplayCount);
  Rebuild();
}

// Without a player there is no path, and nothing is started, the callback included. The task gets
// its own copy of Raw's list, but the items in it are shared.
void MRC::Data::SaveCacheAsync(Signal signal, std::function<void()> callback) const {
  const auto path = CachePath(Code);
  if (!path) return;
  CoroutineTaskManager::AddTask(SaveCache(std::move(signal), *path, Code, Raw, std::move(callback)));
}

void MRC::Data::LoadCacheAsync(Signal signal, int16_t musicCode, std::function<void(DataPtr)> callback) {
  const auto path = CachePath(musicCode);
  std::error_code ec;
  // With no player or no file the callback gets null at once, before this call returns; otherwise
  // it answers on a later frame.
  if (!path || !std::filesystem::is_regular_file(*path, ec)) {
    if (callback) callback(nullptr);
    return;
  }
  CoroutineTaskManager::AddTask(LoadCache(std::move(signal), *path, musicCode, std::move(callback)));
}

// Drops the kept ranking as well as the file, even when no player gives a path. The error code
// keeps a failed removal from throwing.
void MRC::Data::DeleteCache(int16_t code) {
  if (const auto path = CachePath(code)) {
    std::error_code ec;
    std::filesystem::remove(*path, ec);
  }
  S().map.erase(code);
}

void MRC::Open() {
  Close();
  S().opened = true;
}

void MRC::Close() {
  if (!S().opened) return;
  // Resetting the state clears the flag that running loads watch and lets go of the kept rankings.
  // A Data still held by a caller lives on.
  S() = RankingState{};
}

bool MRC::IsOpened() { return S().opened; }

MRC::DataPtr MRC::Get(int16_t musicCode) {
  auto it = S().map.find(musicCode);
  return it == S().map.end() ? nullptr : it->second;
}

void MRC::LoadRankData(int16_t musicCode, int16_t worldRecordCode, bool /*needRequest*/, MusicRank::Type type,
                       LoadCallback callback, bool /*isSummary*/) {
  // A load asked for while closed never calls back, as one cut short by a close.
  auto signal = Ext::Async::CancellableSignal::Create([] { return !S().opened; }, "MusicRankingControl");
  Request(std::move(signal), musicCode, worldRecordCode, type, std::move(callback));
}

void MRC::Request(Signal signal, int16_t musicCode, int16_t worldRecordCode, MusicRank::Type type,
                  LoadCallback callback) {
  if (Canceled(signal)) return;
  const std::string url =
      NetworkControl::GetMusicRankingAddress(musicCode, worldRecordCode, type == MusicRank::Type::Summary);
  // No address is answered with the empty ranking before this call returns, so callers must be
  // ready for a callback from inside their own call.
  if (url.empty()) {
    LoadFinalStep(CreateEmptyRankData(musicCode), callback);
    return;
  }
  CustomAssetControl::Download(
      signal, url,
      [signal, musicCode, worldRecordCode, type, callback](CustomAssetControl::DOWNLOAD_RESULT result,
                                                           const CustomAssetControl::Text& text) {
        OnAnswer(signal, musicCode, worldRecordCode, type, result == CustomAssetControl::DOWNLOAD_RESULT::Ok, text,
                 callback);
      });
}

void MRC::OnAnswer(const Signal& signal, int16_t musicCode, int16_t worldRecordCode, MusicRank::Type type, bool ok,
                   const std::optional<std::string>& text, const LoadCallback& callback) {
  if (Canceled(signal)) return;
  const int64_t now = TimeControl::CurrentTimeMs();
  const int64_t refresh = type == MusicRank::Type::Summary ? RefreshSummarySeconds : RefreshViewSeconds;
  std::optional<MusicRank> raw;
  // The stamp adds the configured amount as it stands (named seconds, added to milliseconds).
  if (ok && text) raw = MusicRank::Create(*text, type, now, now + refresh);
  // A song nobody has played has no file: that is the empty ranking without
  // a word. A file that came but does not read is reported.
  if (!raw && ok && text)
    Ext::DebugX::LogWarning(Format("MusicRankingControl: the ranking of song {0} does not read; it shows empty",
                                   musicCode));
  // Only the caller sees this empty ranking. The one kept from an earlier load and its cache file
  // stay as they were.
  if (!raw) {
    LoadFinalStep(CreateEmptyRankData(musicCode), callback);
    return;
  }
  auto data = std::make_shared<Data>(musicCode, std::move(*raw));
  auto record = GameControl::RecordTable::IsOpened() ? GameControl::GetRecord(musicCode) : nullptr;
  const auto& me = UserControl::Me();
  if (worldRecordCode == RecordControl::GetCurrentWorldRecordCode() && record && me) {
    // A player already in the file gets the local name, profile and card, while score and time
    // stay those of the file. Otherwise the local record is appended as a new row.
    if (data->MyRanking) {
      data->MyRanking->UpdateUser(std::make_shared<const Player>(*me));
    } else {
      auto item = std::make_shared<Item>();
      UpdateUser(*item, *me);
      UpdateRecord(*item, record->highscore, record->updatedAt);
      auto own = std::make_shared<MusicRanking>(static_cast<int32_t>(data->List.size()), item);
      data->List.push_back(own);
      data->MyRanking = own;
    }
    // On equal scores the lower Rank goes first. File rows carry their position and the added row
    // carries 100, so an own score equal to that of the row at index 4 lands at index 5.
    std::stable_sort(data->List.begin(), data->List.end(), [](const RankingPtr& l, const RankingPtr& r) {
      if (l->Score != r->Score) return l->Score > r->Score;
      return l->Rank < r->Rank;
    });
    // The cut applies only to a merged list; any other keeps all its file rows. MyRanking may
    // point at a row cut away here, which the renumbering below then misses, so an added row keeps
    // Rank 100.
    if (data->List.size() > static_cast<size_t>(kCutLine)) data->List.resize(static_cast<size_t>(kCutLine));
    for (size_t i = 0; i < data->List.size(); ++i) data->List[i]->Rank = static_cast<int32_t>(i);
  }
  // The erase is needed because emplace leaves an existing entry alone.
  S().map.erase(musicCode);
  S().map.emplace(musicCode, data);
  // Raw is what gets written, so the cache holds the file's rows without the merged own row or the
  // refreshed name.
  data->SaveCacheAsync(signal, nullptr);
  LoadFinalStep(data, callback);
}

MRC::DataPtr MRC::CreateEmptyRankData(int16_t musicCode) {
  MusicRank empty;
  empty.type = MusicRank::Type::Empty;
  return std::make_shared<Data>(musicCode, std::move(empty));
}

void MRC::LoadFinalStep(DataPtr rankData, const LoadCallback& callback) {
  if (callback) callback(std::move(rankData));
}

void MRC::UpdateUser(MusicRank::Item& item, const IUser& user) {
  item.objectID = user.GetObjectID();
  item.nickname = user.GetNickname();
  item.specialUserCode = user.GetSpecialUserCode();
  item.profileCode = user.GetProfileCode();
  const LeaderCard& card = user.GetLeaderCard();
  // Card code 0 stands for no card, the reverse of what GetLeaderCard does for a row without one.
  if (card.cardID != 0) {
    item.leaderCard = MusicRank::FileLeaderCard{card.cardID, static_cast<int32_t>(card.grade), card.level};
  } else {
    item.leaderCard.reset();
  }
}

void MRC::UpdateRecord(MusicRank::Item& item, int32_t score, int64_t updatedAt) {
  item.highscore = score;
  item.updatedAt = updatedAt;
}

// Gives -1 when the left side ranks first, 1 when the right does and 0 on a full tie. 900 against
// 500 gives -1; at equal scores, times 50 and 100 also give -1. Comparing instead of subtracting
// leaves no overflow.
int32_t MRC::CalcNewRanker(int32_t l_highscore, int32_t r_highscore, int64_t l_updatedAt, int64_t r_updatedAt,
                           int64_t l_objectID, int64_t r_objectID) {
  if (l_highscore != r_highscore) return l_highscore > r_highscore ? -1 : 1;
  if (l_updatedAt != r_updatedAt) return l_updatedAt < r_updatedAt ? -1 : 1;
  if (l_objectID != r_objectID) return l_objectID < r_objectID ? -1 : 1;
  return 0;
}

std::optional<std::string> MRC::CachePath(int16_t musicCode) {
  // An id of -1 means no player. The id is part of the path, so two players' copies of one song
  // stay apart.
  const int64_t id = UserControl::IsOpened() ? UserControl::ObjectID() : -1;
  if (id == -1) return std::nullopt;
  return AssetControl::PATH_FOLDER_DATA() + std::to_string(id) + "/" + std::to_string(musicCode) + ".json";
}

}  // namespace gn
