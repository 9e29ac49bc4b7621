#pragma once
// The card catalogue, by code in table order, and the rehearsal-theme cards
// of each group. Opening it registers every card's small and large picture
// for the bulk media download. Opened after the themes; rebuilt at each
// master-data opening.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class CardControlData : public TableData<CardData> {
 public:
  explicit CardControlData(std::shared_ptr<CardData> record);
  // Kept in the card folder under the card's code with "_s" and "_l".
  std::shared_ptr<WWWFile::DownloadPath> SmallImagePath;
  std::shared_ptr<WWWFile::DownloadPath> LargeImagePath;
  std::array<std::shared_ptr<WWWFile::DownloadPath>, 2> DownloadPaths() const { return {SmallImagePath, LargeImagePath}; }
};

class CardControl : public TableControl<CardControl, CardData, CardControlData> {
 public:
  static void Open();
  // Group code to the codes of its rehearsal-theme cards, in table order;
  // kept from one opening to the next.
  static const std::map<int16_t, std::vector<int16_t>>& RehearsalMAP();
};

}  // namespace gn
