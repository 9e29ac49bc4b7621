/*
 * Draws a strip of banners that turns by itself and keeps a row of dots in step with it. Build
 * assembles the objects and templates, Start ties the scroll list to the view, and SetNews loads
 * the pictures and arms the deadline that Update checks. The list asks for its cells through
 * GetCellView, which picks the template by bannerParam, so that has to be filled before SetNews.
 * Finished jumps and snaps move pageIndex, from which the dots are coloured.
 */
#include "features/lobby/news/lobby_news_view.h"

#include <cmath>

#include <string>
#include <utility>

#include "app/ui/popup.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

namespace {

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

constexpr float kDotSize = 14;
constexpr float kDotSpacing = 24;

}  // namespace

void LobbyNewsCellView::SetItem(std::shared_ptr<WWWFile::DownloadPath> path, Callback callback) {
  path_ = std::move(path);
  if (image && path_) {
    // One texture target serves the cell for its whole life; later fills only load another picture
    // into it.
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image.get());
    URLsControl::SetCdnTexture(target_, path_.get(), nullptr, nullptr, false, true, nullptr);
  }
  // The listener below holds this shared box, not the function in it, so assigning a new callback
  // at the end reaches a button that was wired long ago.
  if (!callback_) callback_ = std::make_shared<Callback>();
  if (!isInstantiate) {
    // The first fill wires the button; a reused cell keeps that wiring and
    // only its callback changes.
    isInstantiate = true;
    if (button) {
      button->onClick().RemoveAllListeners();
      engine::Ref<engine::GameObject> self(gameObject());
      std::shared_ptr<Callback> held = callback_;
      button->onClick().AddListener([self, held] {
        if (self && *held) (*held)(self.get());
      });
    }
  }
  *callback_ = std::move(callback);
}

namespace {
// The relative luminance of a colour (sRGB, alpha ignored).
float Luminance(engine::Color c) {
  // Undoes the sRGB curve, linear near black and a power above it: a channel of 0.5 becomes about
  // 0.214.
  auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
}  // namespace

engine::Color LobbyNewsEventCellView::LabelColorOn(engine::Color background) {
  const engine::Color dark(0.08f, 0.08f, 0.1f, 1), light(1, 1, 1, 1);
  const float l = Luminance(background);
  // Contrast is the lighter luminance over the darker, each raised by 0.05. On white the dark
  // label reaches about 18 and the white one 1, so dark wins. On black the dark label falls to
  // about 0.87, since it is then the lighter of the two, and white wins with 21.
  const float onDark = (l + 0.05f) / (Luminance(dark) + 0.05f);
  const float onLight = (Luminance(light) + 0.05f) / (l + 0.05f);
  return onDark >= onLight ? dark : light;
}

// The base SetItem is hidden, not overridden, so a caller needs the event type in hand to get the
// colours and texts. The base call at the end adds the picture and the press.
void LobbyNewsEventCellView::SetItem(const Param& p) {
  if (comment_label) comment_label->SetText(LocaleControl::GetString(LOBBY_NEWS_EVENT_BANNER_COMMENT_TEXT));
  if (button_Go_label) button_Go_label->SetText(LocaleControl::GetString(LOBBY_NEWS_EVENT_BANNER_BUTTON_TEXT));
  const engine::Color color = p.pointColor.ToColor();
  // The label is drawn in the colour that stands out from its button's.
  if (button_Go_label) button_Go_label->SetColor(LabelColorOn(color));
  if (button_Go_Img) button_Go_Img->SetColor(color);
  if (comment_label) comment_label->SetColor(color);
  if (title_Img) title_Img->SetColor(color);
  LobbyNewsCellView::SetItem(p.productPath, p.callback);
}

namespace {

template <class Cell>
Cell* MakeCellTemplate(engine::GameObject& parent, const char* name, engine::Vector2 size) {
  using namespace engine;
  auto* root = ui::MakeChild(parent, name, ui::Place::Center(size));
  auto* cell = root->AddComponent<Cell>();
  cell->image = ui::MakeRawImage(*root, "Image", ui::Place::Fill(), nullptr);
  // The button is a transparent layer stretched over the picture, and it is the one that SetItem
  // wires.
  cell->button = ui::MakeButton(*root, "Button", ui::Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)), {}, "").button;
  return cell;
}

}  // namespace

LobbyNewsView* LobbyNewsView::Build(engine::GameObject& parent, engine::Vector2 size, engine::Vector2 position) {
  using namespace engine;
  auto* root = ui::MakeChild(parent, "News", ui::Place::Center(size, position));
  auto* view = root->AddComponent<LobbyNewsView>();
  // GetCellViewSize reports this width for every banner, so one banner fills the strip.
  view->space = size.x;
  auto* strip = ui::MakeChild(*root, "Scroller", ui::Place::Fill());
  ui::AddImage(*strip, ui::Look::Of(Color(0, 0, 0, 0.2f)));
  // The neighbouring banners stay inside the strip.
  strip->AddComponent<RectMask2D>();
  auto* scroll = strip->AddComponent<ScrollRect>();
  // Dragging stays off until SetNews finds more than one banner; vertical scrolling is not turned
  // on again.
  scroll->SetHorizontal(false);
  scroll->SetVertical(false);
  auto* content = ui::MakeChild(*strip, "Content", ui::Place::Fill());
  scroll->SetContent(ui::RectOf(*content));
  auto* list = strip->AddComponent<RecyclingScrollList>();
  list->SetSnapping(true);
  view->scroller = list;

  auto* templates = ui::MakeChild(*root, "Templates", ui::Place::Fill());
  view->cellViewPrefab = MakeCellTemplate<LobbyNewsCellView>(*templates, "Cell", size);
  auto* event = MakeCellTemplate<LobbyNewsEventCellView>(*templates, "EventCell", size);
  event->title_Img = ui::MakeImage(*event->gameObject(), "Title", ui::Place::Anchored({0, 1}, {240, 8}, {130, -10}),
                                   ui::Look::Of(Color::white()));
  // The caption at the bottom left, the button at the bottom right, apart.
  constexpr float kMargin = 16, kGoWidth = 150;
  // In a strip 600 wide the caption gets 402; with the button's 150 that leaves 48, three margins
  // of 16.
  const ui::Place caption = ui::Place::Anchored({0, 0}, {size.x - kGoWidth - 3 * kMargin, 40}, {kMargin, 30});
  // The caption takes the banner's point colour, which need not stand out
  // from the banner's picture: a dark plate under it keeps it readable.
  ui::MakeImage(*event->gameObject(), "CommentPlate", caption, ui::Look::Of(Color(0.05f, 0.05f, 0.08f, 0.75f)))
      ->SetRaycastTarget(false);
  event->comment_label = ui::MakeText(*event->gameObject(), "Comment", caption,
                                      {.size = 24, .alignment = TextAnchor::MiddleLeft}, "");
  auto go = ui::MakeButton(*event->gameObject(), "Go", ui::Place::Anchored({1, 0}, {kGoWidth, 44}, {-kMargin, 30}),
                           ui::Look::Of(Color::white()), {.size = 22}, "");
  event->button_Go_Img = go.image;
  event->button_Go_label = go.label;
  view->eventCellViewPrefab = event;
  // Switching off the parent hides both templates but leaves their own active flags set, so a copy
  // placed elsewhere shows without further steps.
  templates->SetActive(false);

  auto* dots = ui::MakeChild(*root, "PageIndicator", ui::Place::Anchored({0.5f, 0}, {size.x, 20}, {0, -16}));
  view->pageIndicator = dots;
  view->dotPrefab = ui::MakeImage(*dots, "Dot", ui::Place::Center({kDotSize, kDotSize}), ui::Look::Of(Color::white()))
                        ->gameObject();
  view->dotPrefab->SetActive(false);
  return view;
}

// Start empties dataList and clears isLoaded, so news set before it has run is lost.
void LobbyNewsView::Start() {
  dataList.clear();
  if (scroller) {
    scroller->SetDataSource(this);
    engine::Ref<LobbyNewsView> self(this);
    scroller->onSnapped().AddListener([self](int index) {
      if (LobbyNewsView* view = self.get()) view->OnSnapped(index);
    });
  }
  isLoaded = false;
}

void LobbyNewsView::SetNews(const std::vector<std::shared_ptr<WWWFile::DownloadPath>>& pathArray, float turnTime) {
  // An empty list leaves isLoaded and the deadline as they were. Update may still ask for a turn,
  // which JumpToDataIndex drops because the count is 0.
  if (pathArray.empty()) {
    SetupDots(0);
    dataList.clear();
    if (scroller) scroller->ReloadData();
    return;
  }
  dataList = pathArray;
  if (scroller) scroller->ReloadData(0);
  pageIndex = 0;
  // SetupDots comes first because RefreshDots colours active dots only, and it needs pageIndex
  // already back at 0.
  SetupDots(static_cast<int32_t>(dataList.size()));
  RefreshDots();
  if (scroller && scroller->scrollRect()) scroller->scrollRect()->SetHorizontal(dataList.size() > 1);
  refreshTime = turnTime;
  isLoaded = true;
  newTime = Now() + refreshTime;
}

void LobbyNewsView::Update() {
  // Only the check is suspended: newTime is a point in real time, so a turn that fell due behind a
  // popup happens on the first update after the popup is gone.
  if (!isLoaded || Popup::OpenCount() > 0) return;  // a popup freezes the timer
  const double now = Now();
  if (scroller && scroller->IsPressed()) newTime = now + refreshTime;
  if (newTime < now) {
    // The next deadline counts from now, not from the missed one, so a long stall causes one turn
    // instead of a burst.
    newTime = now + refreshTime;
    JumpToDataIndex(pageIndex + 1);
  }
}

void LobbyNewsView::JumpToDataIndex(int32_t dataIndex) {
  const auto count = static_cast<int32_t>(dataList.size());
  if (count == 0) return;
  // An index outside the range goes to the opposite end, whatever its distance: with 3 banners, 3
  // and 7 both give 0, and -1 gives 2.
  if (dataIndex < 0) dataIndex = count - 1;
  if (dataIndex >= count) dataIndex = 0;
  engine::Ref<LobbyNewsView> self(this);
  // pageIndex and the dots change when the jump ends, not when it begins. The view may be
  // destroyed while the list is still moving, hence the check through self.
  auto done = [self, dataIndex] {
    if (LobbyNewsView* view = self.get()) {
      view->pageIndex = dataIndex;
      view->RefreshDots();
    }
  };
  if (!scroller) {
    done();
    return;
  }
  scroller->JumpToDataIndex(dataIndex, 0, 0, true, jumpTime > 0 ? engine::TweenType::EaseOutQuad : engine::TweenType::Immediate,
                            jumpTime, done);
}

void LobbyNewsView::OnSnapped(int index) {
  // Settling back on the shown page is no change. For another page the index and dots are updated
  // first, so a PageJumpComplete handler already reads the new state.
  if (index == pageIndex) return;
  pageIndex = index;
  RefreshDots();
  if (PageJumpComplete) PageJumpComplete(index);
}

// The dots form a pool that grows but does not shrink: after 5 banners and then 2, five dots exist
// and two are active.
void LobbyNewsView::SetupDots(int32_t newsCount) {
  if (pageIndicator) pageIndicator->SetActive(true);
  ClearDots();
  if (newsCount <= 0) {
    if (dotPrefab) dotPrefab->SetActive(false);
    if (pageIndicator) pageIndicator->SetActive(false);
    return;
  }
  for (int32_t i = 0; i < newsCount; ++i) {
    if (static_cast<size_t>(i) < dots.size() && dots[static_cast<size_t>(i)]) {
      dots[static_cast<size_t>(i)]->gameObject()->SetActive(true);
      continue;
    }
    if (!dotPrefab || !pageIndicator) break;
    // A copy inherits the template's active flag, so the template is switched on for copying and
    // off again after the loop.
    dotPrefab->SetActive(true);
    engine::GameObject* dot = engine::Object::Instantiate(dotPrefab.get(), pageIndicator->transform());
    dot->SetName(std::to_string(i));
    if (auto* rect = engine::ui::RectOf(*dot)) rect->SetAnchoredPosition({0, 0});
    dots.emplace_back(dot->GetComponent<engine::Image>());
  }
  if (dotPrefab) dotPrefab->SetActive(false);
  // Centre the shown dots under the strip.
  const float first = -(static_cast<float>(newsCount) - 1) * kDotSpacing / 2;
  // Three dots start at -24 and stand at -24, 0 and 24; two stand at -12 and 12.
  for (int32_t i = 0; i < newsCount && static_cast<size_t>(i) < dots.size(); ++i)
    if (auto* rect = dots[static_cast<size_t>(i)] ? engine::ui::RectOf(*dots[static_cast<size_t>(i)]->gameObject()) : nullptr)
      rect->SetAnchoredPosition({first + static_cast<float>(i) * kDotSpacing, 0});
}

void LobbyNewsView::RefreshDots() {
  for (size_t i = 0; i < dots.size(); ++i) {
    engine::Image* dot = dots[i].get();
    // A hidden dot keeps its old colour, so RefreshDots has to follow whenever SetupDots brings
    // dots back.
    if (!dot || !dot->gameObject()->activeSelf()) continue;
    dot->SetColor((static_cast<int32_t>(i) == pageIndex ? dotOnColor : dotOffColor).ToColor());
  }
}

void LobbyNewsView::ClearDots() {
  for (auto& dot : dots)
    if (dot) dot->gameObject()->SetActive(false);
}

int32_t LobbyNewsView::ShownDotCount() const {
  int32_t shown = 0;
  for (const auto& dot : dots)
    if (dot && dot->gameObject()->activeSelf()) ++shown;
  return shown;
}

int LobbyNewsView::GetNumberOfCells(engine::RecyclingScrollList&) { return static_cast<int>(dataList.size()); }
float LobbyNewsView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* LobbyNewsView::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int) {
  engine::Ref<LobbyNewsView> self(this);
  auto raise = [self](engine::GameObject* cell) {
    if (LobbyNewsView* view = self.get(); view && view->OnEvent) view->OnEvent(EVENT::Item, cell);
  };
  engine::RecyclingCellView* cell = nullptr;
  // The event banner's picture comes from bannerParam.productPath; the dataList entry at this
  // index only holds its place in the count and the dots. The default newsIndex of -1 matches no
  // banner.
  if (dataIndex == bannerParam.newsIndex) {
    cell = list.GetCellView(eventCellViewPrefab.get());
    auto* eventCell = dynamic_cast<LobbyNewsEventCellView*>(cell);
    if (!eventCell) return nullptr;
    // Replaced at each fill, so a callback that a caller put into bannerParam is not used; presses
    // reach the outside through OnEvent.
    bannerParam.callback = raise;
    eventCell->SetItem(bannerParam);
  } else {
    cell = list.GetCellView(cellViewPrefab.get());
    auto* plain = dynamic_cast<LobbyNewsCellView*>(cell);
    if (!plain) return nullptr;
    plain->SetItem(dataList[static_cast<size_t>(dataIndex)], raise);
  }
  // A recycled cell still bears the index of its former banner, so it is renamed at each fill.
  cell->gameObject()->SetName(std::to_string(dataIndex));
  return cell;
}

}  // namespace gn
