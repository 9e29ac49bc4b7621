#pragma once
// The picture of a selectable-card ticket in the reward popup: a raw image that shows
// the item's CDN picture, its size set by the layout.

#include <memory>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/ui/image.h"

namespace gn {

class SelectCardRewardItem : public engine::ComponentOf<SelectCardRewardItem, View> {
 public:
  using View::Refresh;
  // Loads the picture at `path` into the image; no path leaves it as it is.
  void Refresh(WWWFile::DownloadPath* path);
  engine::RawImage* Image() const { return image.get(); }
  // The image lets go of its texture with the item.
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(image);
  }

  engine::Ref<engine::RawImage> image;

 private:
  // The loader holds its target weakly, so the item keeps it for as long as
  // a picture may arrive.
  std::shared_ptr<RawImageTextureTarget> target_;
};

}  // namespace gn
