/*
 * Fills the mission popup's rows, runs its countdown and tabs, and builds its template in code.
 * OnBuild wires the tabs and calls Refresh, which clones the hidden row once per item and lets the
 * owner's callback fill each clone through MissionItem::Refresh. Clicks on rows and tabs go back
 * to the owner through callbacks in the params, while Update writes the remaining time and asks
 * for a reset once the period is over. The child names given in the template are the paths by
 * which the buttons and tab labels are found later.
 */
#include "features/mission/mission_popup.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "app/shell/time_control.h"
#include "app/ui/kit/canvas/text_ext.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/mission/mission_rows.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"

namespace gn {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

std::string Separated(int64_t value) {
  return Ext::String::StringExtension::ToSeparatedString(value, ',', 3, false, 0);
}

// Starts with an empty text; the caller keeps the returned component and sets the words later.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft, Color color = Color::white()) {
  return ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
}

// A one-line label cut at its width with "..": a mission's detail may name a
// song and its artist at length, longer than the row's room.
engine::Text* CutLabel(GameObject& parent, std::string name, const Place& place, int size, Color color) {
  return Ext::Quarn3D::UI::MakeCutText(parent, std::move(name), place,
                                       {.size = size, .color = color, .alignment = engine::TextAnchor::MiddleLeft});
}

engine::Button* Clickable(GameObject& parent, std::string name, const Place& place, Color color, std::string_view text) {
  auto parts = ui::MakeButton(parent, std::move(name), place, ui::Look::Of(color), {.size = 22}, text);
  return parts.button;
}

}  // namespace

// ---- a row ----

void MissionItem::Refresh(const Params& p) {
  // Kept for the click handlers, which report the popup, the row's index and the button pressed.
  parent_ = p.parent;
  index_ = p.index;
  clicked_ = p.clickedCallback;
  if (title) title->SetText(p.title);
  if (detail) detail->SetText(p.detail);
  // A maximum of 0 shows an empty bar instead of dividing by zero. Progress 3 of 5 fills 0.6 of
  // it.
  progressValue_ = p.max != 0 ? static_cast<float>(p.progress) / static_cast<float>(p.max) : 0.0f;
  if (sliderFill) sliderFill->SetFillAmount(progressValue_);
  const std::string text = MissionRows::ProgressText(p.progress, p.max);
  // Both labels get the same text but only one is visible: the first while the status is 0, the
  // other for any other status.
  for (size_t i = 0; i < txtProgress.size(); ++i) {
    if (!txtProgress[i]) continue;
    txtProgress[i]->SetText(text);
    txtProgress[i]->gameObject()->SetActive(i == 0 ? p.status == 0 : p.status != 0);
  }
  ShowCdnPicture(iconTarget_, itemIcon.get(), p.iconPath.get());
  if (itemName) itemName->SetText(p.itemName);
  if (itemValue) itemValue->SetText(Separated(p.itemValue));
  // The index in the list is the status it stands for, so status 1 shows the second holder and
  // hides the others.
  for (size_t i = 0; i < statusObject.size(); ++i)
    if (statusObject[i]) statusObject[i]->SetActive(static_cast<int32_t>(i) == p.status);
  if (completeObj) completeObj->SetActive(p.status == 2);
}

void MissionItem::OnDestroy() {
  // The icon lets go of its texture before the target behind it is released, so it does not keep
  // pointing at a picture that is gone.
  if (engine::RawImage* icon = itemIcon.get()) icon->SetTexture(nullptr);
  iconTarget_.reset();
  View::OnDestroy();
}

void MissionItem::OnClickedGo() {
  // Empty until the first Refresh, so a row that was never filled ignores clicks.
  if (clicked_) clicked_(parent_, index_, STATUS::Go);
}

void MissionItem::OnClickedReceipt() {
  if (clicked_) clicked_(parent_, index_, STATUS::Receipt);
}

// Called for each clone, because the listeners must hold that clone's own MissionItem. The
// captured pointer is to a component on the row that also holds the buttons. A row without one of
// the paths simply gets no listener there.
void BindMissionItemButtons(GameObject& row) {
  auto* item = row.GetComponent<MissionItem>();
  if (!item) return;
  if (engine::Transform* go = row.transform()->Find("Status0/Go"))
    if (auto* b = go->gameObject()->GetComponent<engine::Button>()) b->onClick().AddListener([item] { item->OnClickedGo(); });
  if (engine::Transform* take = row.transform()->Find("Status1/Receipt"))
    if (auto* b = take->gameObject()->GetComponent<engine::Button>())
      b->onClick().AddListener([item] { item->OnClickedReceipt(); });
}

// ---- the popup ----

void MissionPopup::OnBuild() {
  Popup::OnBuild();
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (!p) return;
  // There are two titles per tab, the selected one and the plain one, so indices 0 and 1 take the
  // first menu title and 4 and 5 the third.
  for (size_t i = 0; i < menuTitle.size(); ++i)
    if (menuTitle[i]) menuTitle[i]->SetText(p->menuTitle[i / 2]);
  // The popup may be built again with new params. Adding the listeners a second time would make
  // one tap call the menu callback twice.
  if (!isInit_) {
    for (size_t i = 0; i < toggles.size(); ++i) {
      if (!toggles[i]) continue;
      toggles[i]->onValueChanged().AddListener(
          [this, i](bool on) { OnValueChanged(static_cast<int32_t>(i), on); });
    }
  }
  toggleIndex_ = 0;
  // No earlier tab yet, so BackTouch does nothing until the player has switched.
  prevToggle_ = -1;
  resetFor_ = DateTime::DateNone;
  // While this is set, OnValueChanged only shows or hides the label and does not report a tab
  // change to the owner.
  switching_ = true;
  for (size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i]) toggles[i]->SetIsOnWithoutNotify(i == 0);
  switching_ = false;
  Refresh(p);
  // The toggles were set without notifying, so their listeners did not run and the selected titles
  // are brought in line here.
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i]) continue;
    if (engine::Transform* label = toggles[i]->transform()->Find("BoxOn/Label"))
      label->gameObject()->SetActive(toggles[i]->isOn());
  }
  isInit_ = true;
}

// Rows are destroyed at once, not at the end of the frame, because Refresh creates their
// successors right afterwards under the same parent. A reference whose object is already gone is
// skipped.
void MissionPopup::DestroyItems() {
  for (auto& row : items_)
    if (GameObject* go = row.get()) engine::Object::DestroyImmediate(go);
  items_.clear();
}

void MissionPopup::OnClose() { DestroyItems(); }

// Replaces the params and rebuilds every row. The old rows go even when the new params or the
// template are missing, so the popup then shows an empty list.
void MissionPopup::Refresh(std::shared_ptr<Params> p) {
  params_ = std::move(p);
  DestroyItems();
  GameObject* original = itemType.get();
  GameObject* parent = itemBase.get();
  if (!params_ || !original || !parent) return;
  original->SetActive(false);
  // A negative count would turn into a huge size in the cast; it is reserved as 0, and the loop
  // below makes no rows for it.
  items_.reserve(static_cast<size_t>(std::max(0, params_->itemCount)));
  for (int32_t i = 0; i < params_->itemCount; ++i) {
    GameObject* row = engine::Object::Instantiate(original, parent->transform());
    row->SetName(std::to_string(i));
    row->transform()->SetLocalScale({1, 1, 1});
    // Rows run downwards from the top: with an interval of 90, row 2 sits at -180.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(row->transform()))
      rt->SetAnchoredPosition({0, -itemInterval.y * static_cast<float>(i)});
    // The template is inactive, so its clone has to be switched on.
    row->SetActive(true);
    BindMissionItemButtons(*row);
    items_.emplace_back(row);
    // Called last, when the row is placed, active, bound to its buttons and stored, so the owner
    // can fill it or look it up.
    if (params_->createItemCallback) params_->createItemCallback(this, i, row);
  }
  if (auto* rt = dynamic_cast<engine::RectTransform*>(parent->transform())) {
    const engine::Vector2 size = rt->sizeDelta();
    // The base position is counted twice, for a margin above and below, and is negated because y
    // grows upwards. With an interval of 90, five rows and a base of -10 the height is 450 + 20 =
    // 470.
    rt->SetSizeDelta({size.x, itemInterval.y * static_cast<float>(params_->itemCount) + defaultItemBasePosY * -2});
    // A tab's rows (or a reloaded list) start at the top.
    rt->SetAnchoredPosition({rt->anchoredPosition().x, 0});
  }
  // No remaining time is ever -1, so the next Update writes the countdown again even if the second
  // has not changed.
  shownSeconds_ = -1;
}

namespace {

// "{0:00}:{1:00}:{2:00}" of the whole hours, minutes and seconds, written into
// the popup's buffer: the text keeps its storage, so a new second allocates
// nothing.
std::string_view CountdownText(int64_t seconds, std::array<char, 32>& out) {
  // The returned view points into `out` and holds until the buffer is written again. Seconds must
  // not be negative, which Update ensures by returning first. 3725 gives 01:02:05; hours are not
  // wrapped into days, so two days read 48:00:00.
  size_t at = 0;
  auto put = [&](int64_t value) {
    if (value < 10) out[at++] = '0';
    auto [end, ec] = std::to_chars(out.data() + at, out.data() + out.size(), value);
    if (ec == std::errc()) at = static_cast<size_t>(end - out.data());
  };
  put(seconds / 3600);
  out[at++] = ':';
  put(seconds / 60 % 60);
  out[at++] = ':';
  put(seconds % 60);
  return {out.data(), at};
}

}  // namespace

void MissionPopup::Update() {
  Popup::Update();
  if (!params_ || !IsOpened()) return;
  const DateTime now = TimeControl::CurrentTime();
  const int64_t left = params_->endTime.Ticks() - now.Ticks();
  // Exactly at the end the difference is 0, which still shows 00:00:00; the reset is asked for
  // only after that moment.
  if (left < 0) {
    // One reset per period end: a failed reload refreshes with the old end,
    // which is not asked for again until the end changes or the player acts.
    if (params_->endTime != resetFor_ && params_->resetCallback) {
      // Noted before the callback runs, so the same period end cannot ask again while the reload
      // is under way.
      resetFor_ = params_->endTime;
      ++resetRequests_;
      params_->resetCallback(this);
    }
    return;
  }
  // Parts of a second are dropped: 1.9 seconds left shows as 1.
  const int64_t seconds = TimeSpan(left).Ticks() / TimeSpan::FromSeconds(1).Ticks();
  // Update runs every frame, but the text is rewritten only when the whole second changes.
  if (seconds != shownSeconds_ && remainTime) {
    shownSeconds_ = seconds;
    ++countdownFormats_;
    remainTime->SetText(CountdownText(seconds, countdownBuffer_));
  }
  // The date follows the same scheme with the day as its key, so it changes by itself when the
  // popup stays open past midnight.
  const int64_t day = now.Date().Ticks();
  if (day != shownDay_ && currentDate) {
    shownDay_ = day;
    currentDate->SetText(now.ToString("yyyy. MM. dd."));
  }
}

// Runs for the tab switched off as well as for the one switched on. The first only hides its
// selected title; the second also records the change and tells the owner.
void MissionPopup::OnValueChanged(int32_t toggle, bool on) {
  if (toggle < 0 || static_cast<size_t>(toggle) >= toggles.size() || !toggles[static_cast<size_t>(toggle)]) return;
  if (engine::Transform* label = toggles[static_cast<size_t>(toggle)]->transform()->Find("BoxOn/Label"))
    label->gameObject()->SetActive(on);
  if (!on || !params_ || switching_) return;
  resetFor_ = DateTime::DateNone;  // a player's action may ask again
  // The current tab is saved before it is overwritten: going from tab 0 to tab 2 leaves 0 as the
  // way back.
  prevToggle_ = toggleIndex_;
  toggleIndex_ = toggle;
  if (params_->clickedMenuCallback) params_->clickedMenuCallback(this, toggle);
}

void MissionPopup::SelectTab(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= toggles.size() || !toggles[static_cast<size_t>(index)]) return;
  // Set with notification, so the listener does the same work as for a tap.
  toggles[static_cast<size_t>(index)]->SetIsOn(true);
}

// Returns to the previous tab through the same listener, which swaps the two: after 0 then 2, one
// back shows 0 and the next shows 2 again.
void MissionPopup::BackTouch() {
  if (prevToggle_ < 0 || prevToggle_ == toggleIndex_) return;
  SelectTab(prevToggle_);
}

// ---- the template ----

GameObject* BuildMissionItemRow(GameObject& parent, std::string name, engine::Vector2 size) {
  GameObject* row = ui::MakeImage(parent, std::move(name), Place::Anchored({0.5f, 1}, size),
                                  ui::Look::Of(Color(0.2f, 0.23f, 0.32f, 1)))
                        ->gameObject();
  auto* item = row->AddComponent<MissionItem>();
  item->title = Label(*row, "Title", Place::Center({480, 36}, {-200, 22}), 22);
  item->detail = CutLabel(*row, "Detail", Place::Center({480, 28}, {-200, -6}), 18, Color(0.75f, 0.8f, 0.9f, 1));
  ui::MakeImage(*row, "Slider", Place::Center({360, 10}, {-260, -30}), ui::Look::Of(Color(0.1f, 0.1f, 0.14f, 1)));
  // Lies exactly over the slider's background; being a filled image, it is shortened by the fill
  // amount and not by its size.
  engine::Image* fill = ui::MakeImage(*row, "Fill", Place::Center({360, 10}, {-260, -30}),
                                      ui::Look::Of(Color(0.3f, 0.8f, 0.5f, 1)));
  fill->SetType(engine::ImageType::Filled);
  fill->SetFillMethod(engine::FillMethod::Horizontal);
  item->sliderFill = fill;
  item->txtProgress.emplace_back(Label(*row, "Progress0", Place::Center({120, 28}, {-10, -30}), 18));
  item->txtProgress.emplace_back(Label(*row, "Progress1", Place::Center({120, 28}, {-10, -30}), 18,
                                       engine::TextAnchor::MiddleLeft, Color(0.3f, 0.8f, 0.5f, 1)));
  // The reward: its icon, then its name over its amount.
  engine::RawImage* icon = ui::MakeRawImage(*row, "ItemIcon", Place::Center({64, 64}, {95, 0}), nullptr, Color::white());
  icon->SetRaycastTarget(false);
  // Stays disabled as long as it has no texture to show.
  icon->SetEnabled(false);
  item->itemIcon = icon;
  item->itemName = Label(*row, "ItemName", Place::Center({150, 28}, {215, 10}), 18);
  item->itemValue = Label(*row, "ItemValue", Place::Center({150, 32}, {215, -18}), 20);
  // The three holders share one place because only the one matching the status is shown.
  for (int s = 0; s < 3; ++s) {
    GameObject* holder = ui::MakeChild(*row, "Status" + std::to_string(s), Place::Center({150, 60}, {370, 0}));
    item->statusObject.emplace_back(holder);
  }
  Clickable(*item->statusObject[0].get(), "Go", Place::Fill(), Color(0.2f, 0.55f, 0.95f, 1), "GO");
  Clickable(*item->statusObject[1].get(), "Receipt", Place::Fill(), Color(0.78f, 0.4f, 0.08f, 1), "GET");
  Label(*item->statusObject[2].get(), "Done", Place::Fill(), 22, engine::TextAnchor::MiddleCenter,
        Color(0.6f, 0.6f, 0.65f, 1))
      ->SetText("CLEAR");
  // Created last so that it shades everything else in the row, and it takes no raycasts so that it
  // does not catch touches meant for what lies beneath.
  item->completeObj = ui::MakeImage(*row, "Complete", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.35f)))->gameObject();
  item->completeObj->GetComponent<engine::Image>()->SetRaycastTarget(false);
  return row;
}

// Only registers the builder under the popup's resource path; the objects are made when the
// template is used, so this has to run before the popup is first opened.
void RegisterMissionPopupTemplate() {
  engine::Resources::RegisterTemplate(
      std::string(Popup::basePath) + std::string(MissionPopup::kResource), [](GameObject& root) {
        auto* pop = root.AddComponent<MissionPopup>();
        ui::SetPlace(root, Place::Fill());
        pop->popupBase = &root;
        pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
        GameObject* contents =
            ui::MakeImage(root, "Contents", Place::Center({980, 580}), ui::Look::Of(Color(0.12f, 0.14f, 0.21f, 1)))
                ->gameObject();
        pop->contentsBase = contents;
        GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({600, 50}, {-150, 255}));
        pop->title = Label(*titleBase, "Title", Place::Fill(), 30);
        pop->titleBase = titleBase;
        pop->btnX = ButtonCache(MakePopupButton(*contents, "BtnX", Place::Center({52, 52}, {455, 255}),
                                                ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 26, "X"));
        pop->remainTime = Label(*contents, "RemainTime", Place::Center({220, 36}, {330, 205}), 24,
                                engine::TextAnchor::MiddleRight, Color(1, 0.85f, 0.4f, 1));
        // The server's date in the title row, clear of the X button; the box
        // is tall enough for its line at every canvas scale.
        pop->currentDate = Label(*contents, "CurrentDate", Place::Center({240, 40}, {300, 255}), 20,
                                 engine::TextAnchor::MiddleRight, Color(0.7f, 0.75f, 0.85f, 1));
        // The tabs "0", "1", "2", each with its selected ("BoxOn/Label") and plain title.
        GameObject* tabs = ui::MakeChild(*contents, "Tabs", Place::Center({600, 50}, {-170, 205}));
        auto* group = tabs->AddComponent<engine::ToggleGroup>();
        // Places the tabs at x -200, 0 and 200 and starts with the first one on, matching the tab
        // OnBuild selects.
        for (int i = 0; i < 3; ++i) {
          auto parts = ui::MakeToggle(*tabs, std::to_string(i), Place::Center({180, 46}, {-200.0f + 200.0f * i, 0}),
                                      ui::Look::Of(Color(0.25f, 0.28f, 0.38f, 1)),
                                      ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), {.size = 22}, "", group, i == 0);
          GameObject* boxOn = ui::MakeChild(*parts.toggle->gameObject(), "BoxOn", Place::Fill());
          // The order matters: the selected title and then the plain one for each tab, because
          // OnBuild finds the tab by halving the index.
          pop->menuTitle.emplace_back(Label(*boxOn, "Label", Place::Fill(), 22, engine::TextAnchor::MiddleCenter));
          pop->menuTitle.emplace_back(parts.label);
          pop->toggles.emplace_back(parts.toggle);
        }
        // The rows' parent, the content of a vertical scroll view clipped to
        // the list's box (a week's rows are taller than the box), and the
        // hidden row template; Refresh sizes the content to the rows.
        GameObject* list = ui::MakeChild(*contents, "List", Place::Center({940, 460}, {0, -50}));
        // No automatic layout, since Refresh positions the rows and sizes the content itself.
        ui::ScrollViewParts scroll = ui::MakeScrollView(*list, "Scroller", Place::Fill(), true, ui::ContentLayout::None,
                                                        ui::Look::Of(Color(0, 0, 0, 0)));
        GameObject* base = scroll.content->gameObject();
        pop->itemBase = base;
        GameObject* row = BuildMissionItemRow(*base, "ItemType", {930, 86});
        row->SetActive(false);
        pop->itemType = row;
      });
}

}  // namespace gn
