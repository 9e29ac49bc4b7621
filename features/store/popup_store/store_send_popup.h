#pragma once
// The gift popup, "Custom/Popup_Store_Send": one input popup in three steps.
// Input: the receiver's nickname (field 0) and an optional message (field 1)
// beside the item's picture and diamond price. Confirmation: the receiver's
// profile picture, nickname and the message (its group only when there is
// one). Result: the sent line and the message. Other players' nicknames and
// messages are plain text here: markup in them is shown as typed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/input_popup.h"
#include "data/cdn/download_path.h"

namespace engine {
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class StoreSendPopup : public engine::ComponentOf<StoreSendPopup, InputPopup> {
 public:
  static constexpr const char* kName = "Custom/Popup_Store_Send";
  static constexpr float kOkBesideCancelX = 132;

  enum class TYPE : int32_t { RhythmPoint = 0, Headphone = 1, CardPack = 2 };
  enum class STATE : int32_t { Input = 0, Confirm = 1, Result = 2 };

  struct Params : InputPopup::Params {
    std::function<void(StoreSendPopup*)> onSendClicked;
    TYPE itemType = TYPE::RhythmPoint;
    std::string headerNickname, headerMessage, guide;
    std::shared_ptr<WWWFile::DownloadPath> productPath;
    std::shared_ptr<WWWFile::DownloadPath> iconPath;  // card packs only
    int32_t price = 0;
    int32_t packIndex = 0;
    std::string profilePath;
    std::string btnOkTextInput, btnCancelTextInput;
    std::string btnOkTextConfirm, btnCancelTextConfirm;
    std::string btnOkTextResult;
  };

  StoreSendPopup() = default;
  StoreSendPopup(const StoreSendPopup& other);

  void RefreshInput();
  void RefreshConfirm(const std::string& profilePath, const std::string& nickname, const std::string& message);
  void RefreshResult(const std::string& detailed, const std::string& message);
  STATE State() const { return state_; }
  const std::string& ProfilePath() const { return profilePath_; }

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    InputPopup::VisitRefs(v);
    v(headerNickname, headerMessage, guide, price, nickname, confirmMessage, resultDetailed, resultMessage, confirmBase,
      confirmMessageBase, resultBase, profile, itemImage, premiumCardPack, priceIcon);
  }

  engine::Ref<engine::Text> headerNickname, headerMessage, guide, price, nickname, confirmMessage, resultDetailed,
      resultMessage;
  engine::Ref<engine::GameObject> confirmBase, confirmMessageBase, resultBase;
  engine::Ref<engine::RawImage> profile, itemImage, premiumCardPack;
  // The diamond beside the price.
  engine::Ref<engine::Image> priceIcon;

 private:
  Params* SendParams() const { return dynamic_cast<Params*>(GetParam()); }
  void SetOk(const std::string& text, float x);

  STATE state_ = STATE::Input;
  std::shared_ptr<RawImageTextureTarget> itemTarget_, iconTarget_;
  std::string profilePath_;
};

void RegisterStoreSendTemplate();

}  // namespace gn
