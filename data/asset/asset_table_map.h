#pragma once
// The table map: every master-data record type the client loads, under the
// name the server gives it in the asset list (its class name), with the file
// of its local copy in the data folder and its key width. Built afresh for
// each loading, in this order.

#include <memory>
#include <string>
#include <vector>

#include "client/model/protocol_enums.h"
#include "data/asset/table_decoder.h"

namespace gn {

struct AssetTableEntry {
  std::string serverKey;
  std::string fileName;  // in the data folder, e.g. "msd.bin"
  std::unique_ptr<ITableType> type;
  bool cached = false;   // loaded through the per-channel store cache
};

class AssetTableMap {
 public:
  // The map for a build of `channel` (the diamond store keeps only its rows).
  static std::vector<AssetTableEntry> Build(Channel channel);
};

}  // namespace gn
