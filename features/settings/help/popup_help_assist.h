#pragma once
// The small help popup of a help code ("Custom/Popup_Help"): its pictures
// preloaded as one group under the loading indicator, then a titled popup of
// pages, each with its text and up to two pictures. An unknown code logs
// "NOT Found PopupHelpData CODE : " with the code and calls back at once. The
// callback runs exactly once; a second Open while one runs completes the
// earlier caller first.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/popup.h"
#include "app/ui/raw_image_texture_target.h"
#include "features/settings/help/popup_help_control.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class PopupHelpAssist {
 public:
  static constexpr const char* kPopup = "Custom/Popup_Help";
  static void Open(int16_t helpCode, std::function<void()> callback);
  static void Close();
};

class HelpPopup : public engine::ComponentOf<HelpPopup, Popup> {
 public:
  enum class PAGE_IMAGE_TYPE : int32_t { NO = 0, ONE = 1, SIDE = 2 };
  struct Params : Popup::Params {
    int16_t popupCode = 0;
    std::function<void()> completeCallback;
  };

  engine::Ref<engine::Text> popupTitle;
  engine::Ref<engine::Text> pageLabel;
  engine::Ref<engine::GameObject> oneImage_obj;
  engine::Ref<engine::RawImage> oneImage_img;
  engine::Ref<engine::Text> oneImage_description;
  engine::Ref<engine::GameObject> twoImage_obj;
  engine::Ref<engine::RawImage> twoImageLeft_img;
  engine::Ref<engine::RawImage> twoImageRight_img;
  engine::Ref<engine::Text> twoImage_description;
  engine::Ref<engine::GameObject> noImage_obj;
  engine::Ref<engine::Text> noImage_description;

  int32_t page = 0;
  int32_t maxPage = 0;
  std::optional<PopupHelpControl::Data> data;
  PAGE_IMAGE_TYPE shownType = PAGE_IMAGE_TYPE::NO;

  void OnBuild() override;
  void OnBack() override;
  void OnClose() override;
  void OnDestroy() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnNextPage();
  void VisitRefs(engine::RefVisitor& v) override;
  // The popup's next control is its OK button, shown as a picture.

 private:
  void ShowPage();
  void LoadInto(const engine::Ref<engine::RawImage>& widget, std::shared_ptr<RawImageTextureTarget>& target,
                const PopupHelpControl::Data::Path& path);
  std::function<void()> completeCallback_;
  std::shared_ptr<RawImageTextureTarget> oneTarget_, leftTarget_, rightTarget_;
};

}  // namespace gn
