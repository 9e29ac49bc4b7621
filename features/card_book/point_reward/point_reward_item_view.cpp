/*
 * Builds and draws the point gauge for one or two rewards and keeps its remaining-time texts
 * current. SetParam stores the params and redraws everything, while Update runs a throttled Tick
 * that rewrites just the time texts. Taps and ended rewards leave the view as events, so whoever
 * binds them decides what opens and when points are fetched. The reward count kept by Refresh
 * tells Tick which slots are in use.
 */
#include "features/card_book/point_reward/point_reward_item_view.h"

#include <string>
#include <utility>

#include "app/ui/popup.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_builder.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

constexpr int64_t kTickMs = 500;

// The dark back and the gauge share one rectangle, and the back is made first so that the filled
// part lies over it. The fill starts at 0 until ShowSlot sets it.
PointRewardItemView::PointReward MakeSlot(engine::GameObject& parent, std::string name, const engine::ui::Place& place) {
  using namespace engine;
  PointRewardItemView::PointReward slot;
  GameObject* root = ui::MakeChild(parent, std::move(name), place);
  slot.obj = root;
  ui::MakeImage(*root, "Back", ui::Place::Anchored({0.5f, 1}, {170, 14}, {0, -40}), ui::Look::Of(Color(0, 0, 0, 0.5f)));
  Image* gauge = ui::MakeImage(*root, "Gauge", ui::Place::Anchored({0.5f, 1}, {170, 14}, {0, -40}),
                               ui::Look::Of(Color::white()));
  gauge->SetType(ImageType::Filled);
  gauge->SetFillMethod(FillMethod::Horizontal);
  gauge->SetFillAmount(0);
  slot.gauge = gauge;
  slot.currentPointText = ui::MakeText(*root, "Current", ui::Place::Anchored({0.5f, 1}, {85, 32}, {-42, -62}),
                                       {.size = 20, .alignment = TextAnchor::MiddleRight}, "");
  slot.maxPointText = ui::MakeText(*root, "Max", ui::Place::Anchored({0.5f, 1}, {85, 32}, {42, -62}),
                                   {.size = 20, .alignment = TextAnchor::MiddleLeft}, "");
  slot.timeText = ui::MakeText(*root, "Time", ui::Place::Anchored({0.5f, 1}, {180, 24}, {0, -14}), {.size = 16}, "");
  return slot;
}

}  // namespace

PointRewardItemView* PointRewardItemView::Build(engine::GameObject& parent) {
  using namespace engine;
  GameObject* root = ui::MakeChild(parent, "PointRewardItem", ui::Place::Fill());
  auto* view = root->AddComponent<PointRewardItemView>();
  auto title = ui::MakeButton(*root, "Title", ui::Place::Anchored({0.5f, 1}, {190, 40}, {0, -30}),
                              ui::Look::Of(Color(0, 0, 0, 0)), {.size = 22}, "");
  view->titleText = title.label;
  // The button is a child of the view's own object, which is why the listener can hold the plain
  // pointer.
  title.button->onClick().AddListener([view] { view->OnClickDetail(static_cast<int32_t>(EVENT::TITLE_DETAIL)); });
  view->rewardTitleText =
      ui::MakeText(*root, "RewardTitle", ui::Place::Anchored({0.5f, 1}, {190, 30}, {0, -70}), {.size = 18}, "");
  auto dec = ui::MakeButton(*root, "RewardDec", ui::Place::Anchored({0.5f, 1}, {190, 56}, {0, -102}),
                            ui::Look::Of(Color(0, 0, 0, 0)), {.size = 18}, "");
  view->rewardText = dec.label;
  dec.button->onClick().AddListener([view] { view->OnClickDetail(static_cast<int32_t>(EVENT::ITEM_DEC_FIRST)); });
  // Slot 0 is the single reward's; slots 1 and 2 stack two rewards.
  view->pointRewardList[0] = MakeSlot(*root, "Single", ui::Place::Anchored({0.5f, 0}, {190, 110}, {0, 110}));
  view->pointRewardList[1] = MakeSlot(*root, "First", ui::Place::Anchored({0.5f, 0}, {190, 100}, {0, 115}));
  view->pointRewardList[2] = MakeSlot(*root, "Second", ui::Place::Anchored({0.5f, 0}, {190, 100}, {0, 10}));
  // A transparent button fills the whole slot, so a tap anywhere on it asks for the second
  // reward's detail.
  auto second = ui::MakeButton(*view->pointRewardList[2].obj, "Detail", ui::Place::Fill(),
                               ui::Look::Of(Color(0, 0, 0, 0)), {}, "");
  second.button->onClick().AddListener([view] { view->OnClickDetail(static_cast<int32_t>(EVENT::ITEM_DEC_SECOND)); });
  return view;
}

void PointRewardItemView::SetParam(Params params) {
  params_ = std::move(params);
  Refresh();
}

// Each list is checked for length by itself, so a short one gives 0, white or an empty text
// instead of a read past its end.
void PointRewardItemView::ShowSlot(PointReward& slot, size_t entry) {
  const Params& p = params_;
  if (slot.obj) slot.obj->SetActive(true);
  const int32_t current = entry < p.currentPoint.size() ? p.currentPoint[entry] : 0;
  const int32_t maximum = entry < p.maxPoint.size() ? p.maxPoint[entry] : 0;
  const engine::Color color =
      entry < p.gagueColor.size() ? p.gagueColor[entry].ToColor() : engine::Color::white();
  if (slot.timeText) slot.timeText->SetText(entry < p.timeText.size() ? p.timeText[entry] : "");
  if (slot.maxPointText) {
    slot.maxPointText->SetText(Format("/{0}", maximum));
    slot.maxPointText->SetColor(color);
  }
  if (slot.currentPointText) slot.currentPointText->SetText(std::to_string(current));
  if (slot.gauge) {
    // 30 of 100 points fill 0.3 of the bar. A maximum of 0 gives an empty bar and avoids the
    // division.
    slot.gauge->SetFillAmount(maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f);
    slot.gauge->SetColor(color);
  }
}

void PointRewardItemView::Refresh() {
  const Params& p = params_;
  // The number of descriptions decides the layout. For counts other than 1 and 2 the titles are
  // set and the slots stay as they were.
  const size_t count = p.rewardDec.size();
  itemCount_ = static_cast<int32_t>(count);
  if (titleText) titleText->SetText(p.title);
  if (rewardTitleText) rewardTitleText->SetText(p.rewardTitle);
  if (count == 1) {
    if (rewardText) rewardText->SetText(p.rewardDec[0]);
    for (size_t s : {1, 2})
      if (pointRewardList[s].obj) pointRewardList[s].obj->SetActive(false);
    ShowSlot(pointRewardList[0], 0);
  } else if (count == 2) {
    if (rewardText) rewardText->SetText(Format("{0}\n{1}", p.rewardDec[0], p.rewardDec[1]));
    if (pointRewardList[0].obj) pointRewardList[0].obj->SetActive(false);
    ShowSlot(pointRewardList[1], 0);
    ShowSlot(pointRewardList[2], 1);
  }
}

void PointRewardItemView::Tick(int64_t nowMs) {
  // The first call always passes; after that at least 500 ms must lie between two passes. The time
  // comes in as an argument, so the caller controls the clock.
  if (ticked_ && nowMs - lastTickMs_ < kTickMs) return;
  ticked_ = true;
  lastTickMs_ = nowMs;
  if (PointRewardControl::DisplayList().empty()) {
    if (engine::GameObject* go = gameObject()) go->SetActive(false);
    return;
  }
  bool restarted = false;
  // The size is read again on each pass, because asking for a time text can rebuild the list.
  for (size_t i = 0; i < PointRewardControl::DisplayList().size(); ++i) {
    const std::string text = PointRewardControl::PointRewardGagueTimeSetting(static_cast<int32_t>(i));
    if (text.empty()) {
      // The reward has ended and the lists were rebuilt: the store fetches
      // the points again. One restart a tick, so a reward whose text stays
      // empty cannot hold the frame.
      if (restarted) continue;
      restarted = true;
      RaiseEvent(EVENT::REFRESH, gameObject());
      // The loop's increment wraps this value to 0, so all texts are read again from the first
      // reward.
      i = static_cast<size_t>(-1);
      continue;
    }
    // Maps a reward to its slot. With one reward, index 0 gives slot 0; with two, indexes 0 and 1
    // give slots 1 and 2. Before any reward has been drawn, index 0 gives -1, which the range
    // check drops.
    const int64_t slot = static_cast<int64_t>(i) + itemCount_ - 1;
    if (slot >= 0 && slot < static_cast<int64_t>(pointRewardList.size()) && pointRewardList[slot].timeText)
      pointRewardList[slot].timeText->SetText(text);
  }
}

void PointRewardItemView::Update() { Tick(engine::Clock::NowMillis()); }

void PointRewardItemView::OnClickDetail(int32_t index) {
  SoundFx::Play(Popup::SelectSound);
  // The index is the event's number, so one handler serves the title and both rewards.
  RaiseEvent(index, gameObject());
}

void PointRewardItemView::VisitRefs(engine::RefVisitor& v) {
  v(titleText, rewardTitleText, rewardText);
  // The slots are plain structs, so their references are reported here member by member.
  for (PointReward& s : pointRewardList) v(s.obj, s.timeText, s.gauge, s.currentPointText, s.maxPointText);
}

}  // namespace gn
