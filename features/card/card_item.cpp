/*
 * Fills a card item from a server record and works out its rule values and image paths. Both
 * constructors go through SetAccount, which copies the record and derives the intensify code,
 * bonus value and sell price, the last two from per-grade tables. A closed table or missing row
 * gives 0, so a card made before the tables open keeps zeros until SetAccount runs again.
 */
#include "features/card/card_item.h"

#include <set>
#include <string>

#include "data/storage/storage.h"
#include "features/card/card_intensify_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

const char* GradeName(CardGrade grade) {
  switch (grade) {
    case CardGrade::EMPTY: return "EMPTY";
    case CardGrade::C: return "C";
    case CardGrade::B: return "B";
    case CardGrade::A: return "A";
    case CardGrade::S: return "S";
    case CardGrade::R: return "R";
    case CardGrade::NON: return "NON";
  }
  return "";
}

// The row of a per-grade table, or none (with one warning per table and
// grade) when the table or the row is missing.
template <class Row>
std::shared_ptr<Row> GradeRow(CardGrade grade, const char* table) {
  const auto key = static_cast<int16_t>(grade);
  std::shared_ptr<Row> row = Storage<int16_t, Row>::IsOpened() ? Storage<int16_t, Row>::Find(key) : nullptr;
  if (!row) {
    // Each Row type has its own set, as this is a static inside a template, so a grade is reported
    // once per table.
    static std::set<int16_t> warned;
    if (warned.insert(key).second)
      Ext::DebugX::LogWarning(std::string(table) + ": no row for grade " + std::to_string(key) + ", 0 is used");
  }
  return row;
}

void AddPathSafe(InventoryControl::PathList& list, const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (path) list.push_back(path);
}

}  // namespace

InventoryControl::CardItem::CardItem(gn::Card record) {
  SetAccount(record);
  card_ = CardControl::FindShared(record.cardID);
}

InventoryControl::CardItem::CardItem(Entry card, CardGrade grade, int16_t level) {
  gn::Card record;
  record.grade = grade;
  record.level = level;
  // Without an entry the record keeps its default card id.
  if (card) record.cardID = card->model->code;
  SetAccount(record);
  card_ = std::move(card);
}

void InventoryControl::CardItem::SetAccount(const gn::Card& record) {
  // SetGrade and SetLevel write to Raw only; the values derived below follow at the next
  // SetAccount. The theme level and the catalogue entry are left as they are.
  Raw = record;
  intensifyCode_ = CardIntensifyControl::GetCode(record.grade, record.level);
  const auto bonus = GradeRow<CardGradeBonusData>(record.grade, "CardGradeBonusData");
  cardGradeBonusValue_ = bonus ? bonus->gradeValue : 0.0f;
  const auto sell = GradeRow<CardSellData>(record.grade, "CardSellData");
  sellPrice_ = sell ? sell->price : 0;
}

bool InventoryControl::CardItem::IsMaxLevel() const {
  // A level above the maximum counts as maxed too.
  return Raw.level >= (IsRCard() ? InventoryControl::MaxRCardLevel() : InventoryControl::MaxCardLevel());
}

bool InventoryControl::CardItem::IsReflection() const {
  return Raw.grade == CardGrade::A || Raw.grade == CardGrade::S || Raw.grade == CardGrade::R;
}

std::shared_ptr<CardBalanceData> InventoryControl::CardItem::FindBalanceData() const {
  using Table = Storage<int16_t, CardBalanceData>;
  if (!Table::IsOpened()) return nullptr;
  // For example, B level 3 looks up 3 + 1 x 5 - 1 = 7.
  return Table::Find(static_cast<int16_t>(Raw.level + static_cast<int32_t>(Raw.grade) * 5 - 1));
}

void InventoryControl::CardItem::ExtractLargeImagePath(PathList& list) const {
  if (!card_ || card_->IsMaterial()) return;
  // The emblem is added only if the inventory has a group item for this card's group code.
  if (GroupPtr deck = InventoryControl::FindToGroupItem(card_->GroupCode()))
    if (const GroupControl::Data* group = deck->Group()) AddPathSafe(list, group->EmblemImagePath);
  AddPathSafe(list, card_->LargeImagePath());
  if (const ArtistControl::Data* artist = card_->Artist()) {
    AddPathSafe(list, artist->ArtistNameImagePath());
    AddPathSafe(list, artist->LargeEmptyImagePath());
  }
  if (const auto& theme = card_->Theme()) AddPathSafe(list, theme->SmallNameImagePath());
  if (const auto& type = card_->ThemeType()) {
    AddPathSafe(list, type->BackgroundImagePath());
    AddPathSafe(list, type->GetGradeImagePath(static_cast<int32_t>(Raw.grade), ThemeTypeControl::TYPE::Large));
    if (const auto& frames = type->BackgroundAnimImagePath())
      for (const auto& frame : *frames) AddPathSafe(list, frame);
  }
}

// Unlike the large version, this one also gives a material card its image.
void InventoryControl::CardItem::ExtractSmallImagePath(PathList& list) const {
  if (!card_) return;
  AddPathSafe(list, card_->SmallImagePath());
  if (const auto& type = card_->ThemeType())
    AddPathSafe(list, type->GetGradeImagePath(static_cast<int32_t>(Raw.grade), ThemeTypeControl::TYPE::Small));
}

std::string InventoryControl::CardItem::ToString() const {
  return Format("[CardItem: ObjectID={0}, CardID={1}, Energy={2}, Score={3}, Grade={4}, Level={5}, ThemeLevel={6}]",
                Raw.objectID, Raw.cardID, Raw.energy, Raw.score, GradeName(Raw.grade), Raw.level, themeLevel_);
}

}  // namespace gn
