#pragma once
// One sub-group toggle of the inventory's member chooser: the group's emblem
// on every picture, its name on every text, and a mark for the sub-group the
// inventory shows now.

#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

class SubGroupView : public engine::ComponentOf<SubGroupView, View> {
 public:
  void Set(WWWFile::DownloadPath* groupPath, std::string_view groupName, bool isSelected);

  void VisitRefs(engine::RefVisitor& v) override { v(toggle, selectedObject, groupImage, groupNameText); }

  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::GameObject> selectedObject;
  std::vector<engine::Ref<engine::RawImage>> groupImage;
  std::vector<engine::Ref<engine::Text>> groupNameText;

 private:
  // The loader holds its targets weakly: the view keeps them while it lives.
  std::vector<std::shared_ptr<RawImageTextureTarget>> targets_;
};

}  // namespace gn
