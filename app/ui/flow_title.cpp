/*
 * SetText measures the first copy and either parks the title or arms the scroll by setting the
 * spacing, the goal and the clock, which Update then advances through Step. Both copies move by
 * the same amount, and one that reaches the goal goes back to the spacing, so they take turns
 * crossing the room. MakeMarquee belongs before SetText, because the width and the gap are read
 * when a text is set.
 */
#include "app/ui/flow_title.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"

namespace gn {
namespace {
engine::RectTransform* RectOf(engine::Text* text) {
  return text ? dynamic_cast<engine::RectTransform*>(text->transform()) : nullptr;
}
}  // namespace

void FlowTitle::SetText(std::string_view text) {
  engine::Text* first = firstText.get();
  engine::Text* second = secondText.get();
  if (!first) return;
  // Undoes the centring that a shorter text may have left, so the copy is placed by its left edge
  // again.
  first->SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform* rt = RectOf(first);
  if (rt) {
    rt->SetPivot(leftPivot);
    rt->SetAnchoredPosition({0, 0});
  }
  first->SetText(text);
  if (second) second->SetText(text);
  isAnimStart = false;
  const float width = first->preferredWidth();
  if (width <= limitWidth) {
    if (isCenterText) {
      first->SetAlignment(engine::TextAnchor::MiddleCenter);
      if (rt) {
        rt->SetPivot(centerPivot);
        rt->SetAnchoredPosition({limitWidth * 0.5f, 0});
      }
    }
    if (second) second->gameObject()->SetActive(false);
    return;
  }
  // A text 300 wide with a gap of 50 puts the second copy at 350 and the goal at -350. A manual
  // distance replaces the whole sum, text width included.
  secStart = isManualDistance ? textManualDistance : width + textDistance;
  regenPos = {secStart, 0, 0};
  if (second) {
    if (engine::RectTransform* srt = RectOf(second)) srt->SetAnchoredPosition({secStart, 0});
    second->gameObject()->SetActive(true);
  }
  t = 0;
  goal = -secStart;
  isAnimStart = true;
}

void FlowTitle::SetAlpha(float alpha) {
  for (engine::Text* text : {firstText.get(), secondText.get()}) {
    if (!text) continue;
    engine::Color c = text->color();
    // The color field is not touched, so GetColor still reports the alpha last given to SetColor.
    c.a = alpha;
    text->SetColor(c);
  }
}

void FlowTitle::SetColor(engine::Color c) {
  color = c;
  for (engine::Text* text : {firstText.get(), secondText.get()})
    if (text) text->SetColor(c);
}

void FlowTitle::Update() {
  if (isAnimStart) Step(engine::Time::unscaledDeltaTime());
}

void FlowTitle::Step(float dt) {
  t += dt;
  // A jump does not reset the clock, so the pause comes once per SetText and not once per lap.
  if (t < waitTime) return;
  for (engine::Text* text : {firstText.get(), secondText.get()}) {
    engine::RectTransform* rt = RectOf(text);
    if (!rt) continue;
    engine::Vector2 p = rt->anchoredPosition();
    p.x += userDirection.x * movespeed * dt;
    p.y += userDirection.y * movespeed * dt;
    if (p.x <= goal) p = {regenPos.x, regenPos.y};
    rt->SetAnchoredPosition(p);
  }
}

void MakeMarquee(FlowTitle& title, float width) {
  engine::GameObject& room = *title.gameObject();
  if (!room.GetComponent<engine::RectMask2D>()) room.AddComponent<engine::RectMask2D>();
  for (engine::Text* text : {title.firstText.get(), title.secondText.get()})
    if (text) text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  if (engine::Text* second = title.secondText.get()) second->gameObject()->SetActive(false);
  title.limitWidth = width;
  title.textDistance = 80;
  title.waitTime = 1.5f;
  title.movespeed = 60;
}

}  // namespace gn
