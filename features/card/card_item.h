#pragma once
// One owned card: the server's record joined with its catalogue entry, with
// the values derived from its grade and level (intensify code, grade bonus
// value, sell price) and the card rules computed from them.

#include <cstdint>
#include <memory>
#include <string>

#include "client/model/grant_records.h"
#include "data/asset/records/catalogue_records.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"

namespace gn {

class InventoryControl::CardItem {
 public:
  using Entry = std::shared_ptr<const CardControl::Data>;

  explicit CardItem(gn::Card record);
  // A fresh card of a definition: object id 0, stats 0, not equipped, not
  // locked.
  CardItem(Entry card, CardGrade grade, int16_t level);

  // The server record; every stat reads and writes through it.
  gn::Card Raw;
  // Picked as an intensify material by the inventory scene; carries the
  // "new" mark.
  bool isMaterial = false;
  bool isNew = false;

  int64_t ObjectID() const { return Raw.objectID; }
  int16_t CardID() const { return Raw.cardID; }
  int16_t Energy() const { return Raw.energy; }
  void SetEnergy(int16_t v) { Raw.energy = v; }
  int16_t Score() const { return Raw.score; }
  void SetScore(int16_t v) { Raw.score = v; }
  int16_t Level() const { return Raw.level; }
  void SetLevel(int16_t v) { Raw.level = v; }
  CardGrade Grade() const { return Raw.grade; }
  void SetGrade(CardGrade v) { Raw.grade = v; }
  bool IsEquip() const { return Raw.isEquip; }
  void SetIsEquip(bool v) { Raw.isEquip = v; }
  bool IsLock() const { return Raw.isLock; }
  void SetIsLock(bool v) { Raw.isLock = v; }

  // The catalogue entry; none when the code is not in the catalogue.
  const Entry& Card() const { return card_; }
  int16_t IntensifyCode() const { return intensifyCode_; }
  float CardGradeBonusValue() const { return cardGradeBonusValue_; }
  int32_t SellPrice() const { return sellPrice_; }
  int32_t ThemeLevel() const { return themeLevel_; }
  void SetThemeLevel(int32_t v) { themeLevel_ = v; }

  int32_t StatSummary() const { return Raw.score + Raw.energy; }
  bool IsMaxLevel() const;
  bool IsRCard() const { return Raw.grade == CardGrade::R; }
  bool IsReflection() const;
  bool IsMaterialCard() const { return card_ && card_->IsMaterial(); }
  // The catalogue's group, artist and theme codes; -1 without an entry.
  int16_t GroupCode() const { return card_ ? card_->GroupCode() : int16_t{-1}; }
  int16_t ArtistCode() const { return card_ ? card_->ArtistCode() : int16_t{-1}; }
  int16_t ThemeCode() const { return card_ ? card_->ThemeCode() : int16_t{-1}; }

  // Replaces the record and recomputes the derived values.
  void SetAccount(const gn::Card& record);
  // The stat-range row under level + grade x 5 - 1; none when absent.
  std::shared_ptr<CardBalanceData> FindBalanceData() const;
  // The paths the large and the small card widget need, each only when it
  // exists; nothing for a material card's large widget.
  void ExtractLargeImagePath(PathList& list) const;
  void ExtractSmallImagePath(PathList& list) const;
  std::string ToString() const;

 private:
  Entry card_;
  int16_t intensifyCode_ = -1;
  float cardGradeBonusValue_ = 0;
  int32_t sellPrice_ = 0;
  int32_t themeLevel_ = 0;
};

}  // namespace gn
