/*
 * Shows the news banners in a scrolling popup and acts on a pressed one. OnBuild() hands the badge
 * texts to the view, whose RefreshItem() sorts the list into event and notice parameters;
 * SetAreaView() then spreads pooled items over two grids and lets each area fill its own. An
 * item's object name is its index in NewsControl::BannerDisplayList(), which OnNewsItem() reads
 * back, so items and list must be refreshed together, as UpdateBanner() does. The template builder
 * at the end assembles these objects in code.
 */
#include "features/lobby/news/event_banners_popup.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/lobby/news/news_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"
#include "native/audio/sound_fx.h"
#include "services/uri/uri_execute_control.h"

namespace gn {

namespace {

// The locale popup that OnNewsItem() opens for a banner whose time is over.
constexpr int32_t kTimeoutPopup = 70;

std::string L(int32_t code) { return LocaleControl::GetString(code); }

void SetActive(const engine::Ref<engine::GameObject>& go, bool v) {
  if (go) go->SetActive(v);
}

}  // namespace

// ---- one banner ----

void EventBannersItem::SetItem(BannerType type, const Param& p) {
  paramBuffer.Dispose();
  paramBuffer = p;
  bannertype = type;
  // The name is the banner's index in the display list. OnNewsItem() parses it, so it must stay a
  // plain decimal number.
  gameObject()->SetName(std::to_string(p.name));
  if (image && p.productPath) {
    // Made once and reused, since an item is filled again on each refresh.
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image.get());
    // The raw path pointer comes from the item's own buffer, which shares ownership until the next
    // SetItem(), and not from the caller's parameter.
    URLsControl::SetCdnTexture(target_, paramBuffer.productPath.get(), nullptr, {}, false, true, {});
  }
  // Items are reused for other banners, so badges and texts are set both ways: a badge left over
  // from the previous banner is switched off and its text emptied.
  SetActive(newBadgeObj, p.newBadge);
  if (newTitleLab) newTitleLab->SetText(p.newBadge ? p.newTitleTxt : std::string());
  SetActive(popularBadgeOjb, p.popularBadge);
  if (popularTitleLab) popularTitleLab->SetText(p.popularBadge ? p.popularTitleTxt : std::string());
  SetActive(limitedBadgeOjb, p.deadLimitedBadge);
  if (limitedTitleLab) limitedTitleLab->SetText(p.deadLimitedBadge ? p.deadLimitedTitleTxt : std::string());
  if (endDayLab) {
    if (p.termDayAtuse) {
      endDayLab->SetColor(p.termDayColor.ToColor());
      endDayLab->SetText(p.termDayTxt);
    } else {
      endDayLab->SetText("");
    }
  }
}

// ---- one area ----

float EventBannersAreaView::AreaHeightFor(int32_t count) const {
  if (!gridArea) return BASE_AREA_SIZE;
  // At least one column, so the division below never divides by zero.
  const int32_t columns = std::max(1, gridArea->constraintCount);
  // Rounds up: 5 banners in 2 columns give (5 + 1) / 2 = 3 rows, and no banners give 0.
  const int32_t rows = (count + columns - 1) / columns;
  const float h = gridArea->cellSize.y, s = gridArea->gridSpacing.y;
  const float d = (h + s) * static_cast<float>(rows);
  // The base height already counts one cell, so that cell is taken off before the rows are added.
  // With base 170, cell 150 and spacing 14, one row gives 164 and stays at 170, while three rows
  // give 492 and make 170 - 150 + 492 = 512.
  return d < BASE_AREA_SIZE ? BASE_AREA_SIZE : BASE_AREA_SIZE - h + d;
}

float EventBannersAreaView::GetAreaSizeY() const { return rectObj ? rectObj->sizeDelta().y : 0; }

// Fills the area by position: the k-th active child of the grid gets the k-th parameter.
// SetAreaView() must therefore have placed, ordered and activated the items before this call.
void EventBannersAreaView::RefreshAreaView(EventBannersItem::BannerType type,
                                           const std::vector<EventBannersItem::Param>& items,
                                           const std::function<void()>& callback, BannerClickListener listener) {
  itemParams_ = items;
  bannerItems.clear();
  if (gridArea) {
    engine::Transform* grid = gridArea->gameObject()->transform();
    // Surplus pool items can remain under the grid while inactive. They are skipped here, as
    // counting them would shift the pairing of items and parameters.
    for (int i = 0; i < grid->childCount(); ++i)
      if (engine::Transform* child = grid->GetChild(i); child && child->gameObject()->activeSelf())
        if (auto* item = child->GetComponent<EventBannersItem>()) bannerItems.emplace_back(item);
  }
  onClickListener_ = std::move(listener);
  engine::Ref<EventBannersAreaView> self(this);
  // Stops at the shorter of the two lists, so a missing item leaves a parameter unshown instead of
  // reading past the end.
  for (size_t k = 0; k < itemParams_.size() && k < bannerItems.size(); ++k) {
    EventBannersItem* item = bannerItems[k].get();
    if (!item) continue;
    item->gameObject()->SetActive(true);
    item->SetItem(type, itemParams_[k]);
    if (engine::Button* button = item->eventBtn.get()) {
      // A reused item still has the listener of the last refresh; without this, one press would be
      // reported several times.
      button->onClick().RemoveAllListeners();
      engine::Ref<engine::GameObject> go(item->gameObject());
      button->onClick().AddListener([self, go] {
        // Looks up the area's listener when pressed, so the button follows a later replacement.
        // Both references are tested because the view or the item may be gone by then.
        if (self && go && self->onClickListener_) self->onClickListener_(go.get());
      });
    }
  }
  if (callback) callback();
  if (nottingMessage) {
    nottingMessage->SetText(L(21705006));
    nottingMessage->gameObject()->SetActive(itemParams_.empty());
  }
  // Sized by the number of parameters, not of items found. An empty area keeps the base height,
  // which leaves room for its message.
  if (rectObj) rectObj->SetSizeDelta({rectObj->sizeDelta().x, AreaHeightFor(static_cast<int32_t>(itemParams_.size()))});
}

// ---- the scrolling content ----

void EventBannersView::SetDisposeParam(const std::string& badgeNew, const std::string& badgePopular,
                                       const std::string& badgeLimited, BannerClickListener onClickListener) {
  // Replaces the whole buffer; the badge texts stay in it for later refreshes, while the two
  // banner lists are filled by RefreshItem().
  paramBuffer = Param{badgeNew, badgePopular, badgeLimited, {}, {}};
  RefreshItem(std::move(onClickListener), nullptr);
}

// Rebuilds the parameters from the display list as it stands, lays the areas out and then calls
// refresh. It does not rebuild the list itself; UpdateBanner() does that first.
void EventBannersView::RefreshItem(BannerClickListener onClickListener, const std::function<void()>& refresh) {
  if (!onClickListener_) onClickListener_ = std::move(onClickListener);  // the first one is kept
  paramBuffer.eventParam.clear();
  paramBuffer.noticeParam.clear();
  // Read once, so the remaining time of all banners is measured from the same moment.
  const DateTime now = TimeControl::CurrentTime();
  const auto& list = NewsControl::BannerDisplayList();
  for (size_t i = 0; i < list.size(); ++i) {
    const NewsControl::Data* data = list[i].get();
    if (!data) continue;
    EventBannersItem::Param p;
    p.objectID = data->ObjectID();
    // Takes the index in the full list, counted over skipped entries too. With entry 5 shown
    // nowhere, the next banner is still named 6 and a press finds the right entry.
    p.name = static_cast<int32_t>(i);
    p.productPath = data->ImagePath();
    p.newBadge = data->NewIconUse();
    if (p.newBadge) p.newTitleTxt = paramBuffer.badgeNewText;
    p.popularBadge = data->PopularIconUse();
    if (p.popularBadge) p.popularTitleTxt = paramBuffer.badgePopularText;
    const DateTime end = data->DisplayTerm().EndAt();
    // Needs both the entry's own flag and less than 24 hours left: 2 hours show the badge, 30
    // hours or exactly 24 do not.
    p.deadLimitedBadge = data->DeadlineIconUse() && (end - now).TotalHours() < 24.0;
    if (p.deadLimitedBadge) p.deadLimitedTitleTxt = paramBuffer.badgeDeadLimitedTitleText;
    p.termDayAtuse = data->EndAtuse();
    if (p.termDayAtuse) {
      p.termDayColor = data->TextColor();
      p.termDayTxt = TimeControl::EndTimeFormat(end);
    }
    switch (data->BannerPosition()) {
      case 0: paramBuffer.noticeParam.push_back(std::move(p)); break;
      case 1: paramBuffer.eventParam.push_back(std::move(p)); break;
      default: break;  // shown nowhere; its index stays taken
    }
  }
  SetAreaView();
  if (refresh) refresh();
}

// Grows the pool to count items and never shrinks it. New items start inactive under the event
// grid, and SetAreaView() decides where each one goes. Without a prefab or an event grid nothing
// is made.
void EventBannersView::AddItems(size_t count) {
  if (!bannerItemPrefab || !eventAreaView || !eventAreaView->gridArea) return;
  engine::Transform* grid = eventAreaView->gridArea->gameObject()->transform();
  while (obj.size() < count) {
    engine::GameObject* go = engine::Object::Instantiate(bannerItemPrefab->gameObject(), grid);
    go->SetName(BASE_ITEM_NAME);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    go->SetActive(false);
    obj.emplace_back(go->GetComponent<EventBannersItem>());
  }
}

// Deals out the pool in order: the first e items go to the event grid, the next n to the notice
// grid, and the rest are hidden. With 5 events and 1 notice, items 0 to 4 are events and item 5 is
// the notice. The same item may change grids between refreshes.
void EventBannersView::SetAreaView() {
  const size_t e = paramBuffer.eventParam.size(), n = paramBuffer.noticeParam.size();
  engine::GameObject* eventGrid =
      eventAreaView && eventAreaView->gridArea ? eventAreaView->gridArea->gameObject() : nullptr;
  engine::GameObject* noticeGrid =
      noticeAreaView && noticeAreaView->gridArea ? noticeAreaView->gridArea->gameObject() : nullptr;
  // An empty grid is switched off, and RefreshAreaView() shows the area's message instead.
  if (eventGrid) eventGrid->SetActive(e > 0);
  if (noticeGrid) noticeGrid->SetActive(n > 0);
  AddItems(e + n);
  // The loop below dereferences each entry without a test, so empty references leave the pool
  // first.
  std::erase_if(obj, [](const engine::Ref<EventBannersItem>& item) { return !item; });
  for (size_t i = 0; i < obj.size(); ++i) {
    engine::GameObject* go = obj[i]->gameObject();
    if (i < e && eventGrid) {
      go->transform()->SetParent(eventGrid->transform(), false);
      // Keeps the event items at the front in list order, ahead of surplus children still under
      // this grid.
      go->transform()->SetSiblingIndex(static_cast<int>(i));
      go->SetActive(true);
    } else if (i < e + n && noticeGrid) {
      go->transform()->SetParent(noticeGrid->transform(), false);
      // Moving each notice item to the end in turn leaves them in list order, whatever was under
      // the grid before.
      go->transform()->SetAsLastSibling();
      go->SetActive(true);
    } else {
      // Kept for a later refresh with more banners.
      go->SetActive(false);
    }
  }
  engine::Ref<EventBannersView> self(this);
  BannerClickListener listener = [self](engine::GameObject* pressed) {
    // Goes through the view's stored listener at press time, so both areas share the one that
    // RefreshItem() kept.
    if (self && pressed && self->onClickListener_) self->onClickListener_(pressed);
  };
  if (eventAreaView)
    eventAreaView->RefreshAreaView(EventBannersItem::BannerType::EVENT, paramBuffer.eventParam, nullptr, listener);
  if (noticeAreaView)
    noticeAreaView->RefreshAreaView(EventBannersItem::BannerType::NOTICE, paramBuffer.noticeParam, nullptr, listener);

  // The notice area sits right below the event area; the content holds both.
  const float eventHeight = eventAreaView ? eventAreaView->GetAreaSizeY() : 0;
  if (engine::RectTransform* notice = noticeAreaRect.get()) {
    engine::Vector2 at = notice->anchoredPosition();
    // Downward is negative here: an event area 512 high puts the notice area at y = -512. An
    // unchanged position is not written again.
    if (at.y != -eventHeight) notice->SetAnchoredPosition({at.x, -eventHeight});
  }
  if (scrollRect && scrollRect->content()) {
    engine::RectTransform* content = scrollRect->content();
    content->SetSizeDelta({content->sizeDelta().x, ContentHeight()});
    // Set after the content height, since a normalized position is relative to it; each rebuild
    // thus resets the scrolling.
    scrollRect->SetVerticalNormalizedPosition(1);
  }
}

float EventBannersView::ContentHeight() const {
  // A missing area counts as 0. With the template's values and no banners this is 170 + 170 + 30 =
  // 370.
  return (eventAreaView ? eventAreaView->GetAreaSizeY() : 0) + (noticeAreaView ? noticeAreaView->GetAreaSizeY() : 0) +
         contant_bottom_space;
}

// Destroys the pooled items with their objects and empties the pool, so a later refresh would have
// to instantiate new ones.
void EventBannersView::Clear() {
  for (auto& item : obj)
    if (item) engine::Object::Destroy(item->gameObject());
  obj.clear();
}

// ---- the popup ----

void EventBannersPopup::OnBuild() {
  Popup::OnBuild();
  // Gives null when the popup was opened with another parameter type or none; the badge texts are
  // then empty.
  const auto* p = dynamic_cast<const Params*>(GetParam());
  engine::Ref<EventBannersPopup> self(this);
  if (bannerView)
    bannerView->SetDisposeParam(p ? p->badgeNewText : "", p ? p->badgePopularText : "",
                                p ? p->badgeDeadLimitedTitleText : "", [self](engine::GameObject* go) {
                                  if (self) self->OnNewsItem(go);
                                });
  if (iconBase) iconBase->SetActive(icon && icon->sprite() != nullptr);
  if (timeInfoLabel) timeInfoLabel->SetText(L(21705004));
  // Lower than the time of any clock reading, so the first Update() after building writes the time
  // line.
  lastSecond_ = INT64_MIN;
}

void EventBannersPopup::OnClose() {
  Popup::OnClose();
  if (bannerView) bannerView->Clear();
  // Sent after the items are gone, to tell listeners such as the lobby's news panel to rebuild.
  StringArrayTunnel::Notify(BroadcastKey::kNewsUpdate, {});
}

void EventBannersPopup::Update() {
  Popup::Update();
  if (!IsOpened() || !Popup::IsShown() || !timeLabel) return;
  const DateTime now = TimeControl::CurrentTime();
  const int64_t second = TimeExtension::DateTimeToUnixTimeSec(now);
  // Update() runs far more often than the text changes, so the label is formatted only when the
  // second has moved on.
  if (second <= lastSecond_) return;
  lastSecond_ = second;
  timeLabel->SetText(ClockText(L(21705005), now, static_cast<int32_t>(LocaleControl::LanguageBuiltInType())));
}

std::string EventBannersPopup::ClockText(const std::string& format, DateTime now, int32_t language) {
  // The format text goes through the formatter (no arguments) before it
  // serves as the date pattern.
  std::string text = TimeControl::CultureFormat(Format(format), now, language == 1);
  // The 4 is a count of bytes: in UTF-8 the bracket takes one and 週 takes three. "(週一)" becomes
  // "(一)"; the bracket is put back, and the search goes on behind it.
  for (size_t at = text.find("(週"); at != std::string::npos; at = text.find("(週", at + 1)) text.replace(at, 4, "(");
  return text;
}

// Handles a press in one of two ways. A running banner hides the popup and opens its link; an
// ended or null entry hides it, shows the timeout popup and then fetches the news again. Both ways
// must end in Show() or Close(), or the popup would stay hidden.
void EventBannersPopup::OnNewsItem(engine::GameObject* go) {
  if (!go) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const std::string& name = go->name();
  int32_t index = -1;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  const auto& list = NewsControl::BannerDisplayList();
  // The whole name must be a number inside the list: "6" passes with 7 entries, while "banner",
  // "6a", "-1" and "7" are logged and ignored.
  if (ec != std::errc() || ptr != name.data() + name.size() || index < 0 || static_cast<size_t>(index) >= list.size()) {
    Ext::DebugX::LogError("EventBannersPopup: the banner \"" + name + "\" is no index of the banner list");
    return;
  }
  const NewsControl::DataPtr entry = list[static_cast<size_t>(index)];
  engine::Ref<EventBannersPopup> self(this);
  if (entry && entry->DisplayTerm().EndAt() > TimeControl::CurrentTime()) {
    // The link leads to this very popup, so it stays open as it is.
    if (entry->IsOpenPopupBannerURI()) return;
    Hide();
    UriExecuteControl::OpenUri(entry->PressUri().OriginalString(), entry->External(),
                               [self](UriExecuteControl::URI_RESULT) {
                                 if (!self) return;
                                 // The link may have changed the scene. The popup returns only in
                                 // the lobby and is closed elsewhere, which also completes the
                                 // flow that opened it.
                                 if (SceneControl::SceneId() == SCENE_TYPE::Lobby)
                                   self->Show();
                                 else
                                   self->Close();
                               });
    return;
  }
  Hide();
  ViewControl::OpenLocalePopup(kTimeoutPopup, [self](bool) {
    // Moves the last fetch time back a day so that the news counts as due and the fetch below is
    // not held back by a recent one.
    NewsControl::SetLastTime(NewsControl::LastTime() - TimeSpan::FromTicks(kTicksPerDay));
    if (!NewsControl::IsUpdate()) {
      if (self) self->Show();
      return;
    }
    // The result code is ignored: after a failed fetch the banners are still rebuilt and the popup
    // comes back.
    NewsControl::GetNewsData([self](int32_t) {
      if (!self) return;
      self->UpdateBanner([self] {
        if (self) self->Show();
      });
    });
  });
}

// Rebuilds the display list before the items, so that names and indices match again. The null
// listener leaves the first one in place. The action runs even without a view, since OnNewsItem()
// relies on it to show the popup.
void EventBannersPopup::UpdateBanner(const std::function<void()>& action) {
  NewsControl::UpdateDisplayList();
  if (bannerView) bannerView->RefreshItem(nullptr, action);
  else if (action) action();
}

// ---- the template ----

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

constexpr float kWidth = 900;
// Two cells and one gap take 420 + 14 + 420 = 854, which fits the area width of 900 - 40 = 860.
constexpr float kCellW = 420, kCellH = 150, kSpacing = 14, kAreaBase = 170;

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  // Labels lie over buttons and must not catch the presses meant for them.
  t->SetRaycastTarget(false);
  return t;
}

// Returns the badge object, which SetItem() switches on and off, and hands its text back through
// label.
GameObject* Badge(GameObject& parent, const char* name, engine::Vector2 at, Color color, engine::Ref<engine::Text>& label) {
  GameObject* go = ui::MakeImage(parent, name, Place::Anchored({0, 1}, {110, 30}, at), ui::Look::Of(color))->gameObject();
  go->GetComponent<engine::Image>()->SetRaycastTarget(false);
  label = Label(*go, "Text", Place::Fill(), 18);
  return go;
}

EventBannersAreaView* Area(GameObject& content, const char* name, engine::Vector2 at, const char* heading) {
  GameObject* go = ui::MakeChild(content, name, Place::Anchored({0.5f, 1}, {kWidth - 40, kAreaBase}, at));
  auto* area = go->AddComponent<EventBannersAreaView>();
  area->rectObj = ui::RectOf(*go);
  // Replaces the default of 300, so AreaHeightFor() starts from the height the area is built with.
  area->BASE_AREA_SIZE = kAreaBase;
  Label(*go, "Heading", Place::Anchored({0, 1}, {300, 34}, {150, -2}), 20, Color(1, 0.85f, 0.4f, 1),
        engine::TextAnchor::MiddleLeft)
      ->SetText(heading);
  GameObject* gridGo = ui::MakeChild(*go, "Grid", Place::Fill(0, 0, 36, 0));
  auto* grid = gridGo->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {kCellW, kCellH};
  grid->gridSpacing = {kSpacing, kSpacing};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  // AreaHeightFor() reads this same value, so changing the columns here also changes the computed
  // heights.
  grid->constraintCount = 2;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  area->gridArea = grid;
  area->nottingMessage = Label(*go, "Notting", Place::Fill(0, 0, 36, 0), 22, Color(0.75f, 0.78f, 0.85f, 1));
  return area;
}

// Builds the popup's object tree and fills the references its classes use. The frame has to come
// first, because the lines after it dereference the parts it creates.
void BuildEventBanners(GameObject& root) {
  auto* pop = root.AddComponent<EventBannersPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  // Positions below count from the centre of this 940 by 620 panel: the title sits at 310 - 36 =
  // 274 and the clock line at 310 - 80 = 230.
  const engine::Vector2 size{kWidth + 40, 620};
  ui::RectOf(*pop->contentsBase)->SetSizeDelta(size);
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, size.y / 2 - 36});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, size.y / 2 - 36});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({size.x / 2 - 32, size.y / 2 - 32});
  if (pop->btnOk.gameObject) pop->btnOk.gameObject->SetActive(false);
  if (pop->messageBase) pop->messageBase->SetActive(false);
  GameObject& contents = *pop->contentsBase;

  pop->timeInfoLabel = Label(contents, "TimeInfo", Place::Center({200, 36}, {-250, size.y / 2 - 80}), 20,
                             Color(0.8f, 0.82f, 0.9f, 1), engine::TextAnchor::MiddleRight);
  pop->timeLabel = Label(contents, "Time", Place::Center({420, 36}, {70, size.y / 2 - 80}), 20, Color::white(),
                         engine::TextAnchor::MiddleLeft);

  GameObject* area = ui::MakeChild(contents, "Banners", Place::Center({kWidth, 480}, {0, -40}));
  // No automatic layout for the content, because SetAreaView() places the notice area and sizes
  // the content itself.
  ui::ScrollViewParts parts = ui::MakeScrollView(*area, "Scroller", Place::Fill(), true, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0.25f)));
  GameObject& content = *parts.content->gameObject();
  auto* view = area->AddComponent<EventBannersView>();
  view->scrollRect = parts.scroll;
  view->eventAreaView = Area(content, "EventArea", {0, 0}, "EVENT");
  // Starts right below an event area of base height; SetAreaView() moves it when that area grows.
  view->noticeAreaView = Area(content, "NoticeArea", {0, -kAreaBase}, "NOTICE");
  view->noticeAreaRect = view->noticeAreaView->rectObj.get();
  view->contant_bottom_space = 30;
  pop->bannerView = view;

  GameObject* templates = ui::MakeChild(contents, "Templates", Place::Fill());
  // The item prefab lives under an inactive parent, so it is not seen itself. Its copies are
  // created under the event grid.
  templates->SetActive(false);
  GameObject* itemGo = ui::MakeChild(*templates, EventBannersView::BASE_ITEM_NAME, Place::Center({kCellW, kCellH}));
  auto* item = itemGo->AddComponent<EventBannersItem>();
  auto press = ui::MakeButton(*itemGo, "Button", Place::Fill(), ui::Look::Of(Color(0.18f, 0.2f, 0.3f, 1)), {}, "");
  item->eventBtn = press.button;
  item->image = ui::MakeRawImage(*itemGo, "Image", Place::Fill(4, 4, 4, 30), nullptr);
  // The picture covers the button, so it lets presses through.
  item->image->SetRaycastTarget(false);
  item->newBadgeObj = Badge(*itemGo, "New", {60, -18}, Color(0.9f, 0.25f, 0.3f, 1), item->newTitleLab);
  item->popularBadgeOjb = Badge(*itemGo, "Popular", {60, -18}, Color(0.78f, 0.38f, 0.05f, 1), item->popularTitleLab);
  item->limitedBadgeOjb = Badge(*itemGo, "Limited", {176, -18}, Color(0.55f, 0.3f, 0.85f, 1), item->limitedTitleLab);
  item->endDayLab = Label(*itemGo, "EndDay", Place::Anchored({0.5f, 0}, {kCellW - 20, 26}, {0, 14}), 18);
  view->bannerItemPrefab = item;
}

}  // namespace

// Must run before the popup is first opened, as the template is found by this path.
void RegisterEventBannersTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + EventBannersPopup::kName, &BuildEventBanners);
}

}  // namespace gn
