#pragma once
// Rows of elements aligned in their box, and the number row drawn with one
// digit image per place. The places are prepared child objects laid out right
// to left inside the align base (element 0 is the ones place); the box
// switches places, separators and signs on and off, picks the digit sprites
// from its sprite list (digits at indices 0 to 9) and positions only the sign.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/ui/kit/canvas/sprites_component.h"
#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/kit/managed_component.h"
#include "engine/core/rect_transform.h"

namespace gn::Ext::Quarn3D::UI {

class AlignedBox : public ManagedComponent {
 public:
  enum class ALIGN : int32_t { Left = 0, Center = 1, Right = 2, Fixed = 3 };

  engine::RectTransform* CachedRectTransform();
  // The size of the box's own rect; (0, 0) without a rect transform.
  engine::Vector2 SizeArea();
  SpritesComponent* Sprites() const { return sprites.get(); }
  engine::RectTransform* AlignBase() const { return alignBase.get(); }
  const std::vector<UICache>& Elements() const { return elems; }
  float Spacing() const { return spacing; }
  ALIGN Align() const { return align; }
  void SetAlign(ALIGN value) { align = value; }  // takes effect at the next UpdateAlignment

  virtual void UpdateAlignment();
  virtual int Count() const = 0;
  virtual float GetWidth(int index) const;
  virtual float ActualWidth() const;
  void ShowElems(int count, bool value);

  void OnEnable() override { ShowElems(Count(), true); }
  void OnDisable() override { ShowElems(Count(), false); }
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::RectTransform> cachedRectTransform;
  engine::Ref<SpritesComponent> sprites;
  ALIGN align = ALIGN::Left;
  engine::Ref<engine::RectTransform> alignBase;
  std::vector<UICache> elems;
  float spacing = 0;

 protected:
  AlignedBox() = default;
  AlignedBox(const AlignedBox&) = default;
};

class NumberBox : public engine::ComponentOf<NumberBox, AlignedBox> {
 public:
  uint32_t Value() const { return value; }
  // The `Value` write: lays the box out only when the value changes.
  void Value(uint32_t v) {
    if (v != value) SetValue(v);
  }
  void SetValue(uint32_t value);
  int Count() const override { return ValueCount + ZeroCount; }
  static int CalcDigitCount(uint32_t value);
  float NumberWidth() const { return GetWidth(0); }
  float ActualWidth() const override;
  bool UseComma() const { return !commas.empty(); }
  float CommaWidth() const;
  bool UseSign() const { return selectedSign >= 0 && selectedSign < static_cast<int>(signs.size()); }
  float SignWidth() const;
  const UICache* SelectedSignObject() const {
    return UseSign() ? &signs[static_cast<std::size_t>(selectedSign)] : nullptr;
  }
  int FillZero() const { return fillZero; }
  const std::vector<UICache>& Commas() const { return commas; }
  float CommaSpacingBefore() const { return commaSpacingBefore; }
  float CommaSpacingAfter() const { return commaSpacingAfter; }
  int CommaVisibleTerm() const { return commaVisibleTerm; }
  const std::vector<UICache>& Signs() const { return signs; }
  float SignPadding() const { return signPadding; }
  int SelectedSign() const { return selectedSign; }
  void SetSelectedSign(int index) { selectedSign = index; }  // takes effect at the next SetValue
  // Puts the sprite list's entry `number` on the place's graphic.
  virtual void SetSprite(UICache& co, int number);
  void UpdateEtc();

  void VisitRefs(engine::RefVisitor& v) override;

  int fillZero = 0;
  int ValueCount = 0;
  int ZeroCount = 0;
  std::vector<UICache> commas;
  float commaSpacingBefore = 0, commaSpacingAfter = 0;
  int commaVisibleTerm = 3;
  std::vector<UICache> signs;
  float signPadding = 0;
  int selectedSign = -1;
  uint32_t value = 0;

 private:
  void MakeVisible(UICache& place) const;
};

}  // namespace gn::Ext::Quarn3D::UI
