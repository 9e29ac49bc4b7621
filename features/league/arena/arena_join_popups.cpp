/*
 * Fills and drives the arena entry popup and the popup that chooses between arena and standard
 * play, and builds both of their templates in code. The Build functions create the objects and
 * store them in the popups' and views' references; OnAwake attaches the click handlers and OnBuild
 * writes the texts from the popup's parameters. The entry popup passes last week's result to one
 * view and the class now to the other, each through a parameter buffer the view owns. The music
 * popup keeps its choice in GameControl's league mode, which falls back to Weekly unless Arena is
 * selected.
 */
#include "features/league/arena/arena_join_popups.h"

#include <utility>

#include "app/ui/popup_templates.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_ranking_popups.h"
#include "features/league/arena/arena_reward_assist.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_class_view.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// A locale text with its {0} replaced (the text is never read as a format).
std::string Fill(int32_t code, std::string_view value) {
  std::string text = Text(code);
  Ext::String::StringExtension::ReplaceAll(text, "{0}", value);
  return text;
}

// An unset or vanished reference is skipped, so a view that lacks a label still fills the rest.
void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

void SetShown(engine::GameObject* object, bool on) {
  // SetActive is called only on a real change, so repeated refreshes do not switch an object to
  // the state it already has.
  if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

// --- ArenaJoinMyResultView ------------------------------------------------------------

ArenaJoinMyResultView::Param& ArenaJoinMyResultView::GetDisposeParam() {
  // One buffer serves the view's whole life. The reference returned points into it, so the next
  // call disposes of what an earlier caller wrote.
  if (!paramBuffer_) paramBuffer_ = std::make_shared<Param>();
  else paramBuffer_->Dispose();
  return *paramBuffer_;
}

void ArenaJoinMyResultView::SetMyResult(const Param* p) {
  if (!p) return;
  // A parameter from outside is copied, so the view does not depend on the caller's object.
  // OnBuild passes the view's own buffer back, and then there is nothing to copy.
  if (p != paramBuffer_.get()) paramBuffer_ = std::make_shared<Param>(*p);
  SetText(titleText, Text(43003015));
  if (leagueTrophy && p->myClass) {
    const auto index = static_cast<size_t>(*p->myClass);
    // A class beyond the sprite list still gets its name, with no picture.
    leagueTrophy->SetData(index < leagueClassSprites.size() ? leagueClassSprites[index] : nullptr,
                          ArenaControl::GetLeagueClassName(*p->myClass));
  }
  // The first three places have texts of their own. Any other rank goes into the shared text as a
  // number: 7 replaces {0} with "7", and 0 is treated the same way.
  switch (p->rank) {
    case 1: SetText(rankText, Text(43003035)); break;
    case 2: SetText(rankText, Text(43003036)); break;
    case 3: SetText(rankText, Text(43003037)); break;
    default: SetText(rankText, Fill(43003038, std::to_string(p->rank))); break;
  }
  // Two separate steps: Format turns the score into text, then Fill puts that text in place of the
  // {0} in the locale string.
  SetText(scoreText, Fill(43003039, Format("{0:N0}", p->score)));
}

// --- ArenaJoinConditionView -----------------------------------------------------------

void ArenaJoinConditionView::Param::SetMyClass(LeagueWeeklyClass c) {
  myClass = c;
  // Name and class are set together, so the title cannot belong to another class than the fees
  // below it.
  arenaName = ArenaControl::GetArenaName(c);
}

ArenaJoinConditionView::Param& ArenaJoinConditionView::RefreshParam(LeagueWeeklyClass c) {
  if (!paramBuffer_) paramBuffer_ = std::make_shared<Param>();
  else paramBuffer_->Dispose();
  paramBuffer_->SetMyClass(c);
  return *paramBuffer_;
}

void ArenaJoinConditionView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(titleText, trophy, infoTitleText, infoConditionText, joinCostTitleText, joinCost_Group, joinCostItem1,
    joinCostPlusObj, joinCostItem2, joinGiftTitleText, joinGift_Group, joinGiftItem1, joinGiftPlusObj, joinGifttem2);
}

void ArenaJoinConditionView::SetJoinCondition(const Param* p) {
  if (!p) return;
  if (p != paramBuffer_.get()) paramBuffer_ = std::make_shared<Param>(*p);
  // These two fields come first because the four setters below take no arguments and read them.
  myClass = p->myClass;
  arenaName = p->arenaName;
  SetText(titleText, arenaName);
  SetSymbol();
  SetInfo();
  SetCost();
  SetGift();
}

void ArenaJoinConditionView::SetSymbol() {
  const auto arena = ArenaControl::GetArenaLeagueClass(myClass);
  // The sprite list is indexed by the arena class, not the weekly class. The template supplies a
  // single sprite, so index 0 is drawn, while index 1 or a class without an arena leaves the
  // trophy as it was.
  if (!arena || static_cast<size_t>(*arena) >= arenaClassSprites.size() || !trophy) return;
  trophy->SetData(arenaClassSprites[static_cast<size_t>(*arena)], arenaName);
}

void ArenaJoinConditionView::SetInfo() {
  // The heading names the arena's class, the line below it the league class.
  SetText(infoTitleText, Fill(43003016, ArenaControl::GetArenaClassName(myClass)));
  SetText(infoConditionText, Fill(43003017, ArenaControl::GetLeagueClassName(myClass)));
}

void ArenaJoinConditionView::SetCost() {
  const auto* arena = ArenaInfoControl::FindArenaDataOpen(myClass);
  // With no open arena for the class, the title, items and plus sign keep their previous state;
  // SetGift does the same.
  if (!arena) return;
  SetText(joinCostTitleText, Text(43003018));
  SetItemObject(arena->entryFeeIcon1(), joinCostItem1.get(), arena->EntryFeeValue1());
  // The plus sign follows the second item alone: without a second icon both are hidden and the
  // first fee stands by itself.
  const bool second = SetItemObject(arena->entryFeeIcon2(), joinCostItem2.get(), arena->EntryFeeValue2());
  SetShown(joinCostPlusObj.get(), second);
}

void ArenaJoinConditionView::SetGift() {
  const auto* arena = ArenaInfoControl::FindArenaDataOpen(myClass);
  if (!arena) return;
  SetText(joinGiftTitleText, Text(43003019));
  SetItemObject(arena->EntryRewardIcon1(), joinGiftItem1.get(), arena->EntryRewardValue1());
  const bool second = SetItemObject(arena->EntryRewardIcon2(), joinGifttem2.get(), arena->EntryRewardValue2());
  SetShown(joinGiftPlusObj.get(), second);
}

bool ArenaJoinConditionView::SetItemObject(const std::shared_ptr<WWWFile::DownloadPath>& icon, SymbolLabelItem* item,
                                           int32_t value) {
  if (!item) return false;
  // The icon decides whether the item shows, not the value: an icon with a value of 0 is shown
  // with 0, and a value without an icon is hidden.
  const bool shown = icon != nullptr;
  SetShown(item->gameObject(), shown);
  if (shown) item->SetData(icon.get(), Format("{0:N0}", value), false);
  return shown;
}

// --- ArenaJoinPopup -------------------------------------------------------------------

void ArenaJoinPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(helpBtn, myResultView, arenaJoinConditionView, explanationMessage);
}

void ArenaJoinPopup::OnAwake() {
  if (engine::Button* b = helpBtn.get()) {
    engine::Ref<ArenaJoinPopup> self(this);
    // Cleared first so that one click runs the handler once, whatever was attached before.
    b->onClick().RemoveAllListeners();
    // The handler holds a reference that is looked up at the click, not a bare pointer, since the
    // popup may be gone by then.
    b->onClick().AddListener([self] {
      if (ArenaJoinPopup* pop = self.get()) pop->OnClickHelpButton();
    });
  }
}

void ArenaJoinPopup::OnBuild() {
  auto* p = dynamic_cast<Params*>(GetParam());
  // Parameters of another type stop the build here, before the base class's part has run.
  if (!p) return;
  // Title and icon are written into the parameters before Popup::OnBuild, so the base already
  // finds the final values there.
  p->title = ArenaControl::GetArenaName(p->myClass);
  p->icon = Text(kIconLocale);
  Popup::OnBuild();
  if (ArenaJoinMyResultView* view = myResultView.get()) {
    ArenaJoinMyResultView::Param& result = view->GetDisposeParam();
    // This side shows the class of the last weekly result, while the condition view below gets the
    // class now. After a promotion the two differ.
    result.myClass = p->lastClass;
    result.rank = p->myRankNum;
    result.score = p->myScore;
    view->SetMyResult(&result);
  }
  if (ArenaJoinConditionView* view = arenaJoinConditionView.get()) view->SetJoinCondition(&view->RefreshParam(p->myClass));
  SetText(explanationMessage, Fill(43003022, p->title));
}

void ArenaJoinPopup::OnBack() { Close(); }

void ArenaJoinPopup::OnClickHelpButton() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // The popup is hidden, not closed, while the reward information is open, so the entry flow gets
  // no result yet; the callback shows it again if it still exists.
  OnHide();
  engine::Ref<ArenaJoinPopup> self(this);
  ArenaRewardInfoAssist::Open([self] {
    if (ArenaJoinPopup* pop = self.get()) pop->OnShow();
  });
}

// --- ArenaSelectMusicPopup ------------------------------------------------------------

void ArenaSelectMusicPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (SelectButtons& b : selectButton) {
    v(b.button, b.normal, b.selected);
    for (auto& t : b.title) v(t);
  }
}

void ArenaSelectMusicPopup::OnAwake() {
  engine::Ref<ArenaSelectMusicPopup> self(this);
  for (SelectButtons& b : selectButton) {
    engine::GameObject* object = b.button.get();
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    // The tapped object travels with the handler because OnSelect tells the buttons apart by
    // object name.
    engine::Ref<engine::GameObject> ref(object);
    button->onClick().AddListener([self, ref] {
      if (ArenaSelectMusicPopup* pop = self.get()) pop->OnSelect(ref.get());
    });
  }
}

void ArenaSelectMusicPopup::OnBuild() {
  Popup::OnBuild();
  // Nothing is chosen yet, so OK is disabled until OnSelect runs, and the mode starts as Weekly
  // whatever an earlier visit left.
  SetBtnOkEnable(false);
  GameControl::SetLeagueModeSelect(GameControl::LEAGUE_TYPE::Weekly);
  if (const auto* p = dynamic_cast<const Params*>(GetParam()))
    for (size_t i = 0; i < selectButton.size() && i < p->buttonNames.size(); ++i)
      for (auto& title : selectButton[i].title) SetText(title, p->buttonNames[i]);
}

void ArenaSelectMusicPopup::OnSelect(engine::GameObject* selected) {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  SetBtnOkEnable(true);
  const std::string name = selected ? selected->name() : std::string();
  // These names must equal the ones BuildSelectMusic gives its buttons. An object with another
  // name leaves both the selection and the mode unchanged.
  if (name == "ArenaSelect") {
    selectType = TYPE::ARENA;
    GameControl::SetLeagueModeSelect(GameControl::LEAGUE_TYPE::Arena);
  } else if (name == "StandardSelect") {
    selectType = TYPE::STANDARD;
    GameControl::SetLeagueModeSelect(GameControl::LEAGUE_TYPE::Weekly);
  }
  for (size_t i = 0; i < selectButton.size(); ++i) {
    // The button's position is compared with the number behind selectType, so the order of
    // selectButton has to follow the values of TYPE.
    const bool on = static_cast<int32_t>(i) == static_cast<int32_t>(selectType);
    SetShown(selectButton[i].selected.get(), on);
    SetShown(selectButton[i].normal.get(), !on);
  }
}

bool ArenaSelectMusicPopup::OnClickOverride(engine::GameObject* tapped) {
  // A tap on anything but BtnOk, or on nothing, drops the mode back to Weekly before the base
  // handles it, so cancelling does not leave Arena set.
  if (!tapped || tapped->name() != "BtnOk") GameControl::SetLeagueModeSelect(GameControl::LEAGUE_TYPE::Weekly);
  return Popup::OnClickOverride(tapped);
}

// --- The templates --------------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // Labels lie on top of buttons here; as a raycast target the text would catch taps meant for the
  // button beneath.
  t->SetRaycastTarget(false);
  return t;
}

void MoveTo(GameObject& c, const char* path, engine::Vector2 at) {
  // A path that is not found, or has no RectTransform, is passed over without a message.
  if (engine::Transform* t = c.transform()->Find(path))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(at);
}

GameObject& Frame(GameObject& root, Popup& pop, engine::Vector2 size) {
  // This has to come first: contentsBase is dereferenced right after it, and the parts moved below
  // are looked up by path under it.
  BuildPopupFrame(root, pop, true, 0);
  GameObject& c = *pop.contentsBase.get();
  if (auto* rect = c.GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
  // Positions count from the centre. For 920 by 600, top is 300, which puts the title at y 260,
  // BtnX at (430, 270) and the OK button at (130, -250).
  const float top = size.y / 2;
  MoveTo(c, "TitleBase", {0, top - 40});
  MoveTo(c, "IconBase", {0, top - 40});
  MoveTo(c, "BtnX", {size.x / 2 - 30, top - 30});
  MoveTo(c, "BtnOk", {130, -top + 50});
  MoveTo(c, "BtnCancel", {-130, -top + 50});
  return c;
}

const Color kPanel(0.1f, 0.12f, 0.18f, 0.9f);
const Color kHeading(1, 0.85f, 0.4f, 1);

// A row of up to two items with a "+" between them.
void ItemRow(GameObject& parent, const char* name, float y, engine::Ref<engine::Text>& title,
             engine::Ref<engine::GameObject>& group, engine::Ref<SymbolLabelItem>& first,
             engine::Ref<engine::GameObject>& plus, engine::Ref<SymbolLabelItem>& second) {
  // The references are the caller's own fields, so building the row also wires the view. The group
  // sits 56 below its title: the cost row at 62 has its items at 6, the gift row at -48 has them
  // at -104.
  title = Label(parent, std::string(name) + "Title", Place::Center({440, 34}, {0, y}), 20, kHeading);
  GameObject* g = ui::MakeChild(parent, std::string(name) + "_Group", Place::Center({440, 90}, {0, y - 56}));
  group = g;
  first = MakeArenaSymbolLabel(*g, "Item1", Place::Center({140, 90}, {-90, 0}), {48, 48}, 140, 20);
  plus = Label(*g, "Plus", Place::Center({40, 40}, {0, 14}), 30)->gameObject();
  second = MakeArenaSymbolLabel(*g, "Item2", Place::Center({140, 90}, {90, 0}), {48, 48}, 140, 20);
}

void BuildJoin(GameObject& root) {
  auto* pop = root.AddComponent<ArenaJoinPopup>();
  GameObject& c = Frame(root, *pop, {920, 600});

  // Left: the last weekly result.
  GameObject* mine = ui::MakeImage(c, "MyResult", Place::Center({360, 380}, {-260, 30}), ui::Look::Of(kPanel))->gameObject();
  auto* result = mine->AddComponent<ArenaJoinMyResultView>();
  result->leagueClassSprites = LeagueTrophySprites();
  result->titleText = Label(*mine, "Title", Place::Center({340, 36}, {0, 160}), 22, kHeading);
  result->leagueTrophy = MakeArenaSymbolLabel(*mine, "LeagueTrophy", Place::Center({200, 130}, {0, 60}), {80, 80}, 300, 22);
  result->rankText = Label(*mine, "Rank", Place::Center({340, 44}, {0, -50}), 26);
  result->scoreText = Label(*mine, "Score", Place::Center({340, 44}, {0, -100}), 24);
  pop->myResultView = result;

  // Right: the arena's condition, fees and gifts.
  GameObject* cond = ui::MakeImage(c, "Condition", Place::Center({480, 380}, {190, 30}), ui::Look::Of(kPanel))->gameObject();
  auto* view = cond->AddComponent<ArenaJoinConditionView>();
  // A list of one, the last league trophy; SetSymbol checks its index against this length.
  view->arenaClassSprites = {LeagueTrophySprites().back()};
  view->titleText = Label(*cond, "Title", Place::Center({340, 36}, {20, 160}), 22, kHeading);
  view->trophy = MakeArenaSymbolLabel(*cond, "Trophy", Place::Center({60, 60}, {-200, 150}), {44, 44}, 60, 1);
  view->trophy->label->gameObject()->SetActive(false);  // the title names the arena
  view->infoTitleText = Label(*cond, "InfoTitle", Place::Center({460, 34}, {0, 122}), 20);
  view->infoConditionText = Label(*cond, "InfoCondition", Place::Center({460, 30}, {0, 94}), 18, Color(0.75f, 0.8f, 0.9f, 1));
  ItemRow(*cond, "JoinCost", 62, view->joinCostTitleText, view->joinCost_Group, view->joinCostItem1,
          view->joinCostPlusObj, view->joinCostItem2);
  ItemRow(*cond, "JoinGift", -48, view->joinGiftTitleText, view->joinGift_Group, view->joinGiftItem1,
          view->joinGiftPlusObj, view->joinGifttem2);
  pop->arenaJoinConditionView = view;

  // Fits between the panels, which end at y -160, and the button row centred at -250.
  pop->explanationMessage = Label(c, "Explanation", Place::Center({860, 36}, {0, -192}), 19, Color(0.75f, 0.8f, 0.9f, 1));
  auto help = ui::MakeButton(c, "BtnHelp", Place::Center({52, 52}, {-420, 270}), ui::Look::Of(Color(0.3f, 0.6f, 0.4f, 1)),
                             {.size = 28}, "?");
  pop->helpBtn = help.button;
}

void BuildSelectMusic(GameObject& root) {
  auto* pop = root.AddComponent<ArenaSelectMusicPopup>();
  GameObject& c = Frame(root, *pop, {700, 420});
  // Order and spelling both matter: OnSelect compares the names and matches the position with
  // selectType.
  const char* names[] = {"ArenaSelect", "StandardSelect"};
  for (int i = 0; i < 2; ++i) {
    // The button's own look is fully transparent; what the player sees is its Normal or Selected
    // child.
    auto b = ui::MakeButton(c, names[i], Place::Center({260, 140}, {i == 0 ? -150.0f : 150.0f, 10}),
                            ui::Look::Of(Color(0, 0, 0, 0)), {.size = 22}, "");
    ArenaSelectMusicPopup::SelectButtons s;
    s.button = b.button->gameObject();
    s.normal = ui::MakeImage(*b.button->gameObject(), "Normal", Place::Fill(), ui::Look::Of(Color(0.25f, 0.28f, 0.36f, 1)))
                   ->gameObject();
    s.selected = ui::MakeImage(*b.button->gameObject(), "Selected", Place::Fill(),
                               ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)))
                     ->gameObject();
    // Each state has its own label because the two images are switched as whole objects, text
    // included.
    s.title.emplace_back(Label(*s.normal, "Title", Place::Fill(), 24));
    s.title.emplace_back(Label(*s.selected, "Title", Place::Fill(), 24));
    // Both buttons start unselected, in line with the disabled OK.
    s.selected->SetActive(false);
    pop->selectButton.push_back(std::move(s));
  }
}

}  // namespace

void RegisterArenaJoinTemplates() {
  // The path ends in the same kResource that is passed to ViewControl when the entry popup is
  // opened; if the two differed, this template would not be the one asked for.
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(ArenaJoinPopup::kResource), &BuildJoin);
  engine::Resources::RegisterTemplate(base + std::string(ArenaSelectMusicPopup::kResource), &BuildSelectMusic);
}

void RegisterArenaTemplates() {
  // Registers the ranking popups as well, so one call covers both sets of arena templates.
  RegisterArenaJoinTemplates();
  RegisterArenaRankingTemplates();
}

}  // namespace gn
