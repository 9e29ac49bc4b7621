#pragma once
// Rows of elements aligned in their box, and the number row drawn with one
// digit image per place. The elements here are the least the row needs of its
// prepared child objects (present, width, anchored x, on/off, whether the
// graphic is enabled, the sprite index shown); binding them to the scene's
// objects and sprite lists is the caller's.
//
// Places are laid out right to left: element 0 is the ones place. Nothing
// here allocates after construction.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gn::Ext::Quarn3D::UI {

struct BoxElement {
  bool present = true;         // the element's object exists
  float width = 0;             // width of its rect
  float x = 0;                 // anchored x
  bool active = false;         // switched on
  bool graphicEnabled = true;  // its graphic is enabled
  int sprite = -1;             // index in the box's sprite list shown, -1 none
};

class AlignedBox {
 public:
  enum class ALIGN : int32_t { Left = 0, Center = 1, Right = 2, Fixed = 3 };
  virtual ~AlignedBox() = default;

  ALIGN Align() const { return align; }
  void SetAlign(ALIGN value) { align = value; }  // takes effect at the next UpdateAlignment

  virtual void UpdateAlignment();
  virtual int Count() const = 0;
  virtual float GetWidth(int index) const;
  virtual float ActualWidth() const;
  void ShowElems(int count, bool value);
  void OnEnable() { ShowElems(Count(), true); }
  void OnDisable() { ShowElems(Count(), false); }

  float sizeAreaWidth = 0;  // width of the box's own rect
  bool activeAndEnabled = true;
  ALIGN align = ALIGN::Left;
  float alignBaseX = 0;  // anchored x of the align base
  std::vector<BoxElement> elems;
  float spacing = 0;
};

class NumberBox : public AlignedBox {
 public:
  uint32_t Value() const { return value; }
  // The `Value` write: lays the box out only when the value changes.
  void Value(uint32_t v) {
    if (v != value) SetValue(v);
  }
  void SetValue(uint32_t value);
  int Count() const override { return ValueCount + ZeroCount; }
  static int CalcDigitCount(uint32_t value);
  float NumberWidth() const { return elems.empty() ? 0 : elems[0].width; }
  float ActualWidth() const override;
  bool UseComma() const { return !commas.empty(); }
  float CommaWidth() const { return commas.empty() ? 0 : commas[0].width; }
  bool UseSign() const { return selectedSign >= 0 && selectedSign < static_cast<int>(signs.size()); }
  float SignWidth() const { return UseSign() ? signs[static_cast<std::size_t>(selectedSign)].width : 0; }
  virtual void SetSprite(BoxElement& co, int number) { co.sprite = number; }
  void UpdateEtc();

  int fillZero = 0;
  int ValueCount = 0;
  int ZeroCount = 0;
  std::vector<BoxElement> commas;
  float commaSpacingBefore = 0, commaSpacingAfter = 0;
  int commaVisibleTerm = 3;
  std::vector<BoxElement> signs;
  float signPadding = 0;
  int selectedSign = -1;
  uint32_t value = 0;

 private:
  void MakeVisible(BoxElement& place) const;
};

}  // namespace gn::Ext::Quarn3D::UI
