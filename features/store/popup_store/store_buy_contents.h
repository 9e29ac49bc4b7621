#pragma once
// What the buy confirmation shows beyond its common texts: the row's
// picture and icon, the prices with their currencies, the card-pack drawing flags, the expansion's
// sizes and the gift and detail buttons. The buy flows put it into the
// confirmation's parameters (extraData); the confirmation draws from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/cdn/download_path.h"
#include "features/store/catalogue/payment_category_control.h"

namespace gn {

class Popup;

struct StoreBuyContents {
  using Currency = PaymentCategoryControl::PaymentCash::TYPE;
  // StoreBuyPopup's kinds of confirmation.
  enum class TYPE : int32_t { NONE = -1, Diamond = 0, RhythmPoint = 1, Headphone = 2, CardPack = 3, InvenExpand = 4, Recommend = 5, Popup = 6, Special = 7 };
  TYPE type = TYPE::NONE;
  std::shared_ptr<WWWFile::DownloadPath> productPath, iconPath;
  bool isGift = false;
  std::string price;
  bool isSecondPrice = false;
  std::string secondPrice;
  // The currencies the two prices are paid in.
  Currency currency = Currency::NONE;
  Currency secondCurrency = Currency::NONE;
  bool isPriceMax = false;
  std::string priceSymbol;
  int32_t buyCount = 0;
  bool isNormal = false, isReflection = false;
  int32_t packIndex = 0;
  std::string currentQuantity, increasedQuantity;
  std::function<void(gn::Popup*)> giftClickedCallback;
  std::function<void(gn::Popup*)> detailClickedCallback;
};

}  // namespace gn
