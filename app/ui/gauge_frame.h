#pragma once
// A horizontal gauge: a filled bar, a tail riding on the bar's end and a
// decoration strip that follows the filled width. The parts are the least the
// gauge needs of its scene objects; binding them is the caller's.

namespace gn {

class GaugeFrame {
 public:
  struct Part {
    bool present = false;  // the object exists
    bool filled = false;   // an image of the filled type
    float fillAmount = 0;
    float x = 0, y = 0, z = 0;
    float width = 0;
    bool active = false;
  };

  float Value() const { return value; }
  void SetValue(float v);
  float Width() const { return width; }
  // Sets the width and derives the value, without redrawing.
  void SetWidth(float w);
  void SetIsActiveTail(bool on);
  void SetIsActiveDecoration(bool on);
  void UpdateGauge();
  void UpdateTail();
  void UpdateDeco();

  Part bar, tail, decoration;
  float decorationPaddingStart = 0, decorationPaddingLast = 0;
  bool isAutoWidth = true;
  float maxWidth = 100;
  float width = 100;
  float value = 1;
  bool isActiveTail = false;
  bool isActiveDecoration = false;
};

}  // namespace gn
