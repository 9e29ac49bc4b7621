/*
 * Tracks which pairs of box colliders overlap and tells the handlers on both objects when a pair
 * starts or ends. Colliders enter a shared list in OnEnable, which also hooks Step into the
 * running engine's frame. Step collects the pairs touching now, compares them with the previous
 * pass's, sends exits and then enters, and keeps the new set for the next pass. OnDisable ends a
 * collider's contacts at once instead of waiting for that pass.
 */
#include "engine/ui/physics2d.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/log/logger.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// One touching pair. The raw pointers are only compared for identity, never followed.
struct Pair {
  Ref<BoxCollider2D> a, b;
  BoxCollider2D* rawA;  // for a side being torn down, whose Ref already reads absent
  BoxCollider2D* rawB;
};

// The enabled colliders, the pairs of the last pass, and the pairs being gathered by the current
// one. Both pair lists stay here so that swapping them reuses their storage.
struct PhysicsState {
  std::vector<BoxCollider2D*> colliders;
  std::vector<Pair> contacts, next;
  bool attached = false;
};
PhysicsState& State() {
  static PhysicsState state;
  return state;
}

void Forget(BoxCollider2D* c) {
  auto& list = State().colliders;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// Edges count as touching: spans 0 to 10 and 10 to 12 meet.
bool Touching(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

// Matches in either order, because a collider switched off and on again moves to the end of the
// list and can swap sides in its pair.
bool Contains(const std::vector<Pair>& pairs, const BoxCollider2D* a, const BoxCollider2D* b) {
  for (const Pair& p : pairs)
    if ((p.a.get() == a && p.b.get() == b) || (p.a.get() == b && p.b.get() == a)) return true;
  return false;
}

// Calls every contact handler on self's object, and does nothing if either side is gone. A
// throwing handler is logged, so the remaining handlers and pairs still get their calls.
template <class F>
void Tell(BoxCollider2D* self, BoxCollider2D* other, F&& call) {
  if (!self || !other) return;
  ForEachHandler<ContactHandler2D>(self->gameObject(), [&](ContactHandler2D& h) {
    try {
      call(h, *other);
    } catch (const std::exception& e) {
      Logger::Log(LogType::Exception, std::string("contact handler: ") + e.what());
    } catch (...) {
      Logger::Log(LogType::Exception, "contact handler: unknown failure");
    }
  });
}

}  // namespace

BoxCollider2D::BoxCollider2D(const BoxCollider2D& other)
    : ComponentOf<BoxCollider2D>(other), size_(other.size_), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

BoxCollider2D::~BoxCollider2D() { Forget(this); }

void BoxCollider2D::OnEnable() {
  Physics2D::AttachToEngine();
  auto& list = State().colliders;
  // A collider listed twice would be paired with itself.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BoxCollider2D::OnDisable() {
  Forget(this);
  // A collider switched off or destroyed ends its contacts now, while both sides still exist.
  auto& contacts = State().contacts;
  for (size_t i = 0; i < contacts.size();) {
    if (contacts[i].rawA == this || contacts[i].rawB == this) {
      // The other side hears of it; this side too unless it is being destroyed.
      BoxCollider2D* other = contacts[i].rawA == this ? contacts[i].b.get() : contacts[i].a.get();
      // The pair goes before any handler runs, so contactCount no longer includes it. The index
      // stays, since the next pair has moved into this slot.
      contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
      Tell(other, this, [](ContactHandler2D& h, BoxCollider2D& o) { h.OnTriggerExit2D(o); });
      if (IsAlive()) Tell(this, other, [](ContactHandler2D& h, BoxCollider2D& o) { h.OnTriggerExit2D(o); });
    } else {
      ++i;
    }
  }
}

// The two low bits of i choose the corner: 0 is left bottom, 1 right bottom, 2 left top, 3 right
// top. The result is the upright rectangle around the transformed corners, so a 2 x 2 box turned
// by 45 degrees measures about 2.83 each way.
Rect BoxCollider2D::WorldBounds() const {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const Vector2 h = size_ * 0.5f;
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (int i = 0; i < 4; ++i) {
    const Vector3 corner{offset_.x + ((i & 1) ? h.x : -h.x), offset_.y + ((i & 2) ? h.y : -h.y), 0};
    const Vector3 p = m.MultiplyPoint3x4(corner);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void Physics2D::Step() {
  auto& st = State();
  st.next.clear();
  const auto& cs = st.colliders;
  for (size_t i = 0; i < cs.size(); ++i) {
    const Rect a = cs[i]->WorldBounds();
    // Starting at i + 1 tests each pair once and no collider against itself: 4 colliders give 6
    // tests.
    for (size_t j = i + 1; j < cs.size(); ++j)
      if (Touching(a, cs[j]->WorldBounds()))
        st.next.push_back({Ref<BoxCollider2D>(cs[i]), Ref<BoxCollider2D>(cs[j]), cs[i], cs[j]});
  }
  // Ends first (pairs gone, or a side destroyed or switched off), then starts.
  for (const Pair& p : st.contacts) {
    BoxCollider2D* a = p.a.get();
    BoxCollider2D* b = p.b.get();
    if (!Contains(st.next, a, b)) {
      Tell(a, b, [](ContactHandler2D& h, BoxCollider2D& o) { h.OnTriggerExit2D(o); });
      Tell(b, a, [](ContactHandler2D& h, BoxCollider2D& o) { h.OnTriggerExit2D(o); });
    }
  }
  for (const Pair& p : st.next) {
    BoxCollider2D* a = p.a.get();
    BoxCollider2D* b = p.b.get();
    if (!Contains(st.contacts, a, b)) {
      Tell(a, b, [](ContactHandler2D& h, BoxCollider2D& o) { h.OnTriggerEnter2D(o); });
      Tell(b, a, [](ContactHandler2D& h, BoxCollider2D& o) { h.OnTriggerEnter2D(o); });
    }
  }
  std::swap(st.contacts, st.next);
}

void Physics2D::AttachToEngine() {
  auto& st = State();
  // Each OnEnable comes through here, but the hooks are added once per engine run; with no engine
  // running, a later OnEnable tries again.
  if (st.attached || !Engine::IsRunning()) return;
  st.attached = true;
  // After the late updates, before the frame is drawn.
  Engine::AddFrameHook(FramePhase::Render, [] { Step(); }, -50);
  // The state is static and outlives the engine, so the flag must drop for the next engine to get
  // its own hooks.
  Engine::AddShutdownHook([] {
    State().attached = false;
    State().contacts.clear();
    State().next.clear();
  });
}

int Physics2D::contactCount() { return static_cast<int>(State().contacts.size()); }

}  // namespace engine
