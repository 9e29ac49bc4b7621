#pragma once
// A text: laid out in its rect by the render module's text generator (font by
// resource name, size, alignment, line spacing, wrapping and overflow,
// rich-text colour and size tags), drawn with the glyph atlases of its font.
// Glyphs are drawn at the canvas's pixel size, so they stay sharp under a
// canvas scaler. Preferred width and height are in canvas units.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/text_generator.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  const std::string& font() const { return settings_.font; }
  void SetFont(std::string name);
  int fontSize() const { return settings_.fontSize; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float s);
  bool supportRichText() const { return settings_.richText; }
  void SetSupportRichText(bool v);
  HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode m);

  // The unwrapped width of the widest line; the height of the lines wrapped to
  // the rect's width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  // The lines of the last drawn layout against those its rect kept (the
  // screen check's measure of a text that does not fit).
  const TextGenerator::LayoutStats& layoutStats() const { return textMesh_.layoutStats(); }
  // The text the last drawn layout showed.
  const std::string& shownText() const { return DrawnText(); }

 protected:
  // The text the mesh shows: the stored text here; a subclass may show a
  // form of it (a cut one, say) while text() keeps what was set.
  virtual const std::string& DrawnText() const { return text_; }
  void OnPopulateMesh(Mesh& mesh, const Rect& rect, float canvasScale, float referencePixelsPerUnit) override;
  int textureCount() const override { return static_cast<int>(textMesh_.textures().size()); }
  std::shared_ptr<Texture> textureAt(int i) const override { return textMesh_.textures()[static_cast<size_t>(i)]; }

 private:
  // The settings for a rect, written into a kept object (no allocation once warm).
  const TextSettings& SettingsFor(const Rect& rect, float canvasScale) const;
  float CanvasScale() const;
  std::string text_;
  TextSettings settings_;
  TextMesh textMesh_;
  mutable TextGenerator measure_;
  mutable TextSettings scratch_;
};

}  // namespace engine
