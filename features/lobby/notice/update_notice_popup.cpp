/*
 * Shows a popup of notice pages that turn by arrow, by drag or by a timer, and builds the template
 * it is made from. The scroller asks the popup for the page count, the page width and a filled
 * cell for each page it needs. pageIndex is the shared state behind the dots, the arrows and the
 * timer; it changes when a jump has finished or a drag has snapped, not when a turn is asked for.
 * OnBuild sets all of this up from the parameters and OnClose undoes the listening. The template
 * must be registered before the popup is opened by its name.
 */
#include "features/lobby/notice/update_notice_popup.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

double Now() { return engine::Time::timeAsDouble(); }

// Connects a button's click to a method of owner. The listener holds a Ref and tests it on each
// click, so a click after the owner is gone does nothing. A missing object or button is left
// unwired.
template <class T, class F>
void Wire(const engine::Ref<engine::GameObject>& object, T* owner, F f) {
  if (!object) return;
  auto* button = object->GetComponent<engine::Button>();
  if (!button) return;
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, f] {
    if (T* o = self.get()) (o->*f)();
  });
}

}  // namespace

// Cells are recycled between pages, so each call must set or hide whatever the previous page left
// in the cell.
void UpdateNoticeCellView::SetItem(const Params& p) {
  path_ = p.imagePath;
  // A page without a picture shows none (not an empty white frame).
  if (image) image->gameObject()->SetActive(path_ != nullptr);
  if (image && path_) {
    // One target is made per cell and reused for later pages. path_ keeps its hold on the path
    // whose raw pointer goes into the call below.
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image.get());
    URLsControl::SetCdnTexture(target_, path_.get(), nullptr, {}, true, true, {});
  }
  // Server texts: shown as they are, never used as a format.
  if (header) header->SetText(p.header);
  if (description) description->SetText(p.description);
  isInstantiate = true;
}

int32_t UpdateNoticePopup::PageCount() const {
  const Params* p = NoticeParams();
  return p ? static_cast<int32_t>(p->cellParams.size()) : 0;
}

void UpdateNoticePopup::OnAwake() {
  Wire(leftArrow, this, &UpdateNoticePopup::OnLeft);
  Wire(rightArrow, this, &UpdateNoticePopup::OnRight);
  Wire(todayCheckBox, this, &UpdateNoticePopup::OnTodayCloseToggle);
}

void UpdateNoticePopup::OnBuild() {
  Popup::OnBuild();
  const Params* p = NoticeParams();
  const int32_t count = PageCount();
  if (scroller) {
    scroller->SetDataSource(this);
    // snapListener_ has room for one handle, so registering again without a close in between would
    // leave a listener that OnClose cannot remove.
    if (!listening_) {
      engine::Ref<UpdateNoticePopup> self(this);
      snapListener_ = scroller->onSnapped().AddListener([self](int index) {
        if (self) self->OnSnapped(index);
      });
      listening_ = true;
    }
    // The data source has to be set before this, because the reload takes its cells from it.
    scroller->ReloadData(0);
    // Dragging only with pages to drag to.
    if (engine::ScrollRect* area = scroller->scrollRect()) area->SetHorizontal(count != 1);
  }
  pageIndex = 0;
  // The dots must exist and pageIndex must be 0 before RefreshDots below, which lights the dot
  // whose number equals pageIndex.
  SetupDots(count);
  if (leftArrow) leftArrow->SetActive(count >= 2);
  if (rightArrow) rightArrow->SetActive(count >= 2);
  RefreshDots();
  isLoaded = true;
  isClicked = false;
  // The time of the next automatic turn: at 100 with a refreshTime of 5 it is 105. Without
  // parameters the wait is 300 seconds.
  newTime = Now() + (p ? p->refreshTime : 300);
  if (todayCheckBox) todayCheckBox->SetActive(p && p->todayCheckBoxActive);
  if (todayCheckBoxText && p) todayCheckBoxText->SetText(p->todayCheckBoxLabel);
}

void UpdateNoticePopup::OnClose() {
  if (listening_ && scroller) scroller->onSnapped().RemoveListener(snapListener_);
  // Clearing both flags stops the timer in Update and lets the next OnBuild register its listener
  // anew.
  listening_ = false;
  isLoaded = false;
  Popup::OnClose();
}

void UpdateNoticePopup::Update() {
  Popup::Update();
  if (!isLoaded || !IsOpened()) return;
  const Params* p = NoticeParams();
  const double refresh = p ? p->refreshTime : 300;
  const double now = Now();
  // While the list is pressed or a clicked jump is still running, the deadline moves along each
  // frame. The full wait therefore counts from the release or from the end of the jump.
  if ((scroller && scroller->IsPressed()) || isClicked) newTime = now + refresh;
  if (newTime <= now) {
    // The deadline is renewed before the jump, or the next frame would ask for another turn while
    // this one is still moving.
    newTime = now + refresh;
    JumpToDataIndex(pageIndex + 1, true);
  }
}

void UpdateNoticePopup::JumpToDataIndex(int32_t dataIndex, bool isTween) {
  const int32_t count = PageCount();
  if (count <= 0) return;
  // Wraps an index from either side. In C++ -1 % 3 is -1, so count is added before the second
  // remainder: with 3 pages, -1 gives 2 and 3 gives 0.
  dataIndex = ((dataIndex % count) + count) % count;
  engine::Ref<UpdateNoticePopup> self(this);
  // Runs once the jump has arrived. Until then pageIndex keeps the old page, so two quick clicks
  // on the right arrow aim at the same page rather than two pages on. pageJumpComplete is told
  // about tweened jumps, not immediate ones.
  auto done = [self, dataIndex, isTween] {
    UpdateNoticePopup* pop = self.get();
    if (!pop) return;
    pop->isClicked = false;
    pop->pageIndex = dataIndex;
    pop->RefreshDots();
    if (isTween)
      if (const Params* p = pop->NoticeParams(); p && p->pageJumpComplete) p->pageJumpComplete(dataIndex);
  };
  if (!scroller) {
    done();
    return;
  }
  scroller->JumpToDataIndex(dataIndex, pageJumpOffset, pageCellCenterOffset, true,
                            isTween ? engine::TweenType::EaseOutQuad : engine::TweenType::Immediate,
                            isTween ? pageTime : 0, done);
}

void UpdateNoticePopup::OnSnapped(int index) {
  // A short drag that falls back to the shown page changes nothing and is not reported.
  if (index == pageIndex) return;
  pageIndex = index;
  RefreshDots();
  if (const Params* p = NoticeParams(); p && p->pageJumpComplete) p->pageJumpComplete(index);
}

void UpdateNoticePopup::OnLeft() {
  // Set before the jump: without a scroller the done callback runs inside the call and clears the
  // flag, and setting it afterwards would hold the timer.
  isClicked = true;
  // Adding the count keeps the index from going negative: on page 0 of 3 this asks for 2, and on
  // page 2 for 4, which wraps to 1.
  JumpToDataIndex(pageIndex + PageCount() - 1, true);
}

void UpdateNoticePopup::OnRight() {
  isClicked = true;
  JumpToDataIndex(pageIndex + 1, true);
}

void UpdateNoticePopup::OnTodayCloseToggle() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  if (const Params* p = NoticeParams(); p && p->closeToggle) {
    // The callback is copied first, so it stays alive while it runs even if it changes the popup's
    // parameters.
    auto toggle = p->closeToggle;
    toggle();
  }
  Close();
}

void UpdateNoticePopup::SetupDots(int32_t newsCount) {
  if (!dotTemplate || !pageIndicator) return;
  // Copies take over the template's active state, so it is switched on for the cloning and off
  // again at the end.
  dotTemplate->SetActive(true);
  for (auto& dot : dots)
    if (dot) engine::Object::Destroy(dot->gameObject());
  dots.clear();
  for (int32_t i = 0; i < newsCount; ++i) {
    engine::GameObject* dot = engine::Object::Instantiate(dotTemplate.get(), pageIndicator->transform());
    dot->SetName(std::to_string(i));
    // Centres the row on the indicator: at an interval of 28, three dots sit at -28, 0 and 28, and
    // four at -42, -14, 14 and 42.
    const float x = dotIntervalWidth * (static_cast<float>(i) - static_cast<float>(newsCount - 1) / 2.0f);
    if (auto* rect = engine::ui::RectOf(*dot)) rect->SetAnchoredPosition({x, 0});
    dots.emplace_back(dot->GetComponent<engine::Image>());
  }
  dotTemplate->SetActive(false);
}

void UpdateNoticePopup::RefreshDots() {
  for (size_t i = 0; i < dots.size(); ++i) {
    engine::Image* dot = dots[i].get();
    if (!dot) continue;
    const bool on = static_cast<int32_t>(i) == pageIndex;
    const size_t sprite = on ? DOT_ON : DOT_OFF;
    if (sprite < dotSprites.size()) {
      dot->SetSprite(dotSprites[sprite]);
      // The two sprites differ in size, so the rectangle must follow each change of sprite.
      dot->SetNativeSize();
    }
    dot->SetColor((on ? DotOnColor : DotOffColor).ToColor());
  }
}

void UpdateNoticePopup::ClearDots() {
  for (auto& dot : dots)
    if (dot) engine::Object::Destroy(dot->gameObject());
  dots.clear();
}

int UpdateNoticePopup::GetNumberOfCells(engine::RecyclingScrollList&) { return PageCount(); }

// Pages share one width, which the template sets equal to the width of the visible area, so that
// one page fills it.
float UpdateNoticePopup::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* UpdateNoticePopup::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int) {
  const Params* p = NoticeParams();
  // The range test guards the index into cellParams below; the null result tells the list there is
  // no cell.
  if (!p || !cellTemplate || dataIndex < 0 || dataIndex >= PageCount()) return nullptr;
  auto* cell = dynamic_cast<UpdateNoticeCellView*>(list.GetCellView(cellTemplate.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->SetItem(p->cellParams[static_cast<size_t>(dataIndex)]);
  return cell;
}

// ---- the template ----

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Draws a white disc on a transparent square, white so that the image's colour can tint it. For
// size 12 the centre is 5.5 and the radius 6: pixel (0, 5) lies about 5.52 away and is filled,
// while the corner (0, 0) lies about 7.78 away and stays clear.
std::shared_ptr<engine::Sprite> Dot(int size) {
  std::vector<Color32> px(static_cast<size_t>(size * size), Color32(0, 0, 0, 0));
  const float c = (size - 1) / 2.0f, r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x - c, y - c) <= r) px[static_cast<size_t>(y * size + x)] = Color32(255, 255, 255, 255);
  auto tex = std::make_shared<engine::Texture>(size, size, px);
  return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, engine::TextAnchor align,
                    Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  // The text takes no touches, so a drag that begins on it can reach the scroller behind.
  t->SetRaycastTarget(false);
  return t;
}

void BuildUpdateNotice(GameObject& root) {
  auto* pop = root.AddComponent<UpdateNoticePopup>();
  // The frame comes first: it supplies the contents, title, icon and buttons that the lines below
  // move.
  BuildPopupFrame(root, *pop, false, 1);
  // The edge pieces are placed from this size and follow it when it changes; here the X goes to
  // {398, 268} and the OK button to {280, -254}.
  const engine::Vector2 size{860, 600};
  ui::RectOf(*pop->contentsBase)->SetSizeDelta(size);
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, size.y / 2 - 40});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, size.y / 2 - 40});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({size.x / 2 - 32, size.y / 2 - 32});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({size.x / 2 - 150, -size.y / 2 + 46});
  if (pop->messageBase) pop->messageBase->SetActive(false);
  GameObject& contents = *pop->contentsBase;

  // Must match the width of the Pages area and of the Page template below, or the pages would not
  // line up with the view.
  pop->space = 720;
  GameObject* area = ui::MakeChild(contents, "Pages", Place::Center({720, 420}, {0, 10}));
  ui::ScrollViewParts parts = ui::MakeScrollView(*area, "Scroller", Place::Fill(), false, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0.25f)));
  auto* list = parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  list->SetSnapping(true);
  list->snapTweenTime = 0.3f;
  pop->scroller = list;

  GameObject* templates = ui::MakeChild(contents, "Templates", Place::Fill());
  // The parent is switched off, not the page itself, so the template stays hidden while a copy
  // placed under the list is active.
  templates->SetActive(false);
  GameObject* page = ui::MakeChild(*templates, "Page", Place::Anchored({0, 0.5f}, {720, 420}));
  auto* cell = page->AddComponent<UpdateNoticeCellView>();
  cell->image = ui::MakeRawImage(*page, "Image", Place::Anchored({0.5f, 1}, {520, 260}, {0, -8}), nullptr);
  cell->header = Label(*page, "Header", Place::Anchored({0.5f, 0}, {680, 50}, {0, 90}), 28, engine::TextAnchor::MiddleCenter);
  cell->description = Label(*page, "Description", Place::Anchored({0.5f, 0}, {680, 70}, {0, 16}), 20,
                            engine::TextAnchor::UpperCenter, Color(0.8f, 0.83f, 0.9f, 1));
  pop->cellTemplate = cell;

  pop->pageIndicator = ui::MakeChild(contents, "PageIndicator", Place::Center({400, 20}, {0, -220}));
  pop->dotTemplate = ui::MakeImage(*pop->pageIndicator, "Dot", Place::Center({14, 14}), ui::Look::Of(Color::white()))
                         ->gameObject();
  pop->dotTemplate->SetActive(false);
  // RefreshDots indexes this list with DOT_OFF and DOT_ON, so the order of the two sprites has to
  // agree with those constants.
  pop->dotSprites = {Dot(12), Dot(18)};
  pop->dotIntervalWidth = 28;

  // Centred at -390 and 56 wide, the arrow ends at -362, just outside the page area, whose left
  // edge is at -360. The right arrow mirrors it.
  pop->leftArrow = ui::MakeButton(contents, "BtnLeft", Place::Center({56, 96}, {-size.x / 2 + 40, 10}),
                                  ui::Look::Of(Color(1, 1, 1, 0.2f)), {.size = 36}, "\u25c0")
                       .button->gameObject();
  pop->rightArrow = ui::MakeButton(contents, "BtnRight", Place::Center({56, 96}, {size.x / 2 - 40, 10}),
                                   ui::Look::Of(Color(1, 1, 1, 0.2f)), {.size = 36}, "\u25b6")
                        .button->gameObject();
  // The label starts empty; OnBuild fills it and decides whether the box shows at all.
  auto box = ui::MakeButton(contents, "TodayCheckBox", Place::Center({320, 56}, {-size.x / 2 + 200, -size.y / 2 + 46}),
                            ui::Look::Of(Color(1, 1, 1, 0.12f)), {.size = 22}, "");
  pop->todayCheckBox = box.button->gameObject();
  pop->todayCheckBoxText = box.label;
}

}  // namespace

void RegisterUpdateNoticeTemplate() {
  // The key must equal the base path plus the name the popup is opened with.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + UpdateNoticePopup::kName, &BuildUpdateNotice);
}

}  // namespace gn
