#pragma once
// The quit question of the lobby's and the title's back key. With a banner
// for the language (extra resource 950 for language code 2, else 909) the
// picture is preloaded under the loading indicator and "Custom/Popup_Exit"
// shows it; without one the two-button notice asks. OK quits. The callback is
// called once when the question closes (before quitting); a second Open
// answers the earlier caller false first.

#include <functional>
#include <memory>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"

namespace gn {

class RawImageTextureTarget;

class ExitAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopup = "Custom/Popup_Exit";

  static void Open(CompleteCallback callback);
  static bool IsOpened();
  // The banner's touch: the configured page in the system browser.
  static void OnClickImage();
};

class ExitPopup : public engine::ComponentOf<ExitPopup, Popup> {
 public:
  enum class EVENT : int32_t { Image = 0 };
  struct Params : Popup::Params {
    std::shared_ptr<WWWFile::DownloadPath> imagePath;
  };

  void OnAwake() override;
  void OnBuild() override;
  void OnBack() override { Popup::OnBack(); }
  // The banner's touch handler.
  void OnClickImage();
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(imageButton);
  }

  engine::Ref<engine::Button> imageButton;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
};

}  // namespace gn
