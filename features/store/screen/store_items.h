#pragma once
// The item views of the store's rows: picture and price for every row, and
// per kind the badges, counts, remaining time and buttons of its row. Each
// view keeps the last parameter it drew; the parameters are plain values
// built by the store's row builders.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "client/model/payment_category.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "features/store/catalogue/payment_category_control.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class StoreItem : public engine::ComponentOf<StoreItem, View> {
 public:
  using Currency = PaymentCategoryControl::PaymentCash::TYPE;
  struct Param {
    virtual ~Param() = default;
    std::shared_ptr<WWWFile::DownloadPath> productPath;
    std::string price;
    // The currency the price is paid in; NONE shows no currency.
    Currency currency = Currency::NONE;
  };

  StoreItem() = default;
  StoreItem(const StoreItem& other)
      : engine::ComponentOf<StoreItem, View>(other),
        rawImageBox(other.rawImageBox),
        textPrice(other.textPrice),
        priceIcon(other.priceIcon) {}

  // Keeps the parameter, loads the picture, writes the price, then the
  // view's own drawing.
  void Refresh(std::shared_ptr<const Param> p);
  const Param* LastParam() const { return param_.get(); }

  void OnDestroy() override;
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(rawImageBox, textPrice, priceIcon); }

  // Shows the currency's picture just left of the price text (centred in
  // its box), or hides it without a currency or a price.
  static void PlaceCurrencyIcon(engine::Image* icon, const engine::Text* price, Currency currency);

  engine::Ref<engine::RawImage> rawImageBox;
  engine::Ref<engine::Text> textPrice;
  engine::Ref<engine::Image> priceIcon;

 protected:
  virtual void OnRefresh() {}
  // Wires the view's own buttons (a copied button starts without listeners).
  virtual void WireButtons() {}
  // A press on the button of `go` raises `evt` with `payload` (the view's
  // object when null).
  void Wire(engine::GameObject* go, int32_t evt, engine::GameObject* payload = nullptr);
  // Shows or hides an object that may be missing from the layout.
  static void SetActive(engine::GameObject* go, bool active);
  static void SetAlpha(engine::Graphic* graphic, float alpha);
  std::shared_ptr<const Param> param_;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
};

// The diamond packs' view: picture and price only.
class DiamondStoreItem : public engine::ComponentOf<DiamondStoreItem, StoreItem> {};

class RecommendStoreItem : public engine::ComponentOf<RecommendStoreItem, StoreItem> {
 public:
  enum class EVENT : int32_t { Detail = 10 };
  struct Param : StoreItem::Param {
    bool isCount = false;
    std::string count;
    bool isSoldout = false;
    std::optional<std::string> remainDays;
    bool isTimeLimit = false;
    std::string timeLimitHeader;
    bool igonre = false;
    bool pointState = false;
    std::string pointRewardValue;
    engine::Color32 pointRewardColor{255, 255, 255, 255};
  };

  RecommendStoreItem() = default;
  RecommendStoreItem(const RecommendStoreItem& other);

  // Writes the countdown only when it changed.
  void RefreshRemainingTime(std::string_view text);

  void VisitRefs(engine::RefVisitor& v) override {
    StoreItem::VisitRefs(v);
    v(objTimeLimit, headerTimeLimit, textTimeLimit, objCount, textCount, btnDetail, objSoldOut, objCompleted,
      textRemainDays, pointRewardObj, pointRewardCircle, pointValue);
  }

  engine::Ref<engine::GameObject> objTimeLimit;
  engine::Ref<engine::Text> headerTimeLimit;
  engine::Ref<engine::Text> textTimeLimit;
  engine::Ref<engine::GameObject> objCount;
  engine::Ref<engine::Text> textCount;
  engine::Ref<engine::GameObject> btnDetail;
  engine::Ref<engine::GameObject> objSoldOut;
  engine::Ref<engine::GameObject> objCompleted;
  engine::Ref<engine::Text> textRemainDays;
  engine::Ref<engine::GameObject> pointRewardObj;
  engine::Ref<engine::Image> pointRewardCircle;
  engine::Ref<engine::Text> pointValue;

 protected:
  void OnRefresh() override;
  void WireButtons() override;
};

class SpecialStoreItem : public engine::ComponentOf<SpecialStoreItem, StoreItem> {
 public:
  enum class EVENT : int32_t { Detail = 20, Buy = 21, Use = 22, Large = 23 };
  struct Param : StoreItem::Param {
    bool igonre = false, isUse = false, isUse2 = false, isBuy2 = false, isInventory = false, isTimeLimit = false;
    std::string timeLimitHeader;
    int64_t count = 0;
    bool isSecondPrice = false;
    std::string secondprice;
    bool largeButton = false;
    std::string usedCount;
    std::string largeTitle;
    PaymentCategory category = PaymentCategory::MAX;
  };

  SpecialStoreItem() = default;
  SpecialStoreItem(const SpecialStoreItem& other);

  void RefreshRemainingTime(std::string_view text);
  PaymentCategory Category() const { return category_; }

  void VisitRefs(engine::RefVisitor& v) override {
    StoreItem::VisitRefs(v);
    v(objTimeLimit, headerTimeLimit, textTimeLimit, countBackground, countNumber, btnDetail, btnUse, btnBuy, btnBuy2,
      btnUse2, largeRawImageBox, largeTitle, largeGrade, largeCover, selectPrice);
  }

  engine::Ref<engine::GameObject> objTimeLimit;
  engine::Ref<engine::Text> headerTimeLimit;
  engine::Ref<engine::Text> textTimeLimit;
  engine::Ref<engine::Image> countBackground;
  engine::Ref<engine::Text> countNumber;
  engine::Ref<engine::GameObject> btnDetail;
  engine::Ref<engine::Button> btnUse;
  engine::Ref<engine::GameObject> btnBuy;
  engine::Ref<engine::GameObject> btnBuy2;
  engine::Ref<engine::Button> btnUse2;
  engine::Ref<engine::RawImage> largeRawImageBox;
  engine::Ref<engine::Text> largeTitle;
  engine::Ref<engine::Text> largeGrade;
  engine::Ref<engine::GameObject> largeCover;
  engine::Ref<engine::Text> selectPrice;
  // The two looks of the count badge and of each use button (off, on):
  // the orange and the green deep enough for their white texts to read.
  engine::Color countLooks[2] = {engine::Color(0.4f, 0.4f, 0.45f, 1), engine::Color(0.75f, 0.4f, 0.1f, 1)};
  engine::Color useLooks[2] = {engine::Color(0.4f, 0.4f, 0.45f, 1), engine::Color(0.2f, 0.6f, 0.35f, 1)};

 protected:
  void OnRefresh() override;
  void WireButtons() override;

 private:
  PaymentCategory category_ = PaymentCategory::MAX;
  std::shared_ptr<RawImageTextureTarget> largeTarget_;
};

class CardPackStoreItem : public engine::ComponentOf<CardPackStoreItem, StoreItem> {
 public:
  enum class EVENT : int32_t { Detail = 60 };
  struct Param : StoreItem::Param {
    bool isNormal = false, isReflection = false, isYears = false;
    std::shared_ptr<WWWFile::DownloadPath> iconPath;
    std::shared_ptr<WWWFile::DownloadPath> previewPath;
  };

  CardPackStoreItem() = default;
  CardPackStoreItem(const CardPackStoreItem& other);

  void VisitRefs(engine::RefVisitor& v) override {
    StoreItem::VisitRefs(v);
    v(cardPack, previewButton, holderObject);
  }
  engine::Ref<engine::RawImage> cardPack;
  engine::Ref<engine::GameObject> previewButton;
  // The grid button that holds the item, named after its grid position.
  engine::Ref<engine::GameObject> holderObject;

 protected:
  void OnRefresh() override;
  void WireButtons() override;

 private:
  std::shared_ptr<RawImageTextureTarget> iconTarget_;
};

class InvenExpandStoreItem : public engine::ComponentOf<InvenExpandStoreItem, StoreItem> {
 public:
  struct Param : StoreItem::Param {
    bool isPriceMax = false;
    std::string priceMax, currentQuantity, IncreasedQuantity;
  };

  InvenExpandStoreItem() = default;
  InvenExpandStoreItem(const InvenExpandStoreItem& other);

  void VisitRefs(engine::RefVisitor& v) override {
    StoreItem::VisitRefs(v);
    v(currentQuantity, increasedQuantity, objPrice, objPriceMax, textPriceMax, holder);
  }
  engine::Ref<engine::Text> currentQuantity;
  engine::Ref<engine::Text> increasedQuantity;
  engine::Ref<engine::GameObject> objPrice;
  engine::Ref<engine::GameObject> objPriceMax;
  engine::Ref<engine::Text> textPriceMax;
  // The button that holds the item: not pressable once every step is bought.
  engine::Ref<engine::Button> holder;

 protected:
  void OnRefresh() override;
};

}  // namespace gn
