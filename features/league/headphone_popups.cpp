/*
 * Builds and fills the two headphone gift popups. Registration ties a resource path to a builder,
 * which creates the popup's objects and stores them in its refs; OnBuild later takes the popup's
 * Params and writes them into those refs. The give popup keeps its rows in parallel lists, where
 * one index means the same row in each list, so builder and OnBuild must agree on that order.
 */
#include "features/league/headphone_popups.h"

#include <utility>

#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/render/text_generator.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile.h"
#include "features/league/league_result_popups.h"
#include "features/league/league_ranking_row.h"
#include "foundation/format.h"

namespace gn {

// The base reports its refs first. A new Ref field in this class needs a place in the list here
// too.
void TakeHeadphonePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(profile, nickname, headphone);
}

void TakeHeadphonePopup::OnBuild() {
  Popup::OnBuild();
  // The cast gives null both without parameters and for another popup's parameters; the widgets
  // then stay as the builder made them.
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  ShowProfileFace(profile.get(), p->profilePath);
  // The giver is another player: the nickname is plain text.
  if (nickname) nickname->SetText(engine::EscapeRichText(p->nickname));
  if (headphone) headphone->SetText("+" + Format("{0:N0}", p->headphone));
}

void GiveHeadphonePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(headphone);
  for (auto& r : items) v(r);
  for (auto& r : status) v(r);
  for (auto& r : reward) v(r);
}

// The number of entries comes from the parameters and the number of row widgets from the builder,
// so each list is checked against its own length. With the 20 rows built below, a 21st entry finds
// no widget and is passed over.
void GiveHeadphonePopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (headphone) headphone->SetText("+" + Format("{0:N0}", p->headphone));
  using T = RankingItemParams::TYPE;
  for (size_t i = 0; i < p->itemParams.size(); ++i) {
    engine::Image* mark = i < status.size() ? status[i].get() : nullptr;
    // Mark and reward are hidden before the entry is looked at, so an empty entry, or one that is
    // neither Degrade nor My, ends without them.
    if (mark) mark->gameObject()->SetActive(false);
    if (i < reward.size() && reward[i]) reward[i]->SetActive(false);
    const auto& row = p->itemParams[i];
    if (!row) continue;
    if (mark && row->type == T::Degrade) {
      // Half a turn about the z axis sets an overtaken row's mark apart from the player's own,
      // which is shown as built.
      mark->transform()->SetLocalEulerAngles({0, 0, 180});
      mark->gameObject()->SetActive(true);
    } else if (mark && row->type == T::My) {
      mark->gameObject()->SetActive(true);
    }
    if (i < items.size() && items[i]) items[i]->Refresh(*row);
  }
}

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// Falls back to the root, so the builders always have a parent to add to.
GameObject& Contents(GameObject& root) {
  engine::Transform* contents = root.transform()->Find("Contents");
  return contents ? *contents->gameObject() : root;
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
  t->SetRaycastTarget(false);
  return t;
}

// Sets the content size and moves title and buttons to match it. For 760 by 640 the title goes to
// y 280, the close button to (350, 290) and the OK button to y -270. A part that is not found is
// skipped.
void Grow(GameObject& root, engine::Vector2 size) {
  GameObject& c = Contents(root);
  if (auto* rect = c.GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
  auto move = [&](const char* path, engine::Vector2 at) {
    if (engine::Transform* t = c.transform()->Find(path))
      if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(at);
  };
  move("TitleBase", {0, size.y / 2 - 40});
  move("BtnX", {size.x / 2 - 30, size.y / 2 - 30});
  move("BtnOk", {0, -size.y / 2 + 50});
}

void BuildTake(GameObject& root) {
  auto* pop = root.AddComponent<TakeHeadphonePopup>();
  // The frame comes first: the lookups of "Contents" and "MessageBase" below search for its parts,
  // and without a "Contents" the widgets would be added to the root itself.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& c = Contents(root);
  if (engine::Transform* m = c.transform()->Find("MessageBase"))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(m)) rect->SetAnchoredPosition({0, -50});
  GameObject* face = ui::MakeChild(c, "Profile", Place::Center({80, 80}, {-120, 50}));
  ui::AddImage(*face, ui::Look::Of(Color(0.3f, 0.3f, 0.35f, 1)));
  auto* profile = face->AddComponent<Profile>();
  profile->face = ui::MakeRawImage(*face, "Face", Place::Fill(), nullptr);
  profile->imageWidth = 80;
  profile->imageHeight = 80;
  pop->profile = profile;
  pop->nickname = Label(c, "Nickname", Place::Center({220, 36}, {40, 60}), 24);
  pop->headphone = Label(c, "Headphone", Place::Center({160, 50}, {40, 15}), 30);
}

void BuildGive(GameObject& root) {
  auto* pop = root.AddComponent<GiveHeadphonePopup>();
  BuildPopupFrame(root, *pop, false, 1);
  Grow(root, {760, 640});
  GameObject& c = Contents(root);
  if (engine::Transform* m = c.transform()->Find("MessageBase"))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(m)) rect->SetAnchoredPosition({0, 200});
  pop->headphone = Label(c, "Headphone", Place::Center({160, 50}, {260, 250}), 30);
  auto scroll = ui::MakeScrollView(c, "Scroll", Place::Center({620, 380}, {0, -30}), true, ui::ContentLayout::None,
                                   ui::Look::Of(Color(0, 0, 0, 0.3f)));
  const int32_t rows = 20;
  // 20 rows at a pitch of 95 make the content 1900 high. The slots are 90 high, which leaves a gap
  // of 5 between them.
  scroll.content->SetSizeDelta({0, rows * 95.0f});
  GameObject& list = *scroll.content->gameObject();
  for (int32_t i = 0; i < rows; ++i) {
    // The middle of row i, measured down from the content's top: -47.5 for row 0, -142.5 for row
    // 1. Adding 45, half a slot's height, gives the slot's upper edge, -2.5 and -97.5.
    const float y = -47.5f - 95.0f * static_cast<float>(i);
    GameObject* slot = ui::MakeChild(list, std::to_string(i), Place::Anchored({0.5f, 1}, {600, 90}, {0, y + 45}));
    // Each pass adds one entry to items, status and reward, which keeps the three lists in step
    // for OnBuild.
    pop->items.emplace_back(MakeLeagueRankingRow(*slot, "Item", 540, {30, 0}));
    pop->status.emplace_back(ui::MakeImage(*slot, "Status", Place::Center({30, 30}, {-285, 0}),
                                           ui::Look::Of(Color(0.3f, 0.9f, 0.4f, 1))));
    pop->status.back()->gameObject()->SetActive(false);
    pop->reward.emplace_back(ui::MakeChild(*slot, "Reward", Place::Center({30, 30}, {285, 0})));
  }
}

}  // namespace

void RegisterHeadphonePopupTemplates() {
  // Both parts of the path are turned into strings because a string_view cannot be appended with +
  // here.
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(TakeHeadphonePopup::kResource), &BuildTake);
  engine::Resources::RegisterTemplate(base + std::string(GiveHeadphonePopup::kResource), &BuildGive);
}

}  // namespace gn
