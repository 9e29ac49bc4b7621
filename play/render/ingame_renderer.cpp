#include "play/render/ingame_renderer.h"

namespace gn {

namespace {

Rect2 Centred(engine::Vector2 centre, engine::Vector2 size) {
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace

void IngameRenderer::Start() { IsStarted = true; }

void IngameRenderer::BeginRender() { IsBeginRender = true; }

void IngameRenderer::EndRender(std::span<const IngameView::TrackInfo> /*useChannels*/) {}

void IngameRenderer::LateUpdate() {
  if (!IsBeginRender) return;
  IsBeginRender = false;
}

void IngameRenderer::UpdateNotePosition(Note& note, float viewTopTickReal, int32_t viewDuration) const {
  const Perspective2dSettings& fan = *Perspective2dSetting;
  const auto duration = static_cast<float>(viewDuration);
  note.Pos01 = (viewTopTickReal - static_cast<float>(note.Tick)) / duration;
  note.PosCali01 = (viewTopTickReal - static_cast<float>(note.TickCali)) / duration;
  note.PosAccel01 = fan.ToAcceleration(note.Pos01);
  note.PosCaliAccel01 = fan.ToAcceleration(note.PosCali01);
  note.Pos2d = fan.SampleTopToBottomCen(note.ChannelId, note.PosAccel01);
  note.PosCali2d = fan.SampleTopToBottomCen(note.ChannelId, note.PosCaliAccel01);

  note.Size2d = {NoteScaleMaximum.x * note.PosAccel01, NoteScaleMaximum.y * note.PosAccel01};
  const bool laterPart = note.IsLongMiddle();  // any part after the start
  note.RenderSize2d = laterPart ? engine::Vector2{LongNoteScaleMaximum.x * note.PosAccel01,
                                                  LongNoteScaleMaximum.y * note.PosAccel01}
                                : note.Size2d;
  if (note.SpecialType == Note::SPECIAL_TYPE::Glintnova) note.RenderSize2d = note.RenderSize2d * 1.1f;
  note.Rect2d = Centred(note.Pos2d, note.Size2d);

  const float h = (note.IsLongEnd() || note.IsLongMiddle()) ? 2.5f : 2.0f;
  note.TouchSize2d = {NoteScaleMaximum.x * note.PosCaliAccel01 * 1.1f, NoteScaleMaximum.y * note.PosCaliAccel01 * h};
  note.TouchRect2d = Centred(note.PosCali2d, note.TouchSize2d);
}

}  // namespace gn
