#pragma once
// The nova league's popups: the reward table ("Custom/Popup_NovaLeague_Reward",
// one RewardItems row per table row), the paid-play confirmation
// ("Custom/Popup_NovaLeague_FeePlay") and the finished week's own row
// ("Custom/Popup_NovaLeague_Ranking"). Templates built in code.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "features/league/ranking_item_params.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class RawImage;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class LeagueRankingRow;
class RawImageTextureTarget;

// One row of the reward table: a medal for places 1 to 3, else the range's
// text, and up to five reward icons with their values.
class RewardItems : public engine::ComponentOf<RewardItems, View> {
 public:
  struct Params {
    int32_t rankGradeMin = 0, rankGradeMax = 0, rankRangeMin = 0, rankRangeMax = 0;
    int32_t itemCount = 0;
    std::vector<std::shared_ptr<WWWFile::DownloadPath>> rewardIconPath;
    std::vector<int32_t> rewardValue;
  };
  // The range's text of a row that shows no medal; none leaves the text as
  // it was (a percentage row without an upper bound).
  static std::optional<std::string> RankText(const Params& p);
  // The slot's value text: "X " and the value with commas; empty below 1.
  static std::string ValueText(int32_t value);
  // The icon's and the text's x that centre the pair (icon width w, text
  // width t; the text's x only when t > 0).
  static std::pair<float, float> CentredX(float w, float t) { return {-t / 2, w / 2}; }
  // The size an icon's picture is drawn at in its slot: scaled down, with
  // its proportions kept, to fit `bound`; a picture that fits keeps its size.
  static engine::Vector2 FitIcon(engine::Vector2 picture, engine::Vector2 bound);

  void Refresh(const Params& p);
  bool IsDone() const;
  // A slot's icon answered (the CDN's answer, or a test).
  void OnIconLoaded(int32_t slot, bool ok, engine::Vector2 pictureSize);
  int32_t ShownMedal() const { return shownMedal_; }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> rankTop, rankOther;
  engine::Ref<engine::Image> rankImage, lightImage;
  engine::Ref<engine::Text> rankText;
  std::vector<std::shared_ptr<engine::Sprite>> rankSprites, lightSprites;
  std::vector<engine::Ref<engine::GameObject>> rewardItem;
  std::vector<engine::Ref<engine::RawImage>> rewardIcons;
  std::vector<engine::Ref<engine::Text>> rewardValues;
  int32_t rewardItemWidth = 150;
  // The room an icon has in its slot; a larger picture is scaled into it.
  engine::Vector2 rewardIconBound{56, 56};
  int32_t itemCount = 0;
  int32_t itemDoneCount = -1;

 private:
  std::vector<int32_t> values_;
  std::vector<std::shared_ptr<RawImageTextureTarget>> targets_;
  int32_t shownMedal_ = -1;
};

class NovaLeagueRewardPopup : public engine::ComponentOf<NovaLeagueRewardPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_NovaLeague_Reward";
  struct Params : Popup::Params {
    int32_t itemCount = 0;
    std::function<void(NovaLeagueRewardPopup*, int32_t, engine::GameObject*)> createItemCallback;
  };
  // The contents' height for `rows` rows: sized for five, one pitch per row
  // more or fewer.
  static float ContentsHeight(float defaultContentsHeight, float pitch, int32_t rows) {
    return defaultContentsHeight + pitch * static_cast<float>(rows - 5);
  }
  void OnBuild() override;
  void OnClose() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> itemBase, itemType;
  // The contents the rows' height sizes: the scrolled list in the frame
  // (a table taller than the screen scrolls inside the popup); the frame
  // itself without one.
  engine::Ref<engine::GameObject> listContents;
  engine::Vector2 itemInterval{0, 96};
  std::vector<engine::Ref<engine::GameObject>> items;
  float defaultContentsHeight = 480;
  float defaultItemBasePosY = -48;
  bool isInit = false;
};

class NovaLeagueFeePlayPopup : public engine::ComponentOf<NovaLeagueFeePlayPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_NovaLeague_FeePlay";
  struct Params : Popup::Params {
    int32_t PaymentCat = 0;  // 3 rhythm points, else diamonds
    int32_t price = 0;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<engine::Text> priceText;
  std::vector<std::shared_ptr<engine::Sprite>> cashTypeSprites;  // 0 diamond, 1 rhythm point
  engine::Ref<engine::Image> cashTypeImage;
};

class NovaLeagueRankingPopup : public engine::ComponentOf<NovaLeagueRankingPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_NovaLeague_Ranking";
  struct Params : Popup::Params {
    std::optional<RankingItemParams> itemParams;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<LeagueRankingRow> rankingItem;
};

void RegisterNovaLeagueTemplates();

}  // namespace gn
