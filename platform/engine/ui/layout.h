#pragma once
// Layout: groups that place their active children in a row, a column or a
// grid; content-size fitters that size a rect to its preferred size; layout
// elements that override a child's preferred size or leave it out. Canvases
// lay out their trees once per frame before drawing; ForceRebuildLayoutImmediate
// does it at once for one subtree.
//
// Preferred sizes: a layout element's when set (>= 0), else a group's
// (paddings, children and spacings), else a graphic's (an image's sprite, a
// text's lines), else 0. Groups that control a child's size give it its
// preferred size (or the whole inner size across the axis when they force
// expansion); otherwise the child keeps its size. Children are placed from
// the upper-left inside the paddings, the block aligned by childAlignment.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/text_generator.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// A layout component's settings are plain fields that callers set directly,
// so no setter can note a change. Each enabled one is watched instead: a
// frame's layout compares the settings with those it last saw.
using LayoutSettings = std::array<float, 16>;

class LayoutSettingsWatch {
 public:
  LayoutSettingsWatch() = default;
  LayoutSettingsWatch(const LayoutSettingsWatch&) : LayoutSettingsWatch() {}
  LayoutSettingsWatch& operator=(const LayoutSettingsWatch&) = delete;

 protected:
  ~LayoutSettingsWatch();
  // Watches the component this is part of while it is enabled (null: not).
  void Watch(const Component* component);
  virtual LayoutSettings Settings() const = 0;
  // Whether the layout places or sizes anything on the component's node
  // (groups and fitters do; layout elements only feed sizes).
  virtual bool Arranges() const { return true; }

 private:
  friend bool LayoutSettingsChanged();
  friend void LayOutCanvasTrees();
  const Component* component_ = nullptr;
  LayoutSettings seen_{};
};

// Whether any watched layout component's settings differ from the last call
// (when it was first watched, from then); the new settings count as seen.
bool LayoutSettingsChanged();

class LayoutElement : public ComponentOf<LayoutElement>, public LayoutSettingsWatch {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;

  void OnEnable() override { Watch(this); }
  void OnDisable() override { Watch(nullptr); }

 protected:
  LayoutSettings Settings() const override;
  bool Arranges() const override { return false; }
};

class LayoutGroup : public ComponentKindOf<LayoutGroup>, public LayoutSettingsWatch {
 public:
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  // The group's preferred size from its children.
  virtual Vector2 PreferredSize() const = 0;
  // Places (and, when controlling, sizes) the children inside the group's rect.
  virtual void Arrange() = 0;

  void OnEnable() override { Watch(this); }
  void OnDisable() override { Watch(nullptr); }

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;
  LayoutSettings Settings() const override;
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
 public:
  Vector2 PreferredSize() const override;
  void Arrange() override;
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
 public:
  Vector2 PreferredSize() const override;
  void Arrange() override;
};

enum class GridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Cells of one size, row by row from the upper-left.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
 public:
  Vector2 cellSize{100, 100};
  Vector2 gridSpacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  Vector2 PreferredSize() const override;
  void Arrange() override;

 protected:
  LayoutSettings Settings() const override;

 private:
  int Columns(int children) const;
};

// Minimum sizes are not kept apart: MinSize fits like PreferredSize.
enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public LayoutSettingsWatch {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void OnEnable() override { Watch(this); }
  void OnDisable() override { Watch(nullptr); }

 protected:
  LayoutSettings Settings() const override;
};

// The preferred size of a rect as the layout sees it.
Vector2 LayoutPreferredSize(const RectTransform* rect);
// Lays out the subtree now: fitters bottom-up, then groups top-down.
void ForceRebuildLayoutImmediate(RectTransform* root);
// Lays out the trees of every active and enabled canvas, as
// ForceRebuildLayoutImmediate on each root canvas would, visiting only the
// nodes with a group or a fitter: which they are, deepest first, is kept
// until the tree's structure changes.
void LayOutCanvasTrees();

}  // namespace engine
