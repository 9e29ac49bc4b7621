/*
 * Runs the deck popup as a small state machine. Open lays the cards out from the deck of
 * IngameView::Instance, Play starts the intro, and Update moves to the next state whenever the
 * awaited animation has stopped, closing the popup after the ending. Base's animation times the
 * intro and the endings, while the first themed card's animation times the highlight steps. Play
 * acts only in the Build state, which Open sets, so Open has to come first. PlayOutro is where the
 * result goes back to the view, as its fever state.
 */
#include "play/view/ingame_theme_bonus.h"

#include "app/ui/kit/quarn_extension.h"
#include "play/render/ingame_renderer.h"
#include "play/render/ui_cache_refs.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

using FEVER = IngameView::FEVER;

void Show(IngameThemeBonus::UICache& c, bool on) { SetActiveIfDifferent(c.gameObject.get(), on); }

engine::Animation* AnimationOf(const engine::Ref<IngameCardObject>& card) {
  return card ? card->gameObject()->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

bool IngameThemeBonus::IsOpened() const { return Base.gameObject && Base.gameObject->activeSelf(); }

// ThemeLevel has to be set before BuildLayout, which picks the marks from it. The panel is shown
// last, when the layout is complete.
void IngameThemeBonus::Open(int32_t themeLevel) {
  ThemeLevel = themeLevel;
  State = STATE::Build;
  IsFirst = false;
  BuildLayout();
  Show(PopupPanelObj, true);
  Show(Base, true);
}

// Leaves State alone. After an ending, Update therefore comes back here each frame and finds both
// objects already hidden, and Play has no effect until Open sets Build again.
void IngameThemeBonus::Close() {
  Show(Base, false);
  Show(PopupPanelObj, false);
}

void IngameThemeBonus::Play() {
  if (State != STATE::Build) return;
  // A deck without slots has nothing to lay out: straight to its ending.
  if (!hasLayout_) {
    PlayEnding();
    return;
  }
  PlayIntro();
}

void IngameThemeBonus::BuildLayout() {
  IngameView* view = IngameView::Instance;
  if (!view) return;
  Show(NoTheme, ThemeLevel == 0);
  Show(Theme, ThemeLevel != 0);
  // Entry n - 1 belongs to level n: level 2 shows entry 1, while level 0 looks for index -1 and so
  // shows none.
  for (size_t i = 0; i < Levels.size(); ++i) Show(Levels[i], static_cast<int32_t>(i) == ThemeLevel - 1);
  for (size_t i = 0; i < Raves.size(); ++i) Show(Raves[i], static_cast<int32_t>(i) == ThemeLevel - 1);

  const size_t n = view->Cards.size();
  Cards.clear();
  ThemeFxs.clear();
  AnimThemeCardScaleState.clear();
  AnimThemeCardLoopState.clear();
  Cards.reserve(n);
  ThemeFxs.reserve(n);
  AnimThemeCardScaleState.reserve(n);
  AnimThemeCardLoopState.reserve(n);
  // The last deck may have had another size, so every arrangement is hidden before one is chosen.
  for (Layout& layout : Layouts) Show(layout.Base, false);
  // A deck of no slots, or wider than the widest layout, has no layout.
  hasLayout_ = n >= 1 && n <= Layouts.size() && n <= CardBuffer.size();
  // Only the cards of the deck's positions show: the others of the buffer
  // would stay where they were made, over the middle card.
  for (size_t i = 0; i < CardBuffer.size(); ++i) {
    if (const engine::Ref<IngameCardObject>& card = CardBuffer[i])
      SetActiveIfDifferent(card->gameObject(), hasLayout_ && i < n && i < Layouts[n - 1].Transes.size());
  }
  if (!hasLayout_) return;
  Layout& layout = Layouts[n - 1];
  Show(layout.Base, true);

  const IngameRenderer* renderer = view->Renderer.get();
  for (size_t i = 0; i < n && i < layout.Transes.size(); ++i) {
    const engine::Ref<IngameCardObject>& card = CardBuffer[i];
    // A gap in the buffer is not added to Cards, whose indexes match the places only while the
    // buffer has no gaps.
    if (!card) continue;
    Cards.push_back(card);
    engine::Transform* t = card->transform();
    // The card may come from another layout's place, with the scale its last highlight left, so
    // its local position and scale are set afresh.
    t->SetParent(layout.Transes[i].get(), false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale(kCardScale);
    // CardRandomList turns a place into a deck number. With {3, 0, 4, 1, 2} and cards 0, 2 and 4
    // themed, the cards at places 1, 2 and 4 go into ThemeFxs. A place beyond the list gets -1 and
    // is drawn as an empty card, as is an empty deck slot.
    const int32_t number = i < view->CardRandomList.size() ? view->CardRandomList[i] : -1;
    const bool inDeck = number >= 0 && static_cast<size_t>(number) < view->Cards.size();
    if (inDeck && view->Cards[static_cast<size_t>(number)]) {
      const IngameView::IngameCard& c = *view->Cards[static_cast<size_t>(number)];
      if (renderer) card->Refresh(*renderer, number, c.Grade, c.Level);
      if (c.IsRaveBonusEffect) {
        ThemeFxs.push_back(card);
        if (engine::Animation* anim = AnimationOf(card)) {
          // The state lists get an entry only for cards with an Animation, so they can be shorter
          // than ThemeFxs. An entry is null when its clip is not set.
          AnimThemeCardScaleState.push_back(AnimThemeCardScale ? anim->GetState(AnimThemeCardScale->name()) : nullptr);
          AnimThemeCardLoopState.push_back(AnimThemeCardLoop ? anim->GetState(AnimThemeCardLoop->name()) : nullptr);
        }
      }
    } else if (renderer) {
      card->Refresh(*renderer, number, IngameCardObject::kNoCardTier, -1);
    }
  }
}

void IngameThemeBonus::PlayIntro() {
  State = STATE::Intro;
  Base.ChangeAnimByClipAndState(AnimIntro, AnimIntroState);
  Base.AnimationPlayAndShow(true, true);
}

// Restarts all themed cards together. A null clip keeps the one already set, which is how loops 2
// and 3 repeat the clip of loop 1. State changes even if no card can animate, so Update still gets
// through the steps.
void IngameThemeBonus::PlayThemeCards(const std::shared_ptr<engine::AnimationClip>& clip, STATE state) {
  State = state;
  for (const engine::Ref<IngameCardObject>& card : ThemeFxs) {
    engine::Animation* anim = AnimationOf(card);
    if (!anim) continue;
    if (clip && anim->clip() != clip) anim->SetClip(clip);
    QuarnExtension::ForcePlay(anim, true);
  }
}

void IngameThemeBonus::PlayThemeCardScale() { PlayThemeCards(AnimThemeCardScale, STATE::ThemeCardScale); }
void IngameThemeBonus::PlayThemeCardLoop1() { PlayThemeCards(AnimThemeCardLoop, STATE::ThemeCardLoop1); }
void IngameThemeBonus::PlayThemeCardLoop2() { PlayThemeCards(nullptr, STATE::ThemeCardLoop2); }
void IngameThemeBonus::PlayThemeCardLoop3() { PlayThemeCards(nullptr, STATE::ThemeCardLoop3); }

void IngameThemeBonus::PlayOutro() {
  State = STATE::Outro;
  Base.ChangeAnimByClipAndState(AnimOutro, AnimOutroState);
  Base.AnimationPlayAndShow(true, true);
  IngameView* view = IngameView::Instance;
  // Without a view or fever table only the fever change is skipped: the outro is already running,
  // so the popup still closes.
  if (!view || !view->FeverTable) return;
  // PlayEnding and the Intro case of Update keep levels below 1 away from here, so the last arm
  // stands for level 1.
  const FEVER fever = ThemeLevel >= 3 ? FEVER::FeverFinal : ThemeLevel == 2 ? FEVER::FeverEx2 : FEVER::FeverEx;
  view->SetFeverState(fever, true);
  // Drawn after SetFeverState, since the gauge is rendered from CurrentFeverState.
  if (IngameView::EnableRaveAndGauge) view->RenderFeverAndLifeGauge();
}

void IngameThemeBonus::PlayOutroNoTheme() {
  State = STATE::OutroNoTheme;
  Base.ChangeAnimByClipAndState(AnimOutroNoTheme, AnimOutroNoThemeState);
  Base.AnimationPlayAndShow(true, true);
}

void IngameThemeBonus::PlayEnding() {
  if (ThemeLevel < 1) {
    PlayOutroNoTheme();
  } else {
    PlayOutro();
  }
}

// A cache without an animation counts as finished, so Update moves on instead of waiting for ever.
bool IngameThemeBonus::IsPlaying(const UICache& cache) const { return cache.animation && cache.animation->isPlaying(); }

// One card can speak for all because PlayThemeCards starts them in the same call with the same
// clip.
bool IngameThemeBonus::IsFirstThemeCardPlaying() const {
  if (ThemeFxs.empty()) return false;
  engine::Animation* anim = AnimationOf(ThemeFxs.front());
  return anim && anim->isPlaying();
}

// Takes at most one step per call. With the clips of BuildPopup at normal speed, a themed run
// lasts about 0.5 + 0.3 + 3 x 0.3 + 0.5 = 2.2 s, and one without a theme 0.5 + 0.3 = 0.8 s.
void IngameThemeBonus::Update() {
  switch (State) {
    case STATE::Intro:
      if (IsPlaying(Base)) break;
      if (ThemeLevel < 1) {
        PlayOutroNoTheme();
      } else if (ThemeFxs.empty()) {
        // A theme level without a themed card (the rehearsal's special deck)
        // has no card animation to wait for: on to the ending.
        PlayOutro();
      } else {
        PlayThemeCardScale();
      }
      break;
    case STATE::ThemeCardScale:
      if (!IsFirstThemeCardPlaying()) PlayThemeCardLoop1();
      break;
    case STATE::ThemeCardLoop1:
      if (!IsFirstThemeCardPlaying()) PlayThemeCardLoop2();
      break;
    case STATE::ThemeCardLoop2:
      if (!IsFirstThemeCardPlaying()) PlayThemeCardLoop3();
      break;
    case STATE::ThemeCardLoop3:
      if (!IsFirstThemeCardPlaying()) PlayOutro();
      break;
    case STATE::Outro:
    case STATE::OutroNoTheme:
      if (!IsPlaying(Base)) Close();
      break;
    case STATE::Build:
    case STATE::Done:
      break;
  }
}

void IngameThemeBonus::Rebuild() {
  PopupPanelObj.Rebuild(false);
  Base.Rebuild(false);
  NoTheme.Rebuild(false);
  Theme.Rebuild(false);
  for (UICache& c : Levels) c.Rebuild(false);
  for (UICache& c : Raves) c.Rebuild(false);
  for (Layout& layout : Layouts) layout.Base.Rebuild(false);
  // BuildPopup fills in only the caches' gameObject, so Base has to be rebuilt before its
  // animation is read here.
  if (engine::Animation* anim = Base.animation.get()) {
    AnimIntroState = AnimIntro ? anim->GetState(AnimIntro->name()) : nullptr;
    AnimOutroState = AnimOutro ? anim->GetState(AnimOutro->name()) : nullptr;
    AnimOutroNoThemeState = AnimOutroNoTheme ? anim->GetState(AnimOutroNoTheme->name()) : nullptr;
  }
  for (const engine::Ref<IngameCardObject>& card : CardBuffer)
    if (card) card->Rebuild();
}

void IngameThemeBonus::VisitRefs(engine::RefVisitor& v) {
  v(PopupPanel);
  for (UICache* c : {&PopupPanelObj, &Base, &NoTheme, &Theme}) VisitCache(v, *c);
  VisitCaches(v, Levels);
  VisitCaches(v, Raves);
  for (Layout& layout : Layouts) {
    VisitCache(v, layout.Base);
    v(layout.Transes);
  }
  // Cards and ThemeFxs point at objects of CardBuffer but hold handles of their own, so all three
  // lists are visited.
  v(CardBuffer);
  v(Cards);
  v(ThemeFxs);
}

}  // namespace gn
