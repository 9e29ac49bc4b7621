#pragma once
// The ranking row view every ranking screen shows: one frame per row type
// (none, the player's own, promoted, degraded) with the rank mark, emblem,
// nickname and score, and beside the frames the profile picture, the leader
// card and a reward box. Where the row stands (its place) decides whether the
// reward box or the leader card shows.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/view.h"
#include "client/model/payment_category.h"
#include "data/asset/records/store_event_records.h"
#include "data/cdn/www_file.h"
#include "features/card/card_view.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

class Emblem;
class NickName;
class Profile;

class RankingItem : public engine::ComponentOf<RankingItem, View> {
 public:
  enum class TYPE : int32_t { None = 0, My = 1, Promote = 2, Degrade = 3 };
  enum class PLACE : int32_t {
    LOBBY_RANK = 0,
    LOBBY_RANK_SUPER = 1,
    MUSIC_RANKING = 2,
    RANKING_RESULT = 3,
    CHANGE_RANK = 4,
    LOBBY_RANK_ARENA = 5,
    WORLD_RECORD = 6,
  };
  static constexpr size_t kTypeCount = 4;
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

  struct Params {
    virtual ~Params() = default;
    PLACE place = PLACE::LOBBY_RANK;
    TYPE type = TYPE::None;
    bool isTransformRefresh = false;
    std::shared_ptr<const LeagueWeeklyRewardData> rewardInfo;
    std::shared_ptr<const ArenaRewardData> rewardArenaInfo;
    int32_t rank = 0;  // 0-based; negative: no rank
    double rate = 0;
    PathPtr emblemPath, profilePath;
    int16_t specialUserCode = 0;
    std::string nickname;
    int64_t score = 0;
    std::string noRecord;  // shown instead of a score of 0
    CardSmallView::Params cardParams;
    std::optional<engine::Color> color;
    bool is1stEffect = false;
    // Clears the fields GetParam clears.
    void Dispose();
  };
  static constexpr std::string_view kFramesError = "Ranking Item 인스펙터 할당이 맞지 않습니다. 확인해주세요.";
  static constexpr std::string_view kRatePattern = "{0:F1}<size=20>%</size>";
  // The row's rectangle after a reset: upper offset (0, 0), lower (0, -95).
  static constexpr float kRowHeight = 95;

  // One frame of the row.
  struct DetailInfo {
    engine::Ref<engine::GameObject> root;
    std::vector<std::shared_ptr<engine::Sprite>> laurelSprites;  // places 1 to 3
    engine::Ref<engine::GameObject> noRanking;
    engine::Ref<engine::Image> laurel;
    engine::Ref<engine::Text> count;
    engine::Ref<Emblem> emblem;
    engine::Ref<NickName> nickname;
    engine::Ref<engine::Text> score;
    engine::Ref<engine::Text> noRecord;
    engine::Ref<engine::GameObject> effect1stObj;
  };

  // The reward box: four icons (diamond, rhythm points, headphone, coin) and
  // the quantity.
  struct RewardObj {
    engine::Ref<engine::GameObject> parentObj;
    std::array<engine::Ref<engine::GameObject>, 4> rewardObj;
    engine::Ref<engine::Text> quantityText;

    // By providable cash code: 2 diamond, 4 rhythm points, 6 headphone,
    // 4833 coin; any other code shows no icon.
    void SetReward(int32_t providableIndex, int32_t quantity);
    // By item kind, paid or free.
    void SetReward(PaymentCategory type, int32_t quantity);

   private:
    void Show(int32_t icon, int32_t quantity);
  };

  RankingItem() = default;
  RankingItem(const RankingItem& other) = default;

  // The row's reusable parameters; later calls clear the person, rank, type,
  // score and card first and keep the place, the rectangle flag, the reward
  // rows and the rate.
  Params& GetParam();
  // Fills the row; nothing without parameters.
  void Refresh(const Params* p);

  // The rank text of a row of rank 3 or more.
  static std::string RankText(int32_t rank, double rate);

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  std::vector<DetailInfo> typeList;
  engine::Ref<Profile> profile;
  engine::Ref<CardSmallView> card;
  RewardObj reward;

 private:
  void RefreshFrame(DetailInfo& frame, const Params& p);

  std::shared_ptr<Params> paramBuffer_;
};

// Builds a row of `size` under `parent`: the four frames, the profile picture
// on the left, the leader card (from the small card template when it is
// registered) and the reward box on the right.
RankingItem* BuildRankingItem(engine::GameObject& parent, std::string name, const engine::ui::Place& place);
// The same parts on a row object that already holds its row view (a view
// derived from RankingItem).
void BuildRankingItemParts(engine::GameObject& row, RankingItem& item);

}  // namespace gn
