/*
 * Fills the boxes of the song selection from parameter records, turns presses into events for the
 * scene and drops the list's cells in after a sort. Awake connects the buttons, Show and Hide
 * switch the parts, and RefreshDifficult has to run before a level press is reported. A sort goes
 * through DoSortAnimation, which raises the touch cover and pushes the list aside, to
 * SortAnimation, which brings it back a frame later and starts one PlayAfterSec per visible part.
 * The cover falls when the last of these finishes or when the countdown in Update runs out,
 * whichever comes first.
 */
#include "features/select_music/scene/select_music_view.h"

#include <cmath>
#include <cstdio>

#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "features/account/login/login_control.h"
#include "features/account/player/special_user_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Compares with the object's own flag and writes only on a change, so repeated calls cost no
// activation work. A null object is skipped.
void SetActive(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}
// Takes a reference to a game object or to a component, and switches the component's object in the
// second case. An empty reference is ignored, so callers can pass parts that a layout doesn't
// have.
template <class C>
void SetActive(const engine::Ref<C>& part, bool on) {
  if (!part) return;
  if constexpr (std::is_same_v<C, engine::GameObject>)
    SetActive(part.get(), on);
  else
    SetActive(part->gameObject(), on);
}
// An unchanged text isn't set again, which spares the label needless work when a box is refreshed
// with the same values.
void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}
// Groups the digits by three: 1234567 becomes "1,234,567".
std::string Comma(int64_t value) { return Ext::String::StringExtension::ToCommaSeparatedStringL(value, 3); }

}  // namespace

// ---- deck box

void SelectMusicInfoView::Refresh(const Params* p) {
  if (button) button->SetInteractable(p != nullptr);
  SetActive(cardListBase, p != nullptr);
  SetActive(barBase, p != nullptr);
  if (!p) return;
  // Places the slots and switches off those past memberCount before the cards are filled. The loop
  // below stops at the shorter of cardList and memberCount, and a member without an entry in
  // cardParams leaves its card as it was.
  CardListAllocatePosition(p->memberCount);
  for (size_t i = 0; i < cardList.size() && static_cast<int32_t>(i) < p->memberCount; ++i)
    if (CardSmallView* card = cardList[i].get(); card && i < p->cardParams.size()) card->Refresh(&p->cardParams[i]);
  UpdateGrade(*p);
  UpdateTheme(*p);
}

// Up to six cards stand 64 apart; from seven on they share a width of 384. Seven give 384 / 6 =
// 64, the same step, and nine give 384 / 8 = 48, so the last card stays at x = 384. The division
// is reached only with seven or more, so a count of 0 or 1 can't divide by zero.
void SelectMusicInfoView::CardListAllocatePosition(int32_t memberCount) {
  const float step = memberCount < 7 ? cardInterval : cardArea / static_cast<float>(memberCount - 1);
  for (size_t i = 0; i < cardBaseList.size(); ++i) {
    engine::Transform* slot = cardBaseList[i].get();
    if (!slot) continue;
    slot->SetLocalPosition({static_cast<float>(i) * step, 0, 0});
    SetActive(slot->gameObject(), static_cast<int32_t>(i) < memberCount);
  }
}

// Shown or not is decided by isGrade, not by the value, so a bonus of 0 can still be displayed.
// Sign and number are joined here: "+" and 1200 read "+1,200".
void SelectMusicInfoView::UpdateGrade(const Params& p) {
  SetActive(gradeLight, false);
  if (!p.isGrade) {
    SetText(grade, "-");
    return;
  }
  SetActive(gradeLight, true);
  SetText(grade, Format("{0}{1}", p.gradeBonusSign, Comma(p.gradeBonusValue)));
}

// There is no separate flag as for the grade: an empty text means no theme and shows a dash with
// the light off.
void SelectMusicInfoView::UpdateTheme(const Params& p) {
  SetActive(themeLight, false);
  if (p.themeText.empty()) {
    SetText(theme, "-");
    return;
  }
  SetActive(themeLight, true);
  SetText(theme, p.themeText);
}

// ---- record box

void SelectMusicRecordView::Awake() {
  // The size of the second nickname label is read here, before Refresh can shrink it. If that
  // label is missing, nicknameFontSize_ stays 0, and Refresh takes this as the sign not to index
  // it; the label therefore has to stay in the list after Awake.
  if (profile) AddView("profile", this);
  HideLoading();
  if (NickName* name = nickname.get(); name && name->nickname.size() > 1 && name->nickname[1])
    nicknameFontSize_ = name->nickname[1]->fontSize();
}

void SelectMusicRecordView::OnDestroy() { View::OnDestroy(); }

void SelectMusicRecordView::Refresh(const Params& p) {
  if (Profile* face = profile.get()) face->UpdateFace(p.profilePath);
  // The message appears only for a score of 0 or less with a noRecord text. A score of 0 with an
  // empty noRecord is shown as a number, "0".
  const bool showScore = p.score > 0 || p.noRecord.empty();
  SetActive(score, showScore);
  SetActive(noRecord, !showScore);
  if (showScore)
    SetText(score, Comma(p.score));
  else
    SetText(noRecord, p.noRecord);
  NickName* name = nickname.get();
  if (!name) return;
  // A special name shrunk for an earlier holder is fitted again from its own size.
  if (nicknameFontSize_ > 0) name->nickname[1]->SetFontSize(nicknameFontSize_);
  name->SetNickName(SpecialUserControl::GetNickNameParam(p.nickname, p.specialUserCode), true,
                    kSpecialNicknameWidth);
}

// Each start sets the spinner upright again, so it doesn't go on from the angle where it was last
// hidden.
void SelectMusicRecordView::ShowLoading() {
  rotate_ = 0;
  if (loading) loading->transform()->SetLocalEulerAngles({0, 0, 0});
  SetActive(loading, true);
}

void SelectMusicRecordView::HideLoading() { SetActive(loading, false); }

void SelectMusicRecordView::Update() {
  if (!loading || !loading->activeSelf()) return;
  // Clockwise: the angle about the view axis falls.
  rotate_ = std::fmod(rotate_ - rotateSpeed + 360.0f, 360.0f);
  loading->transform()->SetLocalEulerAngles({0, 0, rotate_});
}

// ---- score box

void SelectMusicScoreView::SetText(std::string_view scoreText, std::string_view clearCaption) {
  // The qualifier is needed: inside this class the member SetText hides the helper of the same
  // name.
  gn::SetText(qualifyingScoreText, scoreText);
  gn::SetText(clearText, clearCaption);
}

// The two flags work independently: isShow switches the normal part and isClear the clear part,
// and the score is written even when hidden.
void SelectMusicScoreView::Refresh(const Params& p) {
  gn::SetText(score, p.qualifyingScore);
  SetActive(clear, p.isClear);
  SetActive(normal, p.isShow);
}

// ---- league box

void SelectMusicLeagueView::UpdateRemainingTime(const TimeSpan& time) {
  // One day, 2 hours, 3 minutes and 4 seconds read "01:02:03:04". shown_ starts at -1 in each
  // place, so a first time of zero is still written. Without a label the method leaves before
  // shown_ is stored, so the value isn't taken as written.
  const std::array<int64_t, 4> parts{time.Days(), time.Hours(), time.Minutes(), time.Seconds()};
  if (parts == shown_ || !remainingTime) return;
  shown_ = parts;
  ++writes_;
  char text[32];
  // The returned length is used for the view of the text, so the result has to fit the buffer.
  // With two digits each for hours, minutes and seconds, 22 characters remain for the days.
  const int n = std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(parts[0]),
                              static_cast<long long>(parts[1]), static_cast<long long>(parts[2]),
                              static_cast<long long>(parts[3]));
  remainingTime->SetText(std::string_view(text, static_cast<size_t>(n)));
}

// ---- the view

int32_t SelectMusicView::sortAnimationCount = 0;

void SelectMusicView::VisitRefs(engine::RefVisitor& v) {
  SceneView::VisitRefs(v);
  v(anim, recordBase, worldRecordView, myRecordView, scoreView, infoView, slotView, leagueView, btnStart,
    btnRehearsalStart, toggle, toggleRehearsal, rehearsalBg, reherarsalText, standardText, btnBack, btnRanking, shadow, touchLock,
    league, playCostIcon, playCostText, groupObject, emblem, groupName, btnChallenge, challengeIcons, eventButton,
    bluetooth, favoritePanelShowCondition, favoriteSelectCondition, aniFavoriteSelectCondition, animFavorite,
    enableWhenGroup, disableWhenGroup, sortButtonTexts, sortTitle, sortName);
  for (LevelType& l : levelButtons) v(l.easy, l.normal, l.hard, l.easySelected, l.normalSelected, l.hardSelected);
  // Awake takes the buttons to wire from this list, so its references have to be visited like the
  // named ones above.
  v(pressButtons_);
}

// Keeps button and action at the same index in two lists, which Awake walks as pairs; a pair added
// after Awake gets no listener. The action receives the view as an argument rather than capturing
// one, so a copied action works on the copy.
void SelectMusicView::AddPress(engine::Button* button, std::function<void(SelectMusicView&)> press) {
  pressButtons_.emplace_back(button);
  pressActions_.push_back(std::move(press));
}

void SelectMusicView::Awake() {
  // The listeners hold this reference instead of a bare pointer and ask it at each press, so a
  // press that comes after the view is gone does nothing.
  engine::Ref<SelectMusicView> self(this);
  for (size_t i = 0; i < pressButtons_.size() && i < pressActions_.size(); ++i)
    if (engine::Button* button = pressButtons_[i].get())
      button->onClick().AddListener([self, press = pressActions_[i]] {
        if (SelectMusicView* view = self.get()) press(*view);
      });
  if (btnChallenge)
    btnChallenge->onValueChanged().AddListener([self](bool on) {
      if (SelectMusicView* view = self.get()) view->OnChallenge(on);
    });
  if (eventButton)
    eventButton->onValueChanged().AddListener([self](bool on) {
      if (SelectMusicView* view = self.get()) view->OnCollectEvent(on);
    });
  if (btnBack)
    btnBack->onClickObject().AddListener([self](engine::GameObject* go) {
      if (SelectMusicView* view = self.get()) view->OnBack(go);
    });
}

void SelectMusicView::Hide() {
  HideCanvases();
  SetActive(groupObject, false);
  SetActive(recordBase, false);
  SetActive(infoView, false);
  SetActive(btnStart, false);
  SetActive(btnRehearsalStart, false);
  SetActive(slotView, false);
  SetActive(shadow, false);
  SetActive(toggle, false);
  SetActive(btnBack, false);
  SetActive(league, false);
}

void SelectMusicView::Show() {
  ShowCanvases();
  SetActive(groupObject, true);
  SetActive(recordBase, true);
  SetActive(infoView, true);
  // Exactly one of the two start buttons is shown, chosen by the rehearsal state at the time of
  // the call. A later change of mode doesn't reach them from here.
  const bool rehearsal = GameControl::RehearsalModeState();
  SetActive(btnRehearsalStart, rehearsal);
  SetActive(btnStart, !rehearsal);
  SetActive(slotView, true);
  SetActive(shadow, true);
  SetActive(toggle, true);
  SetActive(btnBack, true);
  SetActive(league, true);
  SetActive(bluetooth, GameControl::IsBluetooth());
  isFavoritePanelShow = false;
}

// isChallenge has to be set before SetButtonState, which picks the set to light by it. No event is
// raised, so the scene can call this without hearing its own change; from then on
// OnClickLevelButton reports presses.
void SelectMusicView::RefreshDifficult(int32_t index, bool isMission) {
  isChallenge = isMission;
  selectedIndex = index;
  SetButtonState(index);
  isInit = true;
}

// Index 2 in challenge mode lights hardSelected of set 1, clears the three lights of set 0 and
// hides the hard plate. An index outside 0 to 2 lights nothing and shows the three plates.
void SelectMusicView::SetButtonState(int32_t index) {
  selectedIndex = index;
  LevelType& lit = levelButtons[isChallenge ? 1 : 0];
  LevelType& other = levelButtons[isChallenge ? 0 : 1];
  SetActive(other.easySelected, false);
  SetActive(other.normalSelected, false);
  SetActive(other.hardSelected, false);
  SetActive(lit.easySelected, index == 0);
  SetActive(lit.normalSelected, index == 1);
  SetActive(lit.hardSelected, index == 2);
  // The plates come from set 0 in both modes; only the lights change sets.
  const LevelType& plates = levelButtons[0];
  SetActive(plates.easy, index != 0);
  SetActive(plates.normal, index != 1);
  SetActive(plates.hard, index != 2);
}

// Before RefreshDifficult has run, a press moves the light but isn't reported to the scene.
void SelectMusicView::OnClickLevelButton(int32_t index) {
  SetButtonState(index);
  if (isInit) DoEvent(EVENT::Difficult, index);
}

// A difficulty without an icon, negative or past the end, is ignored.
void SelectMusicView::SetChallengeState(int32_t difficult, bool isEnable) {
  if (difficult >= 0 && static_cast<size_t>(difficult) < challengeIcons.size())
    SetActive(challengeIcons[static_cast<size_t>(difficult)], isEnable);
}

// Stores the mode and reports it. The lights don't move here; they follow with the next
// RefreshDifficult or SetButtonState.
void SelectMusicView::OnChallenge(bool isOn) {
  isChallenge = isOn;
  DoEvent(EVENT::Challenge, isOn);
}

void SelectMusicView::ShowTouchLock() { SetActive(touchLock, true); }

// Ends the cover, the cool time and the planned release together. Were the countdown left running,
// Update would later take down a cover raised for another reason.
void SelectMusicView::HideTouchLock() {
  SetActive(touchLock, false);
  isSortAnimationCoolTime = false;
  touchLockRelease_ = -1;
}

void SelectMusicView::UpdateFavoriteToggle(bool isEnable, bool doAnimation) {
  if (GameControl::IsGlintnovaLeague()) return;
  isEnableFavoriteButton = isEnable;
  const bool on = LoginControl::IsFavoriteSort();
  // Picks one of three looks: 2 when disabled, whatever the sort setting, otherwise 1 for on and 0
  // for off.
  const size_t look = !isEnable ? 2 : on ? 1 : 0;
  for (size_t i = 0; i < favoriteSelectCondition.size(); ++i) SetActive(favoriteSelectCondition[i], i == look);
  if (!doAnimation) return;
  const size_t clip = on ? 1 : 0;
  if (clip < aniFavoriteSelectCondition.size() && aniFavoriteSelectCondition[clip]) {
    // Rewinding first makes a clip that is still running start over.
    aniFavoriteSelectCondition[clip]->Rewind();
    aniFavoriteSelectCondition[clip]->Play();
  }
}

void SelectMusicView::OnFavoriteSort() {
  if (!isEnableFavoriteButton || isSortAnimationCoolTime) return;
  // The event goes out before the redraw because UpdateFavoriteToggle reads the setting from
  // LoginControl; a change made by the listener is then what the button shows.
  DoEvent(EVENT::FavoriteToggle);
  UpdateFavoriteToggle(true, true);
}

// The flag ends up equal to isOpen. Clip and sound play even if the panel was already in that
// state, so a caller that wants silence must not call this.
void SelectMusicView::SetOpenFavoriteArrow(bool isOpen) {
  if (isOpen != isFavoritePanelShow) isFavoritePanelShow = !isFavoritePanelShow;
  const size_t clip = isFavoritePanelShow ? 0 : 1;
  if (animFavorite && clip < animFavoriteClips.size()) {
    animFavorite->Rewind(animFavoriteClips[clip]);
    animFavorite->Play(animFavoriteClips[clip]);
  }
  SoundFx::Play(AssetControl::SOUND_SLIDEGROUPLIST);
}

void SelectMusicView::UpdateDisableGroupButtons() {
  const bool byGroup = LoginControl::SortType() == static_cast<int32_t>(SelectMusicControl::OPTION::Group) ||
                       LoginControl::IsFavoriteSort();
  // Going by the code, disableWhenGroup holds what is shown while sorting by group or favourites,
  // and enableWhenGroup what is shown otherwise.
  for (const auto& o : disableWhenGroup) SetActive(o, byGroup);
  for (const auto& o : enableWhenGroup) SetActive(o, !byGroup);
}

void SelectMusicView::OnBluetooth() {
  if (bluetooth && bluetooth->activeSelf() != GameControl::IsBluetooth()) SetActive(bluetooth, GameControl::IsBluetooth());
}

void SelectMusicView::OnSortChange(int32_t index) {
  if (!isSortAnimationCoolTime) DoEvent(EVENT::SortSelect, index);
}

void SelectMusicView::Update() {
  // A negative value means no release is planned, so a cover raised by ShowTouchLock alone stays
  // until HideTouchLock is called.
  if (touchLockRelease_ < 0) return;
  touchLockRelease_ -= engine::Time::deltaTime();
  if (touchLockRelease_ <= 0) HideTouchLock();
}

void SelectMusicView::StartSortCoolTime() {
  // While this is set, OnSortChange and OnFavoriteSort ignore presses.
  isSortAnimationCoolTime = true;
  ShowTouchLock();
  // A release planned by an earlier sort is replaced by this one.
  touchLockRelease_ = sortAnimationCoolTime;
}

void SelectMusicView::DoSortAnimation() {
  StartSortCoolTime();
  if (!slotView) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(slotView->transform())) {
    engine::Vector2 at = rect->anchoredPosition();
    // The shift is relative to where the list stands; SortAnimation subtracts the same amount once
    // it has prepared the cells.
    rect->SetAnchoredPosition({at.x + kSortOffsetX, at.y});
  }
  if (sortTask_) StopCoroutine(sortTask_);
  sortTask_ = StartCoroutine(SortAnimation());
}

engine::Task SelectMusicView::SortAnimation() {
  // Stopped first, since a cell animation left running would go on moving parts that this sort is
  // about to reset.
  for (const engine::TaskHandle& h : cellAnimations_)
    if (h) StopCoroutine(h);
  // A cut drop-in would leave its part where it was (hidden or mid-way).
  for (const engine::Ref<engine::GameObject>& part : animatedParts_)
    if (part) {
      if (auto* clip = part->GetComponent<engine::Animation>()) clip->Stop();
      part->transform()->SetLocalPosition({0, 0, 0});
    }
  animatedParts_.clear();
  co_await engine::NextFrame{};
  // Coroutines stopped above never reached their own decrement, so the counter starts from zero
  // before new ones count themselves in.
  sortAnimationCount = 0;
  cellAnimations_.clear();
  engine::RecyclingScrollList* scroller = slotView ? slotView->Scroller() : nullptr;
  engine::ScrollRect* scroll = scroller ? scroller->scrollRect() : nullptr;
  engine::Transform* container = scroll && scroll->content() ? scroll->content() : nullptr;
  if (container) {
    // The cells in view, in the order the list shows them.
    int i = 0;
    for (const auto& cell : scroller->activeCells()) {
      if (!cell || !cell->gameObject()->activeSelf()) continue;
      // Counts visible cells from 1, giving delays of 0.04 s, 0.08 s, 0.12 s and so on. A cell
      // without an active part still uses up its number and leaves a gap in the sequence.
      ++i;
      engine::GameObject* part = nullptr;
      // If several of these children are active, the last name in the list wins.
      for (const char* name : {"SelectMusicItem", "SelectMusicFoldingClose", "SelectMusicFoldingOpen", "SelectMusicNovaItem"})
        if (engine::Transform* child = cell->transform()->Find(name); child && child->gameObject()->activeSelf())
          part = child->gameObject();
      if (!part) continue;
      animatedParts_.emplace_back(part);
      cellAnimations_.push_back(StartCoroutine(PlayAfterSec(part, static_cast<float>(i) * kCellDelay)));
    }
  }
  // Runs even if no cells were found, because DoSortAnimation has already moved the list away.
  if (slotView)
    if (auto* rect = dynamic_cast<engine::RectTransform*>(slotView->transform())) {
      engine::Vector2 at = rect->anchoredPosition();
      rect->SetAnchoredPosition({at.x - kSortOffsetX, at.y});
    }
}

// Holds the part 10000 units up until its turn, then plays the clip and sets it down. Part and
// clip are tested again after the waits, as either may have gone in the meantime.
engine::Task SelectMusicView::PlayAfterSec(engine::Ref<engine::GameObject> part, float delay) {
  engine::Ref<engine::Animation> clip = part ? part->GetComponent<engine::Animation>() : nullptr;
  if (part) part->transform()->SetLocalPosition({0, kCellHideOffsetY, 0});
  co_await engine::NextFrame{};
  // The coroutines of one sort count themselves in a frame after their start, before any of them
  // can finish its clip, so the counter doesn't reach zero at the end of an early cell.
  ++sortAnimationCount;
  if (!part || !clip) {
    --sortAnimationCount;
    co_return;
  }
  // Runs the clip for one frame while the part is still out of view, then stops it for the length
  // of the delay.
  clip->Rewind(kSortingClip);
  clip->Play(kSortingClip);
  co_await engine::NextFrame{};
  if (clip) clip->Stop();
  co_await engine::WaitForSeconds(delay);
  if (clip) clip->Play(kSortingClip);
  // The part is brought into view a frame after Play, so it doesn't appear before the clip has
  // begun.
  co_await engine::NextFrame{};
  if (part) part->transform()->SetLocalPosition({0, 0, 0});
  // A plain loop: a capturing predicate as a temporary of the await is not
  // safe with every compiler.
  while (clip && clip->IsPlaying(kSortingClip)) co_await engine::NextFrame{};
  // The clip's last pose may be a frame short of its end: the part goes home.
  if (part) part->transform()->SetLocalPosition({0, 0, 0});
  --sortAnimationCount;
  // The last cell to finish lifts the cover, usually well before the 3 s countdown, and this also
  // cancels that countdown.
  if (sortAnimationCount <= 0) HideTouchLock();
}

}  // namespace gn
