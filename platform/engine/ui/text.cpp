/*
 * Keeps a text's string and layout settings and turns them into a mesh or into preferred sizes. A
 * setter that changes something raises a version number and marks the vertices dirty; the cached
 * preferred sizes compare that number to know when they are stale. Measuring and drawing both take
 * their settings from one shared scratch object, refilled on each request, so a reference to it
 * holds good only until the next one.
 */
#include "engine/ui/text.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"

namespace engine {

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
}

void Text::SetFont(std::string name) {
  if (name == settings_.font) return;
  settings_.font = std::move(name);
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == settings_.fontSize) return;
  settings_.fontSize = size;
  Changed();
}

void Text::SetAlignment(TextAnchor a) {
  if (a == settings_.alignment) return;
  settings_.alignment = a;
  Changed();
}

void Text::SetLineSpacing(float s) {
  if (s == settings_.lineSpacing) return;
  settings_.lineSpacing = s;
  Changed();
}

void Text::SetSupportRichText(bool v) {
  if (v == settings_.richText) return;
  settings_.richText = v;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
  if (m == settings_.horizontalOverflow) return;
  settings_.horizontalOverflow = m;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
  if (m == settings_.verticalOverflow) return;
  settings_.verticalOverflow = m;
  Changed();
}

void Text::Changed() {
  ++version_;
  SetVerticesDirty();
}

float Text::CanvasScale() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas()->scaleFactor() : 1.0f;
}

const TextSettings& Text::SettingsFor(const Rect& rect, float canvasScale) const {
  TextSettings& s = scratch_;
  if (s.font != settings_.font) s.font = settings_.font;
  s.fontSize = settings_.fontSize;
  s.lineSpacing = settings_.lineSpacing;
  s.alignment = settings_.alignment;
  s.horizontalOverflow = settings_.horizontalOverflow;
  s.verticalOverflow = settings_.verticalOverflow;
  s.richText = settings_.richText;
  s.color = color();
  s.extents = {rect.width, rect.height};
  // The rect's x and y are its corner measured from the pivot, so x -50 in a rect 200 wide gives
  // 0.25. A side without length falls back to the middle instead of dividing by zero.
  s.pivot = {rect.width > 0 ? -rect.x / rect.width : 0.5f, rect.height > 0 ? -rect.y / rect.height : 0.5f};
  s.scaleFactor = canvasScale;
  return s;
}

float Text::preferredWidth() const {
  const float scale = CanvasScale();
  Measured& m = preferredWidth_;
  // The rect's width is no part of this key: the lines are measured unwrapped, so a resize alone
  // measures nothing again.
  if (m.version != version_ || m.scale != scale) {
    RectTransform* rt = rectTransform();
    m = {version_, scale, 0, measure_.GetPreferredWidth(text_, SettingsFor(rt ? rt->rect() : Rect(), scale))};
  }
  return m.value;
}

float Text::preferredHeight() const {
  const float scale = CanvasScale();
  RectTransform* rt = rectTransform();
  const Rect rect = rt ? rt->rect() : Rect();
  Measured& m = preferredHeight_;
  // Wrapping follows the rect's width, so a new width measures again and a new height does not.
  // The stored text is measured, even where a subclass draws another form of it.
  if (m.version != version_ || m.scale != scale || m.width != rect.width)
    m = {version_, scale, rect.width, measure_.GetPreferredHeight(text_, SettingsFor(rect, scale))};
  return m.value;
}

void Text::OnPopulateMesh(Mesh& mesh, const Rect& rect, float canvasScale, float) {
  textMesh_.Update(DrawnText(), SettingsFor(rect, canvasScale));
  mesh = textMesh_.mesh();
}

}  // namespace engine
