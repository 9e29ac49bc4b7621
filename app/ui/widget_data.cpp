// The widget data builders of ViewControl: card widgets, album tiles and
// ranking rows filled from plain records.
#include "app/ui/widget_data.h"

#include "app/ui/view_control.h"

namespace gn {
namespace {
using G = ViewControl::Game;

std::string Frame(const CardRecordInfo& card, CardGrade grade, int32_t kind) {
  if (!card.themeType || !card.themeType->GetGradeImagePath) return {};
  return card.themeType->GetGradeImagePath(grade, kind);
}

int32_t MaxLevel(bool isRCard) { return isRCard ? ViewControl::MaxRCardLevel : ViewControl::MaxCardLevel; }

// The owned card's common fields; kind 0 large, 1 small.
void FillOwned(CardViewParams& p, const CardItemInfo& c, std::string photo, int32_t kind) {
  p.photoPath = std::move(photo);
  p.isMaterialCard = c.IsMaterialCard;
  if (!c.IsMaterialCard) p.tierPath = Frame(c.record, c.Grade, kind);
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
}  // namespace

int32_t ViewControl::MaxCardLevel = 0;
int32_t ViewControl::MaxRCardLevel = 0;
const engine::Color ViewControl::GLINTNOVA_LEAGUE_COLOR{114 / 255.0f, 3 / 255.0f, 218 / 255.0f, 1.0f};
std::function<int32_t()> G::SelectedDifficult;
std::function<int32_t(int32_t, int32_t)> G::GetMusicStarCount;
std::function<bool(int32_t, int32_t)> G::IsCleared;
std::function<bool()> G::IsGlintnovaLeague;
std::function<std::string(int32_t)> G::ProfileImagePath;
std::function<std::string(int16_t)> G::EmblemImagePath;
std::function<int32_t()> G::OwnProfileCode;
std::function<std::string()> G::OwnNickname;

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
    FillOwned(p, *cardItem, cardItem->record.LargeImagePath, 0);
    if (!cardItem->IsMaterialCard) FillLargeExtras(p, cardItem->record);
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
    FillOwned(p, *cardItem, cardItem->record.SmallImagePath, 1);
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
  shared.albumPath = m.albumPath;
  shared.bgColor = ToColor(m.AlbumColorBg);
  shared.fontColor = ToColor(m.AlbumColorFont);
  shared.musicName = m.MusicName;
  shared.groupName = m.DisplayGroupName;
  shared.difficult = G::SelectedDifficult ? G::SelectedDifficult() : 0;
  shared.starCount = G::GetMusicStarCount ? G::GetMusicStarCount(m.code, shared.difficult) : 0;
  shared.isCleared = G::IsCleared && G::IsCleared(m.code, shared.difficult);
  return shared;
}

RankingItemParams& ViewControl::GetRankingItemViewData(const RankingInfo* ranking, int32_t place,
                                                       RankingItemParams::TYPE type, RankingItemParams& shared,
                                                       bool isCardEffectStencil, bool is1stEffect, bool sizeRefresh) {
  shared.type = type;
  if (!ranking) return shared;
  shared.place = place;
  shared.rank = ranking->Rank;
  shared.isTransformRefresh = sizeRefresh;
  shared.emblemPath = ToEmblemPath(ranking->emblemGroupCode);
  const bool mine = type == RankingItemParams::TYPE::My;
  const int32_t profile = mine && G::OwnProfileCode ? G::OwnProfileCode() : ranking->ProfileCode;
  shared.nickname = mine && G::OwnNickname ? G::OwnNickname() : ranking->Name;
  shared.profilePath = ToProfilePath(profile);
  shared.score = ranking->Score;
  shared.cardParams =
      GetSmallCardViewData(ranking->leaderCard ? &*ranking->leaderCard : nullptr, nullptr, isCardEffectStencil);
  if (G::IsGlintnovaLeague && G::IsGlintnovaLeague()) shared.color = GLINTNOVA_LEAGUE_COLOR;
  shared.is1stEffect = is1stEffect;
  shared.specialUserCode = ranking->SpecialUserCode;
  return shared;
}

}  // namespace gn
