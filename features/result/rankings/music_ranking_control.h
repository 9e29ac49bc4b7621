#pragma once
// The per-song rankings of the ranking host: a summary file (the first
// place) and a full file per song and world-record event. Every load
// downloads; the rows become ranking rows, the player's own record is merged
// in for the running event, the latest ranking of each song is kept until
// the player state closes it, and a copy is cached per player. A ranking
// file is outside input: it is read strictly, and anything but an array of
// rows of the expected types gives the empty ranking.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/play_records.h"
#include "client/model/record_interfaces.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/cancellable_signal.h"
#include "foundation/json/json.h"

namespace gn {

class MusicRankingControl {
 public:
  using Signal = std::shared_ptr<Ext::Async::CancellableSignal>;

  // A file bigger than this, or with more rows, is refused.
  static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr size_t kMaxRows = 10000;
  // The merged list is cut here, whatever DisplayCount says.
  static constexpr int32_t kCutLine = 100;

  static int32_t DisplayCount;
  static int64_t RefreshSummarySeconds;
  static int64_t RefreshViewSeconds;

  class MusicRank {
   public:
    enum class Type : int32_t { Empty = 0, Summary = 1, Full = 2 };

    // The leader card as the file writes it.
    struct FileLeaderCard {
      int16_t cardID = 0;
      int32_t grade = 0;
      int16_t level = 0;
      GN_JSON_BIND(FileLeaderCard) {
        GN_JSON_FIELD(cardID);
        GN_JSON_FIELD(grade);
        GN_JSON_FIELD(level);
      }
    };

    // One row; a missing key reads as zero or none.
    struct Item : IUser, IUpdatedAt {
      int64_t objectID = 0;
      int16_t specialUserCode = 0;
      std::string nickname;
      std::optional<int32_t> profileCode;
      std::optional<FileLeaderCard> leaderCard;
      int32_t highscore = 0;
      int64_t updatedAt = 0;

      int64_t GetObjectID() const override { return objectID; }
      int16_t GetSpecialUserCode() const override { return specialUserCode; }
      const std::string& GetNickname() const override { return nickname; }
      std::optional<int32_t> GetProfileCode() const override { return profileCode; }
      // No card (code 0) when the row has none.
      const LeaderCard& GetLeaderCard() const override;
      int64_t GetUpdatedAt() const override { return updatedAt; }

      GN_JSON_BIND(Item) {
        GN_JSON_FIELD(objectID);
        GN_JSON_FIELD(specialUserCode);
        GN_JSON_FIELD(nickname);
        GN_JSON_FIELD(profileCode);
        GN_JSON_FIELD(leaderCard);
        GN_JSON_FIELD(highscore);
        GN_JSON_FIELD(updatedAt);
      }

     private:
      mutable LeaderCard card_;
    };
    using ItemPtr = std::shared_ptr<Item>;

    Type type = Type::Empty;
    int64_t nextUpdate = 0;
    std::vector<ItemPtr> ranking;

    // None unless the text is an array of rows of the expected types within
    // the limits.
    static std::optional<MusicRank> Create(const std::string& jsonText, Type type, int64_t updatedAt,
                                           int64_t nextUpdate);
    // Merges another ranking's rows by object id (newer rows win), sorts by
    // score, then later time, then larger object id, and cuts at cutline.
    void Migrate(const MusicRank& another, int32_t cutline);
    // The cache form: "type", "nextUpdate", "ranking" with the rows' seven keys.
    void Write(Json::Writer& w) const;
  };

  class MusicRanking : public Ranking {
   public:
    MusicRanking(int32_t rawIndex, MusicRank::ItemPtr raw);
    // The person and time from the item, Rank 100, the score its highscore.
    void UpdateRaw(MusicRank::ItemPtr raw);
    int32_t RawIndex = 0;
    MusicRank::ItemPtr Item;
  };
  using RankingPtr = std::shared_ptr<MusicRanking>;

  class Data {
   public:
    Data(int16_t code, MusicRank raw);

    int16_t Code = 0;
    MusicRank Raw;
    std::vector<RankingPtr> List;
    RankingPtr MyRanking;

    const MusicControl::Data* Music() const { return MusicControl::GetData(Code); }
    RankingPtr WorldRanker() const { return List.empty() ? nullptr : List.front(); }
    DateTime NextUpdateTime() const;
    MusicRank::Type MusicRankType() const { return Raw.type; }
    void Link(int32_t itemIndex, MusicRank::ItemPtr item);
    // One row per file row in file order; the player's first row is the own
    // row; ranks by position.
    void Rebuild();
    // The first place to show, with the player's own record counted.
    RankingPtr CalcWorldRanker(const IUser* user, const Record* record) const;
    void UpdateMyRankInfo_ForClient();
    void Migrate(const Data& data);
    void MigrateForMyRank(const MusicRanking& differenceMyRanking);

    // Writes the cache file over four frames; the callback ends it unless
    // the signal is cancelled.
    void SaveCacheAsync(Signal signal, std::function<void()> callback) const;
    static void LoadCacheAsync(Signal signal, int16_t musicCode, std::function<void(std::shared_ptr<Data>)> callback);
    static void DeleteCache(int16_t code);
  };
  using DataPtr = std::shared_ptr<Data>;
  using LoadCallback = std::function<void(DataPtr)>;

  static void Open();
  // Cancels the loads under way: they never call back.
  static void Close();
  static bool IsOpened();
  static DataPtr Get(int16_t musicCode);

  // Downloads the summary or full file; the callback always gets a Data (the
  // empty one on failure) unless the control closes first.
  static void LoadRankData(int16_t musicCode, int16_t worldRecordCode, bool needRequest, MusicRank::Type type,
                           LoadCallback callback, bool isSummary);
  static void Request(Signal signal, int16_t musicCode, int16_t worldRecordCode, MusicRank::Type musicRankType,
                      LoadCallback callback);
  static DataPtr CreateEmptyRankData(int16_t musicCode);
  static void LoadFinalStep(DataPtr rankData, const LoadCallback& callback);
  static void UpdateUser(MusicRank::Item& item, const IUser& user);
  static void UpdateRecord(MusicRank::Item& item, int32_t score, int64_t updatedAt);
  static int32_t CalcNewRanker(int32_t l_highscore, int32_t r_highscore, int64_t l_updatedAt, int64_t r_updatedAt,
                               int64_t l_objectID, int64_t r_objectID);
  // "{data}{objectId}/{musicCode}.json"; none without a player.
  static std::optional<std::string> CachePath(int16_t musicCode);
  // The answer handler of a download (public for the row merge's tests).
  static void OnAnswer(const Signal& signal, int16_t musicCode, int16_t worldRecordCode, MusicRank::Type type,
                       bool ok, const std::optional<std::string>& text, const LoadCallback& callback);
};

}  // namespace gn
