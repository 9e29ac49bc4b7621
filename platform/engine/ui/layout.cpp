/*
 * Computes preferred sizes of UI rects and places the children of layout groups in rows, columns
 * or grids. Work enters through LayOutCanvasTrees, which runs over a cached list of nodes, or
 * ForceRebuildLayoutImmediate, which recurses through one subtree; both hand nodes to LayOutNode
 * twice, with fitters applied in the first pass alone. Groups measure children through
 * LayoutPreferredSize, which asks nested groups in turn, so a size request can descend several
 * levels. Enabled layout components sit in one shared registry that serves both the detection of
 * changed settings and the building of the cached list.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Holds raw pointers, so an entry has to leave before its component dies; Watch(nullptr) and the
// destructor see to that.
std::vector<LayoutSettingsWatch*>& Watched() {
  static std::vector<LayoutSettingsWatch*> watched;
  return watched;
}

// The children a group lays out: active rect transforms not left out.
template <class F>
void ForEachLayoutChild(const Transform* t, F&& f) {
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!c->gameObject()->activeSelf()) continue;
    auto* rt = ComponentCast<RectTransform>(c);
    if (!rt) continue;
    // A disabled LayoutElement has no say: its child is laid out even when ignoreLayout is set.
    if (auto* e = c->gameObject()->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled() && e->ignoreLayout)
      continue;
    f(rt);
  }
}

LayoutGroup* GroupOf(const GameObject* go) {
  auto* g = go->GetComponent<LayoutGroup>();
  return g && g->isActiveAndEnabled() ? g : nullptr;
}

// Sets a child's size and places its rect's upper-left corner at (x, -y) of
// the parent's upper-left, keeping its pivot.
void Place(RectTransform* child, float x, float y, float w, float h) {
  // With both anchors on one point the size delta is the size itself. The position is that of the
  // pivot, with y pointing up: a 60 x 40 child with pivot (0.5, 0.5) placed at (70, 30) gets the
  // anchored position (100, -50).
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  child->SetSizeDelta({w, h});
  const Vector2 p = child->pivot();
  child->SetAnchoredPosition({x + p.x * w, -(y + (1 - p.y) * h)});
}

// Measures a child without changing it. An axis the group does not control keeps the child's
// present size. Expansion along the axis is not applied here, because it depends on the total of
// all children; ArrangeLinear adds it afterwards.
Vector2 ChildSize(const LayoutGroup& g, RectTransform* c, float innerCross, bool horizontal) {
  const Vector2 pref = LayoutPreferredSize(c);
  const Rect r = c->rect();
  float w = g.childControlWidth ? pref.x : r.width;
  float h = g.childControlHeight ? pref.y : r.height;
  // Across the axis, forcing expansion fills the inner size.
  if (horizontal && g.childControlHeight && g.childForceExpandHeight) h = innerCross;
  if (!horizontal && g.childControlWidth && g.childForceExpandWidth) w = innerCross;
  return {w, h};
}

// Two walks over the children (sizes, then places), so nothing is allocated.
void ArrangeLinear(LayoutGroup& g, bool horizontal) {
  auto* self = ComponentCast<RectTransform>(g.transform());
  if (!self) return;
  const Rect r = self->rect();
  const float innerW = r.width - g.padding.left - g.padding.right;
  const float innerH = r.height - g.padding.top - g.padding.bottom;
  const float inner = horizontal ? innerW : innerH, cross = horizontal ? innerH : innerW;
  int n = 0;
  float total = 0;
  ForEachLayoutChild(g.transform(), [&](RectTransform* c) {
    const Vector2 s = ChildSize(g, c, cross, horizontal);
    total += horizontal ? s.x : s.y;
    ++n;
  });
  // Leaving here keeps the gap count n - 1 from going negative and the division by n below from
  // dividing by zero.
  if (n == 0) return;
  total += g.spacing * static_cast<float>(n - 1);
  // Spare room along the axis: to the children when forcing expansion, else to the alignment.
  const bool expand = horizontal ? g.childForceExpandWidth : g.childForceExpandHeight;
  const bool control = horizontal ? g.childControlWidth : g.childControlHeight;
  float extraEach = 0;
  // Children that already overflow are not shrunk. With inner 300, children of 60 and 80 and
  // spacing 20, total is 160 and each child gains 70, giving slots of 130 and 150. Setting total
  // to inner leaves no room for the alignment to shift.
  if (expand && inner > total) {
    extraEach = (inner - total) / static_cast<float>(n);
    total = inner;
  }
  const int anchor = static_cast<int>(g.childAlignment);
  // The anchor value is read as row * 3 + column, each step worth half of the spare room: 0 gives
  // (0, 0), 4 gives (0.5, 0.5) and 8 gives (1, 1).
  const float hAlign = static_cast<float>(anchor % 3) * 0.5f, vAlign = static_cast<float>(anchor / 3) * 0.5f;
  // The spare room may be negative: inner 100 and total 160 at alignment 0.5 start the row 30
  // before the padding, so it overflows equally at both ends.
  float pos = (horizontal ? g.padding.left : g.padding.top) + (inner - total) * (horizontal ? hAlign : vAlign);
  ForEachLayoutChild(g.transform(), [&](RectTransform* c) {
    // Measured again before this child's own Place changes its rect, so the walk steps by the
    // sizes that were summed above.
    Vector2 s = ChildSize(g, c, cross, horizontal);
    const float slot = (horizontal ? s.x : s.y) + extraEach;
    // A controlled child grows to fill its slot, which makes the slot alignment below zero. An
    // uncontrolled one keeps its size and is aligned within the slot.
    if (control) (horizontal ? s.x : s.y) = slot;
    if (horizontal) {
      const float y = g.padding.top + (innerH - s.y) * vAlign;
      Place(c, pos + (slot - s.x) * hAlign, y, s.x, s.y);
    } else {
      const float x = g.padding.left + (innerW - s.x) * hAlign;
      Place(c, x, pos + (slot - s.y) * vAlign, s.x, s.y);
    }
    pos += slot + g.spacing;
  });
}

// Sums along the axis and takes the largest child across it. Forced expansion is left out on
// purpose of the across size: counting it would feed the group's current size back into its
// preferred size. Widths of 60 and 80 with spacing 20 and paddings of 5 give 170; a group without
// children prefers its paddings alone.
Vector2 PreferredLinear(const LayoutGroup& g, bool horizontal) {
  float along = 0, across = 0;
  int n = 0;
  ForEachLayoutChild(g.transform(), [&](RectTransform* c) {
    const Vector2 pref = LayoutPreferredSize(c);
    const Rect r = c->rect();
    const float w = g.childControlWidth ? pref.x : r.width, h = g.childControlHeight ? pref.y : r.height;
    along += horizontal ? w : h;
    across = std::max(across, horizontal ? h : w);
    ++n;
  });
  if (n > 1) along += g.spacing * static_cast<float>(n - 1);
  const float padW = g.padding.left + g.padding.right, padH = g.padding.top + g.padding.bottom;
  return horizontal ? Vector2{along + padW, across + padH} : Vector2{across + padW, along + padH};
}

// One node's share of a layout pass: its fitter (in the first pass), then
// its group. Its children were laid out before it.
void LayOutNode(Transform* t, bool fit) {
  auto* rt = ComponentCast<RectTransform>(t);
  if (!rt) return;
  // The fitter goes before the group, because Arrange reads the rect that the fitter sets.
  if (fit) {
    if (auto* f = t->gameObject()->GetComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) {
      const Vector2 pref = LayoutPreferredSize(rt);
      Vector2 size = rt->sizeDelta();
      if (f->horizontalFit != FitMode::Unconstrained) size.x = pref.x;
      if (f->verticalFit != FitMode::Unconstrained) size.y = pref.y;
      rt->SetSizeDelta(size);
    }
  }
  if (LayoutGroup* g = GroupOf(t->gameObject())) g->Arrange();
}

// Children come before their parent in both passes, so a fitter measures children that are already
// sized. Inactive children are skipped with their whole subtree, while the root itself is not
// checked.
void FitAndArrange(Transform* t, bool fit) {
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (c->gameObject()->activeInHierarchy()) FitAndArrange(c, fit);
  }
  LayOutNode(t, fit);
}

// The nodes a canvas frame lays out, deepest first; a node's children are
// all deeper than it, and nodes of one depth do not reach into each other's
// subtrees, so this order lays out as the walk of each tree would. Valid
// while the structure count stands: any object or component made, switched
// or removed changes it, so no node here is gone.
struct CanvasLayoutPlan {
  // Keeps the first call from taking an initial structure count of 0 for a plan already built.
  bool made = false;
  uint64_t structure = 0;
  std::vector<std::pair<int, Transform*>> nodes;  // depth, node
};

CanvasLayoutPlan& Plan() {
  static CanvasLayoutPlan plan;
  return plan;
}

// The node's depth, when an active and enabled canvas stands at or above it.
bool DepthUnderCanvas(const Transform* t, int& depth) {
  bool underCanvas = false;
  depth = 0;
  // The walk goes on to the root after a canvas is found, so depths are counted from the root
  // (which gets 1) and can be compared between trees.
  for (const Transform* p = t; p; p = p->parent(), ++depth)
    if (!underCanvas)
      if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) underCanvas = true;
  return underCanvas;
}

}  // namespace

// Passing null returns before Settings() is reached, which matters here: the derived part that
// implements it is already destroyed.
LayoutSettingsWatch::~LayoutSettingsWatch() { Watch(nullptr); }

void LayoutSettingsWatch::Watch(const Component* component) {
  auto& watched = Watched();
  // Removing first keeps a component that is watched twice down to one entry.
  std::erase(watched, this);
  component_ = component;
  if (!component) return;
  watched.push_back(this);
  // Starting from the present settings means that becoming watched does not itself count as a
  // settings change.
  seen_ = Settings();
}

// Does not stop at the first difference. Each watch has to record its new settings now, or the
// remaining ones would report the same change again on the next call.
bool LayoutSettingsChanged() {
  bool changed = false;
  for (LayoutSettingsWatch* w : Watched()) {
    const LayoutSettings now = w->Settings();
    if (now == w->seen_) continue;
    w->seen_ = now;
    changed = true;
  }
  return changed;
}

void LayOutCanvasTrees() {
  auto& plan = Plan();
  if (!plan.made || plan.structure != ChangeCount::StructureNow()) {
    plan.made = true;
    plan.structure = ChangeCount::StructureNow();
    plan.nodes.clear();
    for (LayoutSettingsWatch* w : Watched()) {
      // An entry in the registry has a non-null component_, since Watch adds it only after the
      // null check. Layout elements give no node of their own.
      Transform* node = w->Arranges() ? w->component_->transform() : nullptr;
      int depth = 0;
      if (node && DepthUnderCanvas(node, depth)) plan.nodes.emplace_back(depth, node);
    }
    // Deepest first; a node with both a fitter and a group once.
    std::sort(plan.nodes.begin(), plan.nodes.end(), [](const auto& a, const auto& b) {
      // Comparing the pointers within a depth puts equal nodes next to each other, which
      // std::unique needs. std::less is used because a plain < on unrelated pointers has no
      // guaranteed order.
      return a.first != b.first ? a.first > b.first : std::less<Transform*>()(a.second, b.second);
    });
    plan.nodes.erase(std::unique(plan.nodes.begin(), plan.nodes.end()), plan.nodes.end());
  }
  for (const auto& [depth, node] : plan.nodes) LayOutNode(node, true);
  // Sizes set by the first pass may change what the inner groups arrange.
  for (const auto& [depth, node] : plan.nodes) LayOutNode(node, false);
}

LayoutSettings LayoutElement::Settings() const {
  return {ignoreLayout ? 1.0f : 0.0f, preferredWidth, preferredHeight};
}

// A field that the layout reads must be listed here, or setting it directly will go unnoticed by
// LayoutSettingsChanged.
LayoutSettings LayoutGroup::Settings() const {
  return {padding.left,
          padding.right,
          padding.top,
          padding.bottom,
          spacing,
          static_cast<float>(childAlignment),
          childControlWidth ? 1.0f : 0.0f,
          childControlHeight ? 1.0f : 0.0f,
          childForceExpandWidth ? 1.0f : 0.0f,
          childForceExpandHeight ? 1.0f : 0.0f};
}

// The base class fills slots 0 to 9, so the grid's begin at 10. Slot 15 is the last of the array:
// another field here needs a larger LayoutSettings.
LayoutSettings GridLayoutGroup::Settings() const {
  LayoutSettings s = LayoutGroup::Settings();
  s[10] = cellSize.x;
  s[11] = cellSize.y;
  s[12] = gridSpacing.x;
  s[13] = gridSpacing.y;
  s[14] = static_cast<float>(constraint);
  s[15] = static_cast<float>(constraintCount);
  return s;
}

LayoutSettings ContentSizeFitter::Settings() const {
  return {static_cast<float>(horizontalFit), static_cast<float>(verticalFit)};
}

// An enabled group hides a graphic on the same object. The element then overrides each axis by
// itself, and 0 is a real override because only negative values mean unset.
Vector2 LayoutPreferredSize(const RectTransform* rect) {
  if (!rect) return {};
  const GameObject* go = rect->gameObject();
  Vector2 size;
  if (LayoutGroup* g = GroupOf(go)) {
    size = g->PreferredSize();
  } else if (auto* gr = go->GetComponent<Graphic>(); gr && gr->isActiveAndEnabled()) {
    size = {gr->preferredWidth(), gr->preferredHeight()};
  }
  if (auto* e = go->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

void ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  FitAndArrange(root, true);
  // Sizes set by the first pass may change what the inner groups arrange.
  FitAndArrange(root, false);
}

Vector2 HorizontalLayoutGroup::PreferredSize() const { return PreferredLinear(*this, true); }
void HorizontalLayoutGroup::Arrange() { ArrangeLinear(*this, true); }
Vector2 VerticalLayoutGroup::PreferredSize() const { return PreferredLinear(*this, false); }
void VerticalLayoutGroup::Arrange() { ArrangeLinear(*this, false); }

// Returns at least 1, so callers can divide by it, but a fixed column count may exceed the number
// of children; callers cap it.
int GridLayoutGroup::Columns(int children) const {
  if (children <= 0) return 1;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return std::max(1, constraintCount);
    case GridConstraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up, so 7 children in 2 rows need 4 columns.
      return (children + rows - 1) / rows;
    }
    case GridConstraint::Flexible:
    default: {
      auto* self = ComponentCast<RectTransform>(transform());
      const float inner = self ? self->rect().width - padding.left - padding.right : cellSize.x;
      // n columns take n cells and n - 1 gaps, so adding one gap to the inner width lets both be
      // divided together: (396 + 10) / (100 + 10) is 3.69, hence 3 columns.
      const int fit = static_cast<int>(std::floor((inner + gridSpacing.x) / (cellSize.x + gridSpacing.x)));
      return std::clamp(fit, 1, children);
    }
  }
}

Vector2 GridLayoutGroup::PreferredSize() const {
  int n = 0;
  ForEachLayoutChild(transform(), [&](RectTransform*) { ++n; });
  // Capping at n makes two children under a fixed count of three ask for two columns of width. An
  // empty grid counts one column and no rows.
  const int cols = std::min(Columns(n), std::max(n, 1)), rows = n > 0 ? (n + cols - 1) / cols : 0;
  return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * gridSpacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y};
}

// Aligns the block of cells as a whole, so a short last row starts at the block's left edge.
// Children take cellSize whatever the control and expand flags say, and the gaps come from
// gridSpacing, not spacing.
void GridLayoutGroup::Arrange() {
  auto* self = ComponentCast<RectTransform>(transform());
  if (!self) return;
  int n = 0;
  ForEachLayoutChild(transform(), [&](RectTransform*) { ++n; });
  if (n == 0) return;
  const int cols = std::min(Columns(n), n), rows = (n + cols - 1) / cols;
  const Rect r = self->rect();
  const float blockW = cols * cellSize.x + (cols - 1) * gridSpacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * gridSpacing.y;
  const int anchor = static_cast<int>(childAlignment);
  const float hAlign = static_cast<float>(anchor % 3) * 0.5f, vAlign = static_cast<float>(anchor / 3) * 0.5f;
  const float x0 = padding.left + (r.width - padding.left - padding.right - blockW) * hAlign;
  const float y0 = padding.top + (r.height - padding.top - padding.bottom - blockH) * vAlign;
  int i = 0;
  ForEachLayoutChild(transform(), [&](RectTransform* c) {
    // With 3 columns, child 4 lands in column 1 of row 1.
    const int col = i % cols, row = i / cols;
    Place(c, x0 + col * (cellSize.x + gridSpacing.x), y0 + row * (cellSize.y + gridSpacing.y), cellSize.x, cellSize.y);
    ++i;
  });
}

}  // namespace engine
