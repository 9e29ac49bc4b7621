/*
 * Turns an unsigned value into the state of a row of digit objects, with index 0 as the least
 * significant place. Init collects and sorts the children, measures their layout and shows the
 * initial value; reading or setting the value runs it on demand. ForceSetValue does the drawing:
 * it picks the digits, sets the shown length (value digits plus leading zeros), realigns the
 * digits, then updates separators and sign. The texture variant replaces only the choice of
 * children and the write of a digit's image.
 */
#include "app/sprite_ui/sprites/ui_number.h"

#include <algorithm>
#include <charconv>

#include "foundation/errors.h"

namespace gn {

using engine::Rect;
using engine::Vector3;

namespace {

// The whole name must be one integer: "007" gives 7, while "3x", an empty name or a number beyond
// 64 bits throws.
int64_t PlaceOf(const engine::GameObject* go) {
  const std::string& name = go->name();
  int64_t value = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (ec != std::errc() || end != name.data() + name.size() || name.empty())
    throw ArgumentError("digit object name is not an integer: \"" + name + "\"");
  return value;
}

}  // namespace

void UINumber::VisitRefs(engine::RefVisitor& v) {
  v(gameObjectCache);
  v(transformCache);
}

std::optional<UINumber::UICache> UINumber::CreateNumberObject(engine::GameObject* child, int32_t) {
  // This test comes before any name is read, so a child without a sprite, such as a comma, may
  // have any name.
  if (!child->GetComponent<UISprite>()) return std::nullopt;
  return UICache(child);
}

void UINumber::SetSprite(UICache& handle, int32_t number) {
  // The number must be 0 to 9. ForceSetValue passes only 0, 9 or a remainder of division by ten.
  if (handle.sprite) handle.sprite->SetSpriteName(NumberSpriteNames[static_cast<size_t>(number)]);
}

// Returns what is shown, which after an overflow is the nines and not the value that was set.
uint32_t UINumber::Value() {
  if (!IsInit) Init();
  return ValueBuff;
}

void UINumber::SetValue(uint32_t value) {
  if (!IsInit) Init();
  // An equal value draws nothing, so a change to Pivot, FillZero or SelectedSign alone needs
  // ForceSetValue to show.
  if (value != ValueBuff) ForceSetValue(value);
}

void UINumber::InitCache() {
  // Filled here as well as in Awake, because reading the value can run Init before the object
  // wakes. References already set are kept.
  if (!gameObjectCache) gameObjectCache = gameObject();
  if (!transformCache) transformCache = transform();
}

int UINumber::SortSprite(const UICache& x, const UICache& y) {
  const int64_t a = PlaceOf(x.gameObject.get()), b = PlaceOf(y.gameObject.get());
  // Compared as numbers, so "10" sorts after "9". Subtracting instead could overflow or be cut
  // short when narrowed to int.
  return a < b ? -1 : a > b ? 1 : 0;
}

void UINumber::Init() {
  InitCache();
  // Set before the work below, because ForceSetValue at the end calls Init while this is still
  // false and would recurse.
  IsInit = true;
  for (int i = 0; i < 10; ++i)
    NumberSpriteNames[static_cast<size_t>(i)] = NumberSpriteNamePrefix + static_cast<char>('0' + i);
  engine::Transform* t = transformCache.get();
  // The child count is only an upper limit. Children that are left out leave unused room, so the
  // sort below covers just the first Count() handles.
  NumberSprites = Ext::Collection::AntiGC::FixedArray<UICache>(t->childCount());
  for (int i = 0; i < t->childCount(); ++i)
    if (auto handle = CreateNumberObject(t->GetChild(i)->gameObject(), i)) NumberSprites.Add(*handle);
  auto items = NumberSprites.Pool().first(static_cast<size_t>(NumberSprites.Count()));
  // A single digit object gives the sort nothing to compare, so only this pass would reject its
  // bad name.
  for (const UICache& h : items) PlaceOf(h.gameObject.get());  // every name checked before sorting
  std::stable_sort(items.begin(), items.end(),
                   [](const UICache& x, const UICache& y) { return SortSprite(x, y) < 0; });
  for (std::vector<UICache>* group : {&Commas, &Signs})
    for (UICache& h : *group)
      if (h.gameObject) h.Rebuild(h.gameObject.get(), h.gameObject->activeSelf());
  // Must follow the sort, which puts the rightmost digit first, and precede the first drawing,
  // which may move the digits being measured.
  CalculateBounds();
  ForceSetValue(static_cast<uint32_t>(InitValue));
}

int32_t UINumber::CalcDigitCount(uint32_t value) {
  // Starts at one so that 0 still takes up a digit.
  int32_t n = 1;
  while (value >= 10) {
    value /= 10;
    ++n;
  }
  return n;
}

// Expects digit 0 at the right, the highest place at the left, positions at the digits' centres
// and one common width. Five digits 16 wide at x 0 to 80 give edges -8 and 88 and a padding of (96
// - 80) / 4 = 4.
void UINumber::CalculateBounds() {
  const int32_t n = NumberSprites.Count();
  if (n < 1) return;
  engine::Transform* first = NumberSprites[0].transform.get();
  engine::Transform* last = NumberSprites[n - 1].transform.get();
  const float w = first->localScale().x, h = first->localScale().y;
  BoundsNumber = Rect::MinMaxRect(-w / 2, h / 2, w / 2, -h / 2);
  float left = last->localPosition().x - w / 2;
  float right = first->localPosition().x + w / 2;
  const float y = last->localPosition().y;
  // The first measured edge is stored as if set by hand, so measuring again after the digits have
  // moved gives the same space.
  if (ManualPosLeft != kNotSet)
    left = ManualPosLeft;
  else
    ManualPosLeft = left;
  if (ManualPosRight != kNotSet)
    right = ManualPosRight;
  else
    ManualPosRight = right;
  Bounds = Rect::MinMaxRect(left, y + h / 2, right, y - h / 2);
  // There is one gap fewer than digits; a lone digit has none, which also avoids dividing by zero.
  PaddingWidth = n > 1 ? (Bounds.width - w * static_cast<float>(n)) / static_cast<float>(n - 1) : 0;
}

void UINumber::ShowDigit(UICache& handle, int32_t number, bool visible) {
  // A digit is switched on only while the number itself is active. Its image is set regardless, so
  // OnEnable can later show the right digits.
  if (visible && handle.widget && handle.widget->enabled() && handle.gameObject &&
      !handle.gameObject->activeSelf())
    handle.gameObject->SetActive(true);
  SetSprite(handle, number);
}

void UINumber::ForceSetValue(uint32_t value) {
  if (!IsInit) Init();
  const int32_t n = NumberSprites.Count();
  if (n == 0) {
    ValueBuff = 0;
    mValueLength = 0;
    mZeroLength = 0;
    UpdateEtc();
    return;
  }
  ValueBuff = value;
  mValueLength = CalcDigitCount(value);
  mZeroLength = 0;
  const bool visible = isActiveAndEnabled();
  // Too large a value shows as nines: 1234 on three objects becomes 999, and ValueBuff follows.
  // This branch means at most nine objects, as a 32-bit value has at most ten digits, so the nines
  // fit.
  if (mValueLength > n) {
    mValueLength = n;
    uint32_t nines = 0;
    for (int32_t i = 0; i < n; ++i) {
      ShowDigit(NumberSprites[i], 9, visible);
      nines = nines * 10 + 9;
    }
    ValueBuff = nines;
  } else {
    // FillZero is the wanted total length, limited by the objects. With five objects and FillZero
    // 4, 42 gets min(2, 3) = 2 zeros and shows 0042.
    if (mValueLength < n && FillZero > mValueLength) mZeroLength = std::min(FillZero - mValueLength, n - mValueLength);
    for (int32_t i = mValueLength + mZeroLength; i < n; ++i)
      SetActiveIfDifferent(NumberSprites[i].gameObject.get(), false);
    uint32_t rest = value;
    for (int32_t i = 0; i < mValueLength; ++i) {
      ShowDigit(NumberSprites[i], static_cast<int32_t>(rest % 10), visible);
      rest /= 10;
    }
    for (int32_t i = mValueLength; i < mValueLength + mZeroLength; ++i) ShowDigit(NumberSprites[i], 0, visible);
  }
  // The sign is placed against the leading digit, so the digits have to move first.
  UpdatePivotPosition();
  UpdateEtc();
}

// Places the shown digits leftward from x0. Left keeps them at the right end of Bounds, Right
// moves them to the left end and Center halves the empty space. With five places 20 apart, a
// single digit lands at 80, 0 or 40.
void UINumber::UpdatePivotPosition() {
  const int32_t s = Length(), n = NumberSprites.Count();
  if (Pivot == PivotType::Fixed || s == 0) return;
  const float step = Step();
  float x0 = Bounds.xMax() - BoundsNumber.width / 2;
  const float empty = step * static_cast<float>(n - s);
  if (Pivot == PivotType::Center) x0 -= empty / 2;
  if (Pivot == PivotType::Right) x0 -= empty;
  for (int32_t i = 0; i < s; ++i) {
    engine::Transform* t = NumberSprites[i].transform.get();
    if (!t) continue;
    Vector3 p = t->localPosition();
    p.x = x0 - step * static_cast<float>(i);
    t->SetLocalPosition(p);
  }
}

// Puts hidden digits back too, at even steps from the right edge. Fixed digits were never moved,
// so there is nothing to undo.
void UINumber::CleanPivotPosition() {
  if (!IsInit) Init();
  if (Pivot == PivotType::Fixed) return;
  const float x0 = Bounds.xMax() - BoundsNumber.width / 2;
  for (int32_t i = 0; i < NumberSprites.Count(); ++i) {
    engine::Transform* t = NumberSprites[i].transform.get();
    if (!t) continue;
    Vector3 p = t->localPosition();
    p.x = x0 - Step() * static_cast<float>(i);
    t->SetLocalPosition(p);
  }
}

void UINumber::UpdateEtc() {
  const int32_t length = Length();
  // Commas stand at prepared places, which fit only digits that do not move. With a distance of 3,
  // seven digits show two commas and six show one, since 6 < 6 fails.
  if (Pivot == PivotType::Fixed && !Commas.empty()) {
    for (UICache& c : Commas) SetActiveIfDifferent(c.gameObject.get(), false);
    for (int32_t k = 0; (k + 1) * CommaDigitDistance < length && k < static_cast<int32_t>(Commas.size()); ++k)
      SetActiveIfDifferent(Commas[static_cast<size_t>(k)].gameObject.get(), true);
  }
  if (Signs.empty() || SelectedSign >= static_cast<int32_t>(Signs.size())) return;
  InitCache();
  for (int32_t i = 0; i < static_cast<int32_t>(Signs.size()); ++i)
    if (i != SelectedSign) SetActiveIfDifferent(Signs[static_cast<size_t>(i)].gameObject.get(), false);
  // A negative selection ends here with the signs hidden. A length of 0 has no leading digit to
  // index.
  if (SelectedSign < 0 || length == 0) return;
  UICache& sign = Signs[static_cast<size_t>(SelectedSign)];
  UICache& top = NumberSprites[length - 1];
  if (!sign.transform || !top.transform) return;
  SetActiveIfDifferent(sign.gameObject.get(), true);
  const Vector3 before = sign.transform->localPosition();
  // Copied as a world position because the sign may have another parent than the digits. The
  // sign's own local y and z are restored below.
  sign.transform->SetPosition(top.transform->position());
  Vector3 p = sign.transform->localPosition();
  p.x -= SignPadding;
  if (top.widget) {
    // Shifts from the digit's pivot to its left edge: nothing for a left pivot, half the width for
    // a centred one, the full width for a right one.
    const int column = UIWidget::PivotColumn(top.widget->pivot());
    const float digitWidth = top.transform->localScale().x;
    if (column == 1) p.x -= digitWidth / 2;
    if (column == 2) p.x -= digitWidth;
  }
  p.y = before.y;
  p.z = before.z;
  sign.transform->SetLocalPosition(p);
}

void UINumber::OnEnable() {
  // Before Init the length is 0, so nothing is switched on. The count is checked too, because the
  // length can be set from outside.
  for (int32_t i = 0; i < Length() && i < NumberSprites.Count(); ++i)
    SetActiveIfDifferent(NumberSprites[i].gameObject.get(), true);
}

void UINumber::OnDisable() {
  for (int32_t i = 0; i < Length() && i < NumberSprites.Count(); ++i)
    if (NumberSprites[i].gameObject) SetActiveIfDifferent(NumberSprites[i].gameObject.get(), false);
}

// ---- digits of textures ----

std::optional<UINumber::UICache> UINumberTexture::CreateNumberObject(engine::GameObject* child, int32_t) {
  if (!child->GetComponent<UITexture>()) return std::nullopt;
  return UICache(child);
}

void UINumberTexture::SetSprite(UICache& handle, int32_t number) {
  // A digit the cache does not hold leaves the texture as it was.
  if (TextureCache.Count() == 0 || number >= TextureCache.Count() || !handle.texture) return;
  handle.texture->SetMainTexture(TextureCache[number]);
}

}  // namespace gn
