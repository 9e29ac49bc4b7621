#pragma once
// The picture of a material card in the reward popup: a raw image that shows
// the item's CDN picture, sized to the picture.

#include <memory>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/ui/image.h"

namespace gn {

class MaterialCardRewardItem : public engine::ComponentOf<MaterialCardRewardItem, View> {
 public:
  using View::Refresh;
  // Loads the picture at `path` into the image; no path leaves it as it is.
  void Refresh(WWWFile::DownloadPath* path);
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
