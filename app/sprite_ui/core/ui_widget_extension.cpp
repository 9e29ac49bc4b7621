/*
 * Fills texture widgets from a download or a built-in image, and computes positions for a centred
 * pair of widgets. A download clears the widget, raises the count in its WWWGeneration and hands
 * the loader an answer that remembers that count. When the answer comes, it acts only if the
 * widget still exists and the count is unchanged. Setting a built-in image on a widget with such a
 * record raises the count as well, which shuts out answers still under way.
 */
#include "app/sprite_ui/core/ui_widget_extension.h"

#include "engine/core/transform.h"

namespace gn {

namespace {

// The registered loader: set once by the CDN layer when it opens.
struct LoaderState {
  UIWidgetExtension::TextureLoader loader;
};
// The state is built on first use, so a loader can be registered at any point of start-up.
LoaderState& State() {
  static LoaderState state;
  return state;
}

// Drops the running load of a generation, cancelling it when unfinished.
void DropLoad(WWWGeneration& gen) {
  // A finished load is just released; Cancel is meant for one still running.
  if (gen.result && !gen.result->IsDone()) gen.result->Cancel();
  gen.result.reset();
}

// The count starts at -1, so a widget's first request is number 0.
WWWGeneration& NextGeneration(UITexture* tex) {
  if (!tex->wwwGeneration) tex->wwwGeneration = std::make_shared<WWWGeneration>();
  ++tex->wwwGeneration->value;
  return *tex->wwwGeneration;
}

}  // namespace

void UIWidgetExtension::SetLoader(TextureLoader loader) { State().loader = std::move(loader); }

UIWidgetExtension::LoadHandlePtr UIWidgetExtension::SetTexture(UITexture* tex, const TexturePath& texturePath,
                                                               bool isMakePixelPerfect, bool isAutoVisible,
                                                               std::function<void(bool)> callback) {
  if (!tex) return nullptr;
  const std::string url = texturePath.Url().value_or("");
  const std::string filePath = texturePath.FilePath().value_or("");
  TexturePtr builtIn = texturePath.DefaultTexture();
  // Holds the callback by reference, which is fine only because it is used before this function
  // returns. The answer below outlives the call and copies it.
  auto reply = [&callback](bool ok) {
    if (callback) callback(ok);
  };
  // With no address, file path or loader there is nothing to wait for: the built-in image, if
  // there is one, is set and the callback hears false before the function returns.
  if (url.empty() || filePath.empty() || !State().loader) {
    if (builtIn) SetTextureFromBuiltIn(tex, builtIn, isMakePixelPerfect, isAutoVisible);
    reply(false);
    return nullptr;
  }
  // Has to come before the hiding below, because it shows a widget again that an earlier request
  // had hidden.
  ClearTexture(tex);
  WWWGeneration& gen = NextGeneration(tex);
  const int32_t requested = gen.value;
  if (isAutoVisible) {
    tex->SetEnabled(false);
    gen.isAutoVisible = true;
  }
  engine::Ref<UITexture> target(tex);
  LoadAnswer answer = [target, requested, builtIn, isMakePixelPerfect, isAutoVisible, callback](
                          bool ok, TexturePtr texture) {
    UITexture* t = target.get();
    // If request 3 is answered after request 4 has started, the count reads 4 and the answer is
    // dropped without calling its callback.
    if (!t || !t->wwwGeneration || t->wwwGeneration->value != requested) return;
    WWWGeneration& g = *t->wwwGeneration;
    if (ok) {
      t->SetMainTexture(std::move(texture));
      if (isMakePixelPerfect) t->MakePixelPerfect();
      // Reads the flag on the widget, not the captured argument, so a widget ClearTexture has
      // already shown is not enabled a second time.
      if (g.isAutoVisible) {
        t->SetEnabled(true);
        g.isAutoVisible = false;
      }
      if (callback) callback(true);
      return;
    }
    // The failed load is released first, so that setting the built-in image does not try to cancel
    // it.
    g.result.reset();
    if (builtIn) SetTextureFromBuiltIn(t, builtIn, isMakePixelPerfect, isAutoVisible);
    if (callback) callback(false);
  };
  TextureRequest request{url, filePath, texturePath.Version().value_or(""), kAutoDelete};
  LoadHandlePtr handle = State().loader(request, std::move(answer));
  // The answer may have dropped the handle already (it never comes inside this call).
  if (tex->wwwGeneration && tex->wwwGeneration->value == requested) tex->wwwGeneration->result = handle;
  return handle;
}

// Leaves a widget alone that has no load record, including a texture set on it directly. A widget
// hidden for a load is shown again, though now without an image.
void UIWidgetExtension::ClearTexture(UITexture* tex) {
  if (!tex || !tex->wwwGeneration) return;
  WWWGeneration& gen = *tex->wwwGeneration;
  DropLoad(gen);
  tex->SetMainTexture(nullptr);
  if (gen.isAutoVisible) {
    tex->SetEnabled(true);
    gen.isAutoVisible = false;
  }
}

void UIWidgetExtension::SetTextureFromBuiltIn(UITexture* tex, TexturePtr texture, bool isMakePixelPerfect,
                                              bool isAutoVisible) {
  if (!tex) return;
  if (tex->wwwGeneration) {
    DropLoad(*tex->wwwGeneration);
    // A later answer of an earlier request must not replace the built-in image.
    ++tex->wwwGeneration->value;
  }
  tex->SetMainTexture(std::move(texture));
  if (isMakePixelPerfect) tex->MakePixelPerfect();
  if (isAutoVisible) tex->SetEnabled(true);
}

// Moves nothing; it returns the x positions that centre the pair on 0, with leftPadding as the gap
// between them. Both widgets must exist.
UIWidgetExtension::CenterPositionAB UIWidgetExtension::CalculateCenterLeftRight(UIWidget* left, UIWidget* right,
                                                                                 float leftPadding) {
  const float lw = left->relativeSize().x * left->cachedTransform()->localScale().x;
  const float rw = right->relativeSize().x * right->cachedTransform()->localScale().x;
  // The right edge of the left widget. Widths 40 and 20 with a gap of 10 span 70, so l = 40 - 35 =
  // 5: the left widget covers -35 to 5 and the right one 15 to 35.
  const float l = lw - (lw + leftPadding + rw) / 2;
  auto column = [](UIWidget* w) { return UIWidget::PivotColumn(w->pivot()); };
  CenterPositionAB r;
  const int a = column(left), b = column(right);
  // Turns the edges into pivot positions. In that example two centred pivots give -15 and 25, and
  // two left pivots give -35 and 15.
  r.posA = a == 0 ? l - lw : a == 1 ? l - lw / 2 : l;
  r.posB = l + leftPadding + (b == 0 ? 0 : b == 1 ? rw / 2 : rw);
  return r;
}

}  // namespace gn
