/*
 * Layer names and the sorting order live in one function-local state, built at its first use, that
 * every look-up and change goes through. A name resolves to an index by a linear scan: for object
 * layers the index is the bit number in a mask, for sorting layers it is the place in the draw
 * order. Nothing here takes a lock.
 */
#include "engine/render/layers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {
struct LayerState {
  std::array<std::string, Layers::kCount> names;
  std::vector<std::string> sortingLayers{"Default"};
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
  // Unnamed layers hold an empty text, so without this check an empty name would match the first
  // unnamed layer.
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
  // An unknown name gives -1, which Mask turns into no bits.
  for (const char* n : names) mask |= Mask(NameToLayer(n));
  return mask;
}

int SortingLayers::ValueOf(const std::string& name) {
  const auto& layers = State().sortingLayers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  // The same value as "Default"; only Exists tells the two apart.
  return 0;
}

bool SortingLayers::Exists(const std::string& name) {
  const auto& layers = State().sortingLayers;
  return std::find(layers.begin(), layers.end(), name) != layers.end();
}

int SortingLayers::Add(const std::string& name) {
  auto& layers = State().sortingLayers;
  if (!Exists(name)) layers.push_back(name);
  return ValueOf(name);
}

void SortingLayers::Reset() { State().sortingLayers.assign(1, "Default"); }

}  // namespace engine
