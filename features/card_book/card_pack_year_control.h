#pragma once
// The card packs of each year, by code. Rebuilt at each master-data opening,
// after the extra resources whose pictures are the packs' icons.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

// One yearly pack: the row, its theme list and its icon paths, read once.
class CardPackYearEntry : public TableData<CardPackYearData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  // The pack sizes the icon list is indexed by.
  enum class CardPackYearCountType : int32_t { FIVE = 0, TEN = 1, THIRTY = 2 };

  explicit CardPackYearEntry(std::shared_ptr<CardPackYearData> record);
  const std::string& Name() const { return model->name; }
  PaymentCategory Category() const { return model->category; }
  // The theme codes of the pack's JSON list; empty when absent, empty or unreadable.
  const std::vector<int16_t>& ThemeList() const { return themes_; }
  // The icon of a pack of `count` cards: the first icon, except on a yearly
  // kind, where 30 takes the third and 10 the second (the first when the
  // list is shorter); none without icons or for an entry "0".
  PathPtr GetIconPath(int32_t count) const;

 private:
  std::vector<int16_t> themes_;
  std::vector<PathPtr> icons_;  // one per entry of the row's list; none for "0"
};

class CardPackYearControl : public TableControl<CardPackYearControl, CardPackYearData, CardPackYearEntry> {
 public:
  // The icon of the first pack of the kind in the catalogue's order; none when
  // closed, when no pack has the kind, or when that pack has no such icon.
  static CardPackYearEntry::PathPtr FindCategoryIconPath(PaymentCategory category, int32_t count);
};

}  // namespace gn
