#include "engine/render/layers.h"

#include <array>

namespace engine {

namespace {
struct LayerState {
  std::array<std::string, Layers::kCount> names;
  LayerState() {
    names[Layers::Default] = "Default";
    names[Layers::UI] = "UI";
  }
};
LayerState& State() {
  static LayerState state;
  return state;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  auto& names = State().names;
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return State().names[static_cast<size_t>(layer)];
}

void Layers::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount) return;
  State().names[static_cast<size_t>(layer)] = name;
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  for (const char* n : names) mask |= Mask(NameToLayer(n));
  return mask;
}

}  // namespace engine
