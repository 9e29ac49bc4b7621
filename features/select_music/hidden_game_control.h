#pragma once
// The hidden games, by code in table order. Opening it registers for the bulk
// media download each game's loading picture and, once per song, the song's
// picture, sound and charts (only the forced difficulty's chart when the
// song's first game forces one). Opened after the song catalogue.

#include <memory>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class HiddenGameControlData : public TableData<HiddenGameData> {
 public:
  explicit HiddenGameControlData(std::shared_ptr<HiddenGameData> record);
  // The loading picture, kept in the hidden-game folder under the game's code.
  std::shared_ptr<WWWFile::DownloadPath> LoadingImagePath;
};

class HiddenGameControl : public TableControl<HiddenGameControl, HiddenGameData, HiddenGameControlData> {
 public:
  static void Open();
};

}  // namespace gn
