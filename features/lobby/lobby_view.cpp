/*
 * Draws the lobby screen, raises events for the menu presses and builds the screen's whole object
 * tree in code. BuildLobbySceneRoot creates the objects, stores them in the views' public fields
 * and connects the button listeners; the other methods then show, hide and fill what those fields
 * hold. The event button's state picks one of two menu layouts: LobbyEventButton::Refresh sets the
 * state, and SetEventButton, called directly or through Show, then swaps the layouts.
 * LobbyEventButton::Update watches the clock for the end of the period and a new server day, and
 * turns the emblems in between.
 */
#include "features/lobby/lobby_view.h"

#include <string_view>

#include "app/shell/time_control.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/ui_builder.h"
#include "features/league/arena/arena_lobby_entry.h"
#include "features/league/lobby_league_view.h"
#include "features/lobby/news/lobby_news_view.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// A null object is skipped, so callers can toggle a part that was never set without a check of
// their own.
void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// Compared with a strict greater-than: at exactly two seconds an emblem still stays, and it turns
// on the first update after that.
constexpr int64_t kEmblemTurnTicks = 2 * kTicksPerSecond;

}  // namespace

// ---- LobbyEventButton ----

bool LobbyEventButton::IsEmblemShown(size_t index) const {
  // The slot itself is tested as well as the range, because a slot stays null when there is no
  // template image to copy.
  return index < emblemList_.size() && emblemList_[index] && emblemList_[index]->gameObject()->activeSelf();
}

void LobbyEventButton::Refresh(STATE state, const std::string& text, const EmblemPaths& emblemPathList,
                               DateTime endTime) {
  // One reading of the clock serves as the refresh time, the reported day and the start of the
  // first emblem, so these can't fall on two sides of midnight.
  const DateTime now = TimeControl::CurrentTime();
  endTime_ = endTime;
  state_ = state;
  lastTime_ = now;
  // Re-arms the end-of-period event. Once Update has raised it, only another call of this method
  // lets it be raised again.
  refreshRaised_ = false;
  // Counts today as already reported, so Reset is raised no earlier than the first update on
  // another date.
  resetRaisedDay_ = now.Date().Ticks();
  const bool closedState = state == STATE::Closed;
  if (button) button->SetInteractable(!closedState);
  SetShown(mark.get(), state == STATE::New);
  if (closed) {
    // When the text sits in a parent named "-message", that parent is switched instead of the
    // text, so whatever else it holds appears and goes with the text. The builder below uses
    // exactly this name; renaming it there would leave the parent untouched here.
    engine::GameObject* target = closed->gameObject();
    engine::Transform* parent = target->transform()->parent();
    if (parent && parent->gameObject()->name() == "-message") target = parent->gameObject();
    SetShown(target, closedState);
    closed->SetText(text);
  }
  SetShown(icon.get(), !closedState);
  // Comes before the test for an empty list, so a refresh without pictures also clears the emblems
  // of the previous one.
  RemoveEmblemItem();
  if (emblemPathList.empty()) {
    SetShown(emblem.get(), false);
    return;
  }
  lastEmblemTime_ = now;
  // Must restart with each list: an index of 4 left from a longer list would run past the end of a
  // new list of two when Update turns the emblems.
  currentEmblemIndex_ = 0;
  if (!emblem) return;
  SetShown(emblem.get(), true);
  // All slots must exist before the loop, since CreateEmblemItem ignores an index beyond the
  // list's size. Three pictures give slots 0 to 2, and slot 0 is the first one shown.
  emblemList_.resize(emblemPathList.size());
  for (size_t i = 0; i < emblemPathList.size(); ++i) CreateEmblemItem(static_cast<int32_t>(i), emblemPathList[i]);
  if (emblemList_[0]) emblemList_[0]->gameObject()->SetActive(true);
}

// Fills one slot with a copy of the template image and starts loading its picture. Without a
// template, or with an index outside the list, the slot is left as it is, which is why readers of
// the list test each entry for null.
void LobbyEventButton::CreateEmblemItem(int32_t index, const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (!emblemImage || index < 0 || static_cast<size_t>(index) >= emblemList_.size()) return;
  engine::GameObject* templ = emblemImage->gameObject();
  // Switched off before it is copied, so that the copy starts hidden too. Refresh then shows slot
  // 0, and Update shows the others in turn.
  templ->SetActive(false);
  engine::GameObject* copy = engine::Object::Instantiate(templ, templ->transform()->parent());
  copy->SetName(gameObject()->name());
  engine::RawImage* image = copy->GetComponent<engine::RawImage>();
  emblemList_[static_cast<size_t>(index)] = image;
  // The slot is already filled here: an entry without a path keeps its image and its two seconds
  // in the rotation, but starts no load.
  if (!image || !path) return;
  auto target = std::make_shared<RawImageTextureTarget>(image);
  emblemTargets_.push_back(target);
  // Drawn in the emblem's box: the group pictures are larger than the button.
  URLsControl::SetCdnTexture(target, path.get(), nullptr, nullptr, false, true, nullptr);
}

// Destroys the copies' game objects, not just their image components, which would leave empty
// objects under the emblem group. The current index is left alone; Update looks at it only when
// the list isn't empty.
void LobbyEventButton::RemoveEmblemItem() {
  for (auto& e : emblemList_)
    if (e) engine::Object::Destroy(e->gameObject());
  emblemList_.clear();
  emblemTargets_.clear();
}

// The checks run in order of weight, and each one that applies ends the update: a closed button
// does nothing, an ended period holds back the day check and the emblems, and a new day delays the
// emblem turn by one update.
void LobbyEventButton::Update() {
  if (state_ == STATE::Closed) return;
  const DateTime now = TimeControl::CurrentTime();
  // The period's end and the new server day are each reported once; the
  // lobby's refresh sets a new end and day.
  if (endTime_ < now) {
    // The return below applies whether or not the event was just raised, so nothing else happens
    // after the end until Refresh brings a later one.
    if (!refreshRaised_) {
      refreshRaised_ = true;
      DoEvent(EVENT::Refresh);
    }
    return;
  }
  const int64_t day = now.Date().Ticks();
  // lastTime_ stays at the last refresh, so the second test is what stops repeats. Refreshed on
  // the 10th, the first update on the 11th raises Reset and stores that day; later updates on the
  // 11th pass by, and the first on the 12th raises it again.
  if (day != lastTime_.Date().Ticks() && day != resetRaisedDay_) {
    resetRaisedDay_ = day;
    DoEvent(EVENT::Reset);
    return;
  }
  if (!emblemList_.empty() && now.Ticks() - lastEmblemTime_.Ticks() > kEmblemTurnTicks) {
    // Hides the current emblem before showing the next, with null slots skipped. Three emblems run
    // 0, 1, 2, 0; a single one is hidden and shown again within the same update, so it stays in
    // view.
    if (auto& e = emblemList_[static_cast<size_t>(currentEmblemIndex_)]) e->gameObject()->SetActive(false);
    currentEmblemIndex_ = (currentEmblemIndex_ + 1) % static_cast<int32_t>(emblemList_.size());
    if (auto& e = emblemList_[static_cast<size_t>(currentEmblemIndex_)]) e->gameObject()->SetActive(true);
    lastEmblemTime_ = now;
  }
}

// ---- LobbyMoreView ----

void LobbyMoreView::Refresh(bool isOpened) {
  isOpened_ = isOpened;
  SetShown(opened.get(), isOpened);
}
void LobbyMoreView::OnMore() {
  // The fold changes before the event is raised, so a listener that asks IsOpened gets the new
  // state.
  Refresh(!isOpened_);
  DoEvent(EVENT::More);
}
void LobbyMoreView::OnHelp() {
  // Picking an entry folds the menu first, as the other entry handlers below do, so the menu is
  // already closed when the listener acts on the choice.
  Refresh(false);
  DoEvent(EVENT::Help);
}
void LobbyMoreView::OnAttendance() {
  Refresh(false);
  DoEvent(EVENT::Attendance);
}
void LobbyMoreView::OnUpdateNotice() {
  Refresh(false);
  DoEvent(EVENT::UpdateNotice);
}
void LobbyMoreView::OnCardBook() {
  Refresh(false);
  DoEvent(EVENT::CardBook);
}

void LobbyMonthlyAchievementView::RefreshMonthlyAchievement(const Params& p) {
  if (count) count->SetText(p.achievementMusicCount);
}

// ---- LobbyView ----

int32_t LobbyView::LabelCode(BUTTON_TYPE type) {
  switch (type) {
    case BUTTON_TYPE::Inventory: return 31015001;
    case BUTTON_TYPE::Mission: return 31015002;
    case BUTTON_TYPE::Store: return 31015003;
    case BUTTON_TYPE::Message: return 31015004;
    case BUTTON_TYPE::CardBook: return 31015005;
    case BUTTON_TYPE::Notice: return 31015006;
    case BUTTON_TYPE::Attendance: return 31015007;
    case BUTTON_TYPE::Help: return 31015009;  // Help and Event swap their codes
    case BUTTON_TYPE::Event: return 31015008;
  }
  // Reached only by a value outside the enum, such as a cast integer; each named type returns
  // above.
  return 0;
}

// Hides the parts one by one and leaves the stored state alone: showAd, the event button's state
// and the fold of the "more" menu are kept, so that Show can bring back the same screen.
void LobbyView::Hide() {
  SceneView::Hide();
  SetShown(blank.get(), false);
  if (leagueView) leagueView->Hide();
  SetShown(newsView.get(), false);
  SetShown(btnReady.get(), false);
  if (moreView) moreView->gameObject()->SetActive(false);
  SetShown(btnAd.get(), false);
  SetShown(arenaButtonObj.get(), false);
  SetShown(withOutEventButtonObjs.get(), false);
  SetShown(withEventButtnObjs.get(), false);
  if (eventButton) eventButton->gameObject()->SetActive(false);
  SetShown(arenaButtonObj.get(), false);
}

void LobbyView::Show() {
  SceneView::Show();
  SetShown(blank.get(), true);
  if (leagueView) leagueView->Show();
  SetShown(newsView.get(), true);
  SetShown(btnReady.get(), true);
  if (moreView) moreView->gameObject()->SetActive(true);
  // Restores the last offer given to RefreshAdButton, even one that arrived while the screen was
  // hidden.
  SetShown(btnAd.get(), showAd);
  // The arena belongs to the weekly league: hidden in the nova league.
  SetShown(arenaButtonObj.get(), !GameControl::IsGlintnovaLeague());
  // The layouts depend on the event button's state and not on what was visible before, so they are
  // worked out afresh here.
  SetEventButton();
}

// Exactly one of the two layouts is shown. LobbyEventButton::Refresh and SetState don't call this,
// so after a change of state the old layout stays until this method or Show runs.
void LobbyView::SetEventButton() {
  const bool event = IsEvent();
  if (eventButton) eventButton->gameObject()->SetActive(event);
  SetShown(withEventButtnObjs.get(), event);
  SetShown(withOutEventButtonObjs.get(), !event);
}

void LobbyView::Refresh() {
  // Redraws the league rows in view (a changed nickname or profile).
  if (leagueView) leagueView->Refresh();
}

// Asks for the state, not for visibility, so the answer holds while the screen is hidden. Both
// Enabled and New count as an event; a missing button counts as none.
bool LobbyView::IsEvent() const { return eventButton && eventButton->State() != LobbyEventButton::STATE::Closed; }

void LobbyView::SetHelpButton(bool isEnable) {
  if (moreBackgRound) {
    const auto entries = static_cast<float>(moreButtonObjs.size());
    // The base size already covers one entry, so one is taken off the count, and a second when
    // Help is hidden. With the five entries built below this gives 126 + 110 * 4 = 566 with Help
    // and 126 + 110 * 3 = 456 without. The entry list must be filled before the call.
    const float height = moreButtonBackgroundBaseSize + moreButtonAddSize * (entries - (isEnable ? 1 : 2));
    moreBackgRound->SetSizeDelta({moreBackgRound->sizeDelta().x, height});
  }
  const auto help = static_cast<size_t>(MORE_BUTTON_TYPE::Help);
  if (help < moreButtonObjs.size()) SetShown(moreButtonObjs[help].get(), isEnable);
}

void LobbyView::RefreshAdButton(bool isActive) {
  // Kept as well as applied, because Hide switches the button off and Show needs to know whether
  // to bring it back.
  showAd = isActive;
  SetShown(btnAd.get(), isActive);
}

void LobbyView::SetMissionNewMark(bool isEnable) {
  // Both layouts have their own mark. Setting the two together keeps the mark right when
  // SetEventButton swaps the layouts.
  for (auto& m : missionNewMark) SetShown(m.get(), isEnable);
}
void LobbyView::SetMessageNewMark(bool isEnable) {
  for (auto& m : messageNewMark) SetShown(m.get(), isEnable);
}
// Slot 0 belongs to the layout without the event button and slot 1 to the one with it, the order
// in which the builder fills them.
bool LobbyView::GetMissionMarkState() const { return Shown(missionNewMark[IsEvent() ? 1 : 0]); }
bool LobbyView::GetMessageMarkState() const { return Shown(messageNewMark[IsEvent() ? 1 : 0]); }
void LobbyView::SetCardBookNewMark(bool isEnable) { SetShown(cardBookNewMark.get(), isEnable); }
bool LobbyView::CardBookNewMarkShown() const { return Shown(cardBookNewMark); }

// Hands the visitor each Ref the view holds, entry by entry for the lists and arrays. A Ref field
// added to the class has to be added here too, or the visitor will miss it.
void LobbyView::VisitRefs(engine::RefVisitor& v) {
  SceneView::VisitRefs(v);
  for (auto& l : buttonLabels) v(l.label);
  for (auto& o : moreButtonObjs) v(o);
  for (auto& m : missionNewMark) v(m);
  for (auto& m : messageNewMark) v(m);
  v(moreBackgRound, blank, leagueView, newsView, newsStrip, monthlyAchievementView, btnReady, readyText, withOutEventButtonObjs,
    withEventButtnObjs, btnAd, cardBookNewMark, moreView, eventButton, arenaButtonObj, arenaLabel);
}

// ---- the screen, built in code ----

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

const ui::TextStyle kLabel{.size = 22};
const ui::TextStyle kSmall{.size = 18};

// Puts a small red square at the parent's top-right corner. It starts hidden, so a mark shows only
// once a setter asks for it.
GameObject* MarkOn(GameObject& parent) {
  GameObject* mark = ui::MakeImage(parent, "NewMark", Place::Anchored({1, 1}, {24, 24}, {-4, -4}),
                                   ui::Look::Of(Color(1, 0.2f, 0.2f, 1)))
                         ->gameObject();
  mark->SetActive(false);
  return mark;
}

// Adds the listener and returns the same button. The callbacks passed in below capture raw view
// pointers, so those views have to live as long as the buttons that call them.
template <class F>
engine::Button* Pressed(engine::Button* button, F f) {
  button->onClickObject().AddListener(f);
  return button;
}

}  // namespace

// Builds the tree under one root that carries the LobbyView, with the canvas as its child. Label
// texts passed as "" are left blank here; their Text objects are stored in the views so that they
// can be filled later.
void BuildLobbySceneRoot() {
  GameObject* root = GameObject::Create("LobbyScene");
  GameObject* canvasObject = GameObject::Create("Canvas", root->transform());
  ui::MakeCanvasRoot(*canvasObject);
  auto* view = root->AddComponent<LobbyView>();
  GameObject& c = *canvasObject;
  const Color buttonColor(0.15f, 0.2f, 0.35f, 0.9f);

  // Ready.
  auto ready = ui::MakeButton(c, "BtnReady", Place::Anchored({1, 0}, {220, 100}, {-130, 70}),
                              ui::Look::Of(Color(0.9f, 0.4f, 0.1f, 1)), {.size = 28}, "");
  view->btnReady = ready.button->gameObject();
  view->readyText = ready.label;
  Pressed(ready.button, [view](GameObject* go) { view->OnReady(go); });

  // The menu buttons, in two layouts: without and with the event button.
  GameObject* without = ui::MakeChild(c, "WithOutEventButton", Place::Fill());
  GameObject* with = ui::MakeChild(c, "WithEventButton", Place::Fill());
  view->withOutEventButtonObjs = without;
  view->withEventButtnObjs = with;
  struct Menu {
    LobbyView::BUTTON_TYPE type;
    const char* name;
    void (LobbyView::*press)(GameObject*);
  };
  const Menu menus[] = {{LobbyView::BUTTON_TYPE::Inventory, "BtnInventory", &LobbyView::OnInventory},
                        {LobbyView::BUTTON_TYPE::Mission, "BtnMission", &LobbyView::OnMission},
                        {LobbyView::BUTTON_TYPE::Store, "BtnStore", &LobbyView::OnStore},
                        {LobbyView::BUTTON_TYPE::Message, "BtnMessage", &LobbyView::OnMessage}};
  // The position in this array is also the index into the new-mark arrays, so swapping the two
  // would make the mark getters read the wrong layout.
  GameObject* layouts[] = {without, with};
  for (int layout = 0; layout < 2; ++layout) {
    for (int i = 0; i < 4; ++i) {
      const Menu& m = menus[i];
      // Slots are 120 apart, at x = 70, 190, 310 and 430. The event button takes the next one at
      // 550 and the "more" button the one after at 670, so the row lines up in both layouts.
      auto b = ui::MakeButton(*layouts[layout], m.name, Place::Anchored({0, 0}, {110, 80}, {70 + 120.f * i, 50}),
                              ui::Look::Of(buttonColor), kLabel, "");
      // Copied so that the listener can hold it by value; the menu table is local and gone by the
      // time a button is pressed.
      auto press = m.press;
      Pressed(b.button, [view, press](GameObject* go) { (view->*press)(go); });
      // Each of the four types is listed twice, once per layout, so a label has to be set on every
      // entry of its type and not just on the first found.
      view->buttonLabels.push_back({m.type, b.label});
      if (m.type == LobbyView::BUTTON_TYPE::Mission) view->missionNewMark[layout] = MarkOn(*b.button->gameObject());
      if (m.type == LobbyView::BUTTON_TYPE::Message) view->messageNewMark[layout] = MarkOn(*b.button->gameObject());
    }
  }
  // Matches the event button's initial state, Closed. SetEventButton shows this layout once there
  // is an event.
  with->SetActive(false);

  // The "more" fold-out with its five entries.
  GameObject* moreObject = ui::MakeChild(c, "More", Place::Anchored({0, 0}, {120, 80}, {670, 50}));
  auto* more = moreObject->AddComponent<LobbyMoreView>();
  view->moreView = more;
  auto moreButton = ui::MakeButton(*moreObject, "BtnMore", Place::Fill(), ui::Look::Of(buttonColor), kLabel, "...");
  Pressed(moreButton.button, [more](GameObject*) { more->OnMore(); });
  GameObject* opened = ui::MakeChild(*moreObject, "Opened", Place::Anchored({0.5f, 0}, {120, 566}, {0, -10}));
  auto* background = ui::MakeImage(*opened, "Background", Place::Anchored({0.5f, 1}, {120, 566}),
                                    ui::Look::Of(Color(0, 0, 0, 0.6f)));
  // SetHelpButton resizes this background. Its starting height of 566 is the value that method
  // works out with Help shown.
  view->moreBackgRound = ui::RectOf(*background->gameObject());
  struct Entry {
    LobbyView::BUTTON_TYPE type;
    const char* name;
    void (LobbyMoreView::*press)();
  };
  // The order must follow MORE_BUTTON_TYPE, since SetHelpButton finds the Help object by its enum
  // value, 3, in the list filled from this table.
  const Entry entries[] = {{LobbyView::BUTTON_TYPE::CardBook, "BtnCardBook", &LobbyMoreView::OnCardBook},
                           {LobbyView::BUTTON_TYPE::Notice, "BtnNotice", &LobbyMoreView::OnUpdateNotice},
                           {LobbyView::BUTTON_TYPE::Attendance, "BtnAttendance", &LobbyMoreView::OnAttendance},
                           {LobbyView::BUTTON_TYPE::Help, "BtnHelp", &LobbyMoreView::OnHelp},
                           {LobbyView::BUTTON_TYPE::Event, "BtnClose", &LobbyMoreView::OnMore}};
  for (int i = 0; i < 5; ++i) {
    auto b = ui::MakeButton(*opened, entries[i].name, Place::Anchored({0.5f, 1}, {110, 100}, {0, -60 - 110.f * i}),
                            ui::Look::Of(buttonColor), kSmall, "");
    auto press = entries[i].press;
    Pressed(b.button, [more, press](GameObject*) { (more->*press)(); });
    view->moreButtonObjs.push_back(b.button->gameObject());
    // The last entry is the close button. Its type, Event, only fills the table, so it is kept out
    // of the labels; otherwise it would be given the event button's text. Its press is OnMore,
    // which folds the open menu.
    if (i < 4) view->buttonLabels.push_back({entries[i].type, b.label});
    if (i == 0) view->cardBookNewMark = MarkOn(*b.button->gameObject());
  }
  more->opened = opened;
  // Needs `opened` to be set first: a null object is skipped, and the fold-out would stay visible
  // at the start.
  more->Refresh(false);

  // The monthly panel, the ad and arena buttons.
  GameObject* monthly = ui::MakeChild(c, "Monthly", Place::Anchored({0, 1}, {260, 40}, {340, -130}));
  auto* monthlyView = monthly->AddComponent<LobbyMonthlyAchievementView>();
  // The count stands over the lobby's background video: a dark plate keeps
  // it readable on any frame.
  ui::AddImage(*monthly, ui::Look::Of(Color(0, 0, 0, 0.5f)))->SetRaycastTarget(false);
  monthlyView->count = ui::MakeText(*monthly, "Count", Place::Fill(), kSmall, "");
  view->monthlyAchievementView = monthlyView;
  // The ad button (shown only while an ad is offered) beside the arena
  // button, clear of the menu row, "..." and the ready button.
  auto ad = ui::MakeButton(c, "BtnAd", Place::Anchored({0, 0}, {110, 56}, {430, 142}), ui::Look::Of(buttonColor),
                           kSmall, "AD");
  Pressed(ad.button, [view](GameObject* go) { view->OnClickAd(go); });
  view->btnAd = ad.button->gameObject();
  // Agrees with showAd, which starts as false.
  view->btnAd->SetActive(false);
  // The arena button sits over the event button's slot, clear of the menu
  // row, the "more" menu, the news strip and the league panel.
  auto arena = ui::MakeButton(c, "BtnArena", Place::Anchored({0, 0}, {110, 56}, {550, 142}),
                              ui::Look::Of(Color(0.45f, 0.2f, 0.5f, 0.95f)), kSmall, "");
  view->arenaButtonObj = arena.button->gameObject();
  view->arenaLabel = arena.label;
  // Opens the arena directly; unlike the ad and ready buttons, it raises no event of the view.
  Pressed(arena.button, [](GameObject*) { ArenaLobbyEntry::Open(); });

  // The event button with its emblem group.
  auto eventB = ui::MakeButton(*with, "BtnEvent", Place::Anchored({0, 0}, {110, 80}, {550, 50}),
                               ui::Look::Of(buttonColor), kLabel, "");
  // Sits on the button's own object inside the second layout, so hiding that layout hides the
  // event button with it.
  auto* eventButton = eventB.button->gameObject()->AddComponent<LobbyEventButton>();
  eventButton->button = eventB.button;
  view->buttonLabels.push_back({LobbyView::BUTTON_TYPE::Event, eventB.label});
  Pressed(eventB.button, [view](GameObject* go) { view->OnCollectEvent(go); });
  eventButton->icon = ui::MakeChild(*eventB.button->gameObject(), "Icon", Place::Center({40, 40}));
  eventButton->mark = MarkOn(*eventB.button->gameObject());
  // LobbyEventButton::Refresh looks for this name to decide what to switch along with the closed
  // text.
  GameObject* message = ui::MakeChild(*eventB.button->gameObject(), "-message", Place::Fill());
  eventButton->closed = ui::MakeText(*message, "Closed", Place::Fill(), kSmall, "");
  // The group emblems sit as a badge on the button's top-left corner, clear of its label.
  GameObject* emblems =
      ui::MakeChild(*eventB.button->gameObject(), "Emblem", Place::Anchored({0, 1}, {36, 36}, {-8, 12}));
  eventButton->emblem = emblems;
  eventButton->emblemImage = ui::MakeRawImage(*emblems, "EmblemImage", Place::Fill(), nullptr);
  // This image is only a template. The copies are placed under the same parent, the emblem group,
  // so switching the group off hides all of them at once.
  eventButton->emblemImage->gameObject()->SetActive(false);
  view->eventButton = eventButton;

  // The league panel: header, class, countdown, toggle and nova standing.
  GameObject* leagueObject = ui::MakeChild(c, "League", Place::Anchored({1, 1}, {360, 340}, {-30, -130}));
  ui::AddImage(*leagueObject, ui::Look::Of(Color(0, 0, 0, 0.5f)));
  auto* league = leagueObject->AddComponent<LobbyLeagueView>();
  league->header = ui::MakeText(*leagueObject, "Header", Place::Anchored({0.5f, 1}, {360, 36}, {0, -20}), kLabel, "");
  // The weekly class badge: trophy, the light behind it, class name, emblem.
  GameObject* classObject = ui::MakeChild(*leagueObject, "LeagueClass", Place::Anchored({0, 1}, {210, 60}, {10, -60}));
  auto* classView = classObject->AddComponent<LeagueClassView>();
  classView->light = ui::MakeImage(*classObject, "Light", Place::Anchored({0, 0.5f}, {60, 60}, {-6, 0}),
                                   ui::Look::Simple(LeagueLightSprites().back()))->gameObject();
  classView->light->SetActive(false);
  classView->trophySprits = LeagueTrophySprites();
  classView->trophy = ui::MakeImage(*classObject, "Trophy", Place::Anchored({0, 0.5f}, {48, 48}, {0, 0}),
                                    ui::Look::Simple(LeagueTrophySprites().front()));
  classView->className = ui::MakeText(*classObject, "ClassName", Place::Anchored({0, 0.5f}, {120, 30}, {56, 0}), kSmall, "");
  classView->emblem = ui::MakeRawImage(*classObject, "Emblem", Place::Anchored({1, 0.5f}, {32, 32}, {0, 0}), nullptr);
  classView->emblem->gameObject()->SetActive(false);
  league->leagueClass = classView;
  // The same Text is reached from both the panel and the class view, so a change through either
  // one shows in both.
  league->className = classView->className;
  GameObject* novaObject = ui::MakeChild(*leagueObject, "LeagueNovaClass", Place::Anchored({0, 1}, {180, 60}, {10, -60}));
  auto* novaView = novaObject->AddComponent<LeagueNovaClassView>();
  novaView->ranking = ui::MakeText(*novaObject, "NovaRanking", Place::Fill(), kSmall, "");
  // The nova standing takes the same spot as the weekly class badge, so it starts hidden to keep
  // the two from overlapping.
  novaObject->SetActive(false);
  league->leagueNovaClass = novaView;
  league->novaRanking = novaView->ranking;
  // The time left in the week; its box moves beside the header in use.
  GameObject* timeBox = ui::MakeChild(*leagueObject, "RemainingTime", Place::Anchored({0, 1}, {130, 30}, {222, -75}));
  league->remainingTimeObj = timeBox->GetComponent<engine::RectTransform>();
  // Repeats the x of the box built above; a change to one needs the other. In the nova league the
  // x is 200 instead.
  league->leagueRemainingTimeObjPosX = 222;
  league->novaLeagueRemainingTimeObjPosX = 200;
  league->remaining = ui::MakeText(*timeBox, "Remaining", Place::Fill(), kSmall, "");
  auto toggle = ui::MakeButton(*leagueObject, "Toggle", Place::Anchored({0, 0}, {200, 44}, {12, 30}),
                               ui::Look::Of(buttonColor), kSmall, "WEEKLY");
  league->toggleLabel = toggle.label;
  Pressed(toggle.button, [league](GameObject*) { league->PressToggle(); });
  // The group's ranking: a recycling list of cells made from a hidden
  // template (a button holding the league's ranking row at the cell's size).
  GameObject* listArea = ui::MakeChild(*leagueObject, "Ranking", Place::Fill(10, 10, 122, 76));
  ui::ScrollViewParts rankingList = ui::MakeScrollView(*listArea, "Scroller", Place::Fill(), true,
                                                       ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  league->scroller = rankingList.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  league->scroller->SetSpacing(2);
  // The same 54 is used as the height of the cell and of its ranking row below; the three have to
  // change together.
  league->space = 54;
  auto cellParts = ui::MakeButton(*leagueObject, "Cell", Place::Anchored({0.5f, 1}, {336, 54}),
                                  ui::Look::Of(Color(0, 0, 0, 0)), kSmall, "");
  GameObject* cellObject = cellParts.button->gameObject();
  auto* cell = cellObject->AddComponent<LobbyLeagueCellView>();
  cell->button = cellParts.button;
  cell->item = MakeLeagueRankingRow(*cellObject, "Item", 336, {0, 0}, 54);
  cellObject->SetActive(false);
  league->cellTemplate = cell;
  // Connected last, when the spacing, the cell template and its size are already in place.
  league->scroller->SetDataSource(league);
  // The reward table of the league shown.
  auto rewardInfo = ui::MakeButton(*leagueObject, "BtnRewardInfo", Place::Anchored({1, 1}, {44, 44}, {-30, -20}),
                                   ui::Look::Of(buttonColor), kSmall, "?");
  // The league is looked up at the moment of the press, so one button serves both reward tables
  // even if the league changes while the screen stands.
  Pressed(rewardInfo.button, [view](GameObject* go) {
    if (GameControl::IsGlintnovaLeague()) view->OnClickNovaRewardInfo(go);
    else view->OnClickWeeklyRewardInfo(go);
  });
  view->leagueView = league;
  // The arena button is drawn over the league panel it sits in.
  view->arenaButtonObj->transform()->SetAsLastSibling();

  // The news panel.
  GameObject* news = ui::MakeChild(c, "News", Place::Anchored({0, 0.5f}, {400, 200}, {230, 40}));
  ui::AddImage(*news, ui::Look::Of(Color(0.1f, 0.1f, 0.1f, 0.6f)));
  view->newsView = news;
  view->newsStrip = LobbyNewsView::Build(*news, {400, 200}, {0, 0});

  // The league panel is drawn first: the "more" menu folds out over it.
  leagueObject->transform()->SetAsFirstSibling();

  // A child of the root and not of the canvas, so it isn't part of the canvas layout.
  GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
}

}  // namespace gn
