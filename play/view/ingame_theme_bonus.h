#pragma once
// The deck intro shown before the song starts: the deck's cards laid out for
// their number, the theme level's marks (or the no-theme mark), and the cards
// of the deck's theme highlighted with a scale-up and three loops. When a
// themed deck's ending starts, the play's fever state is raised (level 1
// FeverEx, 2 FeverEx2, 3 FeverFinal) so that the song starts in it.
//
// The popup is part of the play screen (BuildPopup lays it out in code). The
// play view opens it at its first reset and waits in its Intro state until
// the popup has closed itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/sprites/ui_cache.h"
#include "app/ui/view.h"
#include "engine/ui/animation.h"
#include "play/render/ingame_card_object.h"

namespace gn {

class IngameThemeBonus : public engine::ComponentOf<IngameThemeBonus, NView> {
 public:
  using UICache = com::vintrebask::project::krtx::UICache;

  enum class STATE : int32_t {
    Build = 0,
    Intro = 1,
    ThemeCardScale = 2,
    ThemeCardLoop1 = 3,
    ThemeCardLoop2 = 4,
    ThemeCardLoop3 = 5,
    Outro = 6,
    OutroNoTheme = 7,
    Done = 8
  };

  // One arrangement of the cards: entry n - 1 of `Layouts` places n cards.
  struct Layout {
    UICache Base;
    std::vector<engine::Ref<engine::Transform>> Transes;
  };

  // The card places of the widest layout.
  static constexpr int32_t kMaxCards = 5;
  static constexpr engine::Vector3 kCardScale{0.9f, 0.9f, 1};

  engine::Ref<UIPanel> PopupPanel;
  UICache PopupPanelObj;
  UICache Base;
  std::shared_ptr<engine::AnimationClip> AnimIntro, AnimOutro, AnimOutroNoTheme;
  std::shared_ptr<engine::AnimationClip> AnimThemeCardScale, AnimThemeCardLoop;
  engine::AnimationState* AnimIntroState = nullptr;
  engine::AnimationState* AnimOutroState = nullptr;
  engine::AnimationState* AnimOutroNoThemeState = nullptr;
  std::vector<engine::AnimationState*> AnimThemeCardScaleState;
  std::vector<engine::AnimationState*> AnimThemeCardLoopState;

  STATE State = STATE::Build;
  std::vector<Layout> Layouts;
  std::vector<engine::Ref<IngameCardObject>> CardBuffer;
  std::vector<engine::Ref<IngameCardObject>> Cards;
  std::vector<engine::Ref<IngameCardObject>> ThemeFxs;
  UICache NoTheme, Theme;
  std::vector<UICache> Levels, Raves;
  bool IsFirst = true;
  int32_t ThemeLevel = 0;

  // Lays the popup out under `parent` with the play atlas: hidden, its
  // handles bound and its clip states cached.
  static IngameThemeBonus* BuildPopup(engine::Transform* parent, UIAtlas* atlas);

  bool IsOpened() const;
  void Open(int32_t themeLevel);
  void Close();
  void Play();

  void BuildLayout();
  void PlayIntro();
  void PlayThemeCardScale();
  void PlayThemeCardLoop1();
  void PlayThemeCardLoop2();
  void PlayThemeCardLoop3();
  void PlayOutro();
  void PlayOutroNoTheme();

  // Binds the handles and caches the clips' states (once, after the layout).
  void Rebuild();
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  // The ending that follows the theme's state: with or without a theme.
  void PlayEnding();
  void PlayThemeCards(const std::shared_ptr<engine::AnimationClip>& clip, STATE state);
  bool IsPlaying(const UICache& cache) const;
  bool IsFirstThemeCardPlaying() const;
  // Whether the last BuildLayout found a layout for the deck.
  bool hasLayout_ = false;
};

}  // namespace gn
