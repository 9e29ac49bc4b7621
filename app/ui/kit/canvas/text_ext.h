#pragma once
// A canvas text that, with its limit on, never draws wider than its rect: a
// text that needs more width on one line is cut after the last character that
// fits and ends in "..". Bold and italic tags and closing size and colour tags
// are dropped, and the first size tag and the first colour tag are put back
// around the cut text so that it keeps its size and colour. Characters are
// code points: a cut never splits one. The advances are the font's, at the
// label's font size.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn::Ext::Quarn3D::UI {

class TextExt : public engine::ComponentOf<TextExt, engine::Text> {
 public:
  static constexpr std::string_view STR_LIMIT_WIDTH_CHAR = "..";
  // The font's integer advance of one code point at the label's font size.
  using Advance = std::function<int(char32_t)>;

  TextExt() { SB.reserve(1024); }
  TextExt(const TextExt& other) : engine::ComponentOf<TextExt, engine::Text>(other), showLimit_(other.showLimit_) {
    SB.reserve(1024);
  }

  bool showLimit() const { return showLimit_; }
  void SetShowLimit(bool on);

  // What the label reads and draws: the cut text while the limit is on and a
  // cut was made, else the stored text.
  const std::string& text() const { return showLimit_ && !editText.empty() ? editText : storedText(); }
  const std::string& storedText() const { return engine::Text::text(); }

  // The geometry rebuild's cut: `width` is the rect's, `preferredWidth` what
  // the whole stored text needs.
  void UpdateGeometry(float width, float preferredWidth, bool richText, const Advance& advance);
  using engine::Graphic::UpdateGeometry;

  // The stored text without its formatting tags; remembers the first size
  // and colour tags in addText. Empty (addText untouched) when !withoutTag.
  std::string GetLines(bool withoutTag);
  // Wraps the builder's content in the remembered tags, the first outermost.
  std::string& AddTextSetting(std::string& strBuilder) const;

  std::string editText;
  std::string SB;
  std::array<std::string, 2> addText;

 protected:
  const std::string& DrawnText() const override { return text(); }
  void OnPopulateMesh(engine::Mesh& mesh, const engine::Rect& rect, float canvasScale,
                      float referencePixelsPerUnit) override;

 private:
  bool showLimit_ = false;
};

// A one-line label under `parent` at `place` in `style`, its limit on: a
// text longer than its room is cut at the rect's edge with "..".
TextExt* MakeCutText(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                     const engine::ui::TextStyle& style);

}  // namespace gn::Ext::Quarn3D::UI
