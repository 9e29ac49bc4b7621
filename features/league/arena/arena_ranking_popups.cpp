/*
 * Fills and drives two arena popups, the ranking list and the tabbed help, and builds their
 * templates in code. The Build functions create the objects and store references to them in the
 * popup component; OnBuild later reads the Params and writes texts, rows and sizes into those
 * objects. The two halves share layout numbers: row height, row count and default contents height
 * set the template's geometry and are used again for resizing and scrolling. The help popup's
 * button names also carry data, since OnAwake reads each tab's index from them.
 */
#include "features/league/arena/arena_ranking_popups.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "app/ui/wait.h"
#include "data/asset/asset_control.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/league/arena/arena_control.h"
#include "features/league/league_class_view.h"
#include "features/league/league_ranking_row.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

// A null object is ignored, and SetActive is called only when the object's own flag differs, so
// repeated refreshes cause no needless activation changes.
void SetShown(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}
// Accepts a reference to a game object or to a component; a component is shown or hidden through
// the game object it sits on. An empty reference does nothing.
template <class T>
void SetShown(const engine::Ref<T>& ref, bool on) {
  if (T* t = ref.get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
      SetShown(t, on);
    else
      SetShown(t->gameObject(), on);
  }
}

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// --- ArenaClassView -------------------------------------------------------------------

void ArenaClassView::SetTrophy(int32_t arenaClass) {
  // A class outside the sprite list leaves the trophy as it was. The list built by
  // MakeArenaClassView holds one sprite, so with that template only class 0 passes.
  if (arenaClass < 0 || static_cast<size_t>(arenaClass) >= trophySprits.size() || !trophy) return;
  trophy->SetData(trophySprits[static_cast<size_t>(arenaClass)],
                  ArenaControl::GetArenaClassName(static_cast<ArenaWeeklyClass>(arenaClass)));
}

// --- ArenaRewardInfoItem --------------------------------------------------------------

void ArenaRewardInfoItem::Refresh(const Params& p) {
  // Both are hidden first because a row can be refreshed again with another grade; exactly one of
  // the two is then turned on.
  SetShown(img, false);
  SetShown(tx, false);
  // A single place among the first three shows its medal.
  if (p.gradeMin + 1 == p.gradeMax && p.gradeMax >= 1 && p.gradeMax <= 3) {
    // gradeMin is exclusive: 1 and 2 mean second place alone, which picks medal index 1. A range
    // such as 3 to 10 covers several places and takes the text branch instead.
    SetShown(img, true);
    const auto medal = static_cast<size_t>(p.gradeMax - 1);
    if (img && medal < sc.size()) img->SetSprite(sc[medal]);
  } else {
    SetShown(tx, true);
    SetText(tx, p.rankLocale);
  }
  SetText(quantity, "x " + Format("{0:N0}", p.rewardQuantity));
}

// --- ArenaRankingPopup ----------------------------------------------------------------

float ArenaRankingPopup::JumpY(int32_t dataIndex, float y0, float parentHeight, float contentsHeight,
                               float scrollHeight) {
  // Aims the middle of the row at the middle of the parent: 47.5 is half a row of 95. With index
  // 10, y0 of -295 and a parent 440 high this gives 950 + 295 - 220 + 47.5 = 1072.5.
  const float y = static_cast<float>(dataIndex) * kRowHeight + (-y0 - parentHeight * 0.5f) + 47.5f;
  // The upper bound is the furthest the contents can scroll. Contents shorter than the view would
  // make it negative, and std::clamp needs a high bound not below the low one, hence the inner
  // max; such a list stays at 0.
  return std::clamp(y, 0.0f, std::max(0.0f, contentsHeight - scrollHeight));
}

void ArenaRankingPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(leagueClass, rankedTopEffect, topRankingItemGrie, rankingItemGrid, line, contentsFrame, scrollView);
  for (auto& r : topRankingItems) v(r);
  for (auto& r : rankingItems) v(r);
}

float ArenaRankingPopup::ContentsFrameHeight() const {
  return contentsFrame ? contentsFrame->sizeDelta().y : 0;
}

float ArenaRankingPopup::ContentsFrameY() const {
  return contentsFrame ? contentsFrame->anchoredPosition().y : 0;
}

// Fills the prepared rows rather than creating new ones, then sizes the contents, scrolls to the
// player and handles the first place. With parameters of another type only the base popup is
// built.
void ArenaRankingPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (leagueClass) leagueClass->SetTrophy(static_cast<int32_t>(p->arenaType));
  for (size_t i = 0; i < topRankingItems.size() && i < 3; ++i) {
    LeagueRankingRow* row = topRankingItems[i].get();
    if (!row) continue;
    if (i < p->topRankingParams.size()) {
      // Works on a copy, because the parameters are const and the type may be changed for display.
      // The player's own row keeps its type; the other top rows are drawn as promoted.
      RankingItemParams top = p->topRankingParams[i];
      if (top.type != RankingItemParams::TYPE::My) top.type = RankingItemParams::TYPE::Promote;
      SetShown(row->gameObject(), true);
      row->Refresh(top);
    } else {
      SetShown(row->gameObject(), false);
    }
  }
  // The template is laid out for createRankingCount rows of 95 units.
  const auto count = static_cast<int32_t>(p->rankingItemParams.size());
  // Takes one row height off for each unused row: five rows fewer than createRankingCount make the
  // contents 475 units shorter. The sum starts from defaultContentsHeight and not from the current
  // height, so building again does not shrink it twice.
  if (contentsFrame)
    contentsFrame->SetSizeDelta(
        {contentsFrame->sizeDelta().x,
         defaultContentsHeight - static_cast<float>(createRankingCount - count) * kRowHeight});
  // Rows beyond the data are hidden, not destroyed, so a later build with more entries can show
  // them again.
  for (size_t i = 0; i < rankingItems.size(); ++i) {
    LeagueRankingRow* row = rankingItems[i].get();
    if (!row) continue;
    const bool shown = i < p->rankingItemParams.size();
    SetShown(row->gameObject(), shown);
    if (shown) row->Refresh(p->rankingItemParams[i]);
  }
  // Must follow the resizing above, since the jump is limited by the height of the contents.
  JumpToDataIndex(p->myRank, p->slotIndex);

  // myRank counts from zero, so 0 is the first place.
  const bool first = p->myRank == 0;
  SetShown(rankedTopEffect, first);
  // The winner's effect holds the popup open: cancel and X are taken away until the wait of
  // kTopHold ends.
  if (first) {
    SetBtnCancelEnable(false);
    SetBtnXVisible(false);
    SoundFx::Play(std::string(kTopSound));
    // The callback runs later and asks the reference again, so it does nothing when the popup can
    // no longer be reached. Capturing the bare pointer would not allow that check.
    engine::Ref<ArenaRankingPopup> self(this);
    auto restore = [self] {
      if (ArenaRankingPopup* pop = self.get()) {
        pop->SetBtnCancelEnable(true);
        pop->SetBtnXVisible(true);
      }
    };
    // Without the wait service the buttons come back at once.
    if (!Wait::Active(kTopHold, true, [restore](WaitData&) { restore(); })) restore();
  }
}

bool ArenaRankingPopup::OnClickOverride(engine::GameObject* tapped) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // The handler runs before the base class deals with the tap, and for whatever object was tapped.
  // The tap is still passed on, so the handler cannot swallow it.
  if (p && p->onClickedItemHandler) p->onClickedItemHandler(this);
  return Popup::OnClickOverride(tapped);
}

// The Ok button and the cover change together: locking disables the button and shows the cover,
// unlocking reverses both.
void ArenaRankingPopup::TouchLock(bool a) {
  SetBtnOkEnable(!a);
  SetShown(touchLocked, a);
}

void ArenaRankingPopup::JumpToDataIndex(int32_t myRank, int32_t dataIndex) {
  // A negative index means there is no row to go to; the scroll position is left alone.
  if (dataIndex < 0 || !contentsFrame) return;
  // The rank chooses the grid and the index chooses the row in it. The first three places sit in a
  // grid of their own, so for the others the index is counted from the fourth: index 12 becomes
  // row 9 of the lower grid.
  engine::RectTransform* group = myRank < 3 ? topRankingItemGrie.get() : rankingItemGrid.get();
  if (myRank >= 3) dataIndex -= 3;
  if (!group) return;
  const auto* parent = dynamic_cast<const engine::RectTransform*>(contentsFrame->parent());
  // A missing parent or scroll view counts as height 0, which shifts the target but still gives a
  // valid position.
  const float y = JumpY(dataIndex, group->localPosition().y, parent ? parent->rect().height : 0,
                        contentsFrame->sizeDelta().y, scrollView ? scrollView->rect().height : 0);
  // The contents hang from the top of the scroll area: the anchored y is
  // the distance scrolled.
  contentsFrame->SetAnchoredPosition({0, y});
}

// Grows the list to count by cloning the first icon under the same parent, and never shrinks it.
// An empty list or an empty first entry has nothing to clone and is left as it is.
void ArenaRankingPopup::ResizeInstantiateIcons(std::vector<engine::Ref<engine::Image>>& icons, int32_t count) {
  if (icons.empty() || !icons.front() || static_cast<int32_t>(icons.size()) >= count) return;
  engine::GameObject* first = icons.front()->gameObject();
  while (static_cast<int32_t>(icons.size()) < count) {
    auto* copy = dynamic_cast<engine::GameObject*>(engine::Object::Instantiate(first, first->transform()->parent()));
    if (!copy) break;
    // The name is the index the copy is about to take: from one icon to a count of 3, the copies
    // are named 1 and 2.
    copy->SetName(std::to_string(icons.size()));
    icons.emplace_back(copy->GetComponent<engine::Image>());
  }
}

// --- ArenaHelpPopup -------------------------------------------------------------------

void ArenaHelpPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (TabButtons& b : tabButtons) {
    v(b.button, b.normal, b.selected);
    for (auto& t : b.title) v(t);
  }
  v(itemsScrollRect, itemType1.root, itemType1.canvasGroup, itemType1.originListItem, itemType1.scoreTitleText,
    itemType1.scoreContentText, itemType1.joinTitleText, itemType1.joinContentText, itemType1.benefitTitleText,
    itemType1.benefitContentText, itemType1.rewardTitleText, itemType1.rewardIconText, itemType2.root,
    itemType2.contentText, itemType3.root, itemType3.iconText, itemType3.contentText);
}

void ArenaHelpPopup::OnAwake() {
  // Each tab button tells its position, read from its name.
  engine::Ref<ArenaHelpPopup> self(this);
  for (TabButtons& tab : tabButtons) {
    engine::Button* button = tab.button.get();
    if (!button) continue;
    int32_t index = -1;
    try {
      // std::stoi throws when the name does not start with a number or the number is too large.
      // Such a button gets no listener and the remaining tabs are still wired.
      index = std::stoi(button->gameObject()->name());
    } catch (const std::exception&) {
      continue;
    }
    button->onClick().AddListener([self, index] {
      if (ArenaHelpPopup* pop = self.get()) pop->OnClickTabButton(index);
    });
  }
}

// Writes each tab's name into all its title labels, as the normal and the selected look have one
// each. Surplus tabs or names are ignored. The content is set directly because OnClickTabButton
// returns early for the tab that is already current.
void ArenaHelpPopup::OnBuild() {
  Popup::OnBuild();
  if (const auto* p = dynamic_cast<const Params*>(GetParam()))
    for (size_t i = 0; i < tabButtons.size() && i < p->tabNames.size(); ++i)
      for (auto& title : tabButtons[i].title) SetText(title, p->tabNames[i]);
  SetContent(currentTab);
}

// Hides all three roots, then fills and shows the one that serves the tab. Basic, Entry and Play
// share the second root, so its text is written anew on each switch. Without parameters the root
// still appears, with whatever text it already holds.
void ArenaHelpPopup::SetContent(TabType tab) {
  SetShown(itemType1.root, false);
  SetShown(itemType2.root, false);
  SetShown(itemType3.root, false);
  const auto* p = dynamic_cast<const Params*>(GetParam());
  engine::GameObject* shown = nullptr;
  switch (tab) {
    case TabType::Union:
      // The rows are built while the tab is transparent, then it appears.
      if (itemType1.canvasGroup) itemType1.canvasGroup->SetAlpha(0);
      SetShown(itemType1.root, true);
      // Comes before the scroll content is sized below, because creating the rows makes this tab
      // taller.
      if (p) CreateItem(*p);
      if (itemType1.canvasGroup) itemType1.canvasGroup->SetAlpha(1);
      shown = itemType1.root.get();
      break;
    case TabType::Basic:
    case TabType::Entry:
    case TabType::Play:
      if (p)
        SetText(itemType2.contentText, tab == TabType::Basic   ? p->tab2_content
                                       : tab == TabType::Entry ? p->tab3_content
                                                               : p->tab4_content);
      SetShown(itemType2.root, true);
      shown = itemType2.root.get();
      break;
    case TabType::Reward:
      if (p) {
        SetText(itemType3.iconText, p->tab5_icon);
        SetText(itemType3.contentText, p->tab5_content);
      }
      SetShown(itemType3.root, true);
      shown = itemType3.root.get();
      break;
  }
  // The scroll content takes the height of the shown tab, from its top.
  if (engine::ScrollRect* scroll = itemsScrollRect.get()) {
    if (engine::RectTransform* content = scroll->content(); content && shown)
      if (auto* rect = dynamic_cast<engine::RectTransform*>(shown->transform()))
        content->SetSizeDelta({content->sizeDelta().x, rect->sizeDelta().y});
    // Stops any movement left from a drag, which could otherwise carry the new tab away from the
    // top position set next.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
  }
}

// Builds the overview tab once; later visits return at the flag and keep the rows and texts of the
// first call. The original row serves as row 0 and the others are clones of it. The tab grows by
// one row height for each extra row: with four rows of 56 units, the template's 470 becomes 470 +
// 168 = 638.
void ArenaHelpPopup::CreateItem(const Params& p) {
  if (isCreated) return;
  engine::GameObject* origin = itemType1.originListItem.get();
  if (origin) {
    SetShown(origin, true);
    engine::Transform* parent = origin->transform()->parent();
    for (int32_t i = 0; i < p.itemCount; ++i) {
      engine::GameObject* row = origin;
      if (i > 0) {
        // The clone is taken after the callback has already filled row 0, so it starts with that
        // row's contents. The callback has to set everything that differs between rows.
        row = dynamic_cast<engine::GameObject*>(engine::Object::Instantiate(origin, parent));
        if (!row) break;
      }
      row->SetName(std::to_string(i));
      row->transform()->SetLocalScale({1, 1, 1});
      SetShown(row, true);
      if (p.createItemCallback) p.createItemCallback(this, i, row);
    }
    // The tab grows by the rows beyond the first.
    if (auto* rect = itemType1.root ? dynamic_cast<engine::RectTransform*>(itemType1.root->transform()) : nullptr)
      if (auto* rowRect = dynamic_cast<engine::RectTransform*>(origin->transform()))
        rect->SetSizeDelta({rect->sizeDelta().x, rect->sizeDelta().y + static_cast<float>(std::max(0, p.itemCount - 1)) *
                                                                          rowRect->sizeDelta().y});
  }
  SetText(itemType1.scoreTitleText, p.tab1_scoreTitle);
  SetText(itemType1.scoreContentText, p.tab1_scoreContent);
  SetText(itemType1.joinTitleText, p.tab1_joinTitle);
  SetText(itemType1.joinContentText, p.tab1_joinContent);
  SetText(itemType1.benefitTitleText, p.tab1_benefitTitle);
  SetText(itemType1.benefitContentText, p.tab1_benefitContent);
  SetText(itemType1.rewardTitleText, p.tab1_rewardTitle);
  SetText(itemType1.rewardIconText, p.tab1_rewardIcon);
  isCreated = true;
}

// Here the index is a position in tabButtons, while the click listener takes it from the button's
// name, so names and positions must agree. An index outside the list leaves every tab in its
// normal look.
void ArenaHelpPopup::ChangeButtonState(int32_t index) {
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    const bool selected = static_cast<int32_t>(i) == index;
    SetShown(tabButtons[i].selected, selected);
    SetShown(tabButtons[i].normal, !selected);
  }
}

void ArenaHelpPopup::OnClickTabButton(int32_t tabIndex) {
  // The sound comes before the check, so tapping the current tab is heard although nothing
  // changes.
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // The range check protects the casts to TabType below. The tab number is used directly as the
  // enum value, so the order of the buttons and the enum must stay in step.
  if (tabIndex == static_cast<int32_t>(currentTab) || tabIndex < 0 || tabIndex > 4) return;
  ChangeButtonState(tabIndex);
  SetContent(static_cast<TabType>(tabIndex));
  currentTab = static_cast<TabType>(tabIndex);
}

// --- The templates --------------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = anchor}, "");
  // Labels lie over buttons and rows; without this they could catch the touch meant for the object
  // beneath.
  t->SetRaycastTarget(false);
  return t;
}

// Makes a plain 4 by 4 sprite, hence the 16 pixels. Channels must lie between 0 and 1 and are cut
// to whole numbers, so 0.84 becomes 214. The alpha of the colour is ignored: the result is opaque.
std::shared_ptr<engine::Sprite> Swatch(Color c) {
  engine::Color32 px(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                     255);
  std::vector<engine::Color32> pixels(16, px);
  auto texture = std::make_shared<engine::Texture>(4, 4, pixels);
  return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
}

// A path that is not found, or is no rect transform, is skipped, so one list of moves can serve
// frames with different parts.
void MoveTo(GameObject& c, const char* path, engine::Vector2 at) {
  if (engine::Transform* t = c.transform()->Find(path))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(at);
}

// The frame at a size, its title, buttons and X moved to its edges.
GameObject& Frame(GameObject& root, Popup& pop, bool twoButtons, engine::Vector2 size) {
  // Has to run first: it supplies the contentsBase dereferenced on the next line and the parts
  // moved below.
  BuildPopupFrame(root, pop, twoButtons, 0);
  GameObject& c = *pop.contentsBase.get();
  if (auto* rect = c.GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
  // Positions are measured from the centre. For 900 by 600 the top is 300, so the title lies at
  // 260, the X at 420, 270 and the buttons at -250. A single Ok button is centred; with two it
  // moves to 130, opposite Cancel at -130.
  const float top = size.y / 2;
  MoveTo(c, "TitleBase", {0, top - 40});
  MoveTo(c, "IconBase", {0, top - 40});
  MoveTo(c, "BtnX", {size.x / 2 - 30, top - 30});
  MoveTo(c, "BtnOk", {twoButtons ? 130.0f : 0.0f, -top + 50});
  MoveTo(c, "BtnCancel", {-130, -top + 50});
  return c;
}

}  // namespace

SymbolLabelItem* MakeArenaSymbolLabel(GameObject& parent, std::string name, const Place& place, engine::Vector2 iconSize,
                                      float labelWidth, int labelSize) {
  GameObject* object = ui::MakeChild(parent, std::move(name), place);
  auto* item = object->AddComponent<SymbolLabelItem>();
  // The sprite image and the raw image share one place, and the raw one starts hidden so that they
  // do not overlap.
  item->image = ui::MakeImage(*object, "Image", Place::Center(iconSize, {0, 14}), ui::Look::Of(Color::white()));
  item->rawImage = ui::MakeRawImage(*object, "RawImage", Place::Center(iconSize, {0, 14}), nullptr);
  item->rawImage->gameObject()->SetActive(false);
  // The label hangs just below the icon. For an 80 unit icon and size 22 it is 48.4 high and
  // centred at -50, so its top meets the icon's bottom edge at about -26.
  item->label = Label(*object, "Label", Place::Center({labelWidth, labelSize * 2.2f}, {0, -iconSize.y / 2 - 10}), labelSize);
  return item;
}

ArenaClassView* MakeArenaClassView(GameObject& parent, std::string name, engine::Vector2 at) {
  GameObject* object = ui::MakeChild(parent, std::move(name), Place::Center({220, 130}, at));
  auto* view = object->AddComponent<ArenaClassView>();
  // Takes the last of the league trophies, so that list must not be empty.
  view->trophySprits = {LeagueTrophySprites().back()};
  view->trophy = MakeArenaSymbolLabel(*object, "Trophy", Place::Fill(), {80, 80}, 220, 22);
  return view;
}

namespace {

void BuildRanking(GameObject& root) {
  auto* pop = root.AddComponent<ArenaRankingPopup>();
  GameObject& c = Frame(root, *pop, true, {900, 600});
  pop->leagueClass = MakeArenaClassView(c, "LeagueClass", {-320, 120});
  pop->rankedTopEffect = ui::MakeImage(c, "RankedTopEffect", Place::Center({200, 40}, {-320, 20}),
                                       ui::Look::Of(Color(1, 0.85f, 0.2f, 0.9f)))
                             ->gameObject();
  Label(*pop->rankedTopEffect, "Text", Place::Fill(), 20, engine::TextAnchor::MiddleCenter, Color(0.2f, 0.1f, 0, 1))
      ->SetText("1st");
  // Stays hidden until OnBuild finds the player in first place.
  pop->rankedTopEffect->SetActive(false);

  auto scroll = ui::MakeScrollView(c, "Scroll", Place::Center({580, 440}, {110, 0}), true, ui::ContentLayout::None,
                                   ui::Look::Of(Color(0, 0, 0, 0.3f)));
  pop->scrollView = scroll.viewport;
  pop->contentsFrame = scroll.content;
  const float h = ArenaRankingPopup::kRowHeight;
  const int32_t rows = pop->createRankingCount;
  // Three top rows take 285 units, a gap of 10 follows and the lower grid starts at 295. OnBuild
  // subtracts unused rows from this height, so it must match the number of rows created below.
  pop->defaultContentsHeight = 3 * h + 10 + static_cast<float>(rows) * h;
  scroll.content->SetSizeDelta({0, pop->defaultContentsHeight});
  auto group = [&](const char* name, int32_t count, float top) {
    GameObject* g = ui::MakeChild(*scroll.content->gameObject(), name,
                                  Place::Anchored({0.5f, 1}, {540, static_cast<float>(count) * h}, {0, -top}));
    auto* grid = g->AddComponent<engine::GridLayoutGroup>();
    // A cell of 90 plus the spacing of 5 makes the 95 of kRowHeight. Changing one without the
    // other would put the scroll target and the contents height out of step with the rows.
    grid->cellSize = {540, 90};
    grid->gridSpacing = {0, 5};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 1;
    return g;
  };
  GameObject* top = group("TopRankingItemGrid", 3, 0);
  pop->topRankingItemGrie = top->GetComponent<engine::RectTransform>();
  for (int32_t i = 0; i < 3; ++i)
    pop->topRankingItems.emplace_back(MakeLeagueRankingRow(*top, std::to_string(i), 540, {0, 0}));
  // At -288 the line falls in the gap between the two grids, which runs from 285 to 295.
  pop->line = ui::MakeImage(*scroll.content->gameObject(), "Line", Place::Anchored({0.5f, 1}, {520, 3}, {0, -3 * h - 3}),
                            ui::Look::Of(Color(1, 1, 1, 0.4f)))
                  ->gameObject();
  GameObject* others = group("RankingItemGrid", rows, 3 * h + 10);
  pop->rankingItemGrid = others->GetComponent<engine::RectTransform>();
  for (int32_t i = 0; i < rows; ++i)
    pop->rankingItems.emplace_back(MakeLeagueRankingRow(*others, std::to_string(i), 540, {0, 0}));
  // The cover that takes every touch while the reward is being taken.
  pop->touchLocked = ui::MakeImage(root, "TouchLocked", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.01f)))->gameObject();
  pop->touchLocked->SetActive(false);
}

void BuildHelp(GameObject& root) {
  auto* pop = root.AddComponent<ArenaHelpPopup>();
  GameObject& c = Frame(root, *pop, false, {900, 600});
  const Color normal(0.25f, 0.28f, 0.36f, 1), selected(0.2f, 0.55f, 0.95f, 1);
  for (int32_t i = 0; i < 5; ++i) {
    // The name is the tab's index, which OnAwake parses; a name without a number would leave the
    // button dead. Steps of 170 from -340 to 340 leave 10 units between buttons 160 wide.
    auto b = ui::MakeButton(c, std::to_string(i), Place::Center({160, 50}, {-340 + 170.0f * static_cast<float>(i), 210}),
                            ui::Look::Of(Color(0, 0, 0, 0)), {.size = 20}, "");
    GameObject& button = *b.button->gameObject();
    ArenaHelpPopup::TabButtons tab;
    tab.normal = ui::MakeImage(button, "Normal", Place::Fill(), ui::Look::Of(normal))->gameObject();
    tab.selected = ui::MakeImage(button, "Selected", Place::Fill(), ui::Look::Of(selected))->gameObject();
    tab.title.emplace_back(Label(*tab.normal, "Title", Place::Fill(), 20));
    tab.title.emplace_back(Label(*tab.selected, "Title", Place::Fill(), 20));
    // The first tab starts selected, as OnBuild does not touch the button states.
    tab.normal->SetActive(i != 0);
    tab.selected->SetActive(i == 0);
    tab.button = b.button;
    pop->tabButtons.push_back(std::move(tab));
  }
  auto scroll = ui::MakeScrollView(c, "Items", Place::Center({820, 380}, {0, -10}), true, ui::ContentLayout::None,
                                   ui::Look::Of(Color(0, 0, 0, 0.3f)));
  pop->itemsScrollRect = scroll.scroll;
  GameObject& content = *scroll.content->gameObject();
  const auto left = engine::TextAnchor::UpperLeft;
  const Color title(1, 0.85f, 0.4f, 1);

  // The overview tab: four sections and the reward rows.
  GameObject* t1 = ui::MakeChild(content, "ItemType1", Place::Anchored({0.5f, 1}, {800, 470}, {0, 0}));
  pop->itemType1.root = t1;
  pop->itemType1.canvasGroup = t1->AddComponent<engine::CanvasGroup>();
  auto section = [&](const char* name, float y, engine::Ref<engine::Text>& head, engine::Ref<engine::Text>& body) {
    // A section is a 36 unit title with a 50 unit text right below, 86 in all, which fits the step
    // of 90 between the sections.
    head = Label(*t1, std::string(name) + "Title", Place::Anchored({0.5f, 1}, {780, 36}, {0, -y}), 22, left, title);
    body = Label(*t1, std::string(name) + "Content", Place::Anchored({0.5f, 1}, {760, 50}, {10, -y - 36}), 19, left);
  };
  section("Score", 10, pop->itemType1.scoreTitleText, pop->itemType1.scoreContentText);
  section("Join", 100, pop->itemType1.joinTitleText, pop->itemType1.joinContentText);
  section("Benefit", 190, pop->itemType1.benefitTitleText, pop->itemType1.benefitContentText);
  pop->itemType1.rewardTitleText = Label(*t1, "RewardTitle", Place::Anchored({0.5f, 1}, {780, 36}, {0, -280}), 22, left, title);
  pop->itemType1.rewardIconText =
      Label(*t1, "RewardIcon", Place::Anchored({0.5f, 1}, {760, 30}, {10, -316}), 18, left, Color(0.75f, 0.8f, 0.9f, 1));
  GameObject* list = ui::MakeChild(*t1, "List", Place::Anchored({0.5f, 1}, {600, 60}, {0, -345}));
  auto* grid = list->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {600, 56};
  grid->gridSpacing = {0, 4};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = 1;
  GameObject* row = ui::MakeImage(*list, "0", Place::Center({600, 56}), ui::Look::Of(Color(0.15f, 0.15f, 0.22f, 0.85f)))
                        ->gameObject();
  auto* item = row->AddComponent<ArenaRewardInfoItem>();
  // The order is first, second, third place, as Refresh uses the place less one as index. The list
  // must be filled before the next line takes its first sprite.
  item->sc = {Swatch(Color(1, 0.84f, 0.2f, 1)), Swatch(Color(0.8f, 0.8f, 0.85f, 1)), Swatch(Color(0.8f, 0.5f, 0.25f, 1))};
  item->img = ui::MakeImage(*row, "Medal", Place::Anchored({0, 0.5f}, {40, 40}, {60, 0}), ui::Look::Simple(item->sc[0]));
  // Rank text and medal occupy the same left end of the row; Refresh shows only one of them.
  item->tx = Label(*row, "Rank", Place::Anchored({0, 0.5f}, {260, 50}, {20, 0}), 20, engine::TextAnchor::MiddleLeft);
  item->quantity = Label(*row, "Quantity", Place::Anchored({1, 0.5f}, {200, 50}, {-20, 0}), 20,
                         engine::TextAnchor::MiddleRight);
  // The row is the model for CreateItem, which activates it before cloning.
  row->SetActive(false);
  pop->itemType1.originListItem = row;

  // The three text tabs and the reward tab.
  GameObject* t2 = ui::MakeChild(content, "ItemType2", Place::Anchored({0.5f, 1}, {800, 370}, {0, 0}));
  pop->itemType2.root = t2;
  pop->itemType2.contentText = Label(*t2, "Content", Place::Anchored({0.5f, 1}, {760, 340}, {0, -15}), 20, left);
  GameObject* t3 = ui::MakeChild(content, "ItemType3", Place::Anchored({0.5f, 1}, {800, 370}, {0, 0}));
  pop->itemType3.root = t3;
  pop->itemType3.iconText =
      Label(*t3, "Icon", Place::Anchored({0.5f, 1}, {760, 34}, {0, -15}), 20, left, Color(0.75f, 0.8f, 0.9f, 1));
  pop->itemType3.contentText = Label(*t3, "Content", Place::Anchored({0.5f, 1}, {760, 300}, {0, -55}), 20, left);
  t2->SetActive(false);
  t3->SetActive(false);
}

}  // namespace

// Each builder is stored under the popup base path plus the popup's kResource, so the key follows
// the constant. Registration has to come before the first request for either popup.
void RegisterArenaRankingTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(ArenaRankingPopup::kResource), &BuildRanking);
  engine::Resources::RegisterTemplate(base + std::string(ArenaHelpPopup::kResource), &BuildHelp);
}

}  // namespace gn
