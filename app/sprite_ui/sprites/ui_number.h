#pragma once
// An unsigned number shown with one sprite widget per digit: the digit
// objects are children named by their place ("0" least significant), prepared
// in the scene; the number only switches their sprites, shows or hides them
// and moves them along x. UINumberTexture does the same with texture widgets
// and a cache of digit textures.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sprite_ui/sprites/ui_cache.h"
#include "engine/core/component.h"
#include "foundation/fast_array.h"

namespace gn {

class UINumber : public engine::ComponentOf<UINumber> {
 public:
  using UICache = com::vintrebask::project::krtx::UICache;
  enum class PivotType : int32_t { Left = 0, Center = 1, Right = 2, Fixed = 3 };
  static constexpr float kNotSet = std::numeric_limits<float>::max();

  engine::Ref<engine::GameObject> gameObjectCache;
  engine::Ref<engine::Transform> transformCache;
  Ext::Collection::AntiGC::FixedArray<UICache> NumberSprites{1};
  std::string NumberSpriteNamePrefix;
  std::array<std::string, 10> NumberSpriteNames;
  PivotType Pivot = PivotType::Left;
  int32_t InitValue = 0;
  int32_t FillZero = 0;
  float ManualPosLeft = kNotSet;
  float ManualPosRight = kNotSet;
  engine::Rect Bounds;
  engine::Rect BoundsNumber;
  float PaddingWidth = 0;
  uint32_t ValueBuff = 0;
  bool IsInit = false;
  bool BuildManually = false;
  bool BuildAuto = false;
  bool BuildResetAuto = false;
  std::vector<UICache> Commas;
  int32_t CommaDigitDistance = 3;
  std::vector<UICache> Signs;
  float SignPadding = 0;
  int32_t SelectedSign = -1;

  // ---- virtual operations ----
  // A handle on a digit object, or none to leave the child out.
  virtual std::optional<UICache> CreateNumberObject(engine::GameObject* child, int32_t digit);
  virtual void SetSprite(UICache& handle, int32_t number);

  uint32_t Value();
  void SetValue(uint32_t value);
  void ForceSetValue(uint32_t value);
  void Refresh() { ForceSetValue(static_cast<uint32_t>(InitValue)); }
  // Throws ArgumentError when a digit object's name is not an integer.
  void Init();
  void InitCache();
  int32_t Length() const { return mValueLength + mZeroLength; }
  int32_t ValueLength() const { return mValueLength; }
  void SetValueLength(int32_t v) { mValueLength = v; }
  int32_t ZeroLength() const { return mZeroLength; }
  void SetZeroLength(int32_t v) { mZeroLength = v; }
  static int32_t CalcDigitCount(uint32_t value);
  void CalculateBounds();
  void UpdatePivotPosition();
  void CleanPivotPosition();
  void UpdateEtc();
  // Digit handles by the integer value of their objects' names, ascending.
  static int SortSprite(const UICache& x, const UICache& y);

  void Awake() override { InitCache(); }
  void Start() override {
    if (!IsInit) Init();
  }
  void OnEnable() override;
  void OnDisable() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void ShowDigit(UICache& handle, int32_t number, bool visible);
  float Step() const { return BoundsNumber.width + PaddingWidth; }
  int32_t mValueLength = 0;
  int32_t mZeroLength = 0;
};

class UINumberTexture : public engine::ComponentOf<UINumberTexture, UINumber> {
 public:
  Ext::Collection::AntiGC::FastArray<std::shared_ptr<engine::Texture>> TextureCache;

  std::optional<UICache> CreateNumberObject(engine::GameObject* child, int32_t digit) override;
  void SetSprite(UICache& handle, int32_t number) override;
  void SetCache(const Ext::Collection::AntiGC::FastArray<std::shared_ptr<engine::Texture>>& cache) {
    TextureCache = cache.Clone();
  }
};

}  // namespace gn
