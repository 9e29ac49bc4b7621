#pragma once
// The component that draws the play field: the placement of each note on the
// lane fan (its drawn and judged positions, its drawing size and its touch
// area, which judgement depends on), the frame's render pass that the play
// view opens and closes, and the drawing: notes and long-note lines through
// the note batches into one sorted draw call, the lane guides, hit bursts,
// judgement and combo texts, lane highlights, side effects, side balls and
// the miss shake. The head-up display is its base, IngameRendererHud.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_texture.h"
#include "app/sprite_ui/sprites/ui_batch_sprite.h"
#include "app/sprite_ui/sprites/ui_batch_sprite_sorter.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object.h"
#include "play/render/ingame_renderer_hud.h"
#include "play/render/perspective2d_settings.h"
#include "play/view/ingame_view.h"
#include "play/view/note.h"

namespace gn {

class IngameRenderer : public engine::ComponentOf<IngameRenderer, IngameRendererHud> {
 public:
  static constexpr float LineHeightScale = 0.4f;
  static constexpr float GUIDE_ALPHA_START = 0.3f;
  static constexpr float GUIDE_ALPHA_LAST = 0.8f;
  static constexpr float GUIDE_ALPHA_LENTH = 0.5f;
  static constexpr float GUIDE_ALPHA_END = 1.0f;
  static constexpr float SideBallAnimTime_L = 10;
  static constexpr float SideBallAnimTime_R = 15;
  static constexpr engine::Color DarkGray{0.2f, 0.2f, 0.2f, 0.25f};
  static constexpr engine::Color White{1, 1, 1, 0.2f};
  // Order keys: every line under every note; the nearer (smaller id) on top.
  static constexpr int32_t kLineOrderBase = 10000000;
  static constexpr int32_t kNoteOrderBase = 20000000;
  static constexpr int32_t kQuadsPerLine = 3;

  struct JudgeFx {
    UICache Text;
    UICache Combo;  // may have no object: that judgement shows no combo
    engine::Ref<UINumber> ComboNum;
  };
  struct CardBonusData {
    UICache Obj;
    engine::Ref<UINumber> Num;
    engine::Ref<UISpriteColor> Color;
  };
  enum class GEM_EFFECT_TYPE : int32_t { None = 0, Wave = 1, Rainbow = 2 };
  struct GemUIData {
    UICache Base, SpriteAnimBase, Sprite, WaveAnimBase, WaveColor1, WaveColor2, RainbowAnimBase;
  };

  // ---- placement (judgement depends on it) ----
  // A note (line) whose progress is below this value is not drawn.
  float NoteCutOut = 0.5f;
  float LineCutOut = 0.5f;
  // Note size at the judgement line (x width, y height): taps and long
  // starts, and the later parts of a long note.
  engine::Vector3 NoteScaleMaximum{1, 1, 1};
  engine::Vector3 LongNoteScaleMaximum{1, 1, 1};
  // The lane fan of 13 lanes the notes run along.
  engine::Ref<Perspective2dSettings> Perspective2dSetting;

  // ---- the screen ----
  engine::Ref<UIPanel> MainPanel;
  engine::Ref<UIAtlas> ObjectAtlas;
  UICache HudBase, LeftHud, RightHud;
  engine::Ref<UIAtlas> HudAtlas;
  engine::Ref<UITexture> BG;
  engine::Ref<UIBatchSpriteSorter> NoteBatchSorter;
  engine::Ref<UIBatchSprite> NoteBatchSprite;
  engine::Ref<UIBatchPolySprite> LineBatchPolySprite;
  std::array<int32_t, 2> SpecialStartIndex{0, 0};
  engine::Ref<UIBatchSpriteSorter> ParticleBatchSorter;
  std::array<UICache, kLaneCount> NoteCoolbombs;
  UICache TargetBarAnimObj;
  std::array<JudgeFx, 4> Judges;
  engine::Ref<UINumber> ComboSuperNum;
  UICache JudgeCardFxBase;
  std::vector<UICache> JudgeCardFxs;  // by card tier + 1
  std::vector<std::shared_ptr<engine::AnimationClip>> JudgeCardFxAnim;
  std::vector<engine::AnimationState*> JudgeCardFxAnimStates;
  float MissShakeAnimPower = 10;
  float MissShakeAnimAccel = 2;
  float MissShakeAnimSec = 0.5f;
  engine::Ref<engine::Transform> MissShakeAnimTrans;
  float MissShakeAnimSecRemain = 0;
  CardBonusData CardBonus;
  std::array<UICache, kLaneCount> TouchTracks;
  std::shared_ptr<engine::AnimationClip> TouchTrackOut;
  std::array<engine::AnimationState*, kLaneCount> TouchTrackOutStates{};
  engine::Ref<Perspective2dSettings> Side2dSetting;
  engine::Ref<engine::Transform> SideBallLeftTrans, SideBallRightTrans;
  engine::Ref<UIAtlas> SideBallAtlas;
  std::vector<std::string> SideBallSprNames;
  float SideBallAnimStartTime_L = 0;
  float SideBallAnimStartTime_R = -9;
  std::array<UICache, kLaneCount> Guides;
  UIAtlas::SpritePtr GuideSprite, GuideSpecialSprite;

  bool IsStarted = false;
  // A render pass was opened this frame and not yet finished by the late pass.
  bool IsBeginRender = false;

  // ---- the play view's calls, in frame order ----
  // Opens the frame's render pass.
  void BeginRender();
  // Places one note: `viewTopTickReal` is the play's fractional tick plus the
  // view duration, so a note reaches progress 1 at the judgement line.
  void UpdateNotePosition(Note& note, float viewTopTickReal, int32_t viewDuration) const;
  void RenderNoteGuide(const Note& note);
  void HideNoteGuide(const Note& note);
  void RenderCoolbomb(const Note& note, bool isFirst);
  void RenderLongCoolbomb(bool on, int32_t l, int32_t r);
  void RenderLongCoolbombTouch(int32_t channelId);
  void RenderJudgement(const Note& note, uint32_t combo, bool isFirst);
  void RenderCardBonus(const Note& note, uint32_t cardBonus);
  void RenderLongLine(const Note& note, const Note& next, double beat01, bool isMissState);
  void RenderNote(const Note& note, double beat01);
  void RenderSide(float beat01);
  // Closes the frame's render pass.
  void EndRender(std::span<const IngameView::TrackInfo> useChannels);
  void PlayMissShake();
  // Back to the start-of-play look (the view's reset).
  void Clear();
  // Binds the song's background picture and shows it; no picture hides the
  // background (an unbound texture widget would draw white).
  void BindBackground(std::shared_ptr<engine::Texture> picture);

  bool IsMissShakeAnimPlaying() const { return MissShakeAnimSecRemain > 0; }
  void StopMissShake();
  static void CheckVisible(UICache& cache) { cache.AnimationAutoHide(); }
  template <class Range>
  static void RebuildArr(Range& handles, bool visible) {
    for (UICache& c : handles) c.Rebuild(visible);
  }
  template <class Range>
  static void HideArr(Range& handles, bool isAnimation) {
    for (UICache& c : handles) {
      if (isAnimation)
        c.AnimationPlayAndShow(false, false);
      else
        SetActiveIfDifferent(c.gameObject.get(), false);
    }
  }
  // Binds every handle with its first visibility.
  void Collect();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // Moves, generates and draws one look's particles into the particle sorter's list.
  void RunParticles(FeverFx& fx, float now, std::vector<UIBatchSprite::IBatchSpritable*>& list);
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void RenderTouchTracks(std::span<const IngameView::TrackInfo> useChannels);
  void UpdateMissShake();
  // The sprite base of a note by kind and special type in the current look.
  int32_t NoteSpriteBase(const Note& note) const;
};

}  // namespace gn
