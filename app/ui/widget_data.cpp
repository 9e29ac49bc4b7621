// The widget data builders of ViewControl: card widgets, album tiles and
// ranking rows filled from plain records.
#include "app/ui/widget_data.h"

#include "app/ui/view_control.h"
#include "data/common_control.h"

namespace gn {
namespace {
using G = ViewControl::Game;

std::string Frame(const CardRecordInfo& card, CardGrade grade, int32_t kind) {
  if (!card.themeType || !card.themeType->GetGradeImagePath) return {};
  return card.themeType->GetGradeImagePath(grade, kind);
}

const WidgetCardModel* Model() { return G::CardModel.get(); }

int32_t MaxLevel(bool isRCard) {
  const WidgetCardModel* m = Model();
  if (!m) return 0;
  return isRCard ? m->MaxRCardLevel() : m->MaxCardLevel();
}

// The records behind an owned card; empty ones for an unknown card.
CardRecordInfo RecordOf(const CardItemInfo& c) { return ViewControl::FindCardRecord(c.cardCode).value_or(CardRecordInfo{}); }

// The owned card's common fields; kind 0 large, 1 small.
void FillOwned(CardViewParams& p, const CardItemInfo& c, const CardRecordInfo& record, int32_t kind) {
  p.photoPath = kind == 0 ? record.LargeImagePath : record.SmallImagePath;
  p.isMaterialCard = c.IsMaterialCard;
  if (!c.IsMaterialCard) p.tierPath = Frame(record, c.Grade, kind);
  p.tier = static_cast<int32_t>(c.Grade);
  p.isRCard = c.IsRCard;
  p.useReflection = c.IsReflection;
  p.maxLevel = MaxLevel(c.IsRCard);
  p.level = c.Level;
}

// A card of a given grade: its common fields; kind 0 large, 1 small.
void FillGraded(CardViewParams& p, const CardRecordInfo& card, CardGrade grade, int32_t level, int32_t kind) {
  p.photoPath = kind == 0 ? card.LargeImagePath : card.SmallImagePath;
  p.tierPath = Frame(card, grade, kind);
  p.tier = static_cast<int32_t>(grade);
  p.isRCard = grade == CardGrade::R;
  p.maxLevel = MaxLevel(p.isRCard);
  p.level = level;
}

void FillLargeExtras(CardLargeViewParams& p, const CardRecordInfo& r) {
  p.emblemPath = r.groupEmblemPath;
  p.themePath = r.themeSmallNamePath;
  p.artistPath = r.artistNameImagePath;
  if (!r.themeType) return;
  p.backgroundPath = r.themeType->backgroundPath;
  p.backgroundAnimPathList = r.themeType->backgroundAnimPathList;
  p.backgroundAnimTime = r.themeType->AnimationTime;
  p.emblemPosition = r.themeType->EmblemPosition;
  p.namePosition = r.themeType->NamePosition;
  p.themePosition = r.themeType->ThemePosition;
}

void AddSafe(std::vector<std::string>& list, const std::string& path) {
  if (!path.empty()) list.push_back(path);
}

engine::Color ToColor(engine::Color32 c) { return engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// The music's picture, colours and names, on either kind of album tile.
void FillAlbum(AlbumTileParams& tile, const AlbumMusicInfo& m) {
  tile.albumPath = m.albumPath;
  tile.bgColor = ToColor(m.AlbumColorBg);
  tile.fontColor = ToColor(m.AlbumColorFont);
  tile.musicName = m.MusicName;
  tile.groupName = m.DisplayGroupName;
}
}  // namespace

const engine::Color ViewControl::GLINTNOVA_LEAGUE_COLOR{114 / 255.0f, 3 / 255.0f, 218 / 255.0f, 1.0f};
std::function<int32_t()> G::SelectedDifficult;
std::function<int32_t(int32_t, int32_t)> G::GetMusicStarCount;
std::function<bool(int32_t, int32_t)> G::IsCleared;
std::function<bool()> G::IsGlintnovaLeague;
std::function<std::string(int32_t)> G::ProfileImagePath;
std::function<std::string(int16_t)> G::EmblemImagePath;
std::function<int32_t()> G::OwnProfileCode;
std::function<std::string()> G::OwnNickname;
std::function<int16_t(int16_t)> G::GroupMemberCount;
std::function<std::shared_ptr<const LeagueWeeklyRewardData>(LeagueWeeklyClass, int32_t)> G::FindWeeklyRewardDetail;
std::function<std::shared_ptr<const ArenaRewardData>(int32_t)> G::FindArenaRewardDetail;
std::shared_ptr<const WidgetCardModel> G::CardModel;

std::optional<CardRecordInfo> ViewControl::FindCardRecord(int32_t cardCode) {
  const WidgetCardModel* m = Model();
  if (!m) return std::nullopt;
  return m->FindCard(cardCode);
}

std::optional<CardItemInfo> ViewControl::LeaderCardItem(const LeaderCard& leader) {
  if (leader.cardID <= 0 || !FindCardRecord(leader.cardID)) return std::nullopt;
  CardItemInfo item;
  item.cardCode = leader.cardID;
  item.Grade = leader.grade;
  item.IsRCard = leader.grade == CardGrade::R;
  item.Level = leader.level;
  return item;
}

std::string ViewControl::ToProfilePath(int32_t code) {
  if (code < 0 || !G::ProfileImagePath) return {};
  return G::ProfileImagePath(code);
}

std::string ViewControl::ToEmblemPath(int16_t code) {
  if (code < 0 || !G::EmblemImagePath) return {};
  return G::EmblemImagePath(code);
}

CardLargeViewParams ViewControl::GetLargeCardViewData(const CardItemInfo* cardItem, const ArtistInfo* artistData) {
  CardLargeViewParams p;
  if (cardItem) {
    const CardRecordInfo record = RecordOf(*cardItem);
    FillOwned(p, *cardItem, record, 0);
    if (!cardItem->IsMaterialCard) FillLargeExtras(p, record);
  } else if (artistData) {
    p.photoPath = artistData->LargeEmptyImagePath;
    p.tier = static_cast<int32_t>(CardGrade::NON);
  }
  return p;
}

CardSmallViewParams ViewControl::GetSmallCardViewData(const CardItemInfo* cardItem, const ArtistInfo* artistData,
                                                      bool isStencil) {
  CardSmallViewParams p;
  if (cardItem) {
    FillOwned(p, *cardItem, RecordOf(*cardItem), 1);
    p.isEquip = cardItem->IsEquip;
    p.isMaterial = cardItem->isMaterial;
    p.isNew = cardItem->isNew;
    p.isLock = cardItem->IsLock;
    p.isStencil = isStencil;
  } else if (artistData) {
    p.photoPath = artistData->SmallEmptyImagePath;
    p.tier = static_cast<int32_t>(CardGrade::NON);
    p.isStencil = isStencil;
  }
  return p;
}

CardLargeViewParams ViewControl::SetCardLarge(const CardRecordInfo& cardData, CardGrade grade, int32_t level) {
  CardLargeViewParams p;
  FillGraded(p, cardData, grade, level, 0);
  p.useReflection = static_cast<int32_t>(grade) >= static_cast<int32_t>(CardGrade::A);
  FillLargeExtras(p, cardData);
  return p;
}

CardSmallViewParams ViewControl::SetCardSmall(const CardRecordInfo& cardData, CardGrade grade, int32_t level,
                                              bool isStencil) {
  CardSmallViewParams p;
  FillGraded(p, cardData, grade, level, 1);
  p.isStencil = isStencil;
  return p;
}

void ViewControl::ExtractLargeImagePath(std::vector<std::string>& pathList, const CardRecordInfo& c, CardGrade grade) {
  AddSafe(pathList, c.groupEmblemPath);
  AddSafe(pathList, c.LargeImagePath);
  AddSafe(pathList, c.artistNameImagePath);
  AddSafe(pathList, c.artistLargeEmptyPath);
  AddSafe(pathList, c.themeSmallNamePath);
  if (!c.themeType) return;
  AddSafe(pathList, c.themeType->backgroundPath);
  AddSafe(pathList, Frame(c, grade, 0));
  for (const std::string& frame : c.themeType->backgroundAnimPathList) AddSafe(pathList, frame);
}

void ViewControl::ExtractSmallImagePath(std::vector<std::string>& pathList, const CardRecordInfo& c, CardGrade grade) {
  AddSafe(pathList, c.SmallImagePath);
  if (c.themeType) AddSafe(pathList, Frame(c, grade, 1));
}

AlbumItemViewParams& ViewControl::GetAlbumItemViewData(const AlbumMusicInfo& m, AlbumItemViewParams& shared) {
  FillAlbum(shared, m);
  shared.difficult = G::SelectedDifficult ? G::SelectedDifficult() : 0;
  shared.starCount = G::GetMusicStarCount ? G::GetMusicStarCount(m.code, shared.difficult) : 0;
  shared.isCleared = G::IsCleared && G::IsCleared(m.code, shared.difficult);
  return shared;
}

namespace {
// During a nova-league play league and arena rows take the league's colour;
// otherwise the colour stays as it was.
void ColorRankingRow(RankingItemParams& p) {
  if (G::IsGlintnovaLeague && G::IsGlintnovaLeague()) p.color = ViewControl::GLINTNOVA_LEAGUE_COLOR;
}

// The steps every ranking row shares; the reward row is the caller's.
void FillRankingRow(const RankingInfo& ranking, int32_t place, RankingItemParams::TYPE type, RankingItemParams& p,
                    bool isCardEffectStencil, bool is1stEffect, bool sizeRefresh) {
  p.place = place;
  p.rank = ranking.Rank;
  p.isTransformRefresh = sizeRefresh;
  p.emblemPath = ViewControl::ToEmblemPath(ranking.emblemGroupCode);
  const bool mine = type == RankingItemParams::TYPE::My;
  const int32_t profile = mine && G::OwnProfileCode ? G::OwnProfileCode() : ranking.ProfileCode;
  p.nickname = mine && G::OwnNickname ? G::OwnNickname() : ranking.Name;
  p.profilePath = ViewControl::ToProfilePath(profile);
  p.score = ranking.Score;
  const std::optional<CardItemInfo> leader = ViewControl::LeaderCardItem(ranking.leaderCard);
  p.cardParams = ViewControl::GetSmallCardViewData(leader ? &*leader : nullptr, nullptr, isCardEffectStencil);
  p.is1stEffect = is1stEffect;
  p.specialUserCode = ranking.SpecialUserCode;
}
}  // namespace

RankingItemParams& ViewControl::GetRankingItemViewData(const RankingInfo* ranking, int32_t place,
                                                       RankingItemParams::TYPE type, RankingItemParams& shared,
                                                       bool isCardEffectStencil, bool is1stEffect, bool sizeRefresh) {
  return GetRankingItemViewData(ranking, place, std::nullopt, type, shared, isCardEffectStencil, is1stEffect,
                                sizeRefresh);
}

RankingItemParams& ViewControl::GetRankingItemViewData(const RankingInfo* ranking, int32_t place,
                                                       std::optional<LeagueWeeklyClass> leagueClass,
                                                       RankingItemParams::TYPE type, RankingItemParams& shared,
                                                       bool isCardEffectStencil, bool is1stEffect, bool sizeRefresh) {
  shared.type = type;
  if (!ranking) return shared;
  shared.rewardInfo = leagueClass && G::FindWeeklyRewardDetail ? G::FindWeeklyRewardDetail(*leagueClass, ranking->Rank)
                                                               : nullptr;
  FillRankingRow(*ranking, place, type, shared, isCardEffectStencil, is1stEffect, sizeRefresh);
  ColorRankingRow(shared);
  return shared;
}

RankingItemParams& ViewControl::GetArenaRankingItemViewData(const RankingInfo* ranking, int32_t place,
                                                            RankingItemParams::TYPE type, RankingItemParams& shared,
                                                            bool isCardEffectStencil, bool is1stEffect,
                                                            bool sizeRefresh) {
  shared.type = type;
  if (!ranking) return shared;
  shared.rewardArenaInfo = G::FindArenaRewardDetail ? G::FindArenaRewardDetail(ranking->Rank) : nullptr;
  FillRankingRow(*ranking, place, type, shared, isCardEffectStencil, is1stEffect, sizeRefresh);
  ColorRankingRow(shared);
  return shared;
}

RankingItemParams ViewControl::GetNovaRankingItemData(const NovaRewardInfo& reward) {
  // The player's own entry: own profile and nickname (a row of type My shows
  // those anyway), the reward's leader card, no special-user mark, rank and
  // score 0 until the reward's are set below.
  RankingInfo own;
  own.ProfileCode = G::OwnProfileCode ? G::OwnProfileCode() : -1;
  own.Name = G::OwnNickname ? G::OwnNickname() : std::string();
  own.leaderCard = reward.leaderCard;
  const std::optional<CardRecordInfo> leader =
      reward.leaderCard.cardID > 0 ? FindCardRecord(reward.leaderCard.cardID) : std::nullopt;
  own.emblemGroupCode = leader ? leader->GroupCode : int16_t{-1};

  RankingItemParams p;
  p.type = RankingItemParams::TYPE::My;
  FillRankingRow(own, RankingItemParams::LOBBY_RANK_NOVA, p.type, p, false, false, false);
  p.rank = static_cast<int32_t>(reward.Rank);
  p.rate = reward.Rate;
  p.score = reward.Score;
  return p;
}

std::optional<CardStatInfoViewParams> ViewControl::GetCardStatInfoViewData(const CardItemInfo* cardItem) {
  if (!cardItem) return std::nullopt;
  CardStatInfoViewParams p;
  p.isRCard = cardItem->IsRCard;
  p.score = cardItem->Score;
  p.energy = cardItem->Energy;
  const WidgetCardModel* m = Model();
  if (!m) return p;
  p.maxCardScore = m->MaxCardScore();
  p.maxCardEnergy = m->MaxCardEnergy();
  const int32_t range = m->MaxRCardTierRange();
  const int32_t place = m->ModRCardTierValue(m->ScoreRCard(cardItem->Score));
  p.scoreAmount = range > 0 ? static_cast<float>(place) / static_cast<float>(range) : 0.0f;
  p.scoreColor = m->ScoreRCardTier(cardItem->Score);
  return p;
}

CardThemeInfoViewParams ViewControl::GetCardThemeInfoViewData(const CardItemInfo* cardItem) {
  CardThemeInfoViewParams p;
  if (!cardItem) {
    p.isEmpty = true;
    p.empty = Text(50303002);
    return p;
  }
  p.memberCount = G::GroupMemberCount ? G::GroupMemberCount(RecordOf(*cardItem).GroupCode) : 0;
  if (const WidgetCardModel* m = Model()) p.themeValues = m->ThemeAbilityValues();
  p.themeLevel = cardItem->ThemeLevel;
  p.isRCard = cardItem->IsRCard;
  return p;
}

AlbumNovaItemViewParams& ViewControl::GetAlbumNovaItemViewData(int32_t index, const AlbumMusicInfo* musicData,
                                                               int64_t score, int32_t changeCount,
                                                               AlbumNovaItemViewParams& shared) {
  shared.difficult = G::SelectedDifficult ? G::SelectedDifficult() : 0;
  if (!musicData) return shared;
  FillAlbum(shared, *musicData);
  shared.score = score;
  shared.index = index;
  // Days 1 to 7 have their own common values; another index would read an
  // unrelated one, so it adds nothing.
  constexpr int32_t kDays = 7;
  const auto day1 = static_cast<int32_t>(CommonCodes::NOVALEAGUE_ADD_SCORE_DAY1);
  shared.addScore =
      index >= 0 && index < kDays ? CommonControl::GetValue(static_cast<CommonCodes>(day1 + index), 0) : 0;
  shared.changeCount = changeCount;
  return shared;
}

}  // namespace gn
