/*
 * Fills six league popups from their parameters and builds the object trees they are shown in. The
 * builders near the end create each tree, store its parts in the popup component's reference
 * fields and are registered under the popups' resource names. OnBuild later reads the popup's own
 * Params and writes texts, badges, colours and visibility into those parts, testing most of them
 * for null first. Small helpers shared by several popups fill class badges and profile pictures.
 * Some values must agree between the two halves: the row pitch with the grid's cells, and the clip
 * numbers with the order in which clips are added.
 */
#include "features/league/league_result_popups.h"

#include <algorithm>
#include <utility>

#include "app/ui/popup_templates.h"
#include "app/ui/wait.h"
#include "data/cdn/download_path.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/account/player/special_user_control.h"
#include "features/league/league_class_view.h"
#include "features/league/league_ranking_row.h"
#include "features/result/new_record_popup.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"

namespace gn {

// The last two digits are looked at before the last one, because 11 to 13 take "th" in every
// hundred: 112 gives 12 and stays "112th", while 122 gives 22, then 2, and becomes "122nd". The
// remainder of a negative number is negative in C++, hence the abs.
std::string LeagueRankOrdinal(int32_t rank) {
  const int32_t lastTwo = std::abs(rank % 100);
  const int32_t last = std::abs(rank % 10);
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return std::to_string(rank) + suffix;
}

// The pattern is taken by value, so the caller's text stays unchanged while the copy is edited. A
// count of 12500 puts "12,500" in place of {0}; a pattern without {0} comes back as it was.
std::string FillCount(std::string pattern, int64_t count) {
  Ext::String::StringExtension::ReplaceAll(pattern, "{0}", Format("{0:N0}", count));
  return pattern;
}

// A null profile or an empty path returns early and leaves the face as it already is, so callers
// pass both on without checking.
void ShowProfileFace(Profile* profile, const std::string& path) {
  if (!profile || path.empty()) return;
  profile->UpdateFace(std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, path));
}

namespace {

// Accepts a null view, so the OnBuild methods can hand over a reference's pointer directly even
// when the template has no such badge.
void ShowClass(LeagueClassView* view, int32_t index, bool light, const std::string& name) {
  if (!view) return;
  view->SetIndex(index);
  view->SetUseLight(light);
  view->SetClassName(name);
}

}  // namespace

// --- LeagueRankingPopup ---------------------------------------------------------

float LeagueRankingPopup::ScrollY(int32_t myRank, float rowsParentY, float contentParentHeight, float contentHeight,
                                  float scrollAreaHeight) {
  // The row's offset down the list minus half the visible height puts the row's top edge at the
  // middle; 47.5, half of the 95 pitch, then moves its centre there. With rowsParentY -5, both
  // heights 420 and a content of 1910, row 10 gives 950 + 5 - 210 + 47.5 = 792.5.
  const float y = static_cast<float>(myRank) * kRowPitch - rowsParentY - 0.5f * contentParentHeight + 47.5f;
  // Content shorter than the area would make the limit negative, and clamp needs its upper bound
  // not below its lower one. In the example above the limit is 1490, so row 0 (-157.5) stops at 0
  // and row 19 (1647.5) at 1490.
  const float top = std::max(0.0f, contentHeight - scrollAreaHeight);
  return std::clamp(y, 0.0f, top);
}

// List entries are visited one by one, so markers cloned in OnBuild are reached too. A new Ref
// field has to be added here to be visited.
void LeagueRankingPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(classView, grid, content, rowsParent, scrollArea, rankedTopEffect);
  for (auto& r : items) v(r);
  for (auto& r : promoteMarkers) v(r);
  for (auto& r : degradeMarkers) v(r);
}

// The order matters: marker lists are grown before their visibility is set, and rows are filled
// before the grid is toggled at the end. Parameters of another type, or none, leave the popup as
// the template built it.
void LeagueRankingPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  ShowClass(classView.get(), p->trophyIndex, false, p->className);
  // The marker lists grow by cloning their first marker.
  auto grow = [](std::vector<engine::Ref<engine::Image>>& list, int32_t count) {
    // The first marker is the source of each clone, so an empty list or a null first entry cannot
    // grow.
    if (list.empty() || !list.front()) return;
    engine::GameObject* first = list.front()->gameObject();
    // Clones are named by their index: from one marker, a count of 3 adds "1" and "2". A list
    // already long enough is left alone, and its surplus is hidden further down.
    while (static_cast<int32_t>(list.size()) < count) {
      engine::Object* made = engine::Object::Instantiate(first, first->transform()->parent());
      auto* copy = dynamic_cast<engine::GameObject*>(made);
      if (!copy) break;
      copy->SetName(std::to_string(list.size()));
      list.emplace_back(copy->GetComponent<engine::Image>());
    }
  };
  grow(promoteMarkers, p->promote);
  grow(degradeMarkers, p->degrade);
  // Entries and rows are paired by index up to the shorter list. An entry without a value is
  // skipped and its row keeps its present look.
  for (size_t i = 0; i < p->itemParams.size() && i < items.size(); ++i)
    if (p->itemParams[i] && items[i]) items[i]->Refresh(*p->itemParams[i]);
  // A count of 0 hides even the first marker, which stays in the list as the source for cloning.
  for (size_t i = 0; i < promoteMarkers.size(); ++i)
    if (promoteMarkers[i]) promoteMarkers[i]->gameObject()->SetActive(static_cast<int32_t>(i) < p->promote);
  for (size_t i = 0; i < degradeMarkers.size(); ++i)
    if (degradeMarkers[i]) degradeMarkers[i]->gameObject()->SetActive(static_cast<int32_t>(i) < p->degrade);

  // A negative myRank, the default, means there is no own row to bring into view, so the content
  // keeps its position.
  if (p->myRank >= 0 && !degradeMarkers.empty() && content && rowsParent && scrollArea) {
    const engine::Transform* parent = content->parent();
    const auto* parentRect = parent ? dynamic_cast<const engine::RectTransform*>(parent) : nullptr;
    // The height of the content's parent stands for the visible height when centring, while
    // scrollArea's height sets the scroll limit. A parent that is not a RectTransform counts as
    // height 0.
    const float y = ScrollY(p->myRank, rowsParent->localPosition().y, parentRect ? parentRect->rect().height : 0,
                            content->rect().height, scrollArea->rect().height);
    // The content hangs from the top of the scroll area: its anchored y is
    // the distance scrolled.
    content->SetAnchoredPosition({0, y});
  }

  // myRank counts from 0, so 0 is first place.
  const bool first = p->myRank == 0;
  if (rankedTopEffect) rankedTopEffect->SetActive(first);
  if (first) {
    // The winner cannot close the popup while the top effect is being shown: both ways out are
    // switched off here and given back by restore after the kTopHold wait.
    SetBtnCancelEnable(false);
    SetBtnXVisible(false);
    SoundFx::Play(std::string(kTopSound));
    // The wait may end after the popup is gone, so the callback keeps a Ref and asks it for the
    // pointer when it runs, instead of capturing this.
    engine::Ref<LeagueRankingPopup> self(this);
    auto restore = [self] {
      if (LeagueRankingPopup* pop = self.get()) {
        pop->SetBtnCancelEnable(true);
        pop->SetBtnXVisible(true);
      }
    };
    // Without the wait overlay the buttons come back at once.
    if (!Wait::Active(kTopHold, true, [restore](WaitData&) { restore(); })) restore();
  }
  // Toggled after the rows have been refreshed, so that any layout work started by enabling the
  // grid sees them filled.
  if (grid) {
    grid->SetEnabled(false);
    grid->SetEnabled(true);
  }
}

// --- the jump-up popups -----------------------------------------------------------

void LeagueJumpUpPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(lastClass, jumpUpClass, price);
}

// Each part is optional: a missing price label or badge is skipped and the others are still
// filled.
void LeagueJumpUpPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (price) price->SetText(Format("{0:N0}", p->ticketCount));
  // Params carries a light flag for the target class only, so the previous class is shown without
  // its light.
  ShowClass(lastClass.get(), p->lastClassIndex, false, p->lastClassName);
  ShowClass(jumpUpClass.get(), p->jumpUpClassIndex, p->jumpUpUseLight, p->jumpUpClassName);
}

void LeagueJumpUpUsePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(jumpUpClass, ticketText);
}

// Shows the target class alone, with the ticket count inside a sentence rather than as a bare
// number as in LeagueJumpUpPopup.
void LeagueJumpUpUsePopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  // The pattern is a locale text: only its {0} is replaced.
  if (ticketText) ticketText->SetText(FillCount(p->ticketText, p->ticketCount));
  ShowClass(jumpUpClass.get(), p->jumpUpClassIndex, p->jumpUpUseLight, p->jumpUpClassName);
}

// --- LeagueResultPopup ------------------------------------------------------------

void LeagueResultPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(anim, profile, nickname, rankText, current, promote, degrade, arrow);
}

// Everything that depends on the direction of the change follows isPromote: which badge is
// visible, the colour, the arrow's turn and the clip. These have to be kept in step.
void LeagueResultPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  ShowProfileFace(profile.get(), p->profilePath);
  if (nickname) nickname->SetNickName(SpecialUserControl::GetNickNameParam(p->nickname, p->specialUserCode), false, 0);
  // This rank counts from 1, unlike myRank of the ranking popup, so it goes into the ordinal
  // unchanged.
  if (rankText) rankText->SetText(LeagueRankOrdinal(p->rank));
  ShowClass(current.get(), p->leagueTrophyIndex, p->useLeagueTrophyLight, p->leagueClassName);
  // The template puts both badges in the same place, so exactly one may be active. The target can
  // be null here, which ShowClass accepts.
  LeagueClassView* target = p->isPromote ? promote.get() : degrade.get();
  if (promote) promote->gameObject()->SetActive(p->isPromote);
  if (degrade) degrade->gameObject()->SetActive(!p->isPromote);
  ShowClass(target, p->updateTrophyIndex, p->useUpdateTrophyLight, p->updateClassName);
  const engine::Color color = p->isPromote ? PromoteColor : DegradeColor;
  if (rankText) rankText->SetColor(color);
  if (arrow) {
    arrow->SetColor(color);
    // One picture serves both directions: a demotion turns it half round about the z axis.
    arrow->transform()->SetLocalEulerAngles({0, 0, p->isPromote ? 0.0f : 180.0f});
  }
  // The number is an index into the animation's states and relies on BuildResult adding the
  // promotion clip first and the demotion clip second. It is stored even when there is no
  // animation, so SelectedClip still tells the direction.
  selectedClip_ = p->isPromote ? ANIM_PROMOTE : ANIM_DEGRADE;
  if (anim) {
    if (engine::AnimationState* state = anim->GetStateAt(selectedClip_)) {
      // Rewound first so that the clip plays from its start.
      anim->Rewind(state->name());
      anim->Play(state->name());
    }
  }
  // Comes after Play, so the lock is handed an animation whose clip has already been chosen and
  // started.
  OpeningLock::Start(*this, anim, {});
}

// --- the result scene's popups ----------------------------------------------------

void LeagueRankingReversalPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(anim, highItem, lowItem);
}

// Each row is filled only if its own parameters are present; one missing side does not hold back
// the other.
void LeagueRankingReversalPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (highItem && p->highItemParams) highItem->Refresh(*p->highItemParams);
  if (lowItem && p->lowItemParams) lowItem->Refresh(*p->lowItemParams);
  OpeningLock::Start(*this, anim, {});
}

void LeagueLeaderCardPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(anim, profile, nickname, score, noRecord, prevCard, nextCard);
}

void LeagueLeaderCardPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  ShowProfileFace(profile.get(), p->profilePath);
  if (nickname) nickname->SetNickName(SpecialUserControl::GetNickNameParam(p->nickname, p->specialUserCode), false, 0);
  // A score of 0 or below counts as no record. The score and noRecord labels share one place in
  // the template, so this flag shows one and hides the other.
  const bool hasScore = p->score >= 1;
  if (score) {
    score->gameObject()->SetActive(hasScore);
    if (hasScore) score->SetText(Format("{0:N0}", p->score));
  }
  if (noRecord) {
    noRecord->gameObject()->SetActive(!hasScore);
    if (!hasScore) noRecord->SetText(p->noRecord);
  }
  // A card is shown as its level only, such as "Lv.12" for level 12. Without a card the text is
  // emptied, so no earlier level remains.
  auto card = [](engine::Text* text, const std::optional<CardSmallView::Params>& c) {
    if (text) text->SetText(c ? "Lv." + std::to_string(c->level) : std::string());
  };
  card(prevCard.get(), p->prevCardParams);
  card(nextCard.get(), p->nextCardParams);
  OpeningLock::Start(*this, anim, {});
}

// --- The templates ------------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// Falls back to the root itself, so callers always get an object to put parts under.
GameObject& Contents(GameObject& root) {
  engine::Transform* contents = root.transform()->Find("Contents");
  return contents ? *contents->gameObject() : root;
}

// Runs after BuildPopupFrame, since it moves parts that the frame has created. Positions are
// worked out from the popup's centre: a size of 820 by 620 gives a top of 310, which puts the
// title at y 270, BtnX at (380, 280) and BtnOk at y -260. Parts not found are skipped, so one
// function serves frames with different buttons.
void Resize(GameObject& root, engine::Vector2 size) {
  if (auto* rect = Contents(root).GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
  const float top = size.y / 2;
  auto move = [&](const char* path, engine::Vector2 at) {
    if (engine::Transform* t = Contents(root).transform()->Find(path))
      if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(at);
  };
  move("TitleBase", {0, top - 40});
  move("IconBase", {0, top - 40});
  move("BtnX", {size.x / 2 - 30, top - 30});
  move("BtnOk", {90, -top + 50});
  move("BtnCancel", {-150, -top + 50});
  if (engine::Transform* m = Contents(root).transform()->Find("MessageBase"))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(m)) rect->SetAnchoredPosition({0, -top + 120});
  // Without a BtnCancel beside it, BtnOk moves from x 90 to the middle. This has to follow the
  // general move above, which would otherwise put it back to the side.
  if (engine::Transform* b = Contents(root).transform()->Find("BtnOk"))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(b); rect && !Contents(root).transform()->Find("BtnCancel"))
      rect->SetAnchoredPosition({0, -top + 50});
}

// Labels do not take part in raycasts, so one laid over a button, such as the price on BtnOk, does
// not catch the press.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
  t->SetRaycastTarget(false);
  return t;
}

// A class badge: trophy, its light and the class name.
LeagueClassView* MakeClassView(GameObject& parent, std::string name, engine::Vector2 at) {
  GameObject* object = ui::MakeChild(parent, std::move(name), Place::Center({200, 120}, at));
  auto* view = object->AddComponent<LeagueClassView>();
  // The light shares the trophy's centre and is 90 wide against 72, so it reaches 9 past it on
  // each side. It starts hidden. Taking back() and front() requires both sprite lists to be
  // non-empty.
  view->light = ui::MakeImage(*object, "Light", Place::Center({90, 90}, {0, 14}),
                              ui::Look::Simple(LeagueLightSprites().back()))
                    ->gameObject();
  view->light->SetActive(false);
  view->trophySprits = LeagueTrophySprites();
  view->trophy = ui::MakeImage(*object, "Trophy", Place::Center({72, 72}, {0, 14}),
                               ui::Look::Simple(LeagueTrophySprites().front()));
  view->className = Label(*object, "ClassName", Place::Center({200, 40}, {0, -44}), 22);
  return view;
}

Profile* MakeProfile(GameObject& parent, engine::Vector2 at) {
  GameObject* face = ui::MakeChild(parent, "Profile", Place::Center({96, 96}, at));
  ui::AddImage(*face, ui::Look::Of(Color(0.3f, 0.3f, 0.35f, 1)));
  auto* profile = face->AddComponent<Profile>();
  profile->face = ui::MakeRawImage(*face, "Face", Place::Center({96, 96}), nullptr);
  // Matches the 96 by 96 box of the face above; change the two together.
  profile->imageWidth = 96;
  profile->imageHeight = 96;
  return profile;
}

// Builds two variants filling the same box, with the special one hidden at first. Both labels go
// into the nickname list, the normal one before the special one.
NickName* MakeNickName(GameObject& parent, engine::Vector2 at) {
  GameObject* nameObject = ui::MakeChild(parent, "NickName", Place::Center({300, 36}, at));
  auto* nick = nameObject->AddComponent<NickName>();
  nick->normal = ui::MakeChild(*nameObject, "Normal", Place::Fill());
  nick->special = ui::MakeChild(*nameObject, "Special", Place::Fill());
  nick->nickname.emplace_back(Label(*nick->normal, "Text", Place::Fill(), 22));
  nick->nickname.emplace_back(Label(*nick->special, "Text", Place::Fill(), 22));
  nick->special->SetActive(false);
  return nick;
}

// The curves scale the child named "Contents" from 0.7 to 1 in x and y, so the Animation has to
// sit on its parent, the popup's root. The root's own scale is not touched.
std::shared_ptr<engine::AnimationClip> GrowClip(std::string name, float seconds) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name), seconds);
  clip->SetWrapMode(engine::WrapMode::Once);
  clip->AddCurve({"Contents", engine::AnimatedProperty::LocalScaleX, {{0, 0.7f}, {seconds, 1}}, false});
  clip->AddCurve({"Contents", engine::AnimatedProperty::LocalScaleY, {{0, 0.7f}, {seconds, 1}}, false});
  return clip;
}

// The clip is set to play by itself, so the popups using this do not call Play in OnBuild, unlike
// LeagueResultPopup, which must first choose between two clips.
engine::Animation* Opening(GameObject& root) {
  auto* anim = root.AddComponent<engine::Animation>();
  anim->SetClip(GrowClip("open", 0.4f));
  anim->SetPlayAutomatically(true);
  return anim;
}

// The component is added first because BuildPopupFrame takes it, then Resize arranges the frame's
// parts, and only then are the popup's own parts placed in the contents.
void BuildRanking(GameObject& root) {
  auto* pop = root.AddComponent<LeagueRankingPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  Resize(root, {820, 620});
  GameObject& c = Contents(root);
  pop->classView = MakeClassView(c, "LeagueClass", {-300, 160});
  auto scroll = ui::MakeScrollView(c, "Scroll", Place::Center({560, 420}, {90, -10}), true, ui::ContentLayout::None,
                                   ui::Look::Of(Color(0, 0, 0, 0.3f)));
  pop->scrollArea = scroll.viewport;
  pop->content = scroll.content;
  const int32_t rows = 20;
  // Twenty rows at a pitch of 95 take 1900; the extra 10 leaves 5 above the rows, through the -5
  // offset below, and 5 under them.
  scroll.content->SetSizeDelta({0, rows * LeagueRankingPopup::kRowPitch + 10});
  GameObject* rowsObject = ui::MakeChild(*scroll.content->gameObject(), "Rows",
                                         Place::Anchored({0.5f, 1}, {540, rows * LeagueRankingPopup::kRowPitch}, {0, -5}));
  pop->rowsParent = rowsObject->GetComponent<engine::RectTransform>();
  // The cell height of 90 plus the spacing of 5 must equal kRowPitch, as ScrollY counts rows by
  // that pitch. The grid places the rows in a single column, which is why they are made at
  // position {0, 0}.
  auto* grid = rowsObject->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {540, 90};
  grid->gridSpacing = {0, 5};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = 1;
  pop->grid = grid;
  // The number of rows is fixed here; OnBuild adds none, so entries past the twentieth are not
  // shown.
  for (int32_t i = 0; i < rows; ++i)
    pop->items.emplace_back(MakeLeagueRankingRow(*rowsObject, std::to_string(i), 540, {0, 0}));
  // One marker of each kind beside the rows; the build clones the rest.
  GameObject* markers = ui::MakeChild(*scroll.content->gameObject(), "Markers", Place::Anchored({0, 1}, {24, 0}, {4, -5}));
  // Promotion markers are anchored to the content's top left and demotion markers to its bottom
  // right, both inside the content so that they scroll with the rows.
  pop->promoteMarkers.emplace_back(ui::MakeImage(*markers, "0", Place::Anchored({0, 1}, {12, 90}, {0, 0}),
                                                 ui::Look::Of(Color(0.3f, 0.7f, 1, 1))));
  GameObject* degrades = ui::MakeChild(*scroll.content->gameObject(), "DegradeMarkers",
                                       Place::Anchored({1, 0}, {24, 0}, {-4, 5}));
  pop->degradeMarkers.emplace_back(ui::MakeImage(*degrades, "0", Place::Anchored({1, 0}, {12, 90}, {0, 0}),
                                                 ui::Look::Of(Color(1, 0.35f, 0.35f, 1))));
  pop->rankedTopEffect = ui::MakeImage(c, "RankedTopEffect", Place::Center({200, 40}, {-300, 60}),
                                       ui::Look::Of(Color(1, 0.85f, 0.2f, 0.9f)))
                             ->gameObject();
  engine::Text* first = Label(*pop->rankedTopEffect, "Text", Place::Fill(), 20);
  first->SetText("1st");
  // Dark on the gold plate, which white does not read on.
  first->SetColor(Color(0.1f, 0.1f, 0.12f, 1));
  // Stays hidden until OnBuild finds the player in first place.
  pop->rankedTopEffect->SetActive(false);
}

void BuildJumpUp(GameObject& root) {
  auto* pop = root.AddComponent<LeagueJumpUpPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  Resize(root, {700, 460});
  GameObject& c = Contents(root);
  pop->lastClass = MakeClassView(c, "LastClass", {-160, 60});
  pop->jumpUpClass = MakeClassView(c, "JumpUpClass", {160, 60});
  Label(c, "Arrow", Place::Center({80, 60}, {0, 70}), 40)->SetText(">>");
  // The price is written on the frame's own BtnOk. If the frame has none, the reference stays null
  // and OnBuild skips it.
  if (engine::Transform* ok = c.transform()->Find("BtnOk"))
    pop->price = Label(*ok->gameObject(), "Price", Place::Anchored({1, 0.5f}, {70, 40}, {-10, 0}), 20);
}

void BuildJumpUpUse(GameObject& root) {
  auto* pop = root.AddComponent<LeagueJumpUpUsePopup>();
  BuildPopupFrame(root, *pop, true, 1);
  Resize(root, {700, 460});
  GameObject& c = Contents(root);
  pop->jumpUpClass = MakeClassView(c, "JumpUpClass", {0, 70});
  pop->ticketText = Label(c, "TicketText", Place::Center({600, 34}, {0, -70}), 22);
}

void BuildResult(GameObject& root) {
  auto* pop = root.AddComponent<LeagueResultPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  Resize(root, {760, 480});
  GameObject& c = Contents(root);
  auto* anim = root.AddComponent<engine::Animation>();
  // Keep this order: OnBuild picks the clip by index, 0 for promotion and 1 for demotion, not by
  // name.
  anim->AddClip(GrowClip("ANIM_PROMOTE", 0.6f), "ANIM_PROMOTE");
  anim->AddClip(GrowClip("ANIM_DEGRADE", 0.6f), "ANIM_DEGRADE");
  pop->anim = anim;
  pop->profile = MakeProfile(c, {-250, 80});
  pop->nickname = MakeNickName(c, {-250, 0});
  pop->rankText = Label(c, "Rank", Place::Center({200, 56}, {-250, -50}), 36);
  pop->current = MakeClassView(c, "Current", {-20, 60});
  pop->arrow = ui::MakeImage(c, "Arrow", Place::Center({60, 30}, {110, 70}), ui::Look::Of(Color::white()));
  pop->promote = MakeClassView(c, "Promote", {240, 60});
  pop->degrade = MakeClassView(c, "Degrade", {240, 60});
}

void BuildReversal(GameObject& root) {
  auto* pop = root.AddComponent<LeagueRankingReversalPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  Resize(root, {700, 420});
  GameObject& c = Contents(root);
  pop->anim = Opening(root);
  // The row centres are 100 apart and the rows 90 high by default, which leaves a gap of 10
  // between them.
  pop->highItem = MakeLeagueRankingRow(c, "HighItem", 600, {0, 60});
  pop->lowItem = MakeLeagueRankingRow(c, "LowItem", 600, {0, -40});
}

void BuildLeaderCard(GameObject& root) {
  auto* pop = root.AddComponent<LeagueLeaderCardPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  Resize(root, {700, 440});
  GameObject& c = Contents(root);
  pop->anim = Opening(root);
  pop->profile = MakeProfile(c, {-220, 70});
  pop->nickname = MakeNickName(c, {-220, -5});
  // Same box as noRecord on the next line; OnBuild makes only one of the two active.
  pop->score = Label(c, "Score", Place::Center({300, 44}, {-220, -50}), 32);
  pop->noRecord = Label(c, "NoRecord", Place::Center({300, 44}, {-220, -50}), 24);
  pop->prevCard = Label(c, "PrevCard", Place::Center({120, 160}, {90, 20}), 22);
  pop->nextCard = Label(c, "NextCard", Place::Center({120, 160}, {250, 20}), 22);
}

}  // namespace

// Each builder is registered under Popup::basePath followed by the popup's kResource. A popup
// class added here needs its own kResource and a builder that adds its component to the root.
void RegisterLeagueResultPopupTemplates() {
  const std::string base(Popup::basePath);
  auto reg = [&](std::string_view name, void (*build)(GameObject&)) {
    engine::Resources::RegisterTemplate(base + std::string(name), build);
  };
  reg(LeagueRankingPopup::kResource, &BuildRanking);
  reg(LeagueJumpUpPopup::kResource, &BuildJumpUp);
  reg(LeagueJumpUpUsePopup::kResource, &BuildJumpUpUse);
  reg(LeagueResultPopup::kResource, &BuildResult);
  reg(LeagueRankingReversalPopup::kResource, &BuildReversal);
  reg(LeagueLeaderCardPopup::kResource, &BuildLeaderCard);
}

}  // namespace gn
