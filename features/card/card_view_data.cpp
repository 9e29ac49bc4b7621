/*
 * Fills the parameter objects that the card widgets draw from. The four picture builders share
 * FillGraded for the fields common to both sizes, and the two large ones then run FillLargeExtras
 * for names, emblem and background. The fillers write only what the card has data for, so a
 * builder calls Dispose on the target before filling it. The target is the caller's own object and
 * comes back as the return value, except from the stat builder, which returns whether there was a
 * card.
 */
#include "features/card/card_view_data.h"

#include "app/ui/view_control.h"
#include "features/card/group_item.h"

namespace gn {
namespace {

using PathPtr = CardView::PathPtr;
using TYPE = ThemeTypeControl::TYPE;

// EmblemPath returns a reference, so its "no emblem" answer needs an object that outlives the
// call.
const PathPtr kNone;

// The grade's number picks the image: A is 2 and asks for frame 2. EMPTY is turned away before the
// lookup, and a card without a theme type has no frame at any grade.
PathPtr Frame(const CardControl::Data& card, CardGrade grade, TYPE type) {
  const auto& themeType = card.ThemeType();
  if (!themeType || grade == CardGrade::EMPTY) return nullptr;
  return themeType->GetGradeImagePath(static_cast<int32_t>(grade), type);
}

int32_t MaxLevel(bool isRCard) {
  return isRCard ? InventoryControl::MaxRCardLevel() : InventoryControl::MaxCardLevel();
}

// Takes the base Params, so both sizes can pass their own object; `type` must match the widget, as
// it picks both photo and frame. The level is stored as given, without a clamp to maxLevel.
void FillGraded(CardView::Params& p, const CardControl::Data& card, CardGrade grade, int32_t level, TYPE type) {
  p.photoPath = type == TYPE::Large ? card.LargeImagePath() : card.SmallImagePath();
  p.isMaterialCard = card.IsMaterial();
  // Reads the flag set just above. A material card's tierPath is not written here, so it keeps
  // what the caller's Dispose left.
  if (!p.isMaterialCard) p.tierPath = Frame(card, grade, type);
  p.tier = static_cast<int32_t>(grade);
  p.isRCard = grade == CardGrade::R;
  p.maxLevel = MaxLevel(p.isRCard);
  p.level = level;
}

// Each part stands alone: a missing theme or artist skips one picture, while a missing theme type
// ends the fill with emblem and names already set.
void FillLargeExtras(CardLargeView::Params& p, const CardControl::Data& card) {
  if (card.IsMaterial()) return;
  p.emblemPath = CardViewData::EmblemPath(card);
  if (const auto& theme = card.Theme()) p.themePath = theme->SmallNameImagePath();
  if (const ArtistControl::Data* artist = card.Artist()) p.artistPath = artist->ArtistNameImagePath();
  const auto& type = card.ThemeType();
  if (!type) return;
  p.backgroundPath = type->BackgroundImagePath();
  // Copies the path pointers into the widget's list, not the pictures.
  if (const auto& frames = type->BackgroundAnimImagePath()) p.backgroundAnimPathList.assign(frames->begin(), frames->end());
  p.backgroundAnimTime = type->AnimationTime();
  p.emblemPosition = type->EmblemPosition();
  p.namePosition = type->NamePosition();
  p.themePosition = type->ThemePosition();
}

}  // namespace

const PathPtr& CardViewData::EmblemPath(const CardControl::Data& card) {
  // A deck that is found but has no group does not end the search; the card's own group is tried
  // next, and kNone comes last.
  if (InventoryControl::GroupPtr deck = InventoryControl::FindToGroupItem(card.GroupCode()))
    if (const GroupControl::Data* group = deck->Group()) return group->EmblemImagePath;
  if (const GroupControl::Data* group = card.Group()) return group->EmblemImagePath;
  return kNone;
}

CardSmallView::Params& CardViewData::GetSmallCardViewData(const CardItem* card, const ArtistControl::Data* artist,
                                                          bool isStencil, CardSmallView::Params& out) {
  out.Dispose();
  // Set ahead of both branches, so an empty slot gets the same look flags as a card.
  out.isStencil = isStencil;
  out.isGray = false;
  if (card && card->Card()) {
    FillGraded(out, *card->Card(), card->Grade(), card->Level(), TYPE::Small);
    out.useReflection = card->IsReflection();
    out.isEquip = card->IsEquip();
    out.isMaterial = card->isMaterial;
    out.isNew = card->isNew;
    out.isLock = card->IsLock();
  } else if (artist) {
    out.photoPath = artist->SmallEmptyImagePath();
    out.tier = static_cast<int32_t>(CardGrade::NON);
  }
  return out;
}

CardLargeView::Params& CardViewData::GetLargeCardViewData(const CardItem* card, const ArtistControl::Data* artist,
                                                          CardLargeView::Params& out) {
  // Without this, an emblem or background of the object's previous card would remain wherever the
  // new card has none.
  out.Dispose();
  if (card && card->Card()) {
    FillGraded(out, *card->Card(), card->Grade(), card->Level(), TYPE::Large);
    out.useReflection = card->IsReflection();
    FillLargeExtras(out, *card->Card());
  } else if (artist) {
    out.photoPath = artist->LargeEmptyImagePath();
    out.tier = static_cast<int32_t>(CardGrade::NON);
  }
  return out;
}

// There is no owned card here, so the equip, new, lock and reflection fields are not written.
CardSmallView::Params& CardViewData::SetCardSmall(const CardControl::Data& card, CardGrade grade, int32_t level,
                                                  bool isStencil, CardSmallView::Params& out) {
  out.Dispose();
  FillGraded(out, card, grade, level, TYPE::Small);
  out.isStencil = isStencil;
  out.isGray = false;
  return out;
}

CardLargeView::Params& CardViewData::SetCardLarge(const CardControl::Data& card, CardGrade grade, int32_t level,
                                                  CardLargeView::Params& out) {
  out.Dispose();
  FillGraded(out, card, grade, level, TYPE::Large);
  // An owned card reports its own reflection; here the grade decides. NON is 5 and would pass the
  // comparison, so it is excluded by name.
  out.useReflection = static_cast<int32_t>(grade) > static_cast<int32_t>(CardGrade::B) && grade != CardGrade::NON;
  FillLargeExtras(out, card);
  return out;
}

bool CardViewData::GetCardStatInfoViewData(const CardItem* card, CardStatInfoView::Params& out) {
  // Returns ahead of Dispose, which is what leaves the caller's values untouched.
  if (!card) return false;
  out.Dispose();
  out.isRCard = card->IsRCard();
  out.score = card->Score();
  out.energy = card->Energy();
  out.maxCardScore = InventoryControl::MaxCardScore();
  out.maxCardEnergy = InventoryControl::MaxCardEnergy();
  const int32_t range = InventoryControl::MaxRCardTierRange();
  const int32_t place = InventoryControl::ModRCardTierValue(InventoryControl::ScoreRCard(static_cast<int32_t>(card->Score())));
  // The bar shows how far the score lies within its tier: place 30 in a range of 120 gives 0.25,
  // where integer division would give 0. The range check avoids dividing by zero.
  out.scoreAmount = range > 0 ? static_cast<float>(place) / static_cast<float>(range) : 0.0f;
  out.scoreColor = InventoryControl::ScoreRCardTier(card->Score());
  return true;
}

CardThemeInfoView::Params& CardViewData::GetCardThemeInfoViewData(const CardItem* card,
                                                                  CardThemeInfoView::Params& out) {
  out.Dispose();
  if (!card) {
    out.isEmpty = true;
    out.empty = ViewControl::Text(50303002);
    return out;
  }
  // A card with an unknown code has no definition, so only the member count is skipped and the
  // values below are still filled.
  if (card->Card())
    if (const GroupControl::Data* group = card->Card()->Group()) out.memberCount = group->MemberCount();
  out.themeValues = InventoryControl::ThemeAbilityValues();
  out.themeLevel = card->ThemeLevel();
  out.isRCard = card->IsRCard();
  return out;
}

}  // namespace gn
