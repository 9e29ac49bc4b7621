/*
 * Answers a component's questions about its owner by passing them to the game object, and runs
 * OnEnable or OnDisable when its own switch changes.
 */
#include "engine/core/world.h"

namespace engine {

const ComponentType Component::kComponentType{};

Component::~Component() = default;

// The copy has no owner and fresh hook state, so it can go through Awake, OnEnable and Start
// itself.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), isTransform_(other.isTransform_) {}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && IsAlive() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ChangeCount::NoteStructure();
  if (!gameObject_ || !IsAlive() || isTransform_ || !gameObject_->activeInHierarchy()) return;
  // The flag changes before the hook runs, so a SetEnabled call from inside the hook sees the
  // current state.
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    detail::Guarded([this] { OnEnable(); });
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    detail::Guarded([this] { OnDisable(); });
  }
}

}  // namespace engine
