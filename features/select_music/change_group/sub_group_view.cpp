/*
 * Puts a sub-group's picture, name and selected mark on the view's widgets, skipping the empty
 * references.
 */
#include "features/select_music/change_group/sub_group_view.h"

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"

namespace gn {

void SubGroupView::Set(WWWFile::DownloadPath* groupPath, std::string_view groupName, bool isSelected) {
  targets_.resize(groupImage.size());
  for (size_t i = 0; i < groupImage.size(); ++i) {
    if (!groupImage[i]) continue;
    // Made once per picture and reused by later Set calls; slot i belongs to groupImage[i].
    if (!targets_[i]) targets_[i] = std::make_shared<RawImageTextureTarget>(groupImage[i].get());
    URLsControl::SetCdnTexture(targets_[i], groupPath, nullptr, {}, false, true,
                               {});
  }
  for (auto& text : groupNameText)
    if (text) text->SetText(groupName);
  if (selectedObject && selectedObject->activeSelf() != isSelected) selectedObject->SetActive(isSelected);
}

}  // namespace gn
