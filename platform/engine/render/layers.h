#pragma once
// The 32 object layers and their names, and layer masks (bit n = layer n).

#include <cstdint>
#include <string>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int Default = 0;
  static constexpr int UI = 5;
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  static constexpr uint32_t Nothing = 0u;

  static constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Mask(layer)) != 0; }

  // -1 for a name no layer has.
  static int NameToLayer(const std::string& name);
  // The empty text for an unnamed layer.
  static std::string LayerToName(int layer);
  // Names a layer (tests and scene set-up). "Default" (0) and "UI" (5) are named from the start.
  static void SetLayerName(int layer, const std::string& name);
  // A mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<const char*> names);
};

// Sorting layers by name; a later layer draws over an earlier one. "Default"
// is the first, with value 0.
class SortingLayers {
 public:
  // The value of a layer (its place in the order); 0 (Default) for an unknown name.
  static int ValueOf(const std::string& name);
  static bool Exists(const std::string& name);
  // Adds a layer after the existing ones; its value. An existing name keeps its place.
  static int Add(const std::string& name);
  // Back to "Default" alone.
  static void Reset();
};

}  // namespace engine
