/*
 * On enabling, raises the object by the summed local heights of its anchor and the anchor's
 * parent, if the screen is tall enough.
 */
#include "play/render/fever_image_position.h"

#include <cmath>

#include "app/ui/kit/screen_helper.h"
#include "engine/device/screen.h"

namespace gn {

using Ext::Quarn3D::ScreenHelper;

void FeverImagePosition::OnEnable() {
  const float sum = (anchorTransform ? anchorTransform->localPosition().y : 0) +
                    (parentTransform ? parentTransform->localPosition().y : 0);
  // Missing references count as 0; a sum of 0 leaves the position alone.
  if (sum != 0) Inspection(sum);
}

void FeverImagePosition::Inspection(float sumValue) {
  const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height())};
  if (ScreenHelper::GetAspectRatio(screen) >= ScreenHelper::RATIO_16V10)
    transform()->SetLocalPosition({0, std::fabs(sumValue), 0});
}

}  // namespace gn
