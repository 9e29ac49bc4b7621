#pragma once
// The parameter records of the shared widgets (card widgets, album tiles,
// ranking rows) and the plain inputs the builders of ViewControl read them
// from. Paths are the resource paths of the pictures ("" for none).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/leader_card.h"
#include "client/model/protocol_enums.h"
#include "data/asset/records/store_event_records.h"
#include "engine/core/math.h"

namespace gn {

struct CardViewParams {
  std::string photoPath;
  std::string tierPath;
  int32_t tier = 0;
  bool isRCard = false;
  bool useReflection = false;
  int32_t maxLevel = 0;
  int32_t level = 0;
  bool isMaterialCard = false;
};
struct CardLargeViewParams : CardViewParams {
  std::string emblemPath, themePath, artistPath, backgroundPath;
  std::vector<std::string> backgroundAnimPathList;
  double backgroundAnimTime = 0;
  engine::Vector2 emblemPosition, namePosition, themePosition;
};
struct CardSmallViewParams : CardViewParams {
  bool isEquip = false, isMaterial = false, isNew = false, isLock = false, isStencil = false, isGray = false;
};

// A card's theme type: its background, animation, positions and frames.
struct ThemeTypeInfo {
  std::string backgroundPath;
  std::vector<std::string> backgroundAnimPathList;
  double AnimationTime = 0;
  engine::Vector2 EmblemPosition, NamePosition, ThemePosition;
  // The grade frame: kind 0 large, 1 small.
  std::function<std::string(CardGrade, int32_t kind)> GetGradeImagePath;
};
// A card record with what the builders read from its group, theme and artist:
// the card model's adapter looks them up by the card's code.
struct CardRecordInfo {
  std::string LargeImagePath, SmallImagePath;
  int16_t GroupCode = -1;
  std::string groupEmblemPath;       // the emblem of the card's group deck
  std::string themeSmallNamePath;    // the theme's SmallNameImagePath
  std::string artistNameImagePath;   // the artist's ArtistNameImagePath
  std::string artistLargeEmptyPath;  // the artist's LargeEmptyImagePath
  std::optional<ThemeTypeInfo> themeType;
};
// An owned card (or a leader card read as one); its records are looked up by
// `cardCode`.
struct CardItemInfo {
  int32_t cardCode = 0;
  CardGrade Grade = CardGrade::C;
  bool IsRCard = false, IsReflection = false, IsMaterialCard = false;
  bool IsEquip = false, isMaterial = false, isNew = false, IsLock = false;
  int32_t Level = 0;
  int32_t Score = 0, Energy = 0, ThemeLevel = 0;
};
// The empty-slot pictures of an artist.
struct ArtistInfo {
  std::string LargeEmptyImagePath, SmallEmptyImagePath;
};

struct CardStatInfoViewParams {
  bool isRCard = false;
  int32_t score = 0, energy = 0, maxCardScore = 0, maxCardEnergy = 0;
  float scoreAmount = 0;
  int32_t scoreColor = 0;
};
struct CardThemeInfoViewParams {
  bool isEmpty = false;
  std::string empty;
  int32_t memberCount = 0;
  std::vector<int32_t> themeValues;
  int32_t themeLevel = 0;
  bool isRCard = false;
};

struct AlbumMusicInfo {
  int32_t code = 0;
  std::string albumPath;
  engine::Color32 AlbumColorBg, AlbumColorFont;
  std::string MusicName, DisplayGroupName;
};
// What both album tiles show of a music first.
struct AlbumTileParams {
  std::string albumPath;
  engine::Color bgColor, fontColor;
  std::string musicName, groupName;
};
struct AlbumItemViewParams : AlbumTileParams {
  int32_t starCount = 0;
  int32_t difficult = 0;
  bool isCleared = false;
};

struct AlbumNovaItemViewParams : AlbumTileParams {
  int64_t score = 0;
  int32_t difficult = 0;
  bool isCleared = false;
  int32_t index = 0, addScore = 0, changeCount = 0;
};

struct RankingItemParams {
  enum class TYPE : int32_t { None = 0, My = 1, Promote = 2, Degrade = 3 };
  static constexpr int32_t LOBBY_RANK_NOVA = 1;  // the place of the nova league's rows
  int32_t place = 0;
  TYPE type = TYPE::None;
  bool isTransformRefresh = false;
  std::shared_ptr<const LeagueWeeklyRewardData> rewardInfo;  // none without a class or row
  std::shared_ptr<const ArenaRewardData> rewardArenaInfo;
  int32_t rank = 0;
  double rate = 0;
  std::string emblemPath, profilePath;
  int16_t specialUserCode = 0;
  std::string nickname;
  int64_t score = 0;
  std::string noRecord;
  CardSmallViewParams cardParams;
  std::optional<engine::Color> color;
  bool is1stEffect = false;
};
// A ranking entry (league, arena and nova-league rows read the same fields).
struct RankingInfo {
  int32_t Rank = 0;
  int16_t emblemGroupCode = -1;
  int32_t ProfileCode = -1;
  std::string Name;
  int64_t Score = 0;
  int16_t SpecialUserCode = 0;
  LeaderCard leaderCard;  // card 0: none
};

// What the builders read of the card model: the records behind a card and
// the inventory's rules. The game's wiring installs its adapter at start-up.
class WidgetCardModel {
 public:
  virtual ~WidgetCardModel() = default;
  // The card's record with its group's emblem, its theme, artist and theme
  // type; none for an unknown code.
  virtual std::optional<CardRecordInfo> FindCard(int32_t cardCode) const = 0;
  virtual int32_t MaxCardLevel() const = 0;
  virtual int32_t MaxRCardLevel() const = 0;
  virtual int32_t MaxCardScore() const = 0;
  virtual int32_t MaxCardEnergy() const = 0;
  virtual int32_t MaxRCardTierRange() const = 0;
  virtual int32_t ScoreRCard(int32_t score) const = 0;
  virtual int32_t ModRCardTierValue(int32_t value) const = 0;
  virtual int32_t ScoreRCardTier(int32_t score) const = 0;
  virtual std::vector<int32_t> ThemeAbilityValues() const = 0;
};

// A finished nova-league week's reward, as the player's own row shows it.
struct NovaRewardInfo {
  int64_t Rank = 0;
  int64_t Score = 0;
  double Rate = 0;
  LeaderCard leaderCard;
};

}  // namespace gn
