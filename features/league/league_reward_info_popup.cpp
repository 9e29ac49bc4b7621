/*
 * Draws the reward table: it writes parameters into single rows, switches the popup's tabs and
 * headers, and builds the popup's object tree in code. BuildRewardInfo makes the frame, six tabs,
 * two lists and one template row per list, and is registered under the popup's resource name. When
 * the popup is built, OnBuild labels the tabs and passes the two template rows to
 * createItemCallback, whose owner copies and fills them. A tab click first changes what is visible
 * here and then goes out as a TabClick event. Throughout, list 0 is the total list and list 1 the
 * detail list that the tier tabs share.
 */
#include "features/league/league_reward_info_popup.h"

#include <utility>

#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/league/league_class_view.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

// Accepts a reference to an object or to a component, whose object is then used. Missing parts are
// skipped, and SetActive is called only when the state really changes.
template <class T>
void SetShown(const engine::Ref<T>& part, bool on) {
  if (!part) return;
  engine::GameObject* go;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    go = part.get();
  else
    go = part->gameObject();
  if (go->activeSelf() != on) go->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// An index outside the list leaves the image with the sprite it had.
void SetSprite(const engine::Ref<engine::Image>& image, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
               int32_t index) {
  if (!image || index < 0 || index >= static_cast<int32_t>(sprites.size())) return;
  image->SetSprite(sprites[static_cast<size_t>(index)]);
}

int32_t TypeValue(WeeklyRewardItems::ItemType t) { return static_cast<int32_t>(t); }

}  // namespace

// --- WeeklyRewardItems -------------------------------------------------------------

int32_t WeeklyRewardItems::RewardObjectIndex(int32_t itemType) {
  // The position in kRewardObjectTypes is also the position in an item's rewardObjs: kind 4833
  // gives 3. An unknown kind gives -1, which matches no object, so Refresh hides them all.
  for (size_t i = 0; i < kRewardObjectTypes.size(); ++i)
    if (kRewardObjectTypes[i] == itemType) return static_cast<int32_t>(i);
  return -1;
}

bool WeeklyRewardItems::HasBonus(std::string_view bonusText) {
  // Characters, not bytes: a single letter of a locale text may take
  // several bytes in UTF-8.
  size_t characters = 0;
  // UTF-8 continuation bytes have 10 as their top two bits and are not counted. "보" is three bytes
  // but one character and gives false, while "+5" is two characters and gives true.
  for (unsigned char c : bonusText)
    if ((c & 0xC0) != 0x80) ++characters;
  return characters > 1;
}

// Passes each engine reference of the row to the visitor. A Ref added to totalInfo or detailInfo
// has to be added here too. The sprite lists are shared pointers and are not visited.
void WeeklyRewardItems::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(totalInfo.root, totalInfo.leagueName, totalInfo.classImage, totalInfo.light1, totalInfo.light2,
    totalInfo.averageText, totalInfo.bonusIcon, totalInfo.bonusText, totalInfo.selectedObj, detailInfo.root);
  for (auto& item : detailInfo.items) {
    v(item.root, item.rankIcon, item.rankText, item.rewardQuantity, item.selectedObj);
    for (auto& o : item.rewardObjs) v(o);
  }
}

// The row's own kind, the kind of the parameters and the matching optional part must all agree.
// Otherwise the mismatch is logged and the row keeps what it showed before.
void WeeklyRewardItems::Refresh(const Params& p) {
  if (mType == ItemType::Total && p.infoType == ItemType::Total && p.totalInfo) {
    const Params::Total& t = *p.totalInfo;
    SetText(totalInfo.leagueName, t.leagueName);
    SetSprite(totalInfo.classImage, totalInfo.classSprites, t.leagueClass);
    // Three classes share one light, so class 7 takes light 7 / 3 = 2.
    SetSprite(totalInfo.light1, totalInfo.lightSprites, t.leagueClass / 3);
    SetSprite(totalInfo.light2, totalInfo.lightSprites, t.leagueClass / 3);
    // N0 groups the thousands and drops decimals, so 1000007 reads "1,000,007".
    SetText(totalInfo.averageText, Format("{0:N0}", t.averageScore));
    // Only the icon depends on the length of the text. A lone "+" is still written to the label
    // beside it.
    SetShown(totalInfo.bonusIcon, HasBonus(t.bonusText));
    SetText(totalInfo.bonusText, t.bonusText);
    SetShown(totalInfo.selectedObj, t.selected);
    return;
  }
  if (mType == ItemType::Detail && p.infoType == ItemType::Detail && p.detailInfo) {
    const Params::Detail& d = *p.detailInfo;
    // Grades count from 0: grades 0 to 2 show an icon and an empty number, grade 3 shows "4" and
    // no icon.
    const bool medal = d.grade < 3;
    for (size_t i = 0; i < detailInfo.items.size(); ++i) {
      DetailInfo::Item& item = detailInfo.items[i];
      SetShown(item.rankIcon, medal);
      if (medal) {
        SetSprite(item.rankIcon, item.rankIconSprites, d.grade);
        SetText(item.rankText, "");
      } else {
        SetText(item.rankText, std::to_string(d.grade + 1));
      }
      // At most one of the reward objects stays on. A column without a table row has kind 0 and
      // quantity 0, so it shows no object and reads "X 0".
      const int32_t shown = RewardObjectIndex(d.rewardTypeIndex[i]);
      for (size_t o = 0; o < item.rewardObjs.size(); ++o) SetShown(item.rewardObjs[o], static_cast<int32_t>(o) == shown);
      SetText(item.rewardQuantity, "X " + Format("{0:N0}", d.rewardQuantity[i]));
      SetShown(item.selectedObj, d.selected[i]);
    }
    return;
  }
  Ext::DebugX::LogError("데이터 확인해주세요. > {0} / {1}", TypeValue(mType), TypeValue(p.infoType));
}

// --- LeagueRewardInfoPopup -----------------------------------------------------------

void LeagueRewardInfoPopup::VisitRefs(engine::RefVisitor& v) {
  // The base class visits its own references first. Those added by this popup follow, with the
  // arrays walked by list and by column.
  Popup::VisitRefs(v);
  v(background);
  for (auto& tab : tabButtons) {
    v(tab.button, tab.normal, tab.selected);
    for (auto& t : tab.title) v(t);
  }
  for (size_t i = 0; i < 2; ++i) v(scrollContents[i], listContent[i], gridLayOut[i], originItem[i]);
  for (size_t i = 0; i < 3; ++i) v(totalInnerHeadText[i], detailInnerHeadText[i], detailInnerHeadImage[i]);
}

void LeagueRewardInfoPopup::OnBuild() {
  Popup::OnBuild();
  // With parameters of another type the popup keeps its template state: no labels, no wiring and
  // no rows.
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  // Stops at the shorter of the two lists. Each tab has one title for its normal face and one for
  // its selected face, and both get the same name.
  for (size_t i = 0; i < tabButtons.size() && i < p->tabNames.size(); ++i)
    for (auto& title : tabButtons[i].title) SetText(title, p->tabNames[i]);
  // A copy starts without listeners: the tabs are wired here, once per copy.
  if (!tabsWired_) {
    // OnBuild can run again on a reused popup. A second set of listeners would send every click
    // twice.
    tabsWired_ = true;
    // The listener keeps a Ref and tests it at each click instead of relying on a plain `this`.
    engine::Ref<LeagueRewardInfoPopup> self(this);
    for (size_t i = 0; i < tabButtons.size(); ++i)
      if (engine::Button* button = tabButtons[i].button.get())
        button->onClick().AddListener([self, i] {
          if (LeagueRewardInfoPopup* pop = self.get()) pop->OnClickTabButton(static_cast<int32_t>(i));
        });
  }
  // Sets the first tab without raising TabClick. The first fill comes from createItemCallback, so
  // that runs last, when tabs and labels are ready.
  ChangeButtonState(p->initType);
  if (p->createItemCallback) p->createItemCallback(this, {originItem[0].get(), originItem[1].get()});
}

// Marks one tab as selected and shows the list it belongs to. A negative index deselects every tab
// and leaves the lists as they are.
void LeagueRewardInfoPopup::ChangeButtonState(int32_t index) {
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    const bool on = static_cast<int32_t>(i) == index;
    SetShown(tabButtons[i].normal, !on);
    SetShown(tabButtons[i].selected, on);
  }
  if (index < 0) return;
  // Tab 0 owns the total list, and every other tab uses the detail list. Moving between two tiers
  // therefore switches no list, only the rows in it change.
  const size_t shown = index == 0 ? 0 : 1;
  if (!IsListShown(static_cast<int32_t>(shown))) SetShown(scrollContents[shown], true);
  if (IsListShown(static_cast<int32_t>(1 - shown))) SetShown(scrollContents[1 - shown], false);
}

void LeagueRewardInfoPopup::OnClickTabButton(int32_t tabIndex) {
  // The list is made visible before the listener fills it. The event is sent even for the tab
  // already shown, and the listener decides whether to refill. The index travels as int32_t, the
  // type the listener casts the payload to.
  ChangeButtonState(tabIndex);
  DoEvent(EVENT::TabClick, tabIndex);
}

// The total list takes its captions from the popup's parameters and ignores the other two
// arguments. For the detail list, column i gets the emblem of class leagueIndex + i, so 6 gives 6,
// 7 and 8.
void LeagueRewardInfoPopup::SetHeader(int32_t type, int32_t leagueIndex, const std::array<std::string, 3>& title) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (type == 0) {
    if (!p) return;
    SetText(totalInnerHeadText[0], p->innerHeader1);
    SetText(totalInnerHeadText[1], p->innerHeader2);
    SetText(totalInnerHeadText[2], p->innerHeader3);
    return;
  }
  for (size_t i = 0; i < 3; ++i) {
    SetSprite(detailInnerHeadImage[i], detailInnerHeadSprites[i], leagueIndex + static_cast<int32_t>(i));
    SetText(detailInnerHeadText[i], title[i]);
  }
}

// Gives null for any type but 0 and 1. Callers have to test the result, as the part itself may be
// missing too.
engine::RectTransform* LeagueRewardInfoPopup::GetScrollContent(int32_t type) const {
  return type == 0 || type == 1 ? listContent[static_cast<size_t>(type)].get() : nullptr;
}

engine::GridLayoutGroup* LeagueRewardInfoPopup::GetGrid(int32_t type) const {
  return type == 0 || type == 1 ? gridLayOut[static_cast<size_t>(type)].get() : nullptr;
}

// Reads the active flag of the list itself. An unknown type or a missing list counts as not shown.
bool LeagueRewardInfoPopup::IsListShown(int32_t type) const {
  if (type != 0 && type != 1) return false;
  const auto& list = scrollContents[static_cast<size_t>(type)];
  return list && list->activeSelf();
}

// --- the template ----------------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// All three total columns must fit into this width: the last one ends at 640 + 270 = 910.
constexpr float kListWidth = 920;
// Used for the grid's cells and for each row's mHeight. The two must stay equal, because the grid
// places rows by cell size while the content's height is computed from the row's own height.
constexpr float kRowHeight = 60;
constexpr float kRowSpacing = 6;
constexpr float kContentsWidth = 1000;
constexpr float kContentsHeight = 620;

// Falls back to the root when there is no "Contents" child, so the builder always has a parent to
// work on.
GameObject& Contents(GameObject& root) {
  engine::Transform* contents = root.transform()->Find("Contents");
  return contents ? *contents->gameObject() : root;
}

// A path that does not exist, or whose transform is not a RectTransform, is skipped without a
// message.
void MoveTo(GameObject& c, const char* path, engine::Vector2 at) {
  if (engine::Transform* t = c.transform()->Find(path))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(at);
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, Color colour = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = colour, .alignment = anchor}, "");
  // Labels and pictures lie on top of the tab buttons. With raycasts off they do not take the
  // click meant for the button below.
  t->SetRaycastTarget(false);
  return t;
}

engine::Image* Picture(GameObject& parent, std::string name, const Place& place, const ui::Look& look) {
  engine::Image* image = ui::MakeImage(parent, std::move(name), place, look);
  image->SetRaycastTarget(false);
  return image;
}

// Makes a square of one colour. Components are expected from 0 to 1 and are cut off, not rounded,
// when scaled: 0.5 becomes 127.
std::shared_ptr<engine::Sprite> Swatch(Color c, int size = 8) {
  engine::Color32 px(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                     static_cast<uint8_t>(c.a * 255));
  std::vector<engine::Color32> pixels(static_cast<size_t>(size * size), px);
  auto texture = std::make_shared<engine::Texture>(size, size, pixels);
  return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                {0.5f, 0.5f});
}

// The place icons of places 1 to 3: gold, silver, bronze.
const std::vector<std::shared_ptr<engine::Sprite>>& PlaceSprites() {
  // Built on the first call and then shared by every detail column. The position in the list is
  // the grade.
  static const std::vector<std::shared_ptr<engine::Sprite>> sprites = {
      Swatch(Color(1, 0.84f, 0.2f, 1)), Swatch(Color(0.8f, 0.8f, 0.85f, 1)), Swatch(Color(0.8f, 0.5f, 0.25f, 1))};
  return sprites;
}

// The reward objects of diamonds, rhythm points, headphones and coins.
constexpr std::array<Color, 4> kRewardColours = {Color(0.4f, 0.8f, 1, 1), Color(1, 0.55f, 0.8f, 1),
                                                 Color(0.55f, 0.9f, 0.45f, 1), Color(1, 0.8f, 0.3f, 1)};
// Read with the same index as kRewardColours and rewardObjs, so the entries of all three must keep
// the same order.
constexpr std::array<const char*, 4> kRewardMarks = {"D", "RP", "H", "C"};

const Color kRow(0.16f, 0.16f, 0.24f, 0.95f);
// Mostly transparent, so the row's own colour still shows under the highlight.
const Color kSelected(1, 0.82f, 0.25f, 0.35f);
const Color kHeader(0.25f, 0.25f, 0.36f, 1);

// Left edges of the total list's columns (class, average, bonus) and their
// widths; the rows' parts are placed from the same edges.
constexpr float kClassX = 30, kAverageX = 380, kBonusX = 640;
// Class ends at 30 + 320 = 350 and average at 380 + 220 = 600, which leaves gaps of 30 and 40
// before the next column. Rows take 90 off the class width for the emblem and 40 off the bonus
// width for the icon.
constexpr float kClassW = 320, kAverageW = 220, kBonusW = 270;

// Builds the row that is copied once per class. Its texts start empty and its sprites are
// placeholders until Refresh writes real values. mType has to be Total, or Refresh would refuse
// the parameters of this list.
WeeklyRewardItems* MakeTotalRow(GameObject& parent) {
  GameObject* row = Picture(parent, "TotalItem", Place::Center({kListWidth, kRowHeight}), ui::Look::Of(kRow))->gameObject();
  auto* items = row->AddComponent<WeeklyRewardItems>();
  items->mType = WeeklyRewardItems::ItemType::Total;
  items->mHeight = kRowHeight;
  WeeklyRewardItems::TotalInfo& t = items->totalInfo;
  t.root = row;
  t.selectedObj = Picture(*row, "Selected", Place::Fill(), ui::Look::Of(kSelected))->gameObject();
  t.selectedObj->SetActive(false);
  // The full sprite lists are kept on the row because Refresh picks from them by class. Both must
  // hold at least one sprite, as front() is called on them below.
  t.lightSprites = LeagueLightSprites();
  t.classSprites = LeagueTrophySprites();
  t.light1 = Picture(*row, "Light1", Place::Anchored({0, 0.5f}, {56, 56}, {kClassX, 0}),
                     ui::Look::Simple(t.lightSprites.front()));
  t.classImage = Picture(*row, "Class", Place::Anchored({0, 0.5f}, {40, 40}, {kClassX + 8, 0}),
                         ui::Look::Simple(t.classSprites.front()));
  t.light2 = Picture(*row, "Light2", Place::Anchored({0, 0.5f}, {12, 12}, {kClassX + 52, 18}),
                     ui::Look::Simple(t.lightSprites.front()));
  t.leagueName = Label(*row, "LeagueName", Place::Anchored({0, 0.5f}, {kClassW - 90, 40}, {kClassX + 90, 0}), 22,
                       engine::TextAnchor::MiddleLeft);
  t.averageText = Label(*row, "Average", Place::Anchored({0, 0.5f}, {kAverageW, 40}, {kAverageX, 0}), 22);
  t.bonusIcon = Picture(*row, "BonusIcon", Place::Anchored({0, 0.5f}, {30, 30}, {kBonusX, 0}),
                        ui::Look::Of(Color(0.8f, 0.3f, 0.18f, 1)))
                    ->gameObject();
  // The mark is a child of the icon, so hiding the icon hides it as well.
  Label(*t.bonusIcon, "Mark", Place::Fill(), 18)->SetText("+");
  t.bonusText = Label(*row, "BonusText", Place::Anchored({0, 0.5f}, {kBonusW - 40, 40}, {kBonusX + 40, 0}), 20,
                      engine::TextAnchor::MiddleLeft, Color(1, 0.85f, 0.45f, 1));
  return items;
}

// Builds the row that is copied once per place. It has one cell for each class of the tier, and
// each cell carries its own background, highlight, place and reward.
WeeklyRewardItems* MakeDetailRow(GameObject& parent) {
  GameObject* row = ui::MakeChild(parent, "DetailItem", Place::Center({kListWidth, kRowHeight}));
  auto* items = row->AddComponent<WeeklyRewardItems>();
  items->mType = WeeklyRewardItems::ItemType::Detail;
  items->mHeight = kRowHeight;
  WeeklyRewardItems::DetailInfo& d = items->detailInfo;
  d.root = row;
  // A column is 920 / 3, about 306.7 wide. Each cell starts 4 inside it and is 8 narrower, which
  // leaves a gap of 8 between neighbours.
  const float column = kListWidth / 3;
  for (size_t i = 0; i < d.items.size(); ++i) {
    WeeklyRewardItems::DetailInfo::Item& item = d.items[i];
    GameObject* cell = Picture(*row, "Column" + std::to_string(i),
                               Place::Anchored({0, 0.5f}, {column - 8, kRowHeight}, {column * static_cast<float>(i) + 4, 0}),
                               ui::Look::Of(kRow))
                           ->gameObject();
    item.root = cell;
    item.selectedObj = Picture(*cell, "Selected", Place::Fill(), ui::Look::Of(kSelected))->gameObject();
    item.selectedObj->SetActive(false);
    item.rankIconSprites = PlaceSprites();
    item.rankIcon = Picture(*cell, "RankIcon", Place::Anchored({0, 0.5f}, {34, 34}, {28, 0}),
                            ui::Look::Simple(item.rankIconSprites.front()));
    // Shares its centre with the place icon: 15 + 60 / 2 and 28 + 34 / 2 are both 45. Refresh
    // shows only one of the two.
    item.rankText = Label(*cell, "RankText", Place::Anchored({0, 0.5f}, {60, 40}, {15, 0}), 22);
    // The reward objects all sit on the same spot and start switched off. Refresh turns on the one
    // that fits the kind.
    for (size_t o = 0; o < item.rewardObjs.size(); ++o) {
      GameObject* reward = Picture(*cell, "Reward" + std::to_string(o), Place::Anchored({0, 0.5f}, {40, 36}, {90, 0}),
                                   ui::Look::Of(kRewardColours[o]))
                               ->gameObject();
      Label(*reward, "Mark", Place::Fill(), 18, engine::TextAnchor::MiddleCenter, Color(0.1f, 0.1f, 0.15f, 1))
          ->SetText(kRewardMarks[o]);
      reward->SetActive(false);
      item.rewardObjs[o] = reward;
    }
    item.rewardQuantity = Label(*cell, "Quantity", Place::Anchored({0, 0.5f}, {150, 40}, {145, 0}), 20,
                                engine::TextAnchor::MiddleLeft);
  }
  return items;
}

// A list: its header row above a vertical scroll view whose content lays the
// rows out in one column; the content's height is set by the rows' filler.
struct ListParts {
  // Plain pointers into the object tree being built. The struct owns nothing and only carries the
  // parts back to BuildRewardInfo.
  GameObject* root = nullptr;
  GameObject* header = nullptr;
  engine::RectTransform* content = nullptr;
  engine::GridLayoutGroup* grid = nullptr;
};

// The header takes 40 at the top and the scroll view the rest less a gap of 6, hence height - 46.
ListParts MakeList(GameObject& parent, std::string name, const Place& place, float height) {
  ListParts parts;
  parts.root = ui::MakeChild(parent, std::move(name), place);
  parts.header = Picture(*parts.root, "Header", Place::Anchored({0, 1}, {kListWidth, 40}, {0, 0}),
                         ui::Look::Of(kHeader))
                     ->gameObject();
  // The view is wider than the rows by its scroll bar.
  auto scroll = ui::MakeScrollView(*parts.root, "Scroll", Place::Anchored({0, 0}, {kListWidth + 16, height - 46}, {0, 0}),
                                   true, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0.25f)));
  parts.content = scroll.content;
  GameObject* content = scroll.content->gameObject();
  // The scroll view is made without a layout of its own, and this grid arranges the rows instead.
  // ChangeItem reads gridSpacing back when it computes the content's height.
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {kListWidth, kRowHeight};
  grid->gridSpacing = {0, kRowSpacing};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = 1;
  parts.grid = grid;
  return parts;
}

// Builds the whole template. The popup component is added first because the frame builder needs
// it, and the frame's parts can be moved only after that builder has made them.
void BuildRewardInfo(GameObject& root) {
  auto* pop = root.AddComponent<LeagueRewardInfoPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  GameObject& c = Contents(root);
  // Positions count from the centre of the contents, so the upper edge is 620 / 2 = 310 and the
  // lower one -310.
  const float top = kContentsHeight / 2;
  if (auto* rect = c.GetComponent<engine::RectTransform>()) rect->SetSizeDelta({kContentsWidth, kContentsHeight});
  pop->background = c.GetComponent<engine::Image>();
  MoveTo(c, "TitleBase", {0, top - 36});
  MoveTo(c, "IconBase", {-kContentsWidth / 2 + 90, top - 36});
  MoveTo(c, "BtnX", {kContentsWidth / 2 - 34, top - 34});
  MoveTo(c, "BtnOk", {0, -top + 42});

  // The six tabs in a row under the title.
  const float tabWidth = 148, tabPitch = 154;
  for (int32_t i = 0; i < LeagueRewardInfoPopup::kTabCount; ++i) {
    // Centres six tabs around 0: the first lies at -2.5 * 154 = -385 and the last at 385. The 2.5
    // is half of six less one and has to change with the number of tabs.
    const float x = (static_cast<float>(i) - 2.5f) * tabPitch;
    GameObject* tab = ui::MakeChild(c, "Tab" + std::to_string(i), Place::Center({tabWidth, 46}, {x, top - 96}));
    auto* button = tab->AddComponent<engine::Button>();
    // A fully transparent image gives the button an area to hit, since the visible faces above it
    // ignore raycasts.
    button->SetTargetGraphic(ui::AddImage(*tab, ui::Look::Of(Color(0, 0, 0, 0))));
    LeagueRewardInfoPopup::TabButtons parts;
    parts.button = button;
    parts.normal = Picture(*tab, "Normal", Place::Fill(), ui::Look::Of(Color(0.22f, 0.22f, 0.32f, 1)))->gameObject();
    // The normal face's title goes in first and the selected face's second. Each is a child of its
    // face, so it appears and disappears with it.
    parts.title.emplace_back(Label(*parts.normal, "Title", Place::Fill(), 20, engine::TextAnchor::MiddleCenter,
                                   Color(0.75f, 0.75f, 0.82f, 1)));
    // Deep enough an orange for the tab's white title to read.
    parts.selected = Picture(*tab, "Selected", Place::Fill(), ui::Look::Of(Color(0.75f, 0.42f, 0.08f, 1)))->gameObject();
    parts.title.emplace_back(Label(*parts.selected, "Title", Place::Fill(), 20));
    parts.selected->SetActive(false);
    // The position in this list is the tab index that clicks and ChangeButtonState use.
    pop->tabButtons.push_back(std::move(parts));
  }

  // The two lists share the area below the tabs; one shows at a time.
  const float listTop = top - 128, listBottom = -top + 24;
  // The area runs from 310 - 128 = 182 down to -310 + 24 = -286, so it is 468 high and centred on
  // -52.
  const float listHeight = listTop - listBottom;
  const Place listPlace = Place::Center({kListWidth + 16, listHeight}, {0, (listTop + listBottom) / 2});

  ListParts total = MakeList(c, "TotalList", listPlace, listHeight);
  const float headerX[3] = {kClassX, kAverageX, kBonusX}, headerW[3] = {kClassW, kAverageW, kBonusW};
  // Uses the same edges and widths as MakeTotalRow, which keeps each caption above its column.
  for (size_t i = 0; i < 3; ++i)
    pop->totalInnerHeadText[i] = Label(*total.header, "Head" + std::to_string(i),
                                       Place::Anchored({0, 0.5f}, {headerW[i], 36}, {headerX[i], 0}), 20);
  // The template row is a child of the scroll content. Copies are made under the template's parent
  // and so land in the same grid.
  pop->originItem[0] = MakeTotalRow(*total.content->gameObject());

  ListParts detail = MakeList(c, "DetailList", listPlace, listHeight);
  const float column = kListWidth / 3;
  for (size_t i = 0; i < 3; ++i) {
    const float x = column * static_cast<float>(i);
    // Each column keeps the whole list of class emblems, because SetHeader picks from it by class
    // index whenever the tier changes.
    pop->detailInnerHeadSprites[i] = LeagueTrophySprites();
    pop->detailInnerHeadImage[i] = Picture(*detail.header, "Emblem" + std::to_string(i),
                                           Place::Anchored({0, 0.5f}, {30, 30}, {x + 80, 0}),
                                           ui::Look::Simple(LeagueTrophySprites().front()));
    pop->detailInnerHeadText[i] = Label(*detail.header, "Head" + std::to_string(i),
                                        Place::Anchored({0, 0.5f}, {180, 36}, {x + 120, 0}), 20,
                                        engine::TextAnchor::MiddleLeft);
  }
  pop->originItem[1] = MakeDetailRow(*detail.content->gameObject());
  // Starts hidden so that only one list is visible before the first ChangeButtonState.
  detail.root->SetActive(false);

  // Total comes first and detail second in all three arrays, matching the type numbers of
  // IsListShown, GetScrollContent and GetGrid. scrollContents holds a list with its header,
  // listContent only the part that scrolls.
  pop->scrollContents = {total.root, detail.root};
  pop->listContent = {total.content, detail.content};
  pop->gridLayOut = {total.grid, detail.grid};
}

}  // namespace

// The path is the common popup base path followed by kResource, the name Assist::Open passes to
// ViewControl. Both sides must use the same constant for the popup to be found.
void RegisterLeagueRewardInfoTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(LeagueRewardInfoPopup::kResource),
                                      &BuildRewardInfo);
}

}  // namespace gn
