/*
 * Shows one event of the selected song at a time: the world record row, the player's own row, the
 * rewards and the arrows to the neighbouring pages. BuildPopup wires the parts as a template;
 * OnAwake binds the buttons, OnBuild fills what stays the same on each page, and OnRefresh pulls
 * the rest through the callbacks in Params. The popup itself keeps only the page index, so the
 * values behind those callbacks have to be in place before a refresh.
 */
#include "features/result/records/world_record_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "data/cdn/urls_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/result/rankings/music_ranking_popup.h"

namespace gn {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

namespace {

// Calls SetActive only on a real change, so repeated refreshes don't toggle objects already in the
// wanted state. A null object is ignored, which lets callers pass parts a row was built without.
void SetShown(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
template <class T>
void SetShown(const engine::Ref<T>& r, bool on) {
  if (T* t = r.get()) SetShown(t->gameObject(), on);
}
void SetShown(const engine::Ref<GameObject>& r, bool on) { SetShown(r.get(), on); }

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// --- MyRecordRewardInfoItemView --------------------------------------------------------

void MyRecordRewardInfoItemView::Refresh(const Params& p) {
  if (engine::RawImage* image = reward.get()) {
    // Kept in a member because the load below is given only the bare pointer.
    path_ = p.rewardPath;
    // Switched off before the load, so a tile reused for another page doesn't go on showing the
    // last page's reward. Without a path it stays off.
    image->SetEnabled(false);
    if (path_) {
      // Made at the first picture and reused for later pages, so a tile has a single target for
      // its image.
      if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image);
      URLsControl::SetCdnTexture(target_, path_.get(), nullptr, {}, false, true, {});
    }
  }
  SetText(quantity, p.quantity);
}

void MyRecordRewardInfoItemView::OnDestroy() {
  // The image lets go of its texture before the target and the path are dropped; the base class
  // comes last.
  if (engine::RawImage* image = reward.get()) image->SetTexture(nullptr);
  target_.reset();
  path_.reset();
  View::OnDestroy();
}

// --- WorldRecordItemView -----------------------------------------------------------------

void WorldRecordItemView::OnRefresh(const Params& p) {
  // Fills the ranking parts even for a row without a record, since the cover is then laid over
  // them.
  Refresh(&p);
  // Rank -1 stands for no record. The early return leaves the count and date labels with their old
  // texts, which stay unseen while the available part is hidden.
  if (p.rank == -1) {
    SetText(notAvailableTitle, p.notAvailableText);
    SetShown(available, false);
    SetShown(notAvailable, true);
    return;
  }
  // Only the player's row is built with a userCount label.
  if (p.rankType == RankType::My) SetText(userCount, p.userCount);
  SetText(updateAt, p.updateAt);
  // Both parts are set on each pass, because a row covered on one page may have a record on the
  // next.
  SetShown(available, true);
  SetShown(notAvailable, false);
}

// --- WorldRecordPopup --------------------------------------------------------------------

void WorldRecordPopup::VisitRefs(engine::RefVisitor& v) {
  // Lists the references that BuildPopup fills, after those of the base class. A reference field
  // added there belongs in this list as well.
  Popup::VisitRefs(v);
  v(album, period, rewardTitle, notRewardTitle, minScoreTitle, minScore, description);
  v(leftButton, rightButton, allCloseButton, worldRecord, myRecord, rewardObject, items);
}

void WorldRecordPopup::OnAwake() {
  // Bound on each made popup: the template's own buttons stay unbound.
  engine::Ref<WorldRecordPopup> self(this);
  // The listener keeps a Ref and resolves it at the click, so nothing is called when the popup can
  // no longer be reached. A button that is missing is passed over.
  const auto bind = [&](const engine::Ref<engine::Button>& button, void (WorldRecordPopup::*handler)()) {
    if (engine::Button* b = button.get())
      b->onClick().AddListener([self, handler] {
        if (WorldRecordPopup* popup = self.get()) (popup->*handler)();
      });
  };
  bind(leftButton, &WorldRecordPopup::OnLeftArrow);
  bind(rightButton, &WorldRecordPopup::OnRightArrow);
  bind(allCloseButton, &WorldRecordPopup::AllClose);
}

void WorldRecordPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  // Three codes give index 2 for both, so the last page is shown first. The cast comes before the
  // subtraction: an empty list yields -1 and not a huge unsigned value.
  pageIndex = lastIndex = static_cast<int32_t>(p->worldRecordCodes.size()) - 1;
  if (AlbumItemView* tile = album.get()) tile->Refresh(p->musicParam, false);
  SetText(description, p->description);
  SetText(minScoreTitle, p->minScoreText);
  // Set once: the minimum score keeps the value of the page first shown.
  if (p->minScore) SetText(minScore, p->minScore());
}

void WorldRecordPopup::OnRefresh() {
  Popup::OnRefresh();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  // The callbacks are asked anew at each refresh, which is how a page change reaches the screen.
  // An unset one leaves its label or row as it was; only unset rewards count as an empty list.
  if (p->period) SetText(period, p->period());
  if (WorldRecordItemView* row = worldRecord.get(); row && p->worldRecordParam) row->OnRefresh(p->worldRecordParam());
  if (WorldRecordItemView* row = myRecord.get(); row && p->myRecordParam) row->OnRefresh(p->myRecordParam());
  const std::vector<MyRecordRewardInfoItemView::Params> tiles =
      p->rewardParams ? p->rewardParams() : std::vector<MyRecordRewardInfoItemView::Params>{};
  // Walks the tiles and not the rewards: two rewards fill the first two tiles and hide the other
  // three, and rewards beyond the last tile aren't shown.
  for (size_t i = 0; i < items.size(); ++i) {
    MyRecordRewardInfoItemView* tile = items[i].get();
    if (!tile) continue;
    SetShown(tile->gameObject(), i < tiles.size());
    if (i < tiles.size()) tile->Refresh(tiles[i]);
  }
  SetText(rewardTitle, p->rewardText);
  // The text and the tile block exclude each other, so both are switched in either branch; the
  // popup is reused from page to page.
  if (tiles.empty()) {
    SetText(notRewardTitle, p->notRewardText);
    SetShown(notRewardTitle, true);
    SetShown(rewardObject, false);
  } else {
    SetShown(rewardObject, true);
    SetShown(notRewardTitle, false);
  }
  RefreshArrow();
}

// With three pages, index 2 shows only the left arrow, 1 shows both and 0 only the right one. A
// single page shows neither.
void WorldRecordPopup::RefreshArrow() {
  SetShown(leftButton, pageIndex != 0);
  SetShown(rightButton, pageIndex < lastIndex);
}

// Moves the index alone; arrows and rows follow at the next OnRefresh. At either end the step has
// no effect. The inner max keeps the upper bound from dropping below 0 when lastIndex is -1, as
// std::clamp needs ordered bounds.
void WorldRecordPopup::OnLeft() { pageIndex = std::clamp(pageIndex - 1, 0, std::max(lastIndex, 0)); }
void WorldRecordPopup::OnRight() { pageIndex = std::clamp(pageIndex + 1, 0, std::max(lastIndex, 0)); }

// --- The template ------------------------------------------------------------------------

namespace {

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = align}, "");
  // Labels take no touches, so they can't block a control they overlap.
  t->SetRaycastTarget(false);
  // A line taller than its box is still drawn.
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

engine::Button* Arrow(GameObject& parent, std::string name, const Place& place, const char* mark) {
  GameObject* b = MakePopupButton(parent, std::move(name), place, ui::Look::Of(Color(0.3f, 0.4f, 0.6f, 1)), 30, mark);
  return b->GetComponent<engine::Button>();
}

WorldRecordItemView* BuildRecordRow(GameObject& parent, std::string name, const Place& place, bool withUserCount) {
  GameObject* rowObject = ui::MakeChild(parent, std::move(name), place);
  auto* row = rowObject->AddComponent<WorldRecordItemView>();
  // Supplies the parts that the shared ranking refresh fills; the pieces added below belong to
  // this popup's rows only.
  BuildRankingItemParts(*rowObject, *row);
  row->available = ui::MakeChild(*rowObject, "Available", Place::Anchored({1, 0.5f}, {150, 80}, {-110, 0}));
  row->updateAt = Label(*row->available, "UpdateAt", Place::Anchored({0.5f, 0}, {150, 30}, {0, 6}), 16);
  if (withUserCount) row->userCount = Label(*row->available, "UserCount", Place::Anchored({0.5f, 1}, {150, 30}, {0, -6}), 16);
  // Added after the other parts so that its cover is drawn over them; at 0.85 opacity they still
  // show through faintly.
  row->notAvailable = ui::MakeChild(*rowObject, "NotAvailable", Place::Fill());
  engine::Image* cover =
      ui::MakeImage(*row->notAvailable, "Cover", Place::Fill(), ui::Look::Of(Color(0.08f, 0.09f, 0.13f, 0.85f)));
  cover->SetRaycastTarget(false);
  row->notAvailableTitle = Label(*row->notAvailable, "Title", Place::Fill(), 24);
  // Starts uncovered; OnRefresh picks the state once a rank is known.
  row->notAvailable->SetActive(false);
  return row;
}

void BuildPopup(GameObject& root) {
  auto* pop = root.AddComponent<WorldRecordPopup>();
  // Has to come first: contentsBase, the parent of everything below, is dereferenced on the next
  // line.
  BuildRecordPopupFrame(root, *pop, {1040, 620});
  GameObject& c = *pop->contentsBase;
  pop->album = MakeAlbumTile(c, Place::Anchored({0, 1}, {180, 250}, {40, -100}), 0.8f);
  pop->period = Label(c, "Period", Place::Anchored({0.5f, 1}, {700, 30}, {90, -80}), 20);
  pop->worldRecord = BuildRecordRow(c, "WorldRecord", Place::Anchored({1, 1}, {800, 90}, {-30, -120}), false);
  pop->myRecord = BuildRecordRow(c, "MyRecord", Place::Anchored({1, 1}, {800, 90}, {-30, -220}), true);
  pop->rewardTitle = Label(c, "RewardTitle", Place::Anchored({1, 1}, {240, 30}, {-590, -330}), 20, engine::TextAnchor::MiddleLeft);
  pop->notRewardTitle = Label(c, "NotRewardTitle", Place::Anchored({1, 1}, {540, 60}, {-30, -360}), 20);
  pop->rewardObject = ui::MakeChild(c, "Reward", Place::Anchored({1, 1}, {540, 80}, {-30, -350}));
  // Offsets run 10, 116, 222, 328 and 434, leaving 6 between tiles 100 wide. A sixth would start
  // at 540, the full width of the block.
  for (int i = 0; i < 5; ++i)
    pop->items.emplace_back(BuildRewardTile(*pop->rewardObject, "Item" + std::to_string(i),
                                            Place::Anchored({0, 0.5f}, {100, 80}, {10.0f + 106 * i, 0})));
  pop->minScoreTitle = Label(c, "MinScoreTitle", Place::Anchored({0, 0}, {240, 30}, {60, 120}), 18);
  pop->minScore = Label(c, "MinScore", Place::Anchored({0, 0}, {240, 30}, {60, 90}), 22);
  pop->description = Label(c, "Description", Place::Anchored({0.5f, 0}, {700, 40}, {90, 85}), 16);
  pop->leftButton = Arrow(c, "Left", Place::Anchored({0, 0.5f}, {48, 80}, {-30, 0}), "<");
  pop->rightButton = Arrow(c, "Right", Place::Anchored({1, 0.5f}, {48, 80}, {30, 0}), ">");
  pop->allCloseButton = MakePopupButton(c, "AllClose", Place::Anchored({1, 1}, {110, 44}, {-90, -36}),
                                        ui::Look::Of(Color(0.3f, 0.4f, 0.6f, 1)), 24, "ALL X")
                            ->GetComponent<engine::Button>();
}

}  // namespace

MyRecordRewardInfoItemView* BuildRewardTile(GameObject& parent, std::string name, const Place& place) {
  GameObject* tileObject = ui::MakeChild(parent, std::move(name), place);
  auto* tile = tileObject->AddComponent<MyRecordRewardInfoItemView>();
  tile->reward = ui::MakeRawImage(*tileObject, "Reward", Place::Anchored({0.5f, 1}, {52, 52}), nullptr);
  tile->reward->SetRaycastTarget(false);
  // There is no texture yet, so the image stays off until a reward is loaded into it.
  tile->reward->SetEnabled(false);
  tile->quantity = Label(*tileObject, "Quantity", Place::Anchored({0.5f, 0}, {100, 26}), 18);
  return tile;
}

// Has to run before the popup is first loaded by its path, because that path leads to BuildPopup
// through this registration.
void RegisterWorldRecordTemplates() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(WorldRecordPopup::kResource),
                                      &BuildPopup);
}

}  // namespace gn
