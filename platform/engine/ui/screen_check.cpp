/*
 * Inspects the last drawn frame and reports touchable elements that a touch cannot reach or that
 * hang off the screen, and texts that are cut, off screen, too faint against their background or
 * still showing a placeholder. A run copies the frame's record into layers sorted bottom to top
 * and derives lookup sets from them; the touch pass and the text pass both read these, so they
 * come after. An optional hook then runs, and duplicates are dropped last. Listing the touchable
 * paths takes the same route, with the touch pass collecting paths instead of testing for covers.
 * The hooks are one shared set that applies to every run.
 */
#include "engine/ui/screen_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Built on first use. SetHooks replaces the whole set, so a hook left empty there is off, and each
// caller tests a hook before calling it.
ScreenCheckHooks& HooksStore() {
  static ScreenCheckHooks hooks;
  return hooks;
}

// One threshold for canvas groups, texts, glyph colours and locks, so they agree on what counts as
// unseen.
constexpr float kInvisibleAlpha = 0.05f;
// A touch-taking graphic covering this share of the screen is a blocker (a blind, a lock).
constexpr float kBlockerShare = 0.9f;
// An edge may lie this far outside before the element counts as cut, which lets rounding pass.
constexpr float kOffScreenSlack = 2.0f;  // pixels
// A sample point with less of it painted than this has no known background and is left out of the
// contrast.
constexpr float kBackgroundCover = 0.9f;

// The values arrive as doubles, so the format may only use floating conversions such as %.0f, for
// whole counts too. Output past 159 characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// Drops the alpha. A channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string Hex(Color c) {
  char buffer[16];
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return buffer;
}

// Undoes the sRGB curve, since luminance has to be summed in linear light: 0.5 becomes about
// 0.214.
double Channel(float v) {
  const double c = std::clamp(static_cast<double>(v), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0.
double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }

Color Over(Color front, Color back) {
  const float a = std::clamp(front.a, 0.0f, 1.0f);
  return {front.r * a + back.r * (1 - a), front.g * a + back.g * (1 - a), front.b * a + back.b * (1 - a), 1};
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool IsDescendantOrSelf(const Transform* t, const Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// The masks and scroll views above an object (itself included for masks).
struct ClipInfo {
  bool underMask = false;    // a mask or rect mask at or above it
  bool underScroll = false;  // a scroll view above it
  const Transform* nearestMask = nullptr;
};

// Walks from the object to the root. A mask on the object itself counts, a scroll view on it does
// not, and disabled ones are passed over.
ClipInfo ClipOf(const GameObject& object) {
  ClipInfo info;
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    const Mask* mask = go->GetComponent<Mask>();
    const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
    if ((mask && mask->isActiveAndEnabled()) || (rectMask && rectMask->isActiveAndEnabled())) {
      // The walk goes upwards, so the first mask met is the nearest; later ones must not replace
      // it.
      if (!info.underMask) info.nearestMask = t;
      info.underMask = true;
    }
    if (t != object.transform())
      if (const ScrollRect* scroll = go->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
        info.underScroll = true;
  }
  return info;
}

// Whether a screen point lies inside every mask above the object.
bool InsideMasks(const GameObject& object, Vector2 point) {
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    const Mask* mask = go->GetComponent<Mask>();
    const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
    if (!((mask && mask->isActiveAndEnabled()) || (rectMask && rectMask->isActiveAndEnabled()))) continue;
    Rect r;
    // A mask whose screen rect cannot be worked out does not rule the point out.
    if (ScreenRectOf(dynamic_cast<const RectTransform*>(t), r) && !r.Contains(point)) return false;
  }
  return true;
}

// Multiplies the alphas of the enabled groups up to the root: 0.5 inside 0.4 gives 0.2. A group
// that ignores its parents still counts itself, then ends the walk.
float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    alpha *= g->alpha();
    if (g->ignoreParentGroups()) break;
  }
  return alpha;
}

Rect ScreenRect() { return Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())); }

// The slack widens the outer rect on every side: with 2, an inner span of -1.5 to 101 is held by 0
// to 100.
bool Holds(const Rect& outer, const Rect& inner, float slack) {
  return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
         inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// Rects that do not meet give a size of 0, never a negative one: spans 0 to 10 and 20 to 30 give
// x0 = 20 and a right edge raised from 10 to 20. Callers can therefore multiply or compare the
// sides directly.
Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool PartlyOff(const Rect& r) {
  const Rect screen = ScreenRect();
  if (!r.Overlaps(screen)) return false;  // wholly off: hidden, not cut
  return !Holds(screen, r, kOffScreenSlack);
}

std::string DescribeRect(const Rect& r) {
  return Format("(%.0f, %.0f", r.xMin(), r.yMin()) + Format(")-(%.0f, %.0f)", r.xMax(), r.yMax());
}

// The frame's graphics bottom first, with their screen rects.
struct Layer {
  // Points into the frame's record, so a layer must not be used once the run that built it is
  // over.
  const DrawnGraphic* drawn;
  Graphic* graphic;
  Rect screen;
  // When false, the screen rect means nothing and must not be read.
  bool hasRect;
  Rect clip;  // the masks' clip on screen, when clipped
};

// Holds the state of one run. The helpers read the layers and sets that Run prepares, so they give
// no useful answer before it. The bottom-first order of the layers is relied on: the touch and
// contrast code walk them backwards to go from the top down.
class Checker {
 public:
  std::vector<std::string>* touchables = nullptr;  // collects the on-screen touchables' paths instead

  void Run(std::vector<ScreenFinding>& out) {
    scene_ = SceneManager::GetActiveScene().IsValid() ? SceneManager::GetActiveScene().name() : std::string();
    const auto& drawn = LastFrameDrawnGraphics();
    layers_.clear();
    layers_.reserve(drawn.size());
    for (const DrawnGraphic& d : drawn) {
      // The graphic may have been destroyed or switched off since the frame was drawn; then there
      // is nothing left to judge.
      Graphic* g = d.graphic.get();
      if (!g || !g->isActiveAndEnabled()) continue;
      Layer layer{&d, g, {}, false, {}};
      layer.hasRect = ScreenRectOf(g->rectTransform(), layer.screen);
      if (d.clipped) layer.clip = DrawnClipOnScreen(d);
      layers_.push_back(layer);
    }
    // Sorting layer decides first, then the order within it, then the drawing sequence. The stable
    // sort leaves full ties as recorded.
    std::stable_sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
      if (a.drawn->sortingLayer != b.drawn->sortingLayer) return a.drawn->sortingLayer < b.drawn->sortingLayer;
      if (a.drawn->sortingOrder != b.drawn->sortingOrder) return a.drawn->sortingOrder < b.drawn->sortingOrder;
      return a.drawn->sequence < b.drawn->sequence;
    });
    drawnUnder_.clear();
    touchUnder_.clear();
    alphaOf_.clear();
    for (const Layer& l : layers_) alphaOf_[l.graphic] = l.drawn->alpha;
    for (const Layer& l : layers_) {
      // Marks the graphic's transform and all its ancestors. The climb stops at the first one
      // already marked, because an earlier climb has marked everything above it, so shared parents
      // are walked once.
      if (l.drawn->visible)
        for (const Transform* t = l.graphic->transform(); t && drawnUnder_.insert(t).second; t = t->parent()) {
        }
      if (l.drawn->takesTouches)
        for (const Transform* t = l.graphic->transform(); t && touchUnder_.insert(t).second; t = t->parent()) {
        }
    }
    const Rect screen = ScreenRect();
    const float screenArea = screen.width * screen.height;
    blockers_.clear();
    for (const Layer& l : layers_)
      if (l.drawn->takesTouches && l.hasRect && screenArea > 0) {
        // Only the part on screen counts, so a huge graphic lying mostly outside is no blocker. On
        // a 1000 by 2000 screen the on-screen part has to reach 1,800,000 square pixels.
        const Rect in = Intersection(l.screen, screen);
        if (in.width * in.height >= kBlockerShare * screenArea) blockers_.insert(l.graphic);
      }
    CheckTouchables(out);
    CheckTexts(out);
    // Called before the duplicates are dropped, so findings it adds fall under the same rule.
    if (HooksStore().moreFindings) HooksStore().moreFindings(out);
    // One finding per rule and object.
    std::set<std::string> seen;
    std::vector<ScreenFinding> unique;
    // The first finding with a key wins. The key holds rule and path only, so siblings of the same
    // name share one finding per rule.
    for (auto& f : out)
      if (seen.insert(f.Key()).second) unique.push_back(std::move(f));
    out = std::move(unique);
  }

 private:
  void Add(std::vector<ScreenFinding>& out, ScreenRule rule, const GameObject& object, std::string what) {
    out.push_back({rule, scene_, ScreenCheck::PathOf(object), std::move(what)});
  }

  void CheckTouchables(std::vector<ScreenFinding>& out) {
    std::vector<Graphic*> hits;
    std::set<const GameObject*> done;
    for (RectTransform* rt : Object::FindObjectsOfType<RectTransform>()) {
      GameObject* go = rt->gameObject();
      bool touchable = false;
      // Ends at the first component that makes the object touchable. A selectable that is switched
      // off ends it too, so a click handler after it is not asked.
      for (int i = 0; i < go->componentCount() && !touchable; ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Selectable*>(c)) {
          if (!s->IsInteractable()) break;  // a switched-off element takes no touches on purpose
          touchable = true;
        } else if (dynamic_cast<PointerClickHandler*>(c)) {
          // A bare click handler has no interactable state of its own, so the canvas groups
          // decide. If they refuse, the next component is still tried.
          touchable = CanvasGroupsAllowInteraction(go);
        }
      }
      if (!touchable || !done.insert(go).second) continue;
      Rect r;
      if (!ScreenRectOf(rt, r) || r.width < 1 || r.height < 1) continue;
      if (GroupAlpha(*go) < kInvisibleAlpha) continue;
      if (!OwnGraphicDrawn(*go)) continue;  // nothing of it is drawn: not on screen
      const Rect screen = ScreenRect();
      if (Holds(r, screen, 0)) continue;  // a blind over the whole screen
      const ClipInfo clip = ClipOf(*go);
      // Under a mask or in a scroll view, hanging over the edge is normal, so only free elements
      // are reported.
      if (PartlyOff(r) && !clip.underMask && !clip.underScroll)
        Add(out, ScreenRule::OffScreen, *go, "touchable element partly off the screen: " + DescribeRect(r));
      const Vector2 centre = r.center();
      // The touch is tried at the centre alone, so an element whose centre is off screen or masked
      // away is not judged further.
      if (!screen.Contains(centre) || !InsideMasks(*go, centre)) continue;
      // Comes after the visibility tests but before the cover tests, so a covered element is
      // listed as well.
      if (touchables) {
        touchables->push_back(ScreenCheck::PathOf(*go));
        continue;
      }
      TouchTargetsAt(centre, hits);
      // Ends up as the place of the topmost hit that reaches the element, or as hits.size() when
      // none does.
      size_t own = hits.size();
      for (size_t i = 0; i < hits.size(); ++i)
        if (IsOwn(*go, hits[i])) {
          own = i;
          break;
        }
      if (own == 0) continue;
      bool blocked = false;
      // Looks only at the graphics above the element's own. One deliberate cover among them (a
      // blocker, a lock, or one the hook accepts) excuses the element. With hits Panel, Label and
      // own at 1, only Panel is tested.
      for (size_t i = 0; i < own && i < hits.size() && !blocked; ++i)
        blocked = blockers_.count(hits[i]) > 0 || IsLockOver(*hits[i], r) ||
                  (HooksStore().coversOnPurpose && HooksStore().coversOnPurpose(*go, *hits[i]->gameObject()));
      if (blocked) continue;
      if (hits.empty()) {
        Add(out, ScreenRule::Covered, *go, "nothing takes a touch at its centre: it cannot be touched");
      } else if (own == hits.size() && !HasTouchTarget(*go)) {
        // Nothing in its subtree takes touches, so moving the cover away would not help; that is
        // why the message differs from the one for a covered element.
        Add(out, ScreenRule::Covered, *go,
            "it has no graphic that takes touches: a touch at its centre goes to " + ScreenCheck::PathOf(*hits[0]->gameObject()));
      } else {
        Add(out, ScreenRule::Covered, *go, "covered by " + ScreenCheck::PathOf(*hits[0]->gameObject()) +
                                               ": a touch at its centre goes there");
      }
    }
  }

  // The touch-taking graphics at a screen point, topmost first, from the
  // frame's record (their rects and masks on screen): the event system's
  // raycast without its per-graphic matrix work.
  void TouchTargetsAt(Vector2 p, std::vector<Graphic*>& out) const {
    out.clear();
    // Counts down with the test before the decrement, so the unsigned index ends at 0 without
    // wrapping and an empty list is fine.
    for (size_t i = layers_.size(); i-- > 0;) {
      const Layer& l = layers_[i];
      // The raycast flag is read live, on top of what the frame recorded, so a graphic that has
      // stopped taking touches since then is left out.
      if (!l.drawn->takesTouches || !l.hasRect || !l.graphic->raycastTarget() || !l.screen.Contains(p)) continue;
      if (l.drawn->clipped && !l.clip.Contains(p)) continue;
      out.push_back(l.graphic);
    }
  }

  // Whether a touch on the hit graphic reaches the element: the graphic is in
  // its subtree, or the pressed handler found from it is the element.
  static bool IsOwn(const GameObject& element, Graphic* hit) {
    GameObject* object = hit->gameObject();
    if (IsDescendantOrSelf(object->transform(), element.transform())) return true;
    GameObject* press = FindEventHandler<PointerDownHandler>(object);
    if (!press) press = FindEventHandler<PointerClickHandler>(object);
    return press == &element;
  }

  // An invisible touch-taking graphic without a handler over the whole
  // element: a lock that swallows touches on purpose.
  bool IsLockOver(Graphic& g, const Rect& element) const {
    // A graphic that is not in the record is taken at full group alpha, leaving its own colour and
    // tint to decide.
    const auto found = alphaOf_.find(&g);
    const float alpha = (found != alphaOf_.end() ? found->second : 1.0f) * g.color().a * g.tint().a;
    if (alpha >= kInvisibleAlpha) return false;
    GameObject* object = g.gameObject();
    // With a handler, the touch would do something, so the graphic is a real control and not a
    // mere lock.
    if (FindEventHandler<PointerDownHandler>(object) || FindEventHandler<PointerClickHandler>(object)) return false;
    Rect r;
    // It must cover the whole element, give or take a pixel; one that covers it in part is still
    // reported.
    return ScreenRectOf(g.rectTransform(), r) && Holds(r, element, 1);
  }

  // The set holds ancestors too, so one lookup answers for the whole subtree: a button without a
  // graphic counts as drawn when its label is.
  bool OwnGraphicDrawn(const GameObject& element) const { return drawnUnder_.count(element.transform()) > 0; }
  bool HasTouchTarget(const GameObject& element) const { return touchUnder_.count(element.transform()) > 0; }

  void CheckTexts(std::vector<ScreenFinding>& out) {
    const ScreenCheckHooks& hooks = HooksStore();
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Layer& l = layers_[i];
      auto* text = dynamic_cast<Text*>(l.graphic);
      if (!text) continue;
      const std::string& shown = text->shownText();
      if (shown.empty()) continue;
      const Color tint = text->tint();
      // Group alpha, colour and tint multiply: 0.2 * 0.4 * 0.5 is 0.04, which is unseen.
      if (l.drawn->alpha * text->color().a * tint.a < kInvisibleAlpha) continue;
      if (l.drawn->clipped) {
        const Rect& clip = l.clip;
        // A text clipped away entirely is not on show, so none of the rules below apply to it.
        if (clip.width <= 0 || clip.height <= 0 || (l.hasRect && !clip.Overlaps(l.screen))) continue;
      }
      const GameObject& go = *text->gameObject();
      RectTransform* rt = text->rectTransform();
      if (!rt) continue;
      const Rect box = rt->rect();
      // Switches off the cut rules only; placeholder, screen edge and contrast are still checked.
      const bool fitsByDesign = hooks.textFitsByDesign && hooks.textFitsByDesign(*text);
      const ClipInfo clip = ClipOf(go);
      // With the mask on the text or its direct parent, running past the box is taken as meant, as
      // that mask trims it. Lines dropped by the layout are reported all the same.
      const bool ownRoom = clip.nearestMask &&
                           (clip.nearestMask == go.transform() || clip.nearestMask == go.transform()->parent());

      // Missing text: a code or a placeholder.
      const std::string_view trimmed = Trim(shown);
      // The placeholder test goes first, so a text gets at most one finding of this rule, and the
      // hook sees the text without its outer white space.
      if (HasPlaceholder(shown)) {
        Add(out, ScreenRule::MissingText, go, "shows a format placeholder: \"" + Shorten(shown) + "\"");
      } else if (hooks.isTextCode && hooks.isTextCode(trimmed)) {
        Add(out, ScreenRule::MissingText, go, "shows the text code " + std::string(trimmed) + " instead of its text");
      }

      // Text cut.
      const TextGenerator::LayoutStats& stats = text->layoutStats();
      // The three cut cases exclude each other: dropped lines first, then too wide, then too high,
      // so a text gets one message at most.
      if (stats.lines > 0 && !fitsByDesign) {
        if (stats.keptLines < stats.lines) {
          if (stats.keptLines == 0)
            Add(out, ScreenRule::TextCut, go,
                Format("never draws: its box is %.0f high, one line needs %.0f", box.height, stats.lineHeight) +
                    " (\"" + Shorten(shown) + "\")");
          else
            Add(out, ScreenRule::TextCut, go,
                Format("keeps %.0f of %.0f lines: ", stats.keptLines, stats.lines) +
                    Format("its box is %.0f high, the text needs %.0f", box.height, stats.height) + " (\"" +
                    Shorten(shown) + "\")");
        } else if (stats.widest > box.width + std::max(1.0f, box.width * 0.02f) && !ownRoom) {
          // The line may exceed the box by 2 percent, at least 1 unit: a box of 200 allows 204, a
          // box of 30 allows 31.
          Add(out, ScreenRule::TextCut, go,
              Format("runs past its box sideways: the line needs %.0f, the box is %.0f wide", stats.widest, box.width) +
                  " (\"" + Shorten(shown) + "\")");
        } else if (text->verticalOverflow() == VerticalWrapMode::Overflow &&
                   stats.height > box.height + 0.4f * stats.lineHeight + 1 && !ownRoom) {
          // Only asked when the text may overflow downwards. The box may be exceeded by 0.4 of a
          // line plus 1: with lines of 30, up to 13 units.
          Add(out, ScreenRule::TextCut, go,
              Format("runs past its box's top or bottom: %.0f lines need %.0f, ", stats.lines, stats.height) +
                  Format("the box is %.0f high", box.height) + " (\"" + Shorten(shown) + "\")");
        }
      }

      const Mesh& mesh = text->mesh();
      if (mesh.vertexCount() == 0) continue;
      Rect ink;
      const Bounds& b = mesh.bounds();
      // Uses the mesh's bounds, not the text's box, as the box may be far larger than the glyphs
      // in it.
      if (!ScreenRectOf(rt, Rect::MinMaxRect(b.min().x, b.min().y, b.max().x, b.max().y), ink)) continue;

      // Off screen.
      if (PartlyOff(ink) && !clip.underMask && !clip.underScroll)
        Add(out, ScreenRule::OffScreen, go, "text partly off the screen: its glyphs lie at " + DescribeRect(ink));

      // Contrast.
      CheckContrast(out, i, *text, ink);
    }
  }

  // Compares the text's commonest colour with the blended background at a grid of points and
  // reports when the median ratio is too low. The index is the text's place in the layers, so what
  // lies below it there is what may be behind it.
  void CheckContrast(std::vector<ScreenFinding>& out, size_t index, const Text& text, const Rect& ink) {
    const Layer& self = layers_[index];
    // The glyphs' colour: the commonest vertex colour, tinted.
    const auto& colours = text.mesh().colors32();
    if (colours.empty()) return;
    std::unordered_map<uint32_t, int> counts;
    // Looks at one vertex in four, taking a glyph as a quad whose corners share a colour.
    for (size_t k = 0; k < colours.size(); k += 4) {
      const Color32 c = colours[k];
      // Packs the four channels into one number to count by; opaque red becomes 0xFF0000FF, and
      // the code below unpacks it the same way.
      ++counts[(uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a];
    }
    uint32_t best = 0;
    int bestCount = -1;
    for (auto [key, n] : counts)
      if (n > bestCount) best = key, bestCount = n;
    Color glyph = Color32(static_cast<uint8_t>(best >> 24), static_cast<uint8_t>(best >> 16),
                          static_cast<uint8_t>(best >> 8), static_cast<uint8_t>(best))
                      .ToColor();
    glyph = Mul(glyph, text.tint());
    // The recorded alpha goes in as well, so a text in a faded group is judged as faint as it
    // looks.
    glyph.a *= self.drawn->alpha;
    if (glyph.a < kInvisibleAlpha) return;

    // The graphics behind the ink, top down.
    std::vector<const Layer*> behind;
    for (size_t k = index; k-- > 0;) {
      const Layer& l = layers_[k];
      if (!l.drawn->visible || !l.hasRect || !l.screen.Overlaps(ink)) continue;
      if (l.drawn->clipped && !l.clip.Overlaps(ink)) continue;
      // Other texts are no background: their rects are mostly gaps between glyphs.
      if (dynamic_cast<const Text*>(l.graphic)) continue;
      behind.push_back(&l);
    }
    // Only the ink that can be seen is sampled, within the text's own clip and the screen.
    const Rect clip = self.drawn->clipped ? Intersection(self.clip, ink) : ink;
    const Rect area = Intersection(clip, ScreenRect());
    if (area.width <= 0 || area.height <= 0) return;
    std::vector<double> ratios;
    const Layer* nearest = nullptr;
    constexpr int kCols = 5, kRows = 3;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        // Samples the middles of a 5 by 3 grid, at 0.1, 0.3 up to 0.9 across, so no point falls on
        // the edge of the ink.
        const Vector2 p{area.xMin() + area.width * (col + 0.5f) / kCols, area.yMin() + area.height * (row + 0.5f) / kRows};
        Color colour{0, 0, 0, 1};
        float cover = 0;
        // Front to back: each layer adds its share of what is still uncovered.
        Color sum{0, 0, 0, 0};
        const Layer* top = nullptr;
        for (const Layer* l : behind) {
          if (!l->screen.Contains(p)) continue;
          if (l->drawn->clipped && !l->clip.Contains(p)) continue;
          Color c;
          if (!ColourAt(*l, p, c)) continue;
          c.a *= l->drawn->alpha;
          if (c.a <= 0.01f) continue;
          if (!top) top = l;
          // A panel at alpha 0.5 takes 0.5 of the point; an opaque one behind it takes (1 - 0.5) *
          // 1 = 0.5, which makes the cover 1.
          const float share = (1 - cover) * c.a;
          sum.r += c.r * share;
          sum.g += c.g * share;
          sum.b += c.b * share;
          cover += share;
          // What lies deeper could hardly change the colour any more.
          if (cover >= 0.98f) break;
        }
        // Too much shows through from something that is not in the layers, so the point tells
        // nothing.
        if (cover < kBackgroundCover) continue;
        // Dividing by the cover makes the colour opaque: a sum of 0.45 at a cover of 0.9 stands
        // for 0.5.
        colour = {sum.r / cover, sum.g / cover, sum.b / cover, 1};
        if (!nearest) nearest = top;
        ratios.push_back(ScreenCheck::ContrastRatio(Over(glyph, colour), colour));
        // Overwritten at each point that counts, so the message shows the last one's colour, while
        // the ratio it prints is the median.
        backgroundSample_ = colour;
      }
    // With fewer than 3 of the 15 points usable, the background is too uncertain for a verdict.
    if (ratios.size() < 3) return;
    std::sort(ratios.begin(), ratios.end());
    // The median keeps a few odd points, such as an icon's edge, from deciding. For an even count
    // it is the upper of the middle two: index 2 of 4.
    const double median = ratios[ratios.size() / 2];
    if (median >= ScreenCheck::kMinContrast) return;
    // The limit in the message is written out by hand, so it has to be changed together with
    // kMinContrast.
    Add(out, ScreenRule::Contrast, *text.gameObject(),
        Format("contrast %.1f:1 (below 3:1) of ", median) + Hex(glyph) + " against " + Hex(backgroundSample_) +
            (nearest ? " of " + ScreenCheck::PathOf(*nearest->graphic->gameObject()) : std::string()) + " (\"" +
            Shorten(text.shownText()) + "\")");
  }

  // The colour a graphic draws at a screen point: its colour and tint, times
  // its texture's pixel there.
  static bool ColourAt(const Layer& l, Vector2 p, Color& out) {
    Graphic* g = l.graphic;
    // This flat colour is also the answer when there is no texture, no pixels to read or no local
    // point. False is kept for graphics that count as drawing nothing here.
    out = Mul(g->color(), g->tint());
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};
    Vector4 border;
    Rect spriteRect;
    bool sliced = false;
    if (auto* image = dynamic_cast<Image*>(g)) {
      // Which part of a partly filled image is painted is not worked out, so it does not count as
      // background.
      if (image->type() == ImageType::Filled && image->fillAmount() < 0.99f) return false;
      if (const auto& sprite = image->sprite()) {
        texture = sprite->texture();
        spriteRect = sprite->rect();
        border = sprite->border();
        sliced = image->type() == ImageType::Sliced || image->type() == ImageType::Tiled;
        // Without its centre only the frame is drawn, and a text inside sees through it.
        if (sliced && !image->fillCenter()) return false;
      }
    } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
      texture = raw->texture();
      uv = raw->uvRect();
      if (texture) spriteRect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    }
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || texture->GetPixels32().empty()) return true;
    Vector2 local;
    RectTransform* rt = g->rectTransform();
    if (!rt || !ScreenPointToLocalPointInRectangle(rt, p, local)) return true;
    const Rect r = rt->rect();
    // The share across the rect, 0 at its left edge and 1 at its right; a rect without width uses
    // the middle.
    float u = r.width > 0 ? (local.x - r.x) / r.width : 0.5f;
    float v = r.height > 0 ? (local.y - r.y) / r.height : 0.5f;
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    float px, py;
    if (sliced) {
      // The middle part stretched over the rect's middle: a text lies there.
      const float x0 = spriteRect.xMin() + border.x, x1 = spriteRect.xMax() - border.z;
      const float y0 = spriteRect.yMin() + border.y, y1 = spriteRect.yMax() - border.w;
      // The borders are cut off first: a sprite from 0 to 30 with borders of 10 leaves 10 to 20,
      // so u = 0.5 reads pixel 15. If the borders leave nothing, the sprite's centre is used.
      px = x1 > x0 ? x0 + (x1 - x0) * u : spriteRect.center().x;
      py = y1 > y0 ? y0 + (y1 - y0) * v : spriteRect.center().y;
    } else {
      // For a raw image the uv rect picks the part shown: x 0.5 and width 0.5 turn u = 0.5 into
      // 0.75 of the texture. For a sprite it stays 0 to 1.
      px = spriteRect.xMin() + spriteRect.width * (uv.x + uv.width * u);
      py = spriteRect.yMin() + spriteRect.height * (uv.y + uv.height * v);
    }
    // At u = 1 the position can equal the texture's width, one past the last pixel, hence the
    // clamp.
    const int tx = std::clamp(static_cast<int>(px), 0, texture->width() - 1);
    const int ty = std::clamp(static_cast<int>(py), 0, texture->height() - 1);
    out = Mul(out, texture->GetPixel(tx, ty).ToColor());
    return true;
  }

  // Returns a view into the caller's text, so that text must outlive the result.
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
      s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
  }

  // "{0}", "{12}", "{0:N0}", "{1,5}".
  static bool HasPlaceholder(std::string_view s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
      if (s[i] != '{') continue;
      size_t k = i + 1;
      while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
      // At least one digit must follow the brace, so "{}" and "{name}" do not count.
      if (k == i + 1 || k >= s.size()) continue;
      if (s[k] == '}') return true;
      if (s[k] == ':' || s[k] == ',') {
        const size_t close = s.find('}', k);
        // The closing brace has to be near, or ordinary prose with braces would match. In "{0:N0}"
        // k is 2 and close is 5, a distance of 3.
        if (close != std::string_view::npos && close - k < 12) return true;
      }
    }
    return false;
  }

  static std::string Shorten(std::string_view s) {
    std::string out;
    for (char c : s) {
      // Cuts after 60 bytes, but only in front of a byte that starts a UTF-8 character, so no
      // character is split and the result may run slightly over. Line breaks become spaces to keep
      // a finding on one line.
      if (out.size() >= 60 && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        out += "...";
        break;
      }
      out += c == '\n' ? ' ' : c;
    }
    return out;
  }

  std::string scene_;
  std::vector<Layer> layers_;
  // Transforms with a visible, or a touch-taking, graphic on them or below them.
  std::unordered_set<const Transform*> drawnUnder_, touchUnder_;
  std::unordered_map<const Graphic*, float> alphaOf_;
  std::set<const Graphic*> blockers_;
  Color backgroundSample_;
};

}  // namespace

// A dash stands in for an unnamed scene, so the path keeps its place in the line.
std::string ScreenFinding::Line() const {
  return std::string(ScreenCheck::RuleName(rule)) + " " + (scene.empty() ? "-" : scene) + " " + path + ": " + what;
}

// Leaves out scene and message, so the same object found again with other numbers has the same
// key.
std::string ScreenFinding::Key() const { return std::string(ScreenCheck::RuleName(rule)) + " " + path; }

void ScreenCheck::SetHooks(ScreenCheckHooks hooks) { HooksStore() = std::move(hooks); }
const ScreenCheckHooks& ScreenCheck::Hooks() { return HooksStore(); }

std::vector<ScreenFinding> ScreenCheck::Run() {
  std::vector<ScreenFinding> out;
  Checker().Run(out);
  return out;
}

std::vector<std::string> ScreenCheck::TouchablePaths() {
  std::vector<std::string> paths;
  std::vector<ScreenFinding> ignored;
  Checker checker;
  // Has to be set before the run, as it turns the touch pass into a collector; the findings made
  // along the way are thrown away.
  checker.touchables = &paths;
  checker.Run(ignored);
  return paths;
}

const char* ScreenCheck::RuleName(ScreenRule rule) {
  switch (rule) {
    case ScreenRule::Covered:
      return "covered";
    case ScreenRule::TextCut:
      return "text-cut";
    case ScreenRule::Contrast:
      return "contrast";
    case ScreenRule::OffScreen:
      return "off-screen";
    case ScreenRule::MissingText:
      return "missing-text";
  }
  // Reached only by a value outside the enum; having no default case lets compilers point out a
  // rule that lacks a name.
  return "?";
}

// Gathers the names from the object up to the root and joins them in reverse, giving paths such as
// "Canvas/List/Cell".
std::string ScreenCheck::PathOf(const GameObject& object) {
  std::vector<const std::string*> names;
  for (const Transform* t = object.transform(); t; t = t->parent()) names.push_back(&t->gameObject()->name());
  std::string path;
  for (size_t i = names.size(); i-- > 0;) {
    path += *names[i];
    if (i > 0) path += '/';
  }
  return path;
}

bool ScreenCheck::PathMatches(std::string_view findingPath, std::string_view path) {
  if (path.empty()) return false;
  // Part by part from the end; a part "*" stands for any one name.
  while (!path.empty()) {
    if (findingPath.empty()) return false;
    const size_t p = path.rfind('/'), f = findingPath.rfind('/');
    const std::string_view part = p == std::string_view::npos ? path : path.substr(p + 1);
    const std::string_view name = f == std::string_view::npos ? findingPath : findingPath.substr(f + 1);
    if (part != "*" && part != name) return false;
    path = p == std::string_view::npos ? std::string_view() : path.substr(0, p);
    findingPath = f == std::string_view::npos ? std::string_view() : findingPath.substr(0, f);
  }
  return true;
}

// The order of the colours does not matter. Black and white give 1.05 / 0.05 = 21, equal colours
// 1. Alpha is ignored, so a see-through colour has to be blended over its background first.
double ScreenCheck::ContrastRatio(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace engine
