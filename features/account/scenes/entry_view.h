#pragma once
// The entry scene's view: the full-screen background and the partner logo,
// whose animation (a 1.5 s fade in and out) plays once; the maker's logo
// stays hidden. When the logo has played it raises DoneVintre and then
// DonePartner in the same frame, once, and hides the logo.

#include "app/ui/view.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Scene;
class Text;
}  // namespace engine

namespace gn {

class EntryView : public engine::ComponentOf<EntryView, SceneView> {
 public:
  enum class EVENT : int32_t { DoneVintre = 0, DonePartner = 1 };
  static constexpr float kLogoSeconds = 1.5f;

  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::GameObject> vintre;
  engine::Ref<engine::GameObject> partner;
  engine::Ref<engine::Text> partnerText;

  engine::GameObject* Background() const { return background.get(); }
  // True shows the partner logo and plays it from the start; false does
  // nothing. Reads true while either logo is shown.
  bool Play() const;
  void SetPlay(bool play);

  void Awake() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override {
    SceneView::VisitRefs(v);
    v(background, vintre, partner, partnerText);
  }

 private:
  float started_ = 0;
};

// The entry scene's objects: its root "EntryScene" with the view, on a
// screen canvas.
void BuildEntryScene(engine::Scene scene);

}  // namespace gn
