/*
 * Lays out a row of elements inside a box and, for numbers, fills it with digits from the ones
 * place up. SetValue drives the number row: it works out how many places hold digits and leading
 * zeros, switches places and sprites, then moves the align base and updates separators and signs.
 * Both last steps read the counts through Count(), so the counts must be settled first.
 */
#include "app/ui/kit/canvas/number_box.h"

#include <algorithm>

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/kit/canvas/ui_extension.h"
#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D::UI {

namespace {

float WidthOf(const UICache& c) { return UICache::IsValid(&c) ? UIExtension::GetWidth(c.rectTransform.get()) : 0; }

void SetActive(UICache& c, bool on) {
  if (UICache::IsValid(&c)) c.gameObject->SetActive(on);
}

float AnchoredX(const UICache& c) { return c.rectTransform ? c.rectTransform->anchoredPosition().x : 0; }

}  // namespace

// ---- AlignedBox ----

engine::RectTransform* AlignedBox::CachedRectTransform() {
  if (!cachedRectTransform) cachedRectTransform = dynamic_cast<engine::RectTransform*>(transform());
  return cachedRectTransform.get();
}

engine::Vector2 AlignedBox::SizeArea() {
  engine::RectTransform* rt = CachedRectTransform();
  return rt ? rt->rect().size() : engine::Vector2{};
}

float AlignedBox::GetWidth(int index) const {
  return index >= 0 && index < static_cast<int>(elems.size()) ? WidthOf(elems[static_cast<std::size_t>(index)]) : 0;
}

float AlignedBox::ActualWidth() const {
  float width = 0;
  for (int i = 0; i < Count(); ++i) width += GetWidth(i) + (i > 0 ? spacing : 0);
  return width;
}

void AlignedBox::UpdateAlignment() {
  if (align == ALIGN::Fixed) return;
  const float free = SizeArea().x - ActualWidth();
  // The row grows leftwards from x = 0, so Right needs no shift. A box 100 wide with 60 of content
  // has 40 free: Left gives -40, Center -20. Content wider than the box makes free negative and
  // the shift positive.
  const float x = align == ALIGN::Left ? -free : align == ALIGN::Center ? -free / 2 : 0;
  if (engine::RectTransform* base = alignBase.get()) base->SetAnchoredPosition({x, base->anchoredPosition().y});
}

void AlignedBox::ShowElems(int count, bool value) {
  for (int i = 0; i < count && i < static_cast<int>(elems.size()); ++i) SetActive(elems[static_cast<std::size_t>(i)], value);
}

void AlignedBox::VisitRefs(engine::RefVisitor& v) {
  v(cachedRectTransform, sprites, alignBase);
  for (UICache& c : elems) VisitCacheRefs(v, c);
}

// ---- NumberBox ----

int NumberBox::CalcDigitCount(uint32_t v) {
  // Starts at 1 so that 0 still takes one place; 1234 is divided three times and gives 4.
  int digits = 1;
  while (v >= 10) v /= 10, ++digits;
  return digits;
}

float NumberBox::CommaWidth() const { return commas.empty() ? 0 : WidthOf(commas[0]); }

float NumberBox::SignWidth() const { return UseSign() ? WidthOf(signs[static_cast<std::size_t>(selectedSign)]) : 0; }

void NumberBox::SetSprite(UICache& co, int number) {
  if (co.graphic && sprites) UIExtension::TrySetSprite(co.graphic.get(), sprites->GetSpriteCache(number));
}

// Places are switched on only while the box is live; the enable handler shows
// them later otherwise.
void NumberBox::MakeVisible(UICache& place) const {
  if (!isActiveAndEnabled() || !UICache::IsValid(&place)) return;
  if (place.graphic && place.graphic->enabled() && !place.gameObject->activeSelf()) place.gameObject->SetActive(true);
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
    // Too many digits show as all nines: 12345 in three places gives 999, which Value() then
    // reads. A uint32_t has at most ten digits, so at most nine places get here and the sum cannot
    // overflow.
    uint32_t nines = 0;
    for (UICache& place : elems) {
      MakeVisible(place);
      SetSprite(place, 9);
      nines = nines * 10 + 9;
    }
    value = nines;
  } else {
    // Zero-filled to at most the places there are.
    const int fill = std::min(static_cast<int>(fillZero), places);
    // With fillZero 3 the value 7 has one digit and gets two zeros; a value already that long gets
    // none.
    if (ValueCount < places && fill != 0) ZeroCount = fill > ValueCount ? fill - ValueCount : 0;
    // Needs the final ZeroCount, because Count() includes the zeros; switches off places left over
    // from a longer value.
    for (int i = Count(); i < places; ++i) SetActive(elems[static_cast<std::size_t>(i)], false);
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
  // A separator needs a digit to its left: with a term of 3, seven places show the first two (3 <
  // 7, 6 < 7), six places just the first.
  for (std::size_t i = 0; i < commas.size(); ++i) SetActive(commas[i], commaVisibleTerm * static_cast<int>(i + 1) < Count());
  for (int i = 0; i < static_cast<int>(signs.size()); ++i) {
    UICache& sign = signs[static_cast<std::size_t>(i)];
    if (i != selectedSign) {
      SetActive(sign, false);
      continue;
    }
    SetActive(sign, true);
    if (Count() > 0 && sign.rectTransform) {
      // One digit width and the padding left of the leading place: -20 - 2 - 20 = -42 for two
      // places 20 wide. Without places there is nothing to measure from, and the sign stays put.
      const float x = AnchoredX(elems[static_cast<std::size_t>(Count() - 1)]) - signPadding - NumberWidth();
      sign.rectTransform->SetAnchoredPosition({x, sign.rectTransform->anchoredPosition().y});
    }
  }
}

float NumberBox::ActualWidth() const {
  if (Count() < 1) return 0;
  float width = NumberWidth() * static_cast<float>(Count()) + spacing * static_cast<float>(Count() - 1);
  if (UseComma() && commaVisibleTerm > 0) {
    // Same rule as in UpdateEtc: (7 - 1) / 3 = 2 and (6 - 1) / 3 = 1. The condition above keeps a
    // zero term out of the division.
    const int n = (Count() - 1) / commaVisibleTerm;
    if (n > 0) width += (CommaWidth() + commaSpacingBefore + commaSpacingAfter) * static_cast<float>(n);
  }
  if (UseSign()) width += SignWidth() + signPadding;
  return width;
}

void NumberBox::VisitRefs(engine::RefVisitor& v) {
  AlignedBox::VisitRefs(v);
  for (UICache& c : commas) VisitCacheRefs(v, c);
  for (UICache& c : signs) VisitCacheRefs(v, c);
}

}  // namespace gn::Ext::Quarn3D::UI
