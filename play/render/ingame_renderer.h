#pragma once
// The component that draws the play field. This part holds what the play's
// judgement depends on: the placement of each note on the lane fan (its drawn
// and judged positions, its drawing size and its touch area) and the frame's
// render pass brackets that the play view opens and closes.

#include <span>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object.h"
#include "play/render/perspective2d_settings.h"
#include "play/view/ingame_view.h"
#include "play/view/note.h"

namespace gn {

class IngameRenderer : public engine::ComponentOf<IngameRenderer> {
 public:
  // A note (line) whose progress is below this value is not drawn.
  float NoteCutOut = 0.5f;
  float LineCutOut = 0.5f;
  // Note size at the judgement line (x width, y height): taps and long
  // starts, and the later parts of a long note.
  engine::Vector3 NoteScaleMaximum{1, 1, 1};
  engine::Vector3 LongNoteScaleMaximum{1, 1, 1};
  // The lane fan of 13 lanes the notes run along.
  engine::Ref<Perspective2dSettings> Perspective2dSetting;

  bool IsStarted = false;
  // A render pass was opened this frame and not yet finished by the late pass.
  bool IsBeginRender = false;

  // Opens the frame's render pass.
  void BeginRender();
  // Places one note: `viewTopTickReal` is the play's fractional tick plus the
  // view duration, so a note reaches progress 1 at the judgement line.
  void UpdateNotePosition(Note& note, float viewTopTickReal, int32_t viewDuration) const;
  // Closes the frame's render pass.
  void EndRender(std::span<const IngameView::TrackInfo> useChannels);

  void Start() override;
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override { v(Perspective2dSetting); }
};

}  // namespace gn
