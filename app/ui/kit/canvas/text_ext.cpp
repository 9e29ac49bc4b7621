/*
 * Cuts a label's text to its rect while the mesh is being rebuilt. OnPopulateMesh passes the
 * font's advances to UpdateGeometry, which strips the tags with GetLines, collects the characters
 * that fit in SB, adds the dots, restores the tags with AddTextSetting and stores the result in
 * editText. The two tag steps communicate through addText, so GetLines has to run first. The base
 * class builds the mesh last, after the cut is ready.
 */
#include "app/ui/kit/canvas/text_ext.h"

#include <algorithm>

#include "engine/render/font.h"

namespace gn::Ext::Quarn3D::UI {

namespace {

// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte, so
// that bad input still advances).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // Bytes from 0xF8 up also arrive here and count as one.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The length picks the form, and the masks remove the marker bits. C3 A9 gives (0x03 << 6) | 0x29
// = 0xE9. The view must hold at least one byte.
char32_t Decode(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0);
  }
}

void RemoveAll(std::string& s, std::string_view what) {
  // The search resumes at the erased place, because the rest of the string has moved up to it.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

// Moves the tag starting at the first `opening` (up to and including the first
// ">" of s) from s into `into`.
void TakeTag(std::string& s, std::string_view opening, std::string& into) {
  const size_t start = s.find(opening);
  const size_t end = s.find('>');
  if (start == std::string::npos || end == std::string::npos || end < start) return;  // malformed: leave as text
  into.assign(s, start, end - start + 1);
  s.erase(start, end - start + 1);
}

}  // namespace

std::string TextExt::GetLines(bool withoutTag) {
  if (!withoutTag) return {};
  std::string s = storedText();
  for (std::string_view tag : {"<b>", "</b>", "<i>", "</i>", "</size>", "</color>"}) RemoveAll(s, tag);
  const size_t size = s.find("<size="), color = s.find("<color=");
  std::string_view first, second;
  // Tags are ordered by where they start, so that the outer one lands in addText[0].
  if (size != std::string::npos && color != std::string::npos) {
    first = size < color ? "<size=" : "<color=";
    second = size < color ? "<color=" : "<size=";
  } else if (size != std::string::npos) {
    first = "<size=";
  } else if (color != std::string::npos) {
    first = "<color=";
  }
  // Both slots are cleared first, or a tag from an earlier text would wrap this one.
  addText[0].clear();
  // The earlier tag has to go first, because TakeTag stops at the first ">" of the string. In
  // "<size=20><color=#fff>ab" that closes the size tag; once it is removed, the first ">" belongs
  // to the colour tag.
  if (!first.empty()) TakeTag(s, first, addText[0]);
  addText[1].clear();
  if (!second.empty()) TakeTag(s, second, addText[1]);
  return s;
}

std::string& TextExt::AddTextSetting(std::string& strBuilder) const {
  // The inner tag is wrapped first: "ab.." becomes "<color=#fff>ab..</color>", then the size tag
  // goes around that. An empty slot matches neither kind and adds nothing.
  for (const std::string& tag : {addText[1], addText[0]}) {
    if (tag.find("<color=") != std::string::npos) {
      strBuilder.insert(0, tag);
      strBuilder += "</color>";
    } else if (tag.find("<size=") != std::string::npos) {
      strBuilder.insert(0, tag);
      strBuilder += "</size>";
    }
  }
  return strBuilder;
}

void TextExt::UpdateGeometry(float width, float preferredWidth, bool richText, const Advance& advance) {
  if (!showLimit_ || !advance) return;
  // A text exactly as wide as the rect counts as fitting.
  if (!(width < preferredWidth)) {
    editText = storedText();
    return;
  }
  // The dots' width is counted before any character, so there is room for them wherever the cut
  // falls. With advances of 10 and a width of 60, 20 + 40 fits four characters and a fifth would
  // make 70.
  int sum = 0;
  for (char c : STR_LIMIT_WIDTH_CHAR) sum += advance(static_cast<unsigned char>(c));
  SB.clear();
  const std::string line = GetLines(richText);
  for (size_t at = 0; at < line.size();) {
    // The limit keeps a sequence broken off at the end of the line inside the string.
    const size_t length = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
    const std::string_view character(line.data() + at, length);
    sum += advance(Decode(character));
    if (static_cast<float>(sum) > width) break;
    SB.append(character);
    at += length;
  }
  SB.append(STR_LIMIT_WIDTH_CHAR);
  AddTextSetting(SB);
  editText = SB;
}

void TextExt::SetShowLimit(bool on) {
  if (on == showLimit_) return;
  showLimit_ = on;
  SetVerticesDirty();
}

void TextExt::OnPopulateMesh(engine::Mesh& mesh, const engine::Rect& rect, float canvasScale,
                             float referencePixelsPerUnit) {
  if (showLimit_) {
    if (std::shared_ptr<engine::FontFace> face = engine::FontLibrary::Get(font(), fontSize())) {
      // The plain pointer is enough for the lambda, because `face` holds the font until the call
      // returns.
      engine::FontFace* f = face.get();
      UpdateGeometry(rect.width, preferredWidth(), supportRichText(),
                     [f](char32_t c) { return static_cast<int>(f->GetGlyph(c).advance); });
    }
  }
  engine::Text::OnPopulateMesh(mesh, rect, canvasScale, referencePixelsPerUnit);
}

TextExt* MakeCutText(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                     const engine::ui::TextStyle& style) {
  auto* t = engine::ui::MakeChild(parent, std::move(name), place)->AddComponent<TextExt>();
  t->SetFont(style.font);
  t->SetFontSize(style.size);
  t->SetColor(style.color);
  t->SetAlignment(style.alignment);
  t->SetShowLimit(true);
  return t;
}

}  // namespace gn::Ext::Quarn3D::UI
