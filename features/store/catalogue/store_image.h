#pragma once
// The pictures of a store row: one name per language variant in the row
// (the first for every language but esES, the second for esES), made into a
// download path of folder + code + suffix + ".i.bytes" and kept once made,
// one path per variant.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/asset_path_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class StoreImage {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  // `otherSuffix` is the suffix of every language but esES ("_ja", "_jp",
  // "_ja_s"); `zhSuffix` that of esES. `reversed` takes the names the other
  // way round (the first for esES).
  StoreImage(FolderBuilder& (*folder)(), std::string otherSuffix, std::string zhSuffix, bool reversed = false)
      : folder_(folder), otherSuffix_(std::move(otherSuffix)), zhSuffix_(std::move(zhSuffix)), reversed_(reversed) {}

  // The path for the chosen language. Throws CatalogueError when the name
  // list has no name for that variant.
  PathPtr Path(const std::vector<std::string>& names, int32_t code) const;

 private:
  FolderBuilder& (*folder_)();
  std::string otherSuffix_;
  std::string zhSuffix_;
  bool reversed_;
  mutable std::array<PathPtr, 2> cache_{};
};

}  // namespace gn
