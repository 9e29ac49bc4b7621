/*
 * Picks a row's picture by language and answers repeat calls from the cache, without looking at
 * `names` or `code` again.
 */
#include "features/store/catalogue/store_image.h"

#include "data/locale_control.h"
#include "features/store/catalogue/store_catalogue.h"

namespace gn {

StoreImage::PathPtr StoreImage::Path(const std::vector<std::string>& names, int32_t code) const {
  const size_t variant = LocaleControl::LanguageBuiltInType() == Language::esES ? 1 : 0;
  if (cache_[variant]) return cache_[variant];
  // Reversed, esES reads names[0] and the others names[1]; the suffix and the cache slot still
  // follow `variant`.
  const size_t name = reversed_ ? 1 - variant : variant;
  if (name >= names.size())
    throw CatalogueError("the image list of row " + std::to_string(code) + " has no name " + std::to_string(name));
  auto path = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
      names[name], folder_(), std::to_string(code), variant == 1 ? zhSuffix_ : otherSuffix_));
  cache_[variant] = path;
  return path;
}

}  // namespace gn
