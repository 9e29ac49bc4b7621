#pragma once
// One opened mail: "Custom/Popup_Message_Contents" with the body, the mail's
// picture (or, for a gift without one, the gift's picture) and the take
// button. The refund notice ("Custom/Popup_Refund") uses the same popup with
// only the common fields. Hiding and showing touch only the contents frame,
// and showing keeps the result the popup will report.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "engine/tasks/task.h"
#include "foundation/absolute_uri.h"
#include "foundation/date_time.h"

namespace engine {
class Image;
class LayoutGroup;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class MessageContentsPopup : public engine::ComponentOf<MessageContentsPopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_Message_Contents";
  enum class GiftType : int32_t { RhythmPoint = 0, Headphone = 1, CardPackPremium = 2 };

  struct Params : Popup::Params {
    std::optional<WWWFile::DownloadPath> imageDownloadPath;
    std::optional<AbsoluteUri> imageURI;
    DateTime expiredTime = DateTime::DateNone;
    int64_t objectID = 0;
    bool isReceipt = false;
    std::string receiptText;
    bool isGift = false;
    GiftType giftType = GiftType::RhythmPoint;
    int32_t quantity = 0;
    std::function<void(int64_t id, MessageContentsPopup* popup)> OnClickedReceiptHandler;
    std::function<void(const AbsoluteUri& uri, MessageContentsPopup* popup)> OnClickedImageHandler;
  };

  // The gift sprite of a kind and quantity: the kind's index, except for a
  // premium card pack: 4 for 30, 3 for 10, 2 otherwise.
  static int32_t GiftSpriteIndex(GiftType type, int32_t quantity);

  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  void Show() override;
  void Hide() override;
  void UpdateImage(const WWWFile::DownloadPath& path);
  void UpdateImageGift(GiftType type, int32_t quantity);
  void ReceiptComplete();
  void OnClickedReceipt();
  void OnClickedImage();
  bool IsActiveScroll() const { return isActiveScroll; }
  int32_t ShownGiftSprite() const { return shownGift_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(objReceiptBtn, objReceiptBtnArea, imageReceiptIcon, textReceipt, itemsRectTransform, layoutGroup, imageGiftParent,
      imageGift, picture, pictureParent, body, bodyScroll);
  }

  engine::Ref<engine::GameObject> objReceiptBtn;
  engine::Ref<engine::GameObject> objReceiptBtnArea;
  engine::Ref<engine::Image> imageReceiptIcon;
  engine::Ref<engine::Text> textReceipt;
  engine::Ref<engine::RectTransform> itemsRectTransform;
  // The body's vertical layout: picture, gift picture, text.
  engine::Ref<engine::LayoutGroup> layoutGroup;
  engine::Ref<engine::GameObject> imageGiftParent;
  engine::Ref<engine::Image> imageGift;
  std::vector<std::shared_ptr<engine::Sprite>> giftSprites;
  // The mail's picture (a button over it takes the touch) and its frame.
  engine::Ref<engine::RawImage> picture;
  engine::Ref<engine::GameObject> pictureParent;
  engine::Ref<engine::Text> body;
  engine::Ref<engine::ScrollRect> bodyScroll;
  bool isActiveScroll = false;

 private:
  const Params* MailParams() const { return dynamic_cast<const Params*>(GetParam()); }
  void StartResize();
  engine::Task ResizeTask();

  std::shared_ptr<RawImageTextureTarget> target_;
  engine::TaskHandle resize_;
  int32_t shownGift_ = -1;
  engine::Color receiptIconColor_ = engine::Color::white();
  engine::Color receiptTextColor_ = engine::Color::white();
};

}  // namespace gn
