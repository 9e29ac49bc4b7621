/*
 * Draws the play's moving parts: notes, long lines, guides, hit effects, side balls, touch tracks
 * and fever particles. Awake binds the handles and looks up sprites and animation states. For each
 * pass BeginRender opens the batches, the Render calls fill them from positions that
 * UpdateNotePosition has stored in the notes, and EndRender sorts and closes them and moves the
 * remaining effects on. LateUpdate then finishes fades and particles, once per BeginRender, which
 * the flag IsBeginRender ensures.
 */
#include "play/render/ingame_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/sprite_ui/controls/ui_sprite_frame.h"
#include "app/sprite_ui/sprites/ui_poly_sprite.h"
#include "engine/time/time.h"
#include "play/render/ui_cache_refs.h"

namespace gn {

namespace {

// Turns a centre and a size into a corner and a size: centre (10, 20) with size (4, 6) starts at
// (8, 17).
Rect2 Centred(engine::Vector2 centre, engine::Vector2 size) {
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace

// Fills the positions, sizes and rectangles that drawing and touch read later in the pass.
// Perspective2dSetting must be bound and viewDuration must not be 0, since both are used
// unchecked.
void IngameRenderer::UpdateNotePosition(Note& note, float viewTopTickReal, int32_t viewDuration) const {
  const Perspective2dSettings& fan = *Perspective2dSetting;
  const auto duration = static_cast<float>(viewDuration);
  // 0 is the top of the lane and 1 lies one view duration further down: with a top tick of 1000, a
  // note at tick 800 and a duration of 400 the result is 0.5.
  note.Pos01 = (viewTopTickReal - static_cast<float>(note.Tick)) / duration;
  // The calibrated tick gets a position of its own: what is drawn follows Tick, while the touch
  // rectangle follows TickCali.
  note.PosCali01 = (viewTopTickReal - static_cast<float>(note.TickCali)) / duration;
  note.PosAccel01 = fan.ToAcceleration(note.Pos01);
  note.PosCaliAccel01 = fan.ToAcceleration(note.PosCali01);
  note.Pos2d = fan.SampleTopToBottomCen(note.ChannelId, note.PosAccel01);
  note.PosCali2d = fan.SampleTopToBottomCen(note.ChannelId, note.PosCaliAccel01);

  // Size grows with the same accelerated position that places the note, so notes get larger as
  // they come down the lane.
  note.Size2d = {NoteScaleMaximum.x * note.PosAccel01, NoteScaleMaximum.y * note.PosAccel01};
  const bool laterPart = note.IsLongMiddle();  // any part after the start
  note.RenderSize2d = laterPart ? engine::Vector2{LongNoteScaleMaximum.x * note.PosAccel01,
                                                  LongNoteScaleMaximum.y * note.PosAccel01}
                                : note.Size2d;
  // Enlarges only the drawn picture; Rect2d, the touch area and the width of long lines come from
  // other sizes and stay as they are.
  if (note.SpecialType == Note::SPECIAL_TYPE::Glintnova) note.RenderSize2d = note.RenderSize2d * 1.1f;
  note.Rect2d = Centred(note.Pos2d, note.Size2d);

  // Later parts of a long note get a taller touch area. With a maximum height of 100 and an
  // accelerated position of 0.5 they are 125 high, other notes 100.
  const float h = (note.IsLongEnd() || note.IsLongMiddle()) ? 2.5f : 2.0f;
  note.TouchSize2d = {NoteScaleMaximum.x * note.PosCaliAccel01 * 1.1f, NoteScaleMaximum.y * note.PosCaliAccel01 * h};
  note.TouchRect2d = Centred(note.PosCali2d, note.TouchSize2d);
}

// ---------------------------------------------------------------- set-up

namespace {

using UICache = IngameRendererHud::UICache;

const std::string kCoolbomb = "NoteCoolbomb";
const std::string kCoolbombStar = "NoteCoolbomb_Star";
const engine::Color32 kWhite32{255, 255, 255, 255};

bool Shown(const UICache& c) { return c.gameObject && c.gameObject->activeSelf(); }

void Show(UICache& c, bool on) { SetActiveIfDifferent(c.gameObject.get(), on); }

// A shown object without an animation counts as playing, so callers do not start it again.
bool IsAnimPlaying(const UICache& c) {
  return Shown(c) && (!c.animation || c.animation->isPlaying());
}

// Gives null when the animation or the clip is missing, so callers test the result before use.
engine::AnimationState* StateOf(engine::Animation* anim, const std::shared_ptr<engine::AnimationClip>& clip) {
  return anim && clip ? anim->GetState(clip->name()) : nullptr;
}

// The triangle wave over one cycle: 0 to 1 and back.
float Triangle(float x) { return x < 0.5f ? 2 * x : 1 - 2 * (x - 0.5f); }

// Guards each use of a note's channel as an array index; a negative channel cast to size_t would
// land far outside.
bool InLanes(int32_t channel) { return channel >= 0 && channel < IngameRendererHud::kLaneCount; }

}  // namespace

// Binds every cache to its object and sets its starting visibility: the argument is false for
// effects that wait for an event and true for fixed parts. Members that a scene may leave unbound
// are tested first.
void IngameRenderer::Collect() {
  RebuildArr(NoteCoolbombs, false);
  TargetBarAnimObj.Rebuild(false);
  for (JudgeFx& j : Judges) {
    j.Text.Rebuild(false);
    j.Combo.Rebuild(false);
  }
  RebuildArr(JudgeCardFxs, false);
  JudgeCardFxBase.Rebuild(false);
  RebuildArr(TouchTracks, false);
  CardBottomGold.Rebuild(false);
  CardBottomPlatinum.Rebuild(false);
  RebuildArr(Guides, false);
  GaugeSiren.Rebuild(false);
  CardBonus.Obj.Rebuild(false);
  TopMissionBase.Rebuild(false);
  TopRaveBonusBase.Rebuild(false);

  BottomBar.Rebuild(true);
  BottomBarEff.Rebuild(true);
  RebuildArr(Sides, true);
  RebuildArr(SideEffs, true);
  SideBallLeft.Rebuild(true);
  SideBallRight.Rebuild(true);
  FeverBg.Rebuild(true);
  FeverText.Rebuild(true);
  for (FeverFx& fx : FeverFxs) {
    if (fx.ColorBgs.gameObject) fx.ColorBgs.Rebuild(false);
    if (fx.TopRaveBonusText) SetActiveIfDifferent(fx.TopRaveBonusText.get(), false);
  }
  if (CardBase.gameObject) CardBase.Rebuild(true);

  if (TopRaveBonusEffect) SetActiveIfDifferent(TopRaveBonusEffect->gameObject(), true);
  if (CollectEventBase) SetActiveIfDifferent(CollectEventBase.get(), false);
  if (CollectEventNumber) CollectEventNumber->SetValue(0);
  for (IngameCardObject* card : {CardFront.get(), CardRear.get(), CardTemp.get()})
    if (card) card->Rebuild();
}

void IngameRenderer::Awake() {
  if (!enabled()) return;
  // Must come first: the widgets and animation states used below are reached through the caches
  // bound here.
  Collect();
  for (UICache& g : Guides)
    if (g.widget) g.widget->SetAlpha(0);
  if (ObjectAtlas) {
    GuideSprite = ObjectAtlas->GetSprite("note_guide 01");
    GuideSpecialSprite = ObjectAtlas->GetSprite("gem_guide 01");
  }
  if (CardAtlas) {
    const char* stars[kTierCount] = {"Small_C", "Small_B", "Small_A", "Small_S", "star_royal"};
    for (size_t i = 0; i < std::size(stars); ++i) CardStarSprites[i] = CardAtlas->GetSprite(stars[i]);
  }
  for (size_t i = 0; i < TouchTracks.size(); ++i) {
    TouchTrackOutStates[i] = StateOf(TouchTracks[i].animation.get(), TouchTrackOut);
    if (TouchTrackOutStates[i]) TouchTrackOutStates[i]->SetSpeed(10);
  }
  SideBallSprites.Clear();
  // A missing atlas still adds an empty entry, so positions in this list keep matching
  // SideBallSprNames.
  for (const std::string& name : SideBallSprNames) SideBallSprites.Add(SideBallAtlas ? SideBallAtlas->GetSprite(name) : nullptr);

  if (TopRaveTextLoopAnim) TopRaveTextLoopAnimState = StateOf(TopRaveTextLoopAnim.get(), TopRaveTextLoopAnim->clip());
  TopRaveBonusAppearState = StateOf(TopRaveBonusBase.animation.get(), TopRaveBonusAppear);
  TopRaveBonusDisappearState = StateOf(TopRaveBonusBase.animation.get(), TopRaveBonusDisappear);
  JudgeCardFxAnimStates.clear();
  // Null states are kept too, because RenderJudgement uses one tier index for both the clips and
  // these states.
  for (const auto& clip : JudgeCardFxAnim) JudgeCardFxAnimStates.push_back(StateOf(JudgeCardFxBase.animation.get(), clip));

  Show(HudBase, IngameView::EnableHud);
  Show(LeftHud, IngameView::EnableLeftHud);
  Show(RightHud, IngameView::EnableRightHud);

  // Inactive children are included, since Collect has just hidden many of them; the flag test
  // keeps an element that is already initialised from being set up twice.
  for (UINumber* n : gameObject()->GetComponentsInChildren<UINumber>(true))
    if (!n->IsInit) n->Init();
  for (UISpriteColor* c : gameObject()->GetComponentsInChildren<UISpriteColor>(true))
    if (!c->IsInited) c->Init();
  for (UISpriteColorGroup* g : gameObject()->GetComponentsInChildren<UISpriteColorGroup>(true))
    if (!g->IsInited) g->Init();
  for (UISpriteFrame* f : gameObject()->GetComponentsInChildren<UISpriteFrame>(true))
    if (!f->IsInited) f->Init();
  for (UIPanel* p : gameObject()->GetComponentsInChildren<UIPanel>(true)) p->Refresh();
  for (UICache& t : TouchTracks)
    if (auto* poly = dynamic_cast<UIPolySprite*>(t.sprite.get())) poly->SetUV();
}

void IngameRenderer::Start() {
  if (MainPanel) MainPanel->Refresh();
  IsStarted = true;
  // Added rather than assigned, so the configured value stays as an offset to the start: 0.5 with
  // a start at 10 seconds becomes 10.5. A second call would add the time again.
  SideBallAnimStartTime_L += Now();
  SideBallAnimStartTime_R += Now();
}

// Returns the screen to its state before the first note, without binding anything anew.
void IngameRenderer::Clear() {
  ResetFeverLooks();
  HideArr(NoteCoolbombs, false);
  Show(TargetBarAnimObj, false);
  for (JudgeFx& j : Judges) {
    Show(j.Text, false);
    Show(j.Combo, false);
  }
  HideArr(JudgeCardFxs, false);
  Show(JudgeCardFxBase, false);
  HideArr(TouchTracks, false);
  for (UICache& g : Guides) {
    Show(g, false);
    // The alpha must go back to 0 along with hiding, because RenderNoteGuide only raises it and an
    // old value would hold back the next guide.
    if (g.widget) g.widget->SetAlpha(0);
  }
  if (TopScore) TopScore->SetValue(0);
  TopScoreAnim = false;
  if (TopRaveBonus) TopRaveBonus->SetValue(0);
  Show(TopScoreRaveBonusBase, false);
  if (MainPanel) MainPanel->Refresh();
  StopCardChange();
}

void IngameRenderer::BindBackground(std::shared_ptr<engine::Texture> picture) {
  if (!BG) return;
  // Read before the move below, which leaves the pointer empty. A null picture clears the texture
  // and hides the object.
  const bool shown = picture != nullptr;
  BG->SetMainTexture(std::move(picture));
  BG->MarkAsChanged();
  SetActiveIfDifferent(BG->gameObject(), shown);
}

// ---------------------------------------------------------------- the pass

void IngameRenderer::BeginRender() {
  // Tells LateUpdate that a pass took place and that there are batches to finish.
  IsBeginRender = true;
  if (NoteBatchSorter) NoteBatchSorter->BeginUpdate();
  if (NoteBatchSprite) NoteBatchSprite->BeginUpdate();
  if (LineBatchPolySprite) LineBatchPolySprite->BeginUpdate();
  if (IngameView::EnableRaveParticle && ParticleBatchSorter) {
    ParticleBatchSorter->BeginUpdate();
    const FeverFx* current = FeverFxSelected();
    // Opens the batches of the selected look and of looks still fading out, the ones whose
    // particles LateUpdate runs by the same condition.
    for (FeverFx& fx : FeverFxs)
      if (fx.Particle && fx.Particle->PolySprite && (&fx == current || fx.IsFade())) fx.Particle->PolySprite->BeginUpdate();
  }
}

// Gives the first frame of a note's sprite row. Special notes are tested first, so a special part
// of a long note keeps its special picture; without a selected fever look the first one serves.
int32_t IngameRenderer::NoteSpriteBase(const Note& note) const {
  if (note.IsSpecial()) return SpecialStartIndex[static_cast<size_t>(note.SpecialType)];
  const FeverFx* look = FeverFxSelected();
  if (!look) look = &FeverFxs[0];
  if (note.IsLongStart()) return look->LongStartIndex;
  if (note.IsLongMiddle()) return look->LongNoteIndex;
  return look->NoteIndex;
}

void IngameRenderer::RenderNote(const Note& note, double beat01) {
  // A note still above the cut-out line is not drawn.
  if (NoteCutOut > note.Pos01 || !NoteBatchSprite) return;
  // Once the batch is full, further notes of this pass are left out instead of overrunning it.
  if (NoteBatchSprite->SpriteRenderCount() >= NoteBatchSprite->SpriteMaxCount) return;
  // Each id gets an order of its own, 100 apart: id 3 sorts at the base minus 300. The cast relies
  // on this batch handing out default sprite items.
  auto* item = static_cast<UIBatchSprite::DefaultSpriteCache*>(NoteBatchSprite->RenderSprite(kNoteOrderBase - 100 * note.Id));
  item->UpdatePosition(note.Pos2d, note.RenderSize2d, NoteBatchSprite->SpriteDefaultPivot);
  // Twelve frames per beat: 0 gives frame 0, 0.5 gives 5 and 1.0 gives 11. Using 11.99 instead of
  // 12 keeps a beat value of exactly 1 inside the row.
  const int32_t idx = NoteSpriteBase(note) + static_cast<int32_t>(beat01 * 11.99);
  if (idx != item->sprIdx) item->UpdateUV(*NoteBatchSprite, idx);
  // After a miss the rest of a long note turns grey, but a part that was itself judged as a hit
  // keeps its colour.
  const bool missed = note.LongInfo && note.LongInfo->IsMiss && (!note.IsJudged() || note.Judge == Note::JUDGEMENT::Miss);
  item->UpdateColor(missed ? DarkGray.ToColor32() : kWhite32);
}

// Draws the band between two parts of a long note as stacked quads, from this note (a) up to the
// next one (b).
void IngameRenderer::RenderLongLine(const Note& note, const Note& next, double /*beat01*/, bool isMissState) {
  if (LineCutOut > note.Pos01 || !LineBatchPolySprite) return;
  if (LineBatchPolySprite->SpriteRenderCount() >= LineBatchPolySprite->SpriteMaxCount) return;
  const engine::Vector2 a = note.Pos2d;
  engine::Vector2 b;
  float hB;
  if (next.IsView) {
    b = next.Pos2d;
    hB = next.Size2d.y * LineHeightScale * 0.5f;
  } else {
    // The next part is not in view yet, so the band runs to the vanishing point at the top and is
    // almost closed there.
    b = Perspective2dSetting ? Perspective2dSetting->TopPos : engine::Vector2{};
    hB = 0.5f;
  }
  const float hA = note.Size2d.y * LineHeightScale * 0.5f;
  engine::Vector2 n{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(n.x * n.x + n.y * n.y);
  // Two parts at the same spot have no direction; the zero vector avoids a division by zero, which
  // would put NaN into the corners.
  n = len > 0 ? engine::Vector2{n.x / len, n.y / len} : engine::Vector2{0, 0};

  UIBatchPolySprite::PolyCache* item = LineBatchPolySprite->RenderPoly(kLineOrderBase - 100 * note.Id);
  // The corners lie across the direction n, and each further quad is one unit wider on both sides.
  // For a vertical line with hA = 10 the lower edge spans -13 to 13 in the first quad and -15 to
  // 15 in the third.
  for (int32_t k = 0; k < kQuadsPerLine; ++k) {
    const float w = static_cast<float>(k);
    const size_t v = 4 * static_cast<size_t>(k);
    item->pos[v + 0] = {b.x + 1.3f * hB * n.y + w, b.y - hB * n.x};
    item->pos[v + 1] = {b.x - 1.3f * hB * n.y - w, b.y + hB * n.x};
    item->pos[v + 2] = {a.x - 1.3f * hA * n.y - w, a.y + hA * n.x};
    item->pos[v + 3] = {a.x + 1.3f * hA * n.y + w, a.y - hA * n.x};
  }
  // Each quad takes its own line sprite as far as the item holds texture
  // sets; a batch with one set shows the first sprite on all three.
  const FeverFx* look = FeverFxSelected();
  const int32_t lineIndex = (look ? look : &FeverFxs[0])->LongLineIndex;
  // Texture corners depend only on the sprite, so an item that already holds this look's line
  // sprite keeps them.
  if (item->sprIdx != lineIndex) {
    item->sprIdx = lineIndex;
    for (size_t k = 0; 4 * k + 3 < item->uv.size() && k < kQuadsPerLine; ++k) {
      const engine::Rect r = LineBatchPolySprite->GetSpriteUV(lineIndex + static_cast<int32_t>(k));
      item->uv[4 * k + 0] = {r.xMax(), r.yMin()};
      item->uv[4 * k + 1] = {r.xMax(), r.yMax()};
      item->uv[4 * k + 2] = {r.xMin(), r.yMax()};
      item->uv[4 * k + 3] = {r.xMin(), r.yMin()};
    }
  }
  item->count = kQuadsPerLine;
  item->start = 0;
  item->color = (isMissState ? DarkGray : White).ToColor32();
}

void IngameRenderer::RenderNoteGuide(const Note& note) {
  const float p = note.PosAccel01;
  if (p < GUIDE_ALPHA_START || !InLanes(note.ChannelId)) return;
  // Rises in a straight line from the start position, stays level from GUIDE_ALPHA_LAST on and
  // drops to 0 past GUIDE_ALPHA_END.
  const float target =
      p > GUIDE_ALPHA_END ? 0 : (std::min(p, GUIDE_ALPHA_LAST) - GUIDE_ALPHA_START) / GUIDE_ALPHA_LENTH;
  UICache& guide = Guides[static_cast<size_t>(note.ChannelId)];
  if (target > 0) {
    Show(guide, true);
    // Several notes can share a lane, so the alpha only goes up here and the brightest note wins,
    // together with its sprite.
    if (guide.widget && target > guide.widget->alpha()) {
      guide.widget->SetAlpha(target);
      const UIAtlas::SpritePtr& look = note.IsSpecial() ? GuideSpecialSprite : GuideSprite;
      if (guide.sprite && look && guide.sprite->sprite() != look) guide.sprite->SetSprite(look);
    }
  } else {
    if (guide.widget) guide.widget->SetAlpha(0);
    Show(guide, false);
  }
}

void IngameRenderer::HideNoteGuide(const Note& note) {
  if (!InLanes(note.ChannelId)) return;
  UICache& guide = Guides[static_cast<size_t>(note.ChannelId)];
  if (guide.widget) guide.widget->SetAlpha(0);
  Show(guide, false);
}

void IngameRenderer::RenderCoolbomb(const Note& note, bool isFirst) {
  if (!note.IsJudged() || note.Judge == Note::JUDGEMENT::Miss || !InLanes(note.ChannelId)) return;
  UICache& burst = NoteCoolbombs[static_cast<size_t>(note.ChannelId)];
  // A single note plays a named burst by its kind. A long note plays the default one, and only on
  // its first judgement; RenderLongCoolbomb repeats it from there.
  if (!note.IsLongNote)
    burst.PlayAnimation(note.IsSpecial() ? kCoolbombStar : kCoolbomb);
  else if (isFirst)
    burst.AnimationPlayAndShow(true, true);
}

void IngameRenderer::RenderLongCoolbomb(bool on, int32_t l, int32_t r) {
  // Acts only when the wanted state differs, so a bar that is already running is not restarted in
  // each frame.
  if (on != IsAnimPlaying(TargetBarAnimObj)) TargetBarAnimObj.AnimationPlayAndShow(on, true);
  RenderLongCoolbombTouch(l);
  RenderLongCoolbombTouch(r);
}

void IngameRenderer::RenderLongCoolbombTouch(int32_t channelId) {
  if (!InLanes(channelId)) return;
  UICache& burst = NoteCoolbombs[static_cast<size_t>(channelId)];
  const bool playing = IsAnimPlaying(burst);
  // Restarts the burst once it is 30 percent through, which makes one long hit look like a chain
  // of bursts: at 0.2 it runs on, at 0.35 it starts over.
  if (!playing || (burst.defaultAnimState && burst.defaultAnimState->normalizedTime() > 0.3f))
    burst.AnimationPlayAndShow(true, true);
}

void IngameRenderer::RenderJudgement(const Note& note, uint32_t combo, bool isFirst) {
  if (!note.IsJudged()) return;
  // Clears all judgements first, so that two quick hits do not leave two texts on top of each
  // other.
  for (JudgeFx& j : Judges) {
    Show(j.Text, false);
    Show(j.Combo, false);
  }
  // The judgement's numeric value is the index, so the order of Judges has to follow the enum.
  JudgeFx& fx = Judges[static_cast<size_t>(note.Judge)];
  fx.Text.AnimationPlayAndShow(true, true);
  if (fx.Combo.gameObject) {
    fx.Combo.AnimationPlayAndShow(true, true);
    if (fx.ComboNum) fx.ComboNum->SetValue(combo);
    if (note.Judge == Note::JUDGEMENT::SuperPerfect && ComboSuperNum) ComboSuperNum->SetValue(combo);
  }
  if (note.Judge == Note::JUDGEMENT::Miss) {
    Show(JudgeCardFxBase, false);
    return;
  }
  // The card effect needs the front card at its normal width; while the card is scaled to anything
  // else, only the text and combo are shown.
  if (!isFirst || !CardFront || !CardFront->Parent.transform || CardFront->Parent.transform->localScale().x != 1)
    return;
  const size_t tier = PaletteIndex(IngameView::CurrentCardTier);
  for (size_t k = 0; k < JudgeCardFxs.size(); ++k) Show(JudgeCardFxs[k], k == tier);
  // A tier beyond the clip list keeps the current clip, and a missing state is passed on as null.
  if (tier < JudgeCardFxAnim.size())
    JudgeCardFxBase.ChangeAnimByClipAndState(JudgeCardFxAnim[tier],
                                             tier < JudgeCardFxAnimStates.size() ? JudgeCardFxAnimStates[tier] : nullptr);
  JudgeCardFxBase.AnimationPlayAndShow(true, true);
}

void IngameRenderer::RenderCardBonus(const Note& /*note*/, uint32_t cardBonus) {
  if (CardBonus.Num) CardBonus.Num->SetValue(cardBonus);
  if (CardBonus.Color) CardBonus.Color->ForceUpdate(CurrentTierColorFont);
  CardBonus.Obj.AnimationPlayAndShow(true, true);
}

void IngameRenderer::RenderSide(float beat01) {
  // Sets the animation time straight from the beat, so the side effects keep to the music whatever
  // the frame rate.
  for (UICache& e : SideEffs)
    if (e.defaultAnimState) e.defaultAnimState->SetNormalizedTime(beat01);
  for (UICache* ball : {&SideBallLeft, &SideBallRight})
    if (ball->defaultAnimState) ball->defaultAnimState->SetNormalizedTime(beat01);
  if (!Side2dSetting) return;
  const float t = Now();
  const float a = std::fmod((t - SideBallAnimStartTime_L) / SideBallAnimTime_L, 1.0f);
  const float b = std::fmod((t - SideBallAnimStartTime_R) / SideBallAnimTime_R, 1.0f);
  // The triangle wave is squeezed into 0.45 to 1, so a ball swings over the lower part of its
  // path: a phase of 0.25 gives a wave of 0.5 and a position of 0.725.
  const float yL = Side2dSetting->ToAcceleration(Triangle(a) * 0.55f + 0.45f);
  const float yR = Side2dSetting->ToAcceleration(Triangle(b) * 0.55f + 0.45f);
  if (SideBallLeftTrans) {
    const engine::Vector2 p = Side2dSetting->SampleTopToBottom(0, yL);
    SideBallLeftTrans->SetLocalPosition({p.x, p.y, 0});
    // Half of the scale is fixed, so a ball at 0.6 is drawn at 0.8 and shrinks less than its
    // distance suggests.
    SideBallLeftTrans->SetLocalScale({yL * 0.5f + 0.5f, yL * 0.5f + 0.5f, 0});
  }
  if (SideBallRightTrans) {
    const engine::Vector2 p = Side2dSetting->SampleTopToBottom(1, yR);
    SideBallRightTrans->SetLocalPosition({p.x, p.y, 0});
    SideBallRightTrans->SetLocalScale({yR * 0.5f + 0.5f, yR * 0.5f + 0.5f, 0});
  }
}

void IngameRenderer::EndRender(std::span<const IngameView::TrackInfo> useChannels) {
  if (NoteBatchSorter) {
    // The order is worked out once and shared: lines and notes both write into this list, so they
    // sort against each other, and the sorter closes last.
    std::vector<UIBatchSprite::IBatchSpritable*>& list = NoteBatchSorter->UpdateRenderingOrder();
    if (LineBatchPolySprite) LineBatchPolySprite->EndUpdate(list);
    if (NoteBatchSprite) NoteBatchSprite->EndUpdate(list);
    NoteBatchSorter->EndUpdate();
  }
  for (UICache& burst : NoteCoolbombs) burst.AnimationAutoHide();
  for (JudgeFx& j : Judges) j.Text.AnimationAutoHide();
  JudgeCardFxBase.AnimationAutoHide();
  bool anyHit = false;
  // Combo numbers have no auto-hide of their own: they go once no text from the second judgement
  // on is showing. The texts are updated above, so one that ends in this frame already counts as
  // gone.
  for (size_t j = 1; j < Judges.size(); ++j) anyHit = anyHit || Shown(Judges[j].Text);
  if (!anyHit)
    for (JudgeFx& j : Judges) Show(j.Combo, false);
  CardBonus.Obj.AnimationAutoHide();

  RenderTouchTracks(useChannels);
  RenderGauges();
  RenderTopScores();
  UpdateMissShake();
}

void IngameRenderer::RenderTouchTracks(std::span<const IngameView::TrackInfo> useChannels) {
  using State = IngameView::TrackInfo::TRACK_STATE;
  // Either list may be the shorter one; lanes without a track or without a state are passed over.
  const size_t lanes = std::min(useChannels.size(), TouchTracks.size());
  for (size_t i = 0; i < lanes; ++i) {
    UICache& track = TouchTracks[i];
    const float alpha = track.widget ? track.widget->alpha() : 1;
    switch (useChannels[i].State) {
      case State::None:
        break;
      case State::Idle:
      case State::Lost:
      case State::End:
        if (!Shown(track)) break;
        // Full alpha means that the release has not been animated yet, so it starts now; any other
        // alpha means it is under way and only has to be hidden at its end.
        if (alpha != 1)
          track.AnimationAutoHide();
        else
          track.AnimationPlayAndShow(true, true);
        break;
      // Every other state holds the track at full alpha, cutting off a release animation that
      // would go on fading it.
      default:
        if (!Shown(track) || alpha != 1) {
          if (track.animation) track.animation->Stop();
          Show(track, true);
          if (track.widget) track.widget->SetAlpha(1);
        }
        break;
    }
  }
}

void IngameRenderer::PlayMissShake() {
  // A miss during a running shake does not restart it.
  if (MissShakeAnimSecRemain <= 0) MissShakeAnimSecRemain = MissShakeAnimSec;
}

void IngameRenderer::UpdateMissShake() {
  if (MissShakeAnimSecRemain <= 0 || !MissShakeAnimTrans) return;
  // Fades with the time left: at half time, with an exponent of 2 and a power of 20, the swing is
  // 5.
  const float amplitude = std::pow(MissShakeAnimSecRemain / MissShakeAnimSec, MissShakeAnimAccel) * MissShakeAnimPower;
  engine::Vector3 p = MissShakeAnimTrans->localPosition();
  // Changes side on every call, which makes the shake.
  p.x = p.x >= 0 ? -amplitude : amplitude;
  MissShakeAnimTrans->SetLocalPosition(p);
  MissShakeAnimSecRemain = std::max(0.0f, MissShakeAnimSecRemain - engine::Time::deltaTime());
}

// Recentres the transform itself, because UpdateMissShake leaves it alone once the time is spent.
void IngameRenderer::StopMissShake() {
  MissShakeAnimSecRemain = 0;
  if (MissShakeAnimTrans) MissShakeAnimTrans->SetLocalPosition({0, 0, 0});
}

void IngameRenderer::LateUpdate() {
  if (!IsBeginRender) return;
  // Cleared at once, so a frame without a new pass does not close the batches a second time.
  IsBeginRender = false;
  const bool particles = IngameView::EnableRaveParticle && ParticleBatchSorter;
  const FeverFx* current = FeverFxSelected();
  const float now = Now();
  // Null when particles are switched off; the fades below still go on.
  std::vector<UIBatchSprite::IBatchSpritable*>* list = particles ? &ParticleBatchSorter->UpdateRenderingOrder() : nullptr;
  // Each look's fade; a look still fading out keeps its particles flying.
  for (FeverFx& fx : FeverFxs) {
    if (!fx.IsFade()) continue;
    fx.Fade(*this);
    // The selected look is left to the call after the loop, so its particles run once even while
    // it is fading.
    if (list && &fx != current) RunParticles(fx, now, *list);
  }
  if (list) {
    if (current) RunParticles(*FeverFxSelected(), now, *list);
    ParticleBatchSorter->EndUpdate();
  }
}

// Moves the particles first, then draws them, then closes their batch into the shared list. A look
// without particles or without a sprite is skipped.
void IngameRenderer::RunParticles(FeverFx& fx, float now, std::vector<UIBatchSprite::IBatchSpritable*>& list) {
  Perspective2dParticle* particle = fx.Particle.get();
  if (!particle || !particle->PolySprite) return;
  particle->UpdateParticles(now, true);
  particle->RenderParticles();
  particle->PolySprite->EndUpdate(list);
}

void IngameRenderer::VisitRefs(engine::RefVisitor& v) {
  // Without this call the references that the base class visits would be left out of the walk.
  IngameRendererHud::VisitRefs(v);
  v(Perspective2dSetting, MainPanel, ObjectAtlas, HudAtlas, BG, NoteBatchSorter, NoteBatchSprite, LineBatchPolySprite,
    ParticleBatchSorter, ComboSuperNum, MissShakeAnimTrans, CardBonus.Num, CardBonus.Color, Side2dSetting,
    SideBallLeftTrans, SideBallRightTrans, SideBallAtlas);
  for (UICache* c : {&HudBase, &LeftHud, &RightHud, &TargetBarAnimObj, &JudgeCardFxBase, &CardBonus.Obj})
    VisitCache(v, *c);
  VisitCaches(v, NoteCoolbombs);
  VisitCaches(v, JudgeCardFxs);
  VisitCaches(v, TouchTracks);
  VisitCaches(v, Guides);
  for (JudgeFx& j : Judges) {
    VisitCache(v, j.Text);
    VisitCache(v, j.Combo);
    v(j.ComboNum);
  }
}

}  // namespace gn
