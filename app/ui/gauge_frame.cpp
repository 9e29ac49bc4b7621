#include "app/ui/gauge_frame.h"

#include <cmath>

namespace gn {

void GaugeFrame::SetValue(float v) {
  v = std::isnan(v) ? 0.0f : v < 0 ? 0.0f : v > 1 ? 1.0f : v;
  if (v == value) return;
  width = v * maxWidth;
  value = v;
  UpdateGauge();
}

void GaugeFrame::SetWidth(float w) {
  width = w;
  value = maxWidth != 0 ? w / maxWidth : 0;
}

void GaugeFrame::SetIsActiveTail(bool on) {
  if (on == isActiveTail) return;
  isActiveTail = on;
  UpdateTail();
}

void GaugeFrame::SetIsActiveDecoration(bool on) {
  if (on == isActiveDecoration) return;
  isActiveDecoration = on;
  UpdateDeco();
}

void GaugeFrame::UpdateGauge() {
  if (bar.present && bar.filled) bar.fillAmount = value;
  UpdateTail();
  UpdateDeco();
}

void GaugeFrame::UpdateTail() {
  if (!tail.present) return;
  if (isActiveTail && value > 0 && value < 1) {
    tail.x = bar.x + width;
    tail.active = true;
  } else {
    tail.active = false;
  }
}

void GaugeFrame::UpdateDeco() {
  if (!decoration.present) return;
  if (isActiveDecoration && value > 0) {
    if (decoration.filled) decoration.fillAmount = value;
    decoration.width = decorationPaddingStart + width + (value == 1 ? decorationPaddingLast : 0);
    decoration.active = true;
  } else {
    decoration.active = false;
  }
}

}  // namespace gn
