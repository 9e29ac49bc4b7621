#include "app/ui/kit/canvas/number_box.h"

namespace gn::Ext::Quarn3D::UI {

float AlignedBox::GetWidth(int index) const {
  return index >= 0 && index < static_cast<int>(elems.size()) ? elems[static_cast<std::size_t>(index)].width : 0;
}

float AlignedBox::ActualWidth() const {
  float width = 0;
  for (int i = 0; i < Count(); ++i) width += GetWidth(i) + (i > 0 ? spacing : 0);
  return width;
}

void AlignedBox::UpdateAlignment() {
  if (align == ALIGN::Fixed) return;
  const float free = sizeAreaWidth - ActualWidth();
  alignBaseX = align == ALIGN::Left ? -free : align == ALIGN::Center ? -free / 2 : 0;
}

void AlignedBox::ShowElems(int count, bool value) {
  for (int i = 0; i < count && i < static_cast<int>(elems.size()); ++i) {
    if (elems[static_cast<std::size_t>(i)].present) elems[static_cast<std::size_t>(i)].active = value;
  }
}

int NumberBox::CalcDigitCount(uint32_t v) {
  int digits = 1;
  while (v >= 10) v /= 10, ++digits;
  return digits;
}

// Places are switched on only while the box is live; the enable handler shows
// them later otherwise.
void NumberBox::MakeVisible(BoxElement& place) const {
  if (activeAndEnabled && place.present && place.graphicEnabled && !place.active) place.active = true;
}

void NumberBox::SetValue(uint32_t v) {
  const int places = static_cast<int>(elems.size());
  if (places == 0) {
    value = 0, ValueCount = 0, ZeroCount = 0;
    UpdateEtc();
    return;
  }
  value = v;
  ValueCount = CalcDigitCount(v);
  ZeroCount = 0;
  if (places < ValueCount) {
    ValueCount = places;
    uint32_t nines = 0;
    for (BoxElement& place : elems) {
      MakeVisible(place);
      SetSprite(place, 9);
      nines = nines * 10 + 9;
    }
    value = nines;
  } else {
    if (ValueCount < places && fillZero != 0) ZeroCount = fillZero > ValueCount ? fillZero - ValueCount : 0;
    for (int i = Count(); i < places; ++i) elems[static_cast<std::size_t>(i)].active = false;
    uint32_t rest = v;
    for (int j = 0; j < ValueCount; ++j, rest /= 10) {
      MakeVisible(elems[static_cast<std::size_t>(j)]);
      SetSprite(elems[static_cast<std::size_t>(j)], static_cast<int>(rest % 10));
    }
    for (int j = ValueCount; j < Count(); ++j) {
      MakeVisible(elems[static_cast<std::size_t>(j)]);
      SetSprite(elems[static_cast<std::size_t>(j)], 0);
    }
  }
  UpdateAlignment();
  UpdateEtc();
}

void NumberBox::UpdateEtc() {
  for (std::size_t i = 0; i < commas.size(); ++i) {
    if (commas[i].present) commas[i].active = commaVisibleTerm * static_cast<int>(i + 1) < Count();
  }
  for (int i = 0; i < static_cast<int>(signs.size()); ++i) {
    BoxElement& sign = signs[static_cast<std::size_t>(i)];
    if (i != selectedSign) {
      sign.active = false;
      continue;
    }
    sign.active = true;
    if (Count() > 0) sign.x = elems[static_cast<std::size_t>(Count() - 1)].x - signPadding - NumberWidth();
  }
}

float NumberBox::ActualWidth() const {
  if (Count() < 1) return 0;
  float width = NumberWidth() * static_cast<float>(Count()) + spacing * static_cast<float>(Count() - 1);
  if (UseComma() && commaVisibleTerm > 0) {
    const int n = (Count() - 1) / commaVisibleTerm;
    if (n > 0) width += (CommaWidth() + commaSpacingBefore + commaSpacingAfter) * static_cast<float>(n);
  }
  if (UseSign()) width += SignWidth() + signPadding;
  return width;
}

}  // namespace gn::Ext::Quarn3D::UI
