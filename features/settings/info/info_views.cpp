/*
 * Fills the panels of an info and settings screen from parameter records and turns presses on
 * their controls into numbered events. GetParam hands out an emptied record kept in the view, and
 * Refresh copies a record to the widgets, doing nothing when given null. Awake connects buttons
 * and toggles to Raise, which carries an event number and an integer payload. Refreshes that
 * select toggles clear isInit while they do so, because the toggle listeners stay silent as long
 * as it is false. The record section also loads album images and plays slide animations under the
 * loading indicator.
 */
#include "features/settings/info/info_views.h"

#include <charconv>
#include <utility>

#include "foundation/coroutine_task_manager.h"
#include "app/ui/flow_title.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/tasks/task.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/account/player/special_user_control.h"
#include "features/card_book/emblem.h"
#include "features/league/league_class_view.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

// A ref that yields null is skipped, so a layout may leave out a text without the callers having
// to check.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

// Accepts a ref to a game object or to a component; for a component the owning game object is
// switched, which also hides whatever else sits on that object. The compile-time branch is needed
// because the two cases reach the object differently.
template <class T>
void SetShown(const engine::Ref<T>& ref, bool on) {
  if (T* t = ref.get()) {
    engine::GameObject* go = nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) go = t;
    else go = t->gameObject();
    // SetActive is called only when the object's own flag differs, so repeated refreshes with the
    // same state cause no activation changes.
    if (go && go->activeSelf() != on) go->SetActive(on);
  }
}

// A parameter record emptied for the next refresh, made on first use. Made
// from a value: clang judges a nested record's default construction inside
// its view, before the record's member initialisers are complete.
template <class P>
P& Emptied(std::optional<P>& buffer) {
  // emplace destroys the record held before, so a reference from an earlier GetParam call on the
  // same view must not be used after the next one.
  buffer.emplace(P{});
  return *buffer;
}

}  // namespace

// Turns the chosen toggle on before turning the other off, so the pair does not pass through a
// state with both off. With toggle 0 on and index 1, the first loop sets toggle 1 and the second
// clears toggle 0. An index other than 0 or 1 matches neither, so the first loop does nothing and
// the second switches off whichever is on.
void SelectToggle(const std::array<engine::Ref<engine::Toggle>, 2>& toggles, int32_t index) {
  for (int32_t i = 0; i < 2; ++i)
    if (engine::Toggle* t = toggles[static_cast<size_t>(i)].get()) {
      if (i == index) t->SetIsOn(true);
    }
  for (int32_t i = 0; i < 2; ++i)
    if (engine::Toggle* t = toggles[static_cast<size_t>(i)].get()) {
      if (i != index && t->isOn()) t->SetIsOn(false);
    }
}

// ---- InfoSectionView ----

void InfoSectionView::SetPositionY(float y) {
  // The position is read, changed and written back so that x keeps its value. An object without a
  // RectTransform is left alone.
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) {
    engine::Vector2 at = rt->anchoredPosition();
    at.y = y;
    rt->SetAnchoredPosition(at);
  }
}

// Adds one listener per toggle, all raising the same event; the payload tells the toggles apart.
// Each call adds listeners again, so it belongs in one-time setup such as Awake, not in Refresh.
void InfoSectionView::BindToggles(const std::array<engine::Ref<engine::Toggle>, 2>& toggles, int32_t event) {
  engine::Ref<InfoSectionView> self(this);
  for (const auto& ref : toggles) {
    engine::Toggle* toggle = ref.get();
    if (!toggle) continue;
    // The object is kept rather than its number, so the name is read when the toggle changes, not
    // when it is bound.
    engine::Ref<engine::GameObject> obj(toggle->gameObject());
    toggle->onValueChanged().AddListener([self, obj, event](bool on) {
      InfoSectionView* view = self.get();
      engine::GameObject* o = obj.get();
      // Switching a pair changes two toggles, one on and one off. Dropping the off change makes
      // one press raise one event.
      if (!view || !o || !on || !view->isInit) return;
      int32_t index = -1;
      const std::string& name = o->name();
      // The payload is the toggle object's name read as a decimal number, so these objects must
      // have purely numeric names. "1" yields 1; "1b" stops before the end and an empty name fails
      // to parse, and both raise nothing.
      const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
      if (ec != std::errc() || end != name.data() + name.size()) return;
      view->Raise(event, index);
    });
  }
}

// Unlike the toggle listeners, this one does not look at isInit, so a button press is raised
// whatever its state. The payload is fixed at binding time.
void InfoSectionView::BindButton(const engine::Ref<engine::Button>& button, int32_t event, int32_t payload) {
  engine::Ref<InfoSectionView> self(this);
  if (engine::Button* b = button.get())
    b->onClick().AddListener([self, event, payload] {
      if (InfoSectionView* view = self.get()) view->Raise(event, payload);
    });
}

// ---- InfoBasicView ----

InfoBasicView::Param& InfoBasicView::GetParam() { return Emptied(paramBuffer); }

void InfoBasicView::Awake() {
  BindButton(btnEdit, static_cast<int32_t>(EVENT::Edit));
  BindButton(btnReward, static_cast<int32_t>(EVENT::RewardInfo));
}

void InfoBasicView::Refresh(const Param* p) {
  if (!p) return;
  if (Profile* face = profile.get()) face->UpdateFace(p->profilePath);
  // Another player's nickname is outside text: the nickname widget shows it
  // as plain text.
  if (NickName* nick = nickname.get())
    nick->SetNickName(SpecialUserControl::GetNickNameParam(p->nickname, p->specialUserCode), false, 0);
  SetShown(btnEdit, p->isEditVisible);
  // Visibility is settled first; a hidden badge then keeps its old index, light and class name
  // until a refresh shows it again.
  SetShown(leagueClass, p->isLeagueVisible);
  if (p->isLeagueVisible)
    if (LeagueClassView* badge = leagueClass.get()) {
      badge->SetIndex(p->trophyIndex);
      badge->SetUseLight(p->useTrophyLight);
      badge->SetClassName(p->className);
    }
}

// ---- InfoOfficialView ----

InfoOfficialView::Param& InfoOfficialView::GetParam() { return Emptied(paramBuffer); }

void InfoOfficialView::Refresh(const Param* p) {
  if (!p) return;
  SetText(groupHeader, p->groupHeader);
  SetText(leaderCardHeader, p->leaderCardHeader);
  SetShown(groupName, !p->groupName.empty());
  // An empty group name only hides the title, whose old text stays in place unseen. The artist and
  // theme texts below are overwritten even when empty.
  if (FlowTitle* title = groupName.get(); title && !p->groupName.empty()) title->SetText(p->groupName);
  // No emblem without a group.
  SetShown(emblem, p->emblemPath != nullptr);
  if (Emblem* e = emblem.get(); e && p->emblemPath) e->UpdateEmblem(p->emblemPath.get(), Emblem::DIRECTION::Right);
  SetShown(artistName, !p->artistName.empty());
  SetText(artistName, p->artistName);
  SetShown(themeName, !p->themeName.empty());
  SetText(themeName, p->themeName);
  if (CardSmallView* c = card.get()) {
    // The nested card is driven by the same protocol as the sections: take its record, copy the
    // prepared values into it, then refresh it with that record.
    CardSmallView::Params& q = c->GetParam();
    q = p->cardParams;
    c->Refresh(&q);
  }
}

// ---- InfoCardBookView ----

InfoCardBookView::Param& InfoCardBookView::GetParam() { return Emptied(paramBuffer); }

void InfoCardBookView::Awake() { BindButton(btnCardBook, static_cast<int32_t>(EVENT::CardBook)); }

void InfoCardBookView::Refresh(const Param* p) {
  if (!p) return;
  SetText(header, p->header);
  SetText(btnText, p->btnText);
  if (FlowTitle* title = groupName.get()) title->SetText(p->groupName);
  SetShown(status, p->statusParams.has_value());
  // Without status parameters the status block is hidden and not refreshed, so the optional is
  // dereferenced only when it holds a value.
  if (CardBookStatusView* s = status.get(); s && p->statusParams) {
    CardBookStatusView::Param& q = s->GetParam();
    q = *p->statusParams;
    s->Refresh(&q);
  }
}

// ---- InfoRecordView ----

InfoRecordView::Param& InfoRecordView::GetParam() { return Emptied(paramBuffer); }

// Each slot's refs are passed one by one because they sit inside a nested record. A ref added to
// Slot or to this view is not visited until it is listed here.
void InfoRecordView::VisitRefs(engine::RefVisitor& v) {
  v(header, arenaHeader, totalScoreHeader, totalScore, arenaTotalScoreHeader, arenaTotalScore, rankingAnimation,
    arenaScoreButtonBase);
  for (auto* list : {&slots, &arenaSlots})
    for (Slot& s : *list) v(s.album, s.name, s.score, s.arrow);
  for (auto* list : {&recordButtons, &arenaRecordButtons, &moveButtons})
    for (auto& b : *list) v(b);
}

void InfoRecordView::Awake() {
  // The payload is the button's position in its list. Refresh pairs slot, button and record by the
  // same position, so payload 2 means the third entry of slotParams; reordering one list alone
  // would break that match.
  for (size_t i = 0; i < recordButtons.size(); ++i)
    BindButton(recordButtons[i], static_cast<int32_t>(EVENT::MusicRecord), static_cast<int32_t>(i));
  for (size_t i = 0; i < arenaRecordButtons.size(); ++i)
    BindButton(arenaRecordButtons[i], static_cast<int32_t>(EVENT::ArenaMusicRecord), static_cast<int32_t>(i));
  engine::Ref<InfoRecordView> self(this);
  for (auto& ref : moveButtons)
    if (engine::Button* b = ref.get()) {
      // The listener passes on the pressed object, since the slide direction is decided from its
      // name.
      engine::Ref<engine::GameObject> go(b->gameObject());
      b->onClick().AddListener([self, go] {
        if (InfoRecordView* view = self.get()) view->OnClickRecordMove(go.get());
      });
    }
}

// Detaches the textures from the images and gives up the slot's share of each load target, so the
// destroyed view no longer holds on to either.
void InfoRecordView::OnDestroy() {
  for (auto* list : {&slots, &arenaSlots})
    for (Slot& s : *list) {
      if (engine::RawImage* image = s.album.get()) image->SetTexture(nullptr);
      s.album = nullptr;
      s.target.reset();
    }
}

// Shows one record, or clears the slot when record is null. A record counts as filled only if it
// has an album path: without one its name still appears, but the score reads "-", the arrow is
// hidden and the button cannot be pressed.
void InfoRecordView::FillSlot(Slot& slot, engine::Button* button, const Record* record) {
  engine::RawImage* album = slot.album.get();
  const bool filled = record && record->albumPath;
  // The default texture goes in first, so a slot that held an album earlier does not keep showing
  // it when the new record has none.
  if (album) album->SetTexture(albumTexture);
  if (filled && album) {
    // The target wraps the slot's image and is created once, then reused by later refreshes of the
    // same slot.
    if (!slot.target) slot.target = std::make_shared<RawImageTextureTarget>(album);
    URLsControl::SetCdnTexture(slot.target, record->albumPath.get(), albumTexture, {}, false, true, {});
  }
  SetText(slot.name, record ? record->name : std::string());
  SetText(slot.score, filled ? Ext::String::StringExtension::ToCommaSeparatedStringI(record->score, 3) : "-");
  SetShown(slot.arrow, filled);
  if (button) button->SetInteractable(filled);
}

void InfoRecordView::Refresh(const Param* p) {
  if (!p) return;
  SetText(header, p->header);
  SetText(totalScoreHeader, p->totalScoreHeader);
  SetText(totalScore, Ext::String::StringExtension::ToCommaSeparatedStringI(p->totalScore, 3));
  const auto fill = [this](std::vector<Slot>& list, std::vector<engine::Ref<engine::Button>>& buttons,
                           const std::vector<Record>& records) {
    // The loop runs over the slots, not the records. With three slots and two records the third
    // slot gets null and is cleared, while records beyond the last slot are ignored. A slot
    // without a matching button is still filled.
    for (size_t i = 0; i < list.size(); ++i)
      FillSlot(list[i], i < buttons.size() ? buttons[i].get() : nullptr, i < records.size() ? &records[i] : nullptr);
  };
  fill(slots, recordButtons, p->slotParams);
  fill(arenaSlots, arenaRecordButtons, p->arenaSlotParams);
  // The arena block's texts; shown where the popup has them.
  SetText(arenaHeader, p->arenaHeader);
  SetText(arenaTotalScoreHeader, p->arenaTotalScoreHeader);
  SetText(arenaTotalScore, Ext::String::StringExtension::ToCommaSeparatedStringI(p->arenaTotalScore, 3));
}

namespace {

// Keeps the loading indicator up while the slide plays. The ref is taken by value so that the
// coroutine owns its copy across suspensions; a reference parameter could dangle after the first
// wait.
engine::Task WatchSlide(engine::Ref<engine::Animation> anim) {
  LoadingIndicator::Active();
  for (;;) {
    // Waiting comes before the check, so the indicator lasts at least until the end of one frame.
    // The ref is then looked up again, as the animation may have vanished in the meantime, and
    // that also ends the loop so Complete is still reached.
    co_await engine::EndOfFrame{};
    engine::Animation* a = anim.get();
    if (!a || !a->isPlaying()) break;
  }
  LoadingIndicator::Complete();
}

}  // namespace

// Chooses the clip by the pressed object's exact name, so renaming those buttons in the layout
// disables the slide. Another name returns before the task is added, leaving the loading indicator
// untouched.
void InfoRecordView::OnClickRecordMove(engine::GameObject* go) {
  engine::Animation* anim = rankingAnimation.get();
  if (!go || !anim) return;
  if (go->name() == "Button_Right") anim->Play(kMoveRight);
  else if (go->name() == "Button_Left") anim->Play(kMoveLeft);
  else return;
  // Added after Play, because the watcher stops as soon as it finds the animation not playing.
  CoroutineTaskManager::AddTask(WatchSlide(engine::Ref<engine::Animation>(anim)));
}

// ---- the settings sections ----

InfoSyncView::Param& InfoSyncView::GetParam() { return Emptied(paramBuffer); }

void InfoSyncView::VisitRefs(engine::RefVisitor& v) {
  v(bgmHeader, bgmDefault, bgmSlower, touchHeader, btnTouchSyncText, toggles[0], toggles[1], btnTouchSync);
}

void InfoSyncView::Awake() {
  BindToggles(toggles, static_cast<int32_t>(EVENT::Select));
  BindButton(btnTouchSync, static_cast<int32_t>(EVENT::TouchSync));
}

void InfoSyncView::Refresh(const Param* p) {
  if (!p) return;
  SetText(bgmHeader, p->bgmHeader);
  SetText(bgmDefault, p->bgmDefault);
  SetText(bgmSlower, p->bgmSlower);
  SetText(touchHeader, p->touchHeader);
  SetText(btnTouchSyncText, p->btnTouchSyncText);
  const bool wasInit = isInit;
  // Closed so that selecting a toggle from data is not raised as if the player had pressed it, and
  // opened again right after. Moving SelectToggle outside this pair would echo each refresh back
  // as a Select event.
  isInit = false;
  // The index is used unmapped here, so a value other than 0 or 1 leaves both toggles off.
  SelectToggle(toggles, p->syncIndex);
  isInit = true;
  (void)wasInit;
}

InfoOptionView::Param& InfoOptionView::GetParam() { return Emptied(paramBuffer); }

void InfoOptionView::VisitRefs(engine::RefVisitor& v) {
  v(graphicHeader, graphicHigh, graphicLow, languageHeader, btnLanguageText, toggles[0], toggles[1], btnLanguage);
}

void InfoOptionView::Awake() {
  BindToggles(toggles, static_cast<int32_t>(EVENT::Select));
  BindButton(btnLanguage, static_cast<int32_t>(EVENT::Language));
}

void InfoOptionView::Refresh(const Param* p) {
  if (!p) return;
  SetText(graphicHeader, p->graphicHeader);
  SetText(graphicHigh, p->graphicHigh);
  SetText(graphicLow, p->graphicLow);
  SetText(languageHeader, p->languageHeader);
  SetText(btnLanguageText, p->btnLanguageText);
  isInit = false;
  // Only -1 selects toggle 0; every other value, including 0, selects toggle 1.
  SelectToggle(toggles, p->graphicIndex == -1 ? 0 : 1);
  isInit = true;
}

InfoSyncSimpleNoticeView::Param& InfoSyncSimpleNoticeView::GetParam() { return Emptied(paramBuffer); }

void InfoSyncSimpleNoticeView::VisitRefs(engine::RefVisitor& v) {
  v(bluetoothHeader, bluetoothON_Name, bluetoothOFF_Name, simpleNoticeHeader, simpleNoticeON_Name,
    simpleNoticeOFF_Name, bluetoothConfigBtnName, bluetoothConfigBtn);
  v(bluetoothToggles[0], bluetoothToggles[1], simpleNoticeToggles[0], simpleNoticeToggles[1]);
}

void InfoSyncSimpleNoticeView::Awake() {
  // The two pairs use numerically named toggles alike, so the event number is what separates them;
  // the payload alone would be ambiguous.
  BindToggles(bluetoothToggles, static_cast<int32_t>(EVENT::BluetoothEarphones_Tog));
  BindToggles(simpleNoticeToggles, static_cast<int32_t>(EVENT::SimpleNotice));
  BindButton(bluetoothConfigBtn, static_cast<int32_t>(EVENT::BluetoothEarphones_Btn));
}

void InfoSyncSimpleNoticeView::Refresh(const Param* p) {
  if (!p) return;
  SetText(bluetoothHeader, p->bluetoothHeader);
  SetText(bluetoothON_Name, p->bluetoothON_Name);
  SetText(bluetoothOFF_Name, p->bluetoothOFF_Name);
  SetText(simpleNoticeHeader, p->simpleNoticeHeader);
  SetText(simpleNoticeON_Name, p->simpleNoticeON_Name);
  SetText(simpleNoticeOFF_Name, p->simpleNoticeOFF_Name);
  SetText(bluetoothConfigBtnName, p->bluetoothConfigBtnName);
  // One closed stretch covers both pairs, since they share the single isInit flag.
  isInit = false;
  SelectToggle(bluetoothToggles, p->bluetoothSelectIndex);
  SelectToggle(simpleNoticeToggles, p->simpleNoticeSelectIndex);
  isInit = true;
}

void InfoTwoGroupView::VisitRefs(engine::RefVisitor& v) {
  for (auto& t : firstTexts) v(t);
  for (auto& t : secondTexts) v(t);
  v(firstToggles[0], firstToggles[1], secondToggles[0], secondToggles[1]);
}

void InfoTwoGroupView::Awake() {
  // With bindToggles off no listeners are added, and the toggles of this view raise nothing.
  if (!bindToggles) return;
  // The first group raises event 0 and the second event 1, so the events of views built on this
  // one must follow that numbering.
  BindToggles(firstToggles, 0);
  BindToggles(secondToggles, 1);
}

// Writes the labels of both groups and, if select is set, their toggles. Label 0 is the header,
// label 1 belongs to toggle 0 and label 2 to toggle 1. Without select, the toggles and isInit stay
// as they are.
void InfoTwoGroupView::Draw(const Param& p, bool select) {
  const std::array<const std::string*, 3> first{&p.firstHeader, &p.firstOn, &p.firstOff};
  const std::array<const std::string*, 3> second{&p.secondHeader, &p.secondOn, &p.secondOff};
  for (size_t i = 0; i < 3; ++i) {
    SetText(firstTexts[i], *first[i]);
    SetText(secondTexts[i], *second[i]);
  }
  if (!select) return;
  isInit = false;
  // Index 0 selects toggle 0 and any other value toggle 1, so exactly one is chosen; an index of 5
  // acts like 1.
  SelectToggle(firstToggles, p.firstIndex == 0 ? 0 : 1);
  SelectToggle(secondToggles, p.secondIndex == 0 ? 0 : 1);
  isInit = true;
}

InfoMusicInventoryView::Param& InfoMusicInventoryView::GetParam() { return Emptied(paramBuffer); }

void InfoMusicInventoryView::Refresh(const Param* p) {
  if (!p) return;
  // The values are positional and must keep the order of the shared record: three texts per group,
  // then the two indexes.
  Draw({p->musicHeader, p->musicON_Name, p->musicOFF_Name, p->inventoryHeader, p->inventoryON_Name,
        p->inventoryOFF_Name, p->musicSelectIndex, p->inventorySelectIndex},
       true);
}

InfoSoundView::Param& InfoSoundView::GetParam() { return Emptied(paramBuffer); }

// In the sound groups toggle 0 is "off" and toggle 1 "on"; the labels follow
// the toggles' positions.
void InfoSoundView::Refresh(const Param* p) {
  if (!p) return;
  // The off label is passed where the shared record expects the first toggle's text. A bgmIndex of
  // 1 therefore selects toggle 1, which carries bgmOn.
  Draw({p->bgmHeader, p->bgmOff, p->bgmOn, p->effectHeader, p->effectOff, p->effectOn, p->bgmIndex, p->effectIndex},
       true);
}

InfoSortingView::Param& InfoSortingView::GetParam() { return Emptied(paramBuffer); }

void InfoSortingView::Refresh(const Param* p) {
  if (!p) return;
  // The two zeros only fill the index fields; with select false they are never read.
  Draw({p->groupHeader, p->groupOn, p->groupOff, p->musicHeader, p->musicOn, p->musicOff, 0, 0}, false);
}

// ---- InfoAccountView ----

InfoAccountView::Param& InfoAccountView::GetParam() { return Emptied(paramBuffer); }

void InfoAccountView::VisitRefs(engine::RefVisitor& v) {
  for (Member& m : members) {
    v(m.gameObject);
    for (auto& b : m.buttons) v(b);
    for (auto& l : m.buttonLabels) v(l);
    for (auto& h : m.headers) v(h);
  }
}

// Binds the buttons of every member, hidden ones included, so a later change of type needs no new
// binding. Button i raises event i of its member, and buttons beyond the event list stay unbound.
void InfoAccountView::Awake() {
  for (Member& m : members)
    for (size_t i = 0; i < m.buttons.size() && i < m.events.size(); ++i)
      BindButton(m.buttons[i], static_cast<int32_t>(m.events[i]));
}

void InfoAccountView::Refresh(const Param* p) {
  if (!p) return;
  // The type doubles as an index into members, so the enum values and the member order must agree.
  // A value out of range, or a negative one turned huge by the cast, matches no member: all are
  // hidden and the function returns below.
  const auto shown = static_cast<size_t>(p->type);
  for (size_t i = 0; i < members.size(); ++i) SetShown(members[i].gameObject, i == shown);
  if (shown >= members.size() || !members[shown].gameObject) return;
  Member& m = members[shown];
  // Widgets beyond the supplied texts are emptied, so nothing from an earlier refresh remains.
  // With three headers and two texts, the third becomes blank.
  for (size_t i = 0; i < m.headers.size(); ++i) SetText(m.headers[i], i < p->headers.size() ? p->headers[i] : "");
  for (size_t i = 0; i < m.buttonLabels.size(); ++i)
    SetText(m.buttonLabels[i], i < p->btnText.size() ? p->btnText[i] : "");
}

}  // namespace gn
