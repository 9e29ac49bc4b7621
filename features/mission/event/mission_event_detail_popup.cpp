/*
 * Lays out one event's missions as tabs above a scrolling list and counts down to the event's end.
 * OnBuild takes the parameters, makes the tabs, lists tab 0 and scrolls to the top; after that a
 * tab's toggle leads through OnTabChanged to the owner's callback, which can call RefreshItems for
 * that tab. Rows, group heads and tabs are copies of hidden templates, placed here and filled by
 * the callbacks in params_. Once OnClose or a passed end clears params_, the count-down stops and
 * clicks on tabs or the detail button reach no callback.
 */
#include "features/mission/event/mission_event_detail_popup.h"

#include <algorithm>
#include <string>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/mission/event/event_texts.h"
#include "features/mission/mission_popup.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using ui::Place;

// Null both for a missing object and for one whose transform is not a RectTransform, so callers
// need a single test.
RectTransform* Rect(GameObject* object) {
  return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

RectTransform* Rect(const engine::Ref<engine::RawImage>& image) {
  return image ? dynamic_cast<RectTransform*>(image->transform()) : nullptr;
}

void Place2(GameObject* object, engine::Vector2 position) {
  if (RectTransform* rt = Rect(object)) rt->SetAnchoredPosition(position);
}

// A missing picture counts as height 0 and so adds nothing to the sums in RefreshItems.
float HeightOf(const engine::Ref<engine::RawImage>& image) {
  RectTransform* rt = Rect(image);
  return rt ? rt->sizeDelta().y : 0;
}

// The copy goes under the original's own parent, so positions given to it are in the same space as
// the template's. The scale is set back to 1 in case the parent's scale leaked into the copy.
GameObject* Copy(GameObject* original, const std::string& name) {
  GameObject* copy = engine::Object::Instantiate(original, original->transform()->parent());
  copy->SetName(name);
  copy->transform()->SetLocalScale({1, 1, 1});
  return copy;
}

// Destroys at once rather than at the end of the frame, so that the new copies made right after
// this never stand beside the old ones. References that are already empty are skipped.
void DestroyAll(std::vector<engine::Ref<GameObject>>& objects) {
  for (auto& object : objects)
    if (GameObject* go = object.get()) engine::Object::DestroyImmediate(go);
  objects.clear();
}

}  // namespace

// Runs for each opening of a reused popup, so whatever depends on the event is set again here. The
// tabs and rows need params_, which is why it is taken first.
void MissionEventDetailPopup::OnBuild() {
  Popup::OnBuild();
  params_ = std::dynamic_pointer_cast<Params>(GetParamShared());
  // The count-down never reaches a negative second, so -1 makes the next Update write the text
  // even if the earlier event stopped on the same second.
  shownSeconds_ = -1;
  // Bound here, not in the template: a template's listeners do not survive its copies.
  if (!buttonsBound_) {
    // AddListener adds to what is there: without this flag a second opening would run each click
    // twice.
    buttonsBound_ = true;
    if (btnBack) btnBack->onClick().AddListener([this] { OnClickedBack(); });
    if (btnDetail) btnDetail->onClick().AddListener([this] { OnClickedDetail(); });
  }
  // With parameters of another type, or none, the buttons still work but nothing is laid out.
  if (!params_) return;
  const bool hasEnd = params_->endTime != DateTime::DateNone;
  if (remainText) remainText->gameObject()->SetActive(hasEnd);
  if (endText) {
    endText->gameObject()->SetActive(hasEnd);
    if (hasEnd) endText->SetText(TimeControl::EndTimeFormat(params_->endTime));
  }
  RefreshTabs();
  // Tab 0 takes its tail picture from the parameters, so no footer path is passed.
  RefreshItems(0, params_->itemSize, nullptr);
  JumpToTop();
}

// Shows the picture at `path` in `image`, or blanks the image when there is no path. `target` is
// the caller's field for that image: it is made on first use and kept for later pictures, so
// header, footer and background must each pass their own.
void MissionEventDetailPopup::ShowPicture(const engine::Ref<engine::RawImage>& image,
                                          std::shared_ptr<RawImageTextureTarget>& target, const PathPtr& path,
                                          bool nativeSize) {
  if (!image) return;
  image->gameObject()->SetActive(true);
  if (!path) {
    // No picture of this event: none of an earlier one either (the popup is reused).
    image->SetTexture(nullptr);
    // Only the drawing is switched off; the object stays active and keeps its rectangle.
    image->SetEnabled(false);
    return;
  }
  // The target holds the image by plain pointer and is not made again for a later path, so it
  // belongs to this one image for the popup's life.
  if (!target) target = std::make_shared<RawImageTextureTarget>(image.get());
  // Hidden until its picture arrives: an empty picture would draw white.
  URLsControl::SetCdnTexture(target, path.get(), nullptr, {}, nativeSize, true, {});
}

void MissionEventDetailPopup::DestroyTabs() { DestroyAll(tabs_); }

void MissionEventDetailPopup::DestroyList() {
  DestroyAll(items_);
  DestroyAll(groups_);
}

// Tab 0 is the all tab, 1 to groupSize are the groups and groupSize + 1 is the closing tab;
// RefreshItems reads its groupCode by the same numbering. Three groups give five tabs, 0 to 4, and
// a negative group count still gives the two outer ones.
void MissionEventDetailPopup::RefreshTabs() {
  DestroyTabs();
  GameObject* original = tabTemplate.get();
  if (!params_ || !original) return;
  original->SetActive(false);
  const int32_t count = std::max(0, params_->groupSize) + 2;
  // createMenuCallback may switch a tab's toggle on while it fills it. With this flag up,
  // OnTabChanged then only sets the label and neither plays the sound nor reports a click.
  switching_ = true;
  for (int32_t i = 0; i < count; ++i) {
    GameObject* tab = Copy(original, std::to_string(i));
    // Half an interval is added so that each tab sits in the middle of its slot: with an interval
    // of 150 the tabs stand at 75, 225, 375.
    Place2(tab, {intervalTabX * static_cast<float>(i) + intervalTabX / 2, 0});
    tab->SetActive(true);
    if (auto* toggle = tab->GetComponent<engine::Toggle>())
      toggle->onValueChanged().AddListener([this, i](bool on) { OnTabChanged(i, on); });
    // Stored before the callback runs, because OnTabChanged ignores an index that tabs_ does not
    // hold yet.
    tabs_.emplace_back(tab);
    if (params_->createMenuCallback) params_->createMenuCallback(this, i, tab);
  }
  switching_ = false;
  // The strip never gets narrower than the visible row: five tabs of 150 need 750 and get 940,
  // seven need 1050 and make the row scroll.
  const float width = std::max(defaultTabWidth, intervalTabX * static_cast<float>(count));
  for (GameObject* strip : {tabStrip.get(), tabStripBg.get()})
    if (RectTransform* rt = Rect(strip)) rt->SetSizeDelta({width, rt->sizeDelta().y});
  if (engine::ScrollRect* scroll = tabScroll.get()) scroll->SetHorizontalNormalizedPosition(0);
}

// Called for the tab that goes off as well as for the one that goes on. Both calls set the
// "BoxOn/Text" label, but only the one going on can play the sound and reach clickedMenuCallback.
void MissionEventDetailPopup::OnTabChanged(int32_t index, bool on) {
  if (index < 0 || static_cast<size_t>(index) >= tabs_.size()) return;
  if (GameObject* tab = tabs_[static_cast<size_t>(index)].get())
    if (engine::Transform* label = tab->transform()->Find("BoxOn/Text")) label->gameObject()->SetActive(on);
  if (!on || switching_ || !params_) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  if (params_->clickedMenuCallback) params_->clickedMenuCallback(this, index);
}

// Calls no callback itself: the sound and the menu callback come from OnTabChanged, which listens
// to the toggle. An index outside the tabs is ignored.
void MissionEventDetailPopup::SelectTab(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= tabs_.size()) return;
  if (GameObject* tab = tabs_[static_cast<size_t>(index)].get())
    if (auto* toggle = tab->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
}

// Rebuilds the list for one tab in a single pass: each row is placed, handed to
// createItemCallback, and moved if the answer says it opens a group. The running counts then give
// the footer's place and the height of the scrolled contents.
void MissionEventDetailPopup::RefreshItems(int32_t groupCode, int32_t itemSize, const PathPtr& footerPath) {
  // Checked before DestroyList, so a call that cannot build a list leaves the present one
  // standing.
  if (!params_ || !params_->createItemCallback || !params_->createGroupCallback || !params_->createMenuCallback ||
      !itemTemplate || !groupTemplate)
    return;
  DestroyList();
  itemTemplate->SetActive(false);
  groupTemplate->SetActive(false);

  // The all tab opens with the event's head picture; an event without one
  // has no header and no band for it.
  float H = 0;
  if (groupCode == 0 && header) {
    if (params_->headerPath) {
      ShowPicture(header, headerTarget_, params_->headerPath, true);
      // H is the height the header has at this point; rows, group heads and the all tab's footer
      // are pushed down by it.
      H = HeightOf(header);
    } else {
      header->gameObject()->SetActive(false);
    }
  }
  // G counts the groups begun, R the rows of the groups before the current one, r the full rows of
  // the current group and c the next column. Before the first group, rows count in r alone.
  int32_t G = 0, R = 0, r = 0, c = 0;
  const float step = itemInterval.y;
  for (int32_t j = 0; j < itemSize; ++j) {
    GameObject* item = Copy(itemTemplate.get(), std::to_string(j));
    // The first group adds no gap here, since ItemBase already hangs one gap below the top. From
    // the second on, each group adds one groupIntervalY.
    const float groupGap = G >= 2 ? groupIntervalY * static_cast<float>(G - 1) : 0;
    Place2(item, {itemInterval.x * static_cast<float>(c), -(H + step * static_cast<float>(R + r) + groupGap)});
    BindMissionItemButtons(*item);
    items_.emplace_back(item);
    // Whether an item opens a group is known only from the callback's answer, so the item is first
    // placed as an ordinary row. Any answer but Group leaves it there.
    if (params_->createItemCallback(this, j, item) == RET_CREATE_ITEM::Group) {
      // The new group starts below all that came before it, so its position needs the counts from
      // before they move on.
      const int32_t oldG = G, oldR = R, oldr = r;
      ++G;
      if (G > 1) {
        R += r;
        r = c = 0;
      }
      // With step 104, gap 134, one column and H 0, let items 0 and 2 open groups. Item 0 lands at
      // 0 and item 1 at 104. For item 2 the old counts are two rows and one group: 104 * 2 + 134 =
      // 342. Item 3 then follows at 104 * 3 + 134 = 446.
      const float y = H + step * static_cast<float>(oldR + oldr) + (G >= 2 ? groupIntervalY * static_cast<float>(oldG) : 0);
      Place2(item, {0, -y});
      GameObject* group = Copy(groupTemplate.get(), "Group" + std::to_string(G));
      // The head stands defaultGroupPosY above its group's first row, in the gap left for it: with
      // 112, the group at 342 gets its head at -230.
      Place2(group, {0, defaultGroupPosY - y});
      groups_.emplace_back(group);
      params_->createGroupCallback(this, j, group);
    }
    // The opening item takes a column like any other, so the next one goes beside or below it. A
    // column count below 1 never wraps, and all items stay in one row.
    if (++c, itemColumnCount >= 1 && c >= itemColumnCount) {
      c = 0;
      ++r;
    }
  }

  // Here each group counts a full gap, the first included, because D is measured from the top of
  // the contents and not from ItemBase. The four rows and two groups of the example give 416 + 268
  // = 684.
  const float D = step * static_cast<float>(R + r) + (G >= 1 ? groupIntervalY * static_cast<float>(G) : 0);
  float F = 0;
  RectTransform* footerRect = Rect(footer);
  // The all tab and the closing tab share the event's tail picture: under the rows on the first,
  // at the top on the second.
  if (groupCode == 0 || groupCode == params_->groupSize + 1) {
    if (groupCode != 0 && header) header->gameObject()->SetActive(false);
    if (footerRect) {
      ShowPicture(footer, footerTarget_, params_->footerPath, true);
      // The group tabs change pivot and scale of this same footer, so both are set back before it
      // is placed by its top edge.
      footerRect->SetPivot({0.5f, 1});
      footerRect->SetLocalScale({1, 1, 1});
      footerRect->SetAnchoredPosition({0, groupCode == 0 ? -(H + D + defaultHeaderPosY) : -defaultHeaderPosY});
      F = HeightOf(footer);
    }
  } else {
    if (header) header->gameObject()->SetActive(false);
    if (footer) footer->gameObject()->SetActive(false);
    if (footerPath && footerRect) {
      // The group's own background closes the list, mirrored.
      ShowPicture(footer, footerTarget_, footerPath, true);
      // Flipped in y about its bottom edge, the picture extends downwards from the anchored point
      // and so begins right at -D. F stays 0, so this picture does not lengthen the scroll range.
      footerRect->SetPivot({0.5f, 0});
      footerRect->SetLocalScale({1, -1, 1});
      footerRect->SetAnchoredPosition({0, -D});
    }
  }
  // A short list still fills the visible area.
  contentsHeight_ = std::max(defaultContentsHeight, H + F + D);
  if (RectTransform* rt = Rect(listContents.get())) rt->SetSizeDelta({rt->sizeDelta().x, contentsHeight_});
  // No native size here: the background keeps the rectangle the template gave it, which matches
  // the list's.
  if (background) ShowPicture(background, backgroundTarget_, params_->footerBgPath, false);
}

// Movement is stopped first, so that a list still gliding does not run on from the new position.
// In vertical scrolling 1 is the top.
void MissionEventDetailPopup::JumpToTop() {
  if (engine::ScrollRect* scroll = listScroll.get()) {
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
  }
}

// Formats the text only when the whole second changes, not on each frame.
void MissionEventDetailPopup::Update() {
  Popup::Update();
  if (!params_ || !IsOpened() || params_->endTime == DateTime::DateNone) return;
  const int64_t left = params_->endTime.Ticks() - TimeControl::CurrentTime().Ticks();
  // An end reached to the tick still shows zero; the popup closes only once the end lies behind.
  if (left < 0) {
    // Cleared before Close, so that further updates leave at the first test while the popup is
    // going away.
    params_.reset();  // closes once
    Close();
    return;
  }
  // Rounded down: 90061.9 seconds left count as 90061, which is 1 day and 01:01:01.
  const int64_t seconds = left / kTicksPerSecond;
  if (seconds == shownSeconds_ || !remainText) return;
  shownSeconds_ = seconds;
  ++countdownFormats_;
  eventtext::RemainedInto(remainBuffer_, params_->remainedFormat, seconds);
  remainText->SetText(remainBuffer_);
}

void MissionEventDetailPopup::OnClickedBack() {
  SoundFx::Play(AssetControl::SOUND_CLOSE);
  // Raised before OnOk, so listeners hear of it while the popup has not yet been told to close.
  DoEvent(EVENT::Close);
  OnOk();
}

void MissionEventDetailPopup::OnClickedDetail() {
  if (params_ && params_->clickedDetailCallback) params_->clickedDetailCallback(this);
}

// The buttons stay bound for the next opening; the copies and the parameters, with the callbacks
// they hold, are let go.
void MissionEventDetailPopup::OnClose() {
  DestroyTabs();
  DestroyList();
  params_.reset();
}

void MissionEventDetailPopup::OnDestroy() {
  headerTarget_.reset();
  footerTarget_.reset();
  backgroundTarget_.reset();
  Popup::OnDestroy();
}

// ---- the template ----

namespace {

// Builds the template and sets the fields the methods above work with. Some parts are found by
// name instead, so names such as "BoxOn" and "Text" must stay as the code looks them up.
void BuildDetailPopup(GameObject& root) {
  auto* pop = root.AddComponent<MissionEventDetailPopup>();
  ui::SetPlace(root, Place::Fill());
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
  GameObject* contents =
      ui::MakeImage(root, "Contents", Place::Center({1000, 600}), ui::Look::Of(Color(0.11f, 0.12f, 0.19f, 1)))
          ->gameObject();
  pop->contentsBase = contents;
  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({520, 50}, {-150, 262}));
  pop->titleBase = titleBase;
  pop->title = ui::MakeText(*titleBase, "Title", Place::Fill(), {.size = 30, .alignment = engine::TextAnchor::MiddleLeft}, "");
  pop->btnX = ButtonCache(MakePopupButton(*contents, "BtnX", Place::Center({52, 52}, {460, 262}),
                                          ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 26, "X"));
  pop->remainText = ui::MakeText(*contents, "RemainTime", Place::Center({320, 36}, {255, 274}),
                                 {.size = 20, .color = Color(1, 0.85f, 0.4f, 1), .alignment = engine::TextAnchor::MiddleRight},
                                 "");
  pop->endText = ui::MakeText(*contents, "EndTime", Place::Center({320, 30}, {255, 242}),
                              {.size = 16, .color = Color(0.7f, 0.75f, 0.85f, 1), .alignment = engine::TextAnchor::MiddleRight},
                              "");

  // The tab row: a horizontal scroll area whose strip holds the tabs.
  auto tabs = ui::MakeScrollView(*contents, "TabScroll", Place::Center({940, 56}, {0, 160}), false,
                                 ui::ContentLayout::None, ui::Look::Of(Color(0.08f, 0.09f, 0.14f, 1)));
  pop->tabScroll = tabs.scroll;
  GameObject* strip = tabs.content->gameObject();
  pop->tabStrip = strip;
  pop->tabStripBg = ui::MakeImage(*strip, "StripBg", Place::Anchored({0, 0.5f}, {940, 56}, {470, 0}),
                                  ui::Look::Of(Color(0.08f, 0.09f, 0.14f, 1)))
                        ->gameObject();
  // All tabs share this group, so switching one on switches the previous one off.
  auto* group = strip->AddComponent<engine::ToggleGroup>();
  auto tab = ui::MakeToggle(*strip, "Tab", Place::Anchored({0, 0.5f}, {144, 48}), ui::Look::Of(Color(0.25f, 0.28f, 0.38f, 1)),
                            ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), {.size = 18}, "", group, false);
  GameObject* tabObject = tab.toggle->gameObject();
  GameObject* box = ui::MakeChild(*tabObject, "Box", Place::Fill());
  ui::MakeText(*box, "Text", Place::Fill(), {.size = 18, .alignment = engine::TextAnchor::MiddleCenter}, "");
  // OnTabChanged shows and hides the "Text" under this object, which is the label of the chosen
  // tab.
  GameObject* boxOn = ui::MakeChild(*tabObject, "BoxOn", Place::Fill());
  ui::MakeText(*boxOn, "Text", Place::Fill(), {.size = 18, .color = Color::white(), .alignment = engine::TextAnchor::MiddleCenter}, "");
  // This line and the badge below start hidden, and the popup itself never shows them;
  // createMenuCallback receives the tab they belong to.
  ui::MakeImage(*tabObject, "LineL", Place::Anchored({0, 0.5f}, {3, 40}), ui::Look::Of(Color(0.6f, 0.65f, 0.8f, 1)))
      ->gameObject()
      ->SetActive(false);
  ui::MakeImage(*tabObject, "Badge", Place::Center({18, 18}, {62, 16}), ui::Look::Of(Color(0.95f, 0.25f, 0.3f, 1)))
      ->gameObject()
      ->SetActive(false);
  tabObject->SetActive(false);
  pop->tabTemplate = tabObject;

  // The missions: a vertical scroll area over the fixed background.
  pop->background = ui::MakeRawImage(*contents, "Background", Place::Center({940, 340}, {0, -50}), nullptr, Color::white());
  auto list = ui::MakeScrollView(*contents, "ListScroll", Place::Center({940, 340}, {0, -50}), true,
                                 ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0.25f)));
  pop->listScroll = list.scroll;
  GameObject* content = list.content->gameObject();
  pop->listContents = content;
  pop->header = ui::MakeRawImage(*content, "Header", Place::Anchored({0.5f, 1}, {900, 160}), nullptr, Color::white());
  pop->footer = ui::MakeRawImage(*content, "Footer", Place::Anchored({0.5f, 1}, {900, 120}), nullptr, Color::white());
  pop->footer->gameObject()->SetActive(false);
  // Pictures show once loaded (an empty picture would draw white).
  pop->header->SetEnabled(false);
  pop->footer->SetEnabled(false);
  pop->background->SetEnabled(false);
  // Rows and group heads hang one group gap below the top, which the first
  // group's head fills.
  GameObject* itemBase = ui::MakeChild(*content, "ItemBase", Place::Anchored({0.5f, 1}, {930, 0}, {0, -pop->groupIntervalY}));
  // Eight units lower than the row step, which leaves that much space between rows: 96 high at a
  // step of 104.
  GameObject* row = BuildMissionItemRow(*itemBase, "Item", {pop->itemInterval.x, pop->itemInterval.y - 8});
  row->SetActive(false);
  pop->itemTemplate = row;
  GameObject* head = ui::MakeImage(*itemBase, "Group", Place::Anchored({0.5f, 1}, {930, 104}),
                                   ui::Look::Of(Color(0.16f, 0.2f, 0.32f, 1)))
                         ->gameObject();
  ui::MakeRawImage(*head, "BGImage", Place::Anchored({0, 0.5f}, {160, 96}, {84, 0}), nullptr, Color::white())
      ->SetEnabled(false);
  ui::MakeText(*head, "Title", Place::Center({700, 40}, {90, 22}), {.size = 26, .alignment = engine::TextAnchor::MiddleLeft}, "");
  ui::MakeText(*head, "Detail", Place::Center({700, 32}, {90, -22}),
               {.size = 18, .color = Color(0.75f, 0.8f, 0.9f, 1), .alignment = engine::TextAnchor::MiddleLeft}, "");
  head->SetActive(false);
  pop->groupTemplate = head;

  auto back = ui::MakeButton(*contents, "BtnBack", Place::Center({220, 52}, {360, -260}),
                             ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), {.size = 22}, "OK");
  pop->btnBack = back.button;
  auto detail = ui::MakeButton(*contents, "BtnDetail", Place::Center({52, 52}, {-460, 262}),
                               ui::Look::Of(Color(0.3f, 0.5f, 0.9f, 1)), {.size = 24}, "?");
  pop->btnDetail = detail.button;
  // Replaces the class default of 100, at which tabs 144 wide would overlap; at 150 they stand 6
  // apart.
  pop->intervalTabX = 150;
}

}  // namespace

// Must run before the popup is first asked for by the joined name, basePath followed by kResource.
void RegisterMissionEventDetailTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(MissionEventDetailPopup::kResource),
                                      BuildDetailPopup);
}

}  // namespace gn
