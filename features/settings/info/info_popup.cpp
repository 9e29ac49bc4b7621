/*
 * Builds the information popup as a scrolling stack of sections, and registers the template it is
 * loaded from. BuildInfo and its helpers create the object tree and store references to its parts
 * in InfoPopup. OnBuild then reads the popup's type from the parameters and connects the sections'
 * events, and OnRefresh picks the visible sections, fills them through provider functions in
 * Params and restacks them with Layout. User actions travel the other way: a section's event
 * number is mapped to a popup EVENT in Bind, and Raise looks up the caller's handler for it. Both
 * section content and reactions therefore come from Params, and the popup only routes them.
 */
#include "features/settings/info/info_popup.h"
#include "features/settings/info/edit_popup.h"

#include <exception>
#include <string>
#include <tuple>
#include <vector>
#include <utility>

#include "app/ui/flow_title.h"
#include "app/ui/kit/screen_helper.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_templates.h"
#include "features/card_book/emblem.h"
#include "features/league/league_class_view.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

// Reads the object's own active flag, not whether its parents are active too. Layout depends on
// this: a section switched on inside the hidden settings group still counts as showing, so the
// group can be brought back.
template <class T>
bool Showing(const engine::Ref<T>& v) {
  return v && v->gameObject()->activeSelf();
}
// Takes references to components and switches the object they sit on. An empty reference is
// skipped, so a popup built without some section can still be refreshed.
template <class T>
void Switch(const engine::Ref<T>& v, bool on) {
  if (T* t = v.get()) t->gameObject()->SetActive(on);
}
// Overload for references to objects themselves, such as bottomLine. Being no template, it wins
// over the one above on an exact match.
void Switch(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

// Passes null through, so callers can hand over an optional object and test only the result.
engine::RectTransform* RectOf(engine::GameObject* go) {
  return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// Hands each engine reference to the visitor, the base class's first. A new reference member has
// to be added here as well, or the visitor never sees it. Toggle rows are visited in full,
// including rows of events that have no toggles and so hold empty references.
void InfoPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(background, infoBasic, infoOfficial, infoCardBook, infoRecord, infoSync, infoOption, infoOption2, infoOption3);
  v(infoSound, infoSorting, infoAccount, bottomLine, debugToggle, lastFixedItem, scrollContent);
  for (ToggleRow& row : toggleRows) v(row.toggles[0], row.toggles[1]);
}

void InfoPopup::OnBuild() {
  Popup::OnBuild();
  // When the parameter is missing or of another kind, the cast gives null and type keeps the value
  // it already had. OnRefresh, RefreshEdit and Raise repeat the same cast and test.
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (p) type = p->type;
  FitToScreen();
  if (engine::Text* t = infoBasic ? infoBasic->btnEditText.get() : nullptr) t->SetText(ViewControl::Text(kEditText));
  if (engine::Toggle* t = debugToggle.get()) t->gameObject()->SetActive(false);
  Bind();
  // The inventory's group entries, which the inventory-sort choice re-sorts.
  InventoryControl::OpenGroup();
}

void InfoPopup::FitToScreen() {
  // The frame and its scroll area keep their margins to the screen's design
  // size: a taller or wider screen shows more of the sections, and the title
  // and X, placed from the frame's top, stay on screen.
  const engine::Vector2 grow = Ext::Quarn3D::ScreenHelper::GetCurrentScreenSize() - Ext::Quarn3D::ScreenHelper::BaseSize;
  // Both sizes start from the constants, not from the current size, so calling this again does not
  // add the growth twice. On a screen 200 units taller than the base size, frame and scroll area
  // each become 200 taller; on a smaller screen the difference is negative and they shrink.
  if (engine::RectTransform* frame = ContentsBaseTransform()) frame->SetSizeDelta(kFrameSize + grow);
  if (engine::RectTransform* area = scroller ? scroller->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
    area->SetSizeDelta(kScrollSize + grow);
}

// Gives the section views their callbacks. Each view numbers its events from zero on its own, so
// the same number means different things in different views and needs a mapping per view. The
// callbacks hold a reference to the popup, not a bare pointer, and do nothing once that reference
// is empty.
void InfoPopup::Bind() {
  using E = EVENT;
  engine::Ref<InfoPopup> self(this);
  // Makes a view callback from a function that maps the view's event number to a popup EVENT. With
  // withPayload false the handler receives 0 whatever the view sent; with true it receives the
  // view's own payload, such as a choice within a row.
  const auto to = [self](std::function<E(int32_t event)> map, bool withPayload) {
    return [self, map = std::move(map), withPayload](int32_t event, int32_t payload) {
      if (InfoPopup* pop = self.get()) pop->Raise(map(event), withPayload ? payload : 0);
    };
  };
  if (InfoBasicView* v = infoBasic.get())
    v->onEvent = to([](int32_t e) { return e == 0 ? E::Edit : E::RewardInfo; }, false);
  if (InfoRecordView* v = infoRecord.get())
    v->onEvent = to([](int32_t e) { return e == 0 ? E::Record : E::ArenaRecord; }, true);
  // Sends the popup's type as the index in place of the view's payload, which lets the handler
  // tell which kind of popup asked. The type is read when the event arrives, not when the callback
  // is made.
  if (InfoCardBookView* v = infoCardBook.get())
    v->onEvent = [self](int32_t, int32_t) {
      if (InfoPopup* pop = self.get()) pop->Raise(E::CardBook, static_cast<int32_t>(pop->type));
    };
  if (InfoSyncView* v = infoSync.get()) v->onEvent = to([](int32_t e) { return e == 0 ? E::BgmSync : E::TouchSync; }, true);
  if (InfoOptionView* v = infoOption.get())
    v->onEvent = to([](int32_t e) { return e == 0 ? E::Graphic : E::Language; }, true);
  if (InfoSyncSimpleNoticeView* v = infoOption2.get())
    v->onEvent = to(
        [](int32_t e) { return e == 0 ? E::Bluetooth : e == 1 ? E::BluetoothConfig : E::SimpleNotice; }, true);
  if (InfoMusicInventoryView* v = infoOption3.get())
    v->onEvent = to([](int32_t e) { return e == 0 ? E::MusicInfo : E::InventorySort; }, true);
  if (InfoSoundView* v = infoSound.get()) v->onEvent = to([](int32_t e) { return e == 0 ? E::Bgm : E::Effect; }, true);
  // The sorting section's toggles reach nothing.
  if (InfoAccountView* v = infoAccount.get())
    v->onEvent = to(
        [](int32_t e) {
          using A = InfoAccountView::EVENT;
          // Names differ in places between the two enums: ClearData becomes ClearCache, and the
          // Regular prefix is dropped from the sign-out events. The switch has no default, so a
          // new account event needs its own case here; without one it falls through to Support
          // below.
          switch (static_cast<A>(e)) {
            case A::Support: return E::Support;
            case A::Login: return E::Login;
            case A::Signup: return E::Signup;
            case A::ChangeEmail: return E::ChangeEmail;
            case A::ChangePassword: return E::ChangePassword;
            case A::AnotherLogin: return E::AnotherLogin;
            case A::Logout: return E::Logout;
            case A::Leave: return E::Leave;
            case A::ClearData: return E::ClearCache;
            case A::RegularSignup: return E::RegularSignup;
            case A::RegularGoogleSignup: return E::RegularGoogleSignup;
            case A::RegularGoogleSignout: return E::GoogleSignout;
            case A::RegularFacebookSignup: return E::RegularFacebookSignup;
            case A::RegularFacebookSignout: return E::FacebookSignout;
            case A::RegularAppleSignup: return E::RegularAppleSignup;
            case A::RegularAppleSignout: return E::AppleSignout;
          }
          return E::Support;
        },
        false);
}

// Starts by hiding all optional sections and then shows those of the current type, so nothing
// stays visible from an earlier refresh. Visibility has to be settled before Layout runs, because
// Layout skips inactive blocks. infoSorting is not touched here and stays in the state the
// template gave it.
void InfoPopup::OnRefresh() {
  Popup::OnRefresh();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  Switch(infoBasic, true);
  Switch(infoOfficial, true);
  Switch(infoCardBook, false);
  Switch(infoRecord, false);
  Switch(infoSync, false);
  Switch(infoOption, false);
  Switch(infoOption2, false);
  Switch(infoOption3, false);
  Switch(infoSound, false);
  Switch(infoAccount, false);
  Switch(bottomLine, false);
  // The basic and official sections show for every type. On top of them MusicRanking adds the card
  // book, LeagueRanking the card book and the record, and Player the record, the settings and the
  // account, but no card book.
  switch (type) {
    case TYPE::MusicRanking: Switch(infoCardBook, true); break;
    case TYPE::LeagueRanking:
      Switch(infoCardBook, true);
      Switch(infoRecord, true);
      break;
    case TYPE::Player:
      Switch(infoRecord, true);
      Switch(infoSync, true);
      Switch(infoOption, true);
      Switch(infoOption2, true);
      Switch(infoOption3, true);
      Switch(infoSound, true);
      Switch(infoAccount, true);
      break;
  }
  if (type != TYPE::Player) Switch(bottomLine, true);
  // Without parameters the sections are still switched and stacked, but keep the content they had.
  if (p) {
    // A provider that fails leaves its section as it was; the others still
    // draw.
    const auto ask = [](auto& ref, const auto& func, auto... extra) {
      // A section is skipped when either its view or its provider is missing. Visibility is not
      // tested, so a provider that is set also runs for a hidden section.
      auto* view = ref.get();
      if (!view || !func) return;
      try {
        // The provider runs first and its result goes to Refresh, so when the provider throws,
        // Refresh is not reached. Only exceptions derived from std::exception are caught here.
        view->Refresh(func(*view, extra...));
      } catch (const std::exception& e) {
        Ext::DebugX::LogError(std::string("InfoPopup: a section could not be filled: ") + e.what());
      }
    };
    // The first two providers also receive the popup's type, passed on through the extra
    // arguments; the others receive just their view.
    ask(infoBasic, p->infoBasicFunc, type);
    ask(infoOfficial, p->infoOfficialFunc, type);
    ask(infoCardBook, p->infoCardBookFunc);
    ask(infoRecord, p->infoRecordFunc);
    ask(infoSync, p->infoSyncFunc);
    ask(infoOption, p->infoOptionFunc);
    ask(infoOption2, p->infoSyncSimpleNoticeFunc);
    ask(infoOption3, p->infoMusinInventoryFunc);
    ask(infoSound, p->infoSoundFunc);
    ask(infoAccount, p->infoAccountFunc);
  }
  Layout();
}

// Stacks the visible blocks below the fixed part without gaps and sets the content's height to
// match. It relies on each block being anchored to the content's top and pivoted at its centre, as
// Block makes them. Positions are worked out anew from lastFixedItem each time, so it may run
// after any change of visibility or height.
void InfoPopup::Layout() {
  engine::RectTransform* previous = lastFixedItem.get();
  float total = basicSize;
  engine::GameObject* settings = nullptr;
  // The settings group has no member of its own and is found as the parent of the sync section, so
  // that section has to remain a direct child of the group.
  if (InfoSyncView* sync = infoSync.get())
    if (engine::Transform* parent = sync->gameObject()->transform()->parent()) settings = parent->gameObject();
  // The group is a single block in the stack. Switching it off when none of these sections shows
  // takes it out of the stack, so that its full height leaves no hole between the record and the
  // account.
  const bool settingsShown =
      Showing(infoSync) || Showing(infoOption) || Showing(infoSound) || Showing(infoSorting) || Showing(infoOption3);
  if (settings && settings->activeSelf() != settingsShown) settings->SetActive(settingsShown);
  // The order of this array is the order on screen. An entry may be null, and RectOf turns that
  // into a skip in the loop.
  engine::GameObject* blocks[] = {infoCardBook ? infoCardBook->gameObject() : nullptr,
                                  infoRecord ? infoRecord->gameObject() : nullptr, settings,
                                  infoAccount ? infoAccount->gameObject() : nullptr};
  for (engine::GameObject* block : blocks) {
    engine::RectTransform* rt = RectOf(block);
    if (!rt || !block->activeSelf()) continue;
    const float h = rt->sizeDelta().y;
    const float prevY = previous ? previous->anchoredPosition().y : 0;
    const float prevH = previous ? previous->sizeDelta().y : 0;
    // Half of each height separates two centres whose edges touch. The rule's centre is at
    // -basicSize + 2 and its height is 4, so a record block 588 high gets its centre at -basicSize
    // + 2 - (2 + 294) = -basicSize - 294, and its top edge lies exactly at -basicSize. A settings
    // block of 900 after it goes 294 + 450 = 744 further down.
    rt->SetAnchoredPosition({rt->anchoredPosition().x, prevY - (prevH / 2 + h / 2)});
    total += h;
    // Only blocks that were placed become the reference for the next one, so a hidden block leaves
    // no gap.
    previous = rt;
  }
  contentsHeight_ = total;
  // The total starts at basicSize, the height of the fixed part. For Player, with the heights set
  // by the template, it is basicSize + 588 + 900 + 269 = basicSize + 1757. The scroll range
  // follows from this height.
  if (engine::RectTransform* content = scrollContent.get()) content->SetSizeDelta({content->sizeDelta().x, total});
}

// Runs just the basic section's provider again, for a change that affects nothing else. Sections
// are neither switched nor restacked, and an exception from the provider goes on to the caller,
// unlike in OnRefresh.
void InfoPopup::RefreshEdit() {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p || !p->infoBasicFunc) return;
  if (InfoBasicView* v = infoBasic.get()) v->Refresh(p->infoBasicFunc(*v, type));
}

// The single way from the sections to the caller's handlers. Events that arrive while the popup is
// not open are dropped.
void InfoPopup::Raise(EVENT e, int32_t index) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p || !IsOpened()) return;
  auto it = p->handlers.find(e);
  // An event without a handler is ignored. The second test covers an entry holding an empty
  // function, which would throw if called. The handler receives the popup itself and can act on
  // it.
  if (it != p->handlers.end() && it->second) it->second(this, index);
}

// ---- the template ----

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

constexpr float kWidth = 920;
const Color kPanel(0.16f, 0.18f, 0.24f, 1);
const Color kButton(0.32f, 0.4f, 0.58f, 1);

// A block of the stack: anchored at the top's middle, pivoted at its centre,
// so its local y is its centre's distance below the content's top.
Place Block(float height, float y) {
  Place p;
  p.anchorMin = p.anchorMax = {0.5f, 1};
  p.pivot = {0.5f, 0.5f};
  p.size = {kWidth, height};
  p.position = {0, y};
  return p;
}

// Creates the text empty; the views fill it in later. It takes no raycasts, so a label lying over
// a button does not swallow the tap.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  t->SetRaycastTarget(false);
  // Names of other players' groups, songs and cards are shown as plain text.
  t->SetSupportRichText(false);
  return t;
}

ui::ButtonParts Button(GameObject& parent, std::string name, const Place& place, int size = 20) {
  return ui::MakeButton(parent, std::move(name), place, ui::Look::Of(kButton), {.size = size}, "");
}

// Makes a title of two texts that fill the same area, for a marquee as wide as the place. The
// width is taken from place.size.x, so the place must carry a real size and not merely stretch to
// its parent.
FlowTitle* Flow(GameObject& parent, std::string name, const Place& place, int size) {
  GameObject* title = ui::MakeChild(parent, std::move(name), place);
  auto* flow = title->AddComponent<FlowTitle>();
  flow->firstText = Label(*title, "First", Place::Fill(), size);
  flow->secondText = Label(*title, "Second", Place::Fill(), size);
  MakeMarquee(*flow, place.size.x);
  return flow;
}

// Adds a panel with a view component on it. V needs a height member; the height is passed apart
// from the place because the view keeps its own copy of it.
template <class V>
V* Section(GameObject& parent, std::string name, const Place& place, float height) {
  GameObject* go = ui::MakeChild(parent, std::move(name), place);
  ui::AddImage(*go, ui::Look::Of(kPanel));
  auto* view = go->AddComponent<V>();
  view->height = height;
  return view;
}

// A header and a pair of toggles named "0" and "1" in one row.
void ToggleRow(GameObject& parent, std::string name, float y, engine::Ref<engine::Text>& header,
               std::array<engine::Ref<engine::Toggle>, 2>& toggles, engine::Ref<engine::Text>* labels[2]) {
  GameObject* row = ui::MakeChild(parent, std::move(name), Place::Anchored({0.5f, 1}, {kWidth - 40, 56}, {0, y}));
  header = Label(*row, "Header", Place::Anchored({0, 0.5f}, {330, 50}, {30, 0}), 22);
  // The shared group makes the two toggles exclude each other. Toggle 0 is placed at x 380 and
  // toggle 1 at 540; each is 150 wide, which leaves 10 between them.
  auto* group = row->AddComponent<engine::ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    auto parts = ui::MakeToggle(*row, std::to_string(i), Place::Anchored({0, 0.5f}, {150, 44}, {380.0f + 160 * i, 0}),
                                ui::Look::Of(Color(0.25f, 0.28f, 0.36f, 1)), ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)),
                                {.size = 20}, "", group);
    toggles[static_cast<size_t>(i)] = parts.toggle;
    *labels[i] = parts.label;
  }
}

// Builds the first section. Its position is final, because Layout moves only the blocks below the
// fixed part.
void BuildBasic(InfoPopup& pop, GameObject& content) {
  auto* view = Section<InfoBasicView>(content, "InfoBasic", Block(138, -80), 138);
  GameObject& root = *view->gameObject();
  GameObject* face = ui::MakeChild(root, "Profile", Place::Anchored({0, 0.5f}, {110, 110}, {75, 0}));
  ui::AddImage(*face, ui::Look::Of(Color(0.3f, 0.3f, 0.35f, 1)));
  auto* profile = face->AddComponent<Profile>();
  profile->face = ui::MakeRawImage(*face, "Face", Place::Center({110, 110}), nullptr);
  profile->imageWidth = 110;
  profile->imageHeight = 110;
  profile->faceTexture = Profile::MakeEmptyFace();
  view->profile = profile;
  // The name's room ends before the class badge's trophy; a longer name
  // stays on one line at its full size, cut at the room's edge.
  GameObject* nameObject = ui::MakeChild(root, "NickName", Place::Anchored({0, 0.5f}, {310, 44}, {215, 22}));
  nameObject->AddComponent<engine::RectMask2D>();
  auto* nick = nameObject->AddComponent<NickName>();
  nick->normal = ui::MakeChild(*nameObject, "Normal", Place::Fill());
  nick->special = ui::MakeChild(*nameObject, "Special", Place::Fill());
  // The order matters to whoever indexes the list: entry 0 is the text of the normal variant and
  // entry 1 that of the special one. Both cover the same area, and the special one starts hidden.
  nick->nickname.emplace_back(Label(*nick->normal, "Text", Place::Fill(), 28));
  nick->nickname.emplace_back(Label(*nick->special, "Text", Place::Fill(), 28));
  // The widget escapes the player's own markup and adds the special user's
  // colour itself: its texts read rich text, or both would show as tags.
  for (auto& text : nick->nickname) {
    text->SetSupportRichText(true);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  }
  nick->special->SetActive(false);
  view->nickname = nick;
  auto edit = Button(root, "BtnEdit", Place::Anchored({0, 0.5f}, {140, 40}, {215, -30}));
  view->btnEdit = edit.button;
  view->btnEditText = edit.label;
  GameObject* classObject = ui::MakeChild(root, "LeagueClass", Place::Anchored({1, 0.5f}, {200, 130}, {-250, 0}));
  auto* badge = classObject->AddComponent<LeagueClassView>();
  badge->light = ui::MakeImage(*classObject, "Light", Place::Center({90, 90}, {0, 14}),
                               ui::Look::Simple(LeagueLightSprites().back()))
                     ->gameObject();
  badge->light->SetActive(false);
  badge->trophySprits = LeagueTrophySprites();
  badge->trophy = ui::MakeImage(*classObject, "Trophy", Place::Center({72, 72}, {0, 14}),
                                ui::Look::Simple(LeagueTrophySprites().front()));
  badge->className = Label(*classObject, "ClassName", Place::Center({200, 36}, {0, -46}), 20,
                           engine::TextAnchor::MiddleCenter);
  view->leagueClass = badge;
  // A child of the class badge, not of the section, so it moves and hides together with the badge.
  auto reward = Button(*classObject, "BtnReward", Place::Anchored({1, 0.5f}, {56, 56}, {80, 14}), 26);
  reward.label->SetText("?");
  view->btnReward = reward.button;
  pop.infoBasic = view;
}

// Builds the second fixed section. It spans 420 around a centre at -375, that is from -165 to -585
// in the content.
void BuildOfficial(InfoPopup& pop, GameObject& content) {
  auto* view = Section<InfoOfficialView>(content, "InfoOfficial", Block(420, -375), 138);
  GameObject& root = *view->gameObject();
  view->groupHeader = Label(root, "GroupHeader", Place::Anchored({0, 1}, {300, 40}, {40, -30}), 22,
                            engine::TextAnchor::MiddleLeft, Color(0.7f, 0.8f, 1, 1));
  GameObject* emblemObject = ui::MakeChild(root, "Emblem", Place::Anchored({0, 1}, {90, 90}, {40, -80}));
  auto* emblem = emblemObject->AddComponent<Emblem>();
  emblem->emblem = ui::MakeRawImage(*emblemObject, "Image", Place::Center({90, 90}), nullptr);
  view->emblem = emblem;
  view->groupName = Flow(root, "GroupName", Place::Anchored({0, 1}, {420, 44}, {150, -102}), 28);
  view->leaderCardHeader = Label(root, "LeaderCardHeader", Place::Anchored({0, 1}, {300, 40}, {40, -200}), 22,
                                 engine::TextAnchor::MiddleLeft, Color(0.7f, 0.8f, 1, 1));
  view->artistName = Label(root, "ArtistName", Place::Anchored({0, 1}, {420, 40}, {60, -250}), 24);
  view->themeName = Label(root, "ThemeName", Place::Anchored({0, 1}, {420, 40}, {60, -300}), 24);
  GameObject* cardTemplate = engine::Resources::Load(CardWidgetTemplateNames::kCardSmall);
  // When the card template cannot be loaded the section is built without a card, and view->card
  // stays empty.
  if (GameObject* card = cardTemplate ? engine::Object::Instantiate(cardTemplate, root.transform()) : nullptr) {
    card->SetName("Card");
    // Switched on explicitly, so that the copy shows whatever the template's own active state is.
    card->SetActive(true);
    if (auto* rt = RectOf(card)) {
      rt->SetAnchorMin({1, 0.5f});
      rt->SetAnchorMax({1, 0.5f});
      rt->SetAnchoredPosition({-170, 0});
      // Scaling enlarges the card with everything in it, while its inner layout keeps the
      // template's sizes.
      rt->SetLocalScale({2.2f, 2.2f, 1});
    }
    view->card = card->GetComponent<CardSmallView>();
  }
  pop.infoOfficial = view;
}

void BuildCardBook(InfoPopup& pop, GameObject& content) {
  auto* view = Section<InfoCardBookView>(content, "InfoCardBook", Block(138, -700), 138);
  GameObject& root = *view->gameObject();
  view->header = Label(root, "Header", Place::Anchored({0, 1}, {320, 40}, {60, -24}), 22,
                       engine::TextAnchor::MiddleLeft, Color(0.7f, 0.8f, 1, 1));
  view->groupName = Flow(root, "GroupName", Place::Anchored({0, 0}, {320, 44}, {60, 36}), 26);
  GameObject* badge = ui::MakeChild(root, "StatusBase", Place::Anchored({0.5f, 0.5f}, {150, 150}, {0, 0}));
  // The badge is laid out at 150 by 150 and drawn at 0.8 of that, 120 by 120, which fits the
  // section's height of 138.
  if (auto* rt = RectOf(badge)) rt->SetLocalScale({0.8f, 0.8f, 1});
  view->status = BuildCardBookStatus(*badge, Place::Center({150, 150}));
  auto btn = Button(root, "BtnCardBook", Place::Anchored({1, 0.5f}, {200, 56}, {-120, 0}), 22);
  view->btnCardBook = btn.button;
  view->btnText = btn.label;
  pop.infoCardBook = view;
}

// Builds two ranking panels side by side on a slide twice as wide as the mask. The mask is 920 -
// 20 = 900 wide and the slide 1800, so one panel is in view at a time and the animation shifts the
// slide by one panel.
void BuildRecord(InfoPopup& pop, GameObject& content) {
  auto* view = Section<InfoRecordView>(content, "InfoRecord", Block(588, -900), 588);
  GameObject& root = *view->gameObject();
  GameObject* mask = ui::MakeChild(root, "Mask", Place::Fill(10, 10, 10, 10));
  mask->AddComponent<engine::RectMask2D>();
  GameObject* slide = ui::MakeChild(*mask, "Slide", Place::Anchored({0, 0.5f}, {2 * (kWidth - 20), 568}, {0, 0}));
  // With the pivot on the left edge, x is the position of the slide's left side: 0 shows the
  // league panel and -900 the arena panel.
  if (auto* rt = RectOf(slide)) rt->SetPivot({0, 0.5f});
  auto album = engine::Texture::Filled(4, 4, {70, 74, 90, 255});
  view->albumTexture = album;
  // Builds one panel and stores its parts through the references passed in, so the same code
  // serves both the league and the arena members of the view.
  const auto panel = [&](std::string name, float x, engine::Ref<engine::Text>& header, engine::Ref<engine::Text>& totalHeader,
                         engine::Ref<engine::Text>& total, std::vector<InfoRecordView::Slot>& slots,
                         std::vector<engine::Ref<engine::Button>>& buttons, const char* moveName, const char* moveMark) {
    GameObject* p = ui::MakeChild(*slide, std::move(name), Place::Anchored({0, 0.5f}, {kWidth - 20, 568}, {x, 0}));
    if (auto* rt = RectOf(p)) rt->SetPivot({0, 0.5f});
    header = Label(*p, "Header", Place::Anchored({0, 1}, {560, 40}, {40, -24}), 22, engine::TextAnchor::MiddleLeft,
                   Color(0.7f, 0.8f, 1, 1));
    totalHeader = Label(*p, "TotalScoreHeader", Place::Anchored({0, 1}, {300, 36}, {60, -70}), 20);
    total = Label(*p, "TotalScore", Place::Anchored({1, 1}, {300, 36}, {-60, -70}), 24, engine::TextAnchor::MiddleRight);
    for (int i = 0; i < 5; ++i) {
      // Rows are 92 apart and 84 high, which leaves 8 between them: their y runs -140, -232, -324,
      // -416, -508.
      GameObject* row = ui::MakeChild(*p, std::to_string(i), Place::Anchored({0.5f, 1}, {kWidth - 120, 84}, {0, -140.0f - 92 * i}));
      ui::AddImage(*row, ui::Look::Of(Color(0.22f, 0.24f, 0.31f, 1)));
      InfoRecordView::Slot slot;
      slot.album = ui::MakeRawImage(*row, "Album", Place::Anchored({0, 0.5f}, {72, 72}, {40, 0}), album);
      slot.name = Label(*row, "Name", Place::Anchored({0, 0.5f}, {420, 40}, {140, 0}), 22);
      slot.score = Label(*row, "Score", Place::Anchored({1, 0.5f}, {200, 40}, {-80, 0}), 22, engine::TextAnchor::MiddleRight);
      slot.arrow = Label(*row, "Arrow", Place::Anchored({1, 0.5f}, {30, 40}, {-24, 0}), 24)->gameObject();
      slot.arrow->GetComponent<engine::Text>()->SetText("›");
      // An invisible button covers the whole row, so a tap anywhere on it counts. As the first
      // sibling it lies beneath the album and the texts.
      auto b = ui::MakeButton(*row, "Button", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0)), {}, "");
      b.button->transform()->SetAsFirstSibling();
      // Buttons and slots grow together in this loop, so the same index in both lists means the
      // same row.
      buttons.emplace_back(b.button);
      slots.push_back(std::move(slot));
    }
    auto move = Button(*p, moveName, Place::Anchored({1, 1}, {56, 40}, {-40, -24}), 24);
    move.label->SetText(moveMark);
    // The panels are built league first, so entry 0 is the button that leads to the arena and
    // entry 1 the one that leads back.
    view->moveButtons.emplace_back(move.button);
  };
  panel("League", 0, view->header, view->totalScoreHeader, view->totalScore, view->slots, view->recordButtons,
        "Button_Right", "›");
  panel("Arena", kWidth - 20, view->arenaHeader, view->arenaTotalScoreHeader, view->arenaTotalScore, view->arenaSlots,
        view->arenaRecordButtons, "Button_Left", "‹");
  // Looks the panel up by the name given in the call just above, so the name and the order of
  // these lines have to be kept together.
  view->arenaScoreButtonBase = slide->transform()->Find("Arena")->gameObject();
  auto* anim = slide->AddComponent<engine::Animation>();
  // Otherwise the slide could start moving by itself as soon as it becomes active.
  anim->SetPlayAutomatically(false);
  const float away = -(kWidth - 20);
  // The two clips mirror each other: moving right takes x from 0 to -900 and moving left takes it
  // from -900 back to 0, each in 0.3 seconds.
  for (auto [name, from, to] : {std::tuple{InfoRecordView::kMoveRight, 0.0f, away},
                                std::tuple{InfoRecordView::kMoveLeft, away, 0.0f}}) {
    // Played once: the slide keeps its last frame and the clip stops, which
    // ends the slide's wait for it.
    auto clip = std::make_shared<engine::AnimationClip>(name, 0.3f);
    clip->SetWrapMode(engine::WrapMode::Once);
    // The empty path makes the curve act on the slide itself, which carries the animation, and not
    // on a child.
    clip->AddCurve({"", engine::AnimatedProperty::AnchoredPositionX, {{0, from}, {0.3f, to}}, false});
    anim->AddClip(clip, name);
  }
  view->rankingAnimation = anim;
  pop.infoRecord = view;
}

// Builds the settings as one block, because Layout moves the group as a whole and the sections
// inside keep fixed places. Five slots of 180 give it a height of 900.
void BuildSettings(InfoPopup& pop, GameObject& content) {
  constexpr float h = 180;
  GameObject* group = ui::MakeChild(content, "Settings", Block(5 * h, -1500));
  using E = InfoPopup::EVENT;
  // The popup's toggle rows are indexed by the EVENT value, so the array has to be large enough
  // for each event used here.
  const auto row = [&](E e) -> InfoPopup::ToggleRow& { return pop.toggleRows[static_cast<size_t>(e)]; };
  // Slot i starts 180 * i below the group's top. A section is 172 high, which leaves 8 between
  // neighbours; slot 2, for example, is placed at -364.
  const auto at = [&](int i) { return Place::Anchored({0.5f, 1}, {kWidth, h - 8}, {0, -4 - h * i}); };
  {
    auto* v = Section<InfoSyncView>(*group, "InfoSync", at(0), h);
    engine::Ref<engine::Text>* labels[2] = {&v->bgmDefault, &v->bgmSlower};
    ToggleRow(*v->gameObject(), "BgmSync", -10, v->bgmHeader, v->toggles, labels);
    v->touchHeader = Label(*v->gameObject(), "TouchHeader", Place::Anchored({0, 1}, {330, 50}, {50, -104}), 22);
    auto b = Button(*v->gameObject(), "BtnTouchSync", Place::Anchored({0, 1}, {310, 48}, {400, -104}));
    v->btnTouchSync = b.button;
    v->btnTouchSyncText = b.label;
    // Copies references to the same toggles the view uses. It must come after ToggleRow has filled
    // them, or the row would receive empty references.
    row(E::BgmSync).toggles = v->toggles;
    pop.infoSync = v;
  }
  {
    auto* v = Section<InfoOptionView>(*group, "InfoOption", at(1), h);
    engine::Ref<engine::Text>* labels[2] = {&v->graphicHigh, &v->graphicLow};
    ToggleRow(*v->gameObject(), "Graphic", -10, v->graphicHeader, v->toggles, labels);
    v->languageHeader = Label(*v->gameObject(), "LanguageHeader", Place::Anchored({0, 1}, {330, 50}, {50, -104}), 22);
    auto b = Button(*v->gameObject(), "BtnLanguage", Place::Anchored({0, 1}, {310, 48}, {400, -104}));
    v->btnLanguage = b.button;
    v->btnLanguageText = b.label;
    row(E::Graphic).toggles = v->toggles;
    pop.infoOption = v;
  }
  {
    auto* v = Section<InfoSyncSimpleNoticeView>(*group, "InfoOption2", at(2), h);
    engine::Ref<engine::Text>* bt[2] = {&v->bluetoothON_Name, &v->bluetoothOFF_Name};
    ToggleRow(*v->gameObject(), "Bluetooth", -10, v->bluetoothHeader, v->bluetoothToggles, bt);
    engine::Ref<engine::Text>* sn[2] = {&v->simpleNoticeON_Name, &v->simpleNoticeOFF_Name};
    ToggleRow(*v->gameObject(), "SimpleNotice", -100, v->simpleNoticeHeader, v->simpleNoticeToggles, sn);
    auto b = Button(*v->gameObject(), "BtnBluetoothConfig", Place::Anchored({1, 1}, {150, 44}, {-30, -16}), 18);
    v->bluetoothConfigBtn = b.button;
    v->bluetoothConfigBtnName = b.label;
    // The delay button sits right of the earphone toggles.
    if (auto* rt = RectOf(v->gameObject()->transform()->Find("Bluetooth")->gameObject()))
      rt->SetAnchoredPosition({-20, -10});
    row(E::Bluetooth).toggles = v->bluetoothToggles;
    row(E::SimpleNotice).toggles = v->simpleNoticeToggles;
    pop.infoOption2 = v;
  }
  // Serves views that hold their texts as triples: entry 0 is the header, and entries 1 and 2 are
  // the labels of toggles 0 and 1.
  const auto twoGroups = [&](auto* v, const char* first, const char* second) {
    engine::Ref<engine::Text>* a[2] = {&v->firstTexts[1], &v->firstTexts[2]};
    ToggleRow(*v->gameObject(), first, -10, v->firstTexts[0], v->firstToggles, a);
    engine::Ref<engine::Text>* b[2] = {&v->secondTexts[1], &v->secondTexts[2]};
    ToggleRow(*v->gameObject(), second, -100, v->secondTexts[0], v->secondToggles, b);
  };
  {
    auto* v = Section<InfoMusicInventoryView>(*group, "InfoOption3", at(3), h);
    twoGroups(v, "MusicInfo", "Inventory");
    row(E::MusicInfo).toggles = v->firstToggles;
    row(E::InventorySort).toggles = v->secondToggles;
    pop.infoOption3 = v;
  }
  {
    auto* v = Section<InfoSoundView>(*group, "InfoSound", at(4), h);
    twoGroups(v, "Bgm", "Effect");
    row(E::Bgm).toggles = v->firstToggles;
    row(E::Effect).toggles = v->secondToggles;
    pop.infoSound = v;
  }
  {
    // Not filled and not shown; kept for its place in the group.
    auto* v = Section<InfoSortingView>(*group, "InfoSorting", at(5), h);
    // No entry of toggleRows is filled from this section. Its slot 5 begins at the end of the
    // group's 900, so showing it would also need a taller group.
    v->bindToggles = false;
    twoGroups(v, "GroupSorting", "MusicSorting");
    v->gameObject()->SetActive(false);
    pop.infoSorting = v;
  }
}

// Builds one full-size panel for each kind of account, all on the same area. Only the first starts
// active; the view holds the rest for switching.
void BuildAccount(InfoPopup& pop, GameObject& content) {
  auto* view = Section<InfoAccountView>(content, "InfoAccount", Block(269, -2200), 269);
  using A = InfoAccountView::EVENT;
  struct Panel {
    const char* name;
    int headers;
    std::vector<A> events;
  };
  // The buttons in the order of the panel's label list. A member leaves
  // from their own panel as a guest does.
  const Panel panels[] = {
      {"Guest", 2, {A::Support, A::Login, A::Signup, A::ClearData, A::Leave}},
      {"Regular", 2, {A::Support, A::Login, A::ChangeEmail, A::ChangePassword, A::Logout, A::ClearData, A::Leave}},
      {"RegularGoogle", 1, {A::Support, A::Login, A::Logout, A::ClearData, A::RegularGoogleSignout}},
      {"RegularFacebook", 1, {A::Support, A::Login, A::Logout, A::ClearData, A::RegularFacebookSignout}},
      {"RegularApple", 1, {A::Support, A::Login, A::Logout, A::ClearData, A::RegularAppleSignout}},
  };
  // The panel's place in the array is its index in view->members, so reordering the array changes
  // which account kind gets which buttons, and members must have room for all the entries.
  for (size_t k = 0; k < std::size(panels); ++k) {
    const Panel& panel = panels[k];
    InfoAccountView::Member& m = view->members[k];
    GameObject* go = ui::MakeChild(*view->gameObject(), panel.name, Place::Fill());
    m.gameObject = go;
    for (int i = 0; i < panel.headers; ++i)
      m.headers.emplace_back(Label(*go, "Header" + std::to_string(i), Place::Anchored({0, 1}, {kWidth - 60, 36},
                                                                                     {30, -26.0f - 38 * i}),
                                   i == 0 ? 22 : 18, engine::TextAnchor::MiddleLeft,
                                   i == 0 ? Color(0.7f, 0.8f, 1, 1) : Color(0.85f, 0.85f, 0.85f, 1)));
    // Three buttons a row; a third row draws the rows closer and higher so
    // that they stay inside the section.
    const bool threeRows = panel.events.size() > 6;
    for (size_t i = 0; i < panel.events.size(); ++i) {
      // Columns are at x -290, 0 and 290. For a panel with one header and five buttons, button 4
      // is in row 1 and column 1, giving x 0 and y -10 - 68 + 20 = -58. A single header leaves
      // more room above, hence the shift by 20.
      const float x = -290.0f + 290 * static_cast<float>(i % 3);
      const float y = (threeRows ? 10.0f : -10.0f) - (threeRows ? 60.0f : 68.0f) * static_cast<float>(i / 3) +
                      (panel.headers == 1 ? 20 : 0);
      auto b = Button(*go, "Btn" + std::to_string(i), Place::Center({270, 54}, {x, y}), 20);
      m.buttons.emplace_back(b.button);
      m.buttonLabels.emplace_back(b.label);
      // Buttons, labels and events are filled in step, so index i names the same button in all
      // three lists.
      m.events.push_back(panel.events[i]);
    }
    go->SetActive(k == 0);
  }
  pop.infoAccount = view;
}

// Runs when the template is instantiated or prepared by the resources. The common frame has to be
// built first, because the title, message, buttons and contents adjusted below are created by it.
void BuildInfo(GameObject& root) {
  auto* pop = root.AddComponent<InfoPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject* contents = pop->contentsBase.get();
  if (auto* rt = RectOf(contents)) rt->SetSizeDelta(InfoPopup::kFrameSize);
  // The title and X are placed from the frame's top (the X from its right
  // corner), so that they follow the frame when it is fitted to the screen.
  const auto fromTop = [](engine::RectTransform* rt, engine::Vector2 anchor, engine::Vector2 at) {
    if (!rt) return;
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetAnchoredPosition(at);
  };
  fromTop(RectOf(pop->titleBase.get()), {0.5f, 1}, {0, -38});
  pop->messageBase->SetActive(false);
  if (GameObject* ok = pop->btnOk.gameObject.get()) ok->SetActive(false);
  fromTop(RectOf(pop->btnX.gameObject.get()), {1, 1}, {-35, -30});
  // The scroll view arranges nothing by itself; Layout sets the positions and the content's
  // height. The size given here is the design size, which FitToScreen later adapts.
  auto scroll = ui::MakeScrollView(*contents, "Scroll", Place::Center(InfoPopup::kScrollSize, {0, -30}), true,
                                   ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0.25f)));
  pop->scroller = scroll.scroll;
  pop->scrollArea = scroll.viewport->gameObject();
  pop->scrollContent = scroll.content;
  GameObject& content = *scroll.content->gameObject();
  // The content starts at the height of the fixed part and grows once Layout has counted the
  // visible blocks.
  scroll.content->SetSizeDelta({0, InfoPopup::basicSize});
  BuildBasic(*pop, content);
  BuildOfficial(*pop, content);
  // The end of the fixed part: a thin rule whose bottom edge is the fixed
  // part's height.
  engine::Image* rule = ui::MakeImage(content, "LastFixedItem", Block(4, -InfoPopup::basicSize + 2),
                                      ui::Look::Of(Color(1, 1, 1, 0.15f)));
  // Layout stacks from this rule. Its centre is at -basicSize + 2 and its height is 4, so its
  // lower edge is at -basicSize, the same number Layout starts its total from. Changing one
  // without the other would leave a gap or an overlap.
  pop->lastFixedItem = RectOf(rule->gameObject());
  // The vertical positions given to the card book, record, settings and account blocks hold only
  // until Layout runs, which replaces them for the visible ones.
  BuildCardBook(*pop, content);
  BuildRecord(*pop, content);
  BuildSettings(*pop, content);
  BuildAccount(*pop, content);
  // Anchored to the content's bottom edge, so it follows when Layout changes the height and needs
  // no step of its own there.
  Place line = Place::Anchored({0.5f, 0}, {kWidth - 40, 4}, {0, 6});
  pop->bottomLine = ui::MakeImage(content, "BottomLine", line, ui::Look::Of(Color(0.7f, 0.8f, 1, 0.6f)))->gameObject();
}

}  // namespace

// Registers the builders under the popup base path plus the popup's name. This has to happen
// before any of these popups is loaded by name.
void RegisterInfoPopupTemplate() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + InfoPopup::kPopup, &BuildInfo);
  RegisterEditPopupTemplate();
  // The one-button notices of a linked account that must be unlinked first.
  for (const char* name : {"Custom/Popup_GoogleSignState_1Btn", "Custom/Popup_FacebookSignState_1Btn",
                           "Custom/Popup_AppleSignState_1Btn"})
    engine::Resources::RegisterTemplate(base + name, [](GameObject& root) {
      // These notices use the plain Popup class, with no sections or parameters of their own. All
      // names in the loop share one builder, so they differ only by the name they are loaded
      // under.
      auto* pop = root.AddComponent<Popup>();
      BuildPopupFrame(root, *pop, false, 1);
    });
  // Unlinking a social identity: the two-line notice, then the two-line
  // question.
  for (const char* name : {"Custom/Popup_GoogleSign_Out", "Custom/Popup_FacebookSign_Out",
                           "Custom/Popup_AppleSign_Out"})
    engine::Resources::RegisterTemplate(base + name, [](GameObject& root) {
      auto* pop = root.AddComponent<Popup>();
      BuildPopupFrame(root, *pop, false, 2);
    });
  engine::Resources::RegisterTemplate(base + "Custom/Popup_2Text_2Btn", [](GameObject& root) {
    auto* pop = root.AddComponent<Popup>();
    // The one template here whose frame is built with true, for a question with two buttons, where
    // the notices above pass false.
    BuildPopupFrame(root, *pop, true, 2);
  });
}

}  // namespace gn
