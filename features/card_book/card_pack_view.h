#pragma once
// A card pack's picture with an optional sweeping reflection, used by the
// store's pack rows, the gift popup and the pack opening of the card reveal.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/ui/image.h"

namespace gn {

class CardPackView : public engine::ComponentOf<CardPackView, View> {
 public:
  enum class TYPE : int32_t { Normal = 0, Premium = 1 };
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

  CardPackView() = default;
  CardPackView(const CardPackView& other) : engine::ComponentOf<CardPackView, View>(other), pack(other.pack),
                                            reflection(other.reflection) {}

  engine::Ref<engine::RawImage> pack;
  engine::Ref<engine::GameObject> reflection;

  // Shows the CDN picture at `path` and tells the callback whether it came;
  // without a path or picture widget the callback hears false at once.
  void UpdateImage(const PathPtr& path, std::function<void(bool)> callback);
  // Shows or hides the reflection; the pack type does not change the look.
  void Refresh(TYPE type, bool isReflection);

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(pack, reflection);
  }

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
};

}  // namespace gn
