#pragma once
// The question before a song's download: the album picture, the group and
// song names, the download size and a tip line, with OK and cancel.

#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "data/tip_view.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_managed.h"

namespace engine {
class RawImage;
}

namespace gn {

class DownloadConfirmPopup : public engine::ComponentOf<DownloadConfirmPopup, Popup> {
 public:
  struct Params : Popup::Params {
    std::shared_ptr<WWWFile::DownloadPath> albumPath;
    std::string groupName;
    std::string musicName;
    std::string downloadSize;
    float tipDelayTime = 0;
    float tipDisplayTerm = 0;
    TipView::OnMessageCallback delegateTipMessage;
  };

  void OnBuild() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(albumImage, groupText, musicNameText, sizeText, tipView);
  }

  engine::Ref<engine::RawImage> albumImage;
  engine::Ref<engine::Text> groupText;
  engine::Ref<engine::Text> musicNameText;
  engine::Ref<engine::Text> sizeText;
  engine::Ref<TipView> tipView;

 private:
  // The loader holds its target weakly: the popup keeps it while it lives.
  std::shared_ptr<ICdnTextureTarget> albumTarget_;
};

}  // namespace gn
