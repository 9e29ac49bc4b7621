/*
 * Works out which sides of the design rectangle the screen leaves uncovered and lays bars along
 * them, or shows a ratio frame instead. Compute does the arithmetic without touching the object;
 * UpdateScreenSize stores its result, and DoUpdate applies it to the images. Awake registers the
 * object as the shared instance and asks for bars.
 */
#include "app/ui/bezel.h"

#include <algorithm>

#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/ui/image.h"

namespace gn {
namespace {
engine::Ref<Bezel>& InstanceRef() {
  static engine::Ref<Bezel> instance;
  return instance;
}

// Sizes the bar and puts one of its edges at a coordinate, keeping its pivot:
// `edge` 0 the left (or bottom) edge, 1 the right (or top) edge.
void Place(engine::Image* image, engine::Vector2 size, int axis, float at, float edge) {
  if (!image) return;
  auto* rt = dynamic_cast<engine::RectTransform*>(image->transform());
  if (!rt) return;
  rt->SetSizeDelta(size);
  const float extent = axis == 0 ? size.x : size.y;
  const float pivot = axis == 0 ? rt->pivot().x : rt->pivot().y;
  // The anchored position is that of the pivot. A left bar 10 wide with pivot 0.5, its right edge
  // (1) at -320, gets -320 + (0.5 - 1) * 10 = -325 and so covers -330 to -320.
  const float centre = at + (pivot - edge) * extent;
  rt->SetAnchoredPosition(axis == 0 ? engine::Vector2(centre, 0) : engine::Vector2(0, centre));
}
}  // namespace

Bezel* Bezel::Instance() { return InstanceRef().get(); }

void Bezel::Awake() {
  InstanceRef() = this;
  CheckBezelImage(true);
}

void Bezel::OnDestroy() {
  // A newer bezel may have registered since, and its registration must survive this one's end.
  if (InstanceRef().get() == this) InstanceRef().Reset();
}

Bezel::Layout Bezel::Compute(engine::Vector2 design, engine::Vector2 screen) {
  Layout out;
  float a = design.x / design.y;
  float c = screen.x / screen.y;
  float span;
  // Equal ratios take the second branch: the gap is then 0 and the thickness ends at the minimum
  // of 10.
  const bool wider = a < c;
  if (wider) {
    out.useLeft = out.useRight = true;
    span = design.y;
  } else {
    out.useTop = out.useBottom = true;
    span = design.x;
    a = design.y / design.x;
    c = screen.y / screen.x;
  }
  // Half the uncovered length goes to each side, plus 4 units. Design 640 x 480 on 1920 x 1080:
  // 480 * (1.778 - 1.333) / 2 + 4 is about 110.7, cut to 110, with length 484.
  out.bezelMinSize = static_cast<int32_t>(std::max(span * (c - a) * 0.5f + 4, 10.0f));
  out.bezelMaxSize = static_cast<int32_t>((wider ? design.y : design.x) + 4);
  return out;
}

void Bezel::CheckBezelImage(bool isEnableBezel) {
  UpdateScreenSize();
  // Must follow UpdateScreenSize, which may switch bars on that SetBezelImage switches off again.
  if (!isEnableBezel && Ext::Quarn3D::ScreenHelper::IsEnableResolution()) SetBezelImage();
}

engine::GameObject* Bezel::FrameOf(Ext::Quarn3D::ScreenHelper::ScreenType type) const {
  using T = Ext::Quarn3D::ScreenHelper::ScreenType;
  switch (type) {
    case T::ratio_3v2: return ratio3v2.get();
    case T::ratio_4v3: return ratio4v3.get();
    case T::ratio_16v10: return ratio16v10.get();
    case T::ratio_18v9:
    case T::ratio_18_5v9:
    case T::ratio_19v9:
    case T::ratio_19_5v9: return ratioSide.get();
    default: return nullptr;
  }
}

void Bezel::SetBezelImage() {
  for (engine::Image* bar : {left.get(), top.get(), right.get(), bottom.get()})
    if (bar) bar->gameObject()->SetActive(false);
  engine::GameObject* shown = FrameOf(Ext::Quarn3D::ScreenHelper::GetScreenRatio());
  // When the ratio has no frame, shown is null and matches none of them, so all the assigned
  // frames go off.
  for (engine::GameObject* frame : {ratio3v2.get(), ratio4v3.get(), ratio16v10.get(), ratioSide.get()})
    if (frame) frame->SetActive(frame == shown);
}

void Bezel::UpdateScreenSize() {
  const Layout l = Compute({screenSize.width, screenSize.height},
                           {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
  sides_ = l;
  bezelMinSize = l.bezelMinSize;
  bezelMaxSize = l.bezelMaxSize;
  DoUpdate();
}

void Bezel::DoUpdate() {
  const auto mn = static_cast<float>(bezelMinSize), mx = static_cast<float>(bezelMaxSize);
  auto show = [](engine::Image* image, bool on) {
    if (image) image->gameObject()->SetActive(on);
  };
  show(left.get(), useLeft && sides_.useLeft);
  show(right.get(), useRight && sides_.useRight);
  show(top.get(), useTop && sides_.useTop);
  show(bottom.get(), useBottom && sides_.useBottom);
  // Each bar's inner edge touches the design rectangle, so the bar extends outwards. Placement
  // depends on the authored flag alone, so a bar hidden by the ratio is still positioned.
  if (useLeft) Place(left.get(), {mn, mx}, 0, screenSize.xMin(), 1);
  if (useTop) Place(top.get(), {mx, mn}, 1, screenSize.yMax(), 0);
  if (useRight) Place(right.get(), {mn, mx}, 0, screenSize.xMax(), 0);
  if (useBottom) Place(bottom.get(), {mx, mn}, 1, screenSize.yMin(), 1);
}

}  // namespace gn
