/*
 * Builds the result screen in code as a template and carries out the state changes that a caller
 * asks of it. The builders at the end create the object tree and store references in the views,
 * and the methods before them show, hide, fill or animate those objects. Score panel calls mostly
 * switch parts on, so Init comes first to bring the panel back to its starting state. The card
 * list works by pulling: the recycling list asks for a row, the row takes its fixed data from the
 * list, then asks the listener for its current score and gauge. Object names, array orders and
 * drawing order link the builders to the methods and clips, so both sides have to change together.
 */
#include "features/result/result_view.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "foundation/string_extension.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "features/select_music/views/select_music_templates.h"
#include "play/render/particle_cache.h"
#include "play/render/particle_engine.h"

namespace gn {

using Ext::String::StringExtension;

namespace {

// These overloads let the views treat parts as optional: an empty reference is skipped without a
// notice.
void SetActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
template <class C>
void SetActive(const engine::Ref<C>& c, bool on) {
  // For a component the whole game object is switched, children included, not just the component.
  if (c) c->gameObject()->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, std::string_view s) {
  if (t) t->SetText(s);
}
// Plays an animation from its start at once and shows its first frame.
void ForcePlay(engine::Animation* anim) {
  if (!anim) return;
  anim->Stop();
  anim->Rewind();
  anim->Play();
  // Without this call the first frame would not be applied here, and the object could be seen at
  // the scale or alpha it had before, such as the stage banner at size 1 instead of 3.
  anim->Sample();
}

}  // namespace

// --- NoteCount ---------------------------------------------------------------

void NoteCount::Refresh(int32_t value) {
  SetText(number, StringExtension::ToCommaSeparatedStringI(value));
}

// --- ResultMusicView ---------------------------------------------------------

void ResultMusicView::Refresh(const Params& p) {
  if (album && p.musicParam) album->Refresh(*p.musicParam, true);
  if (album) album->HideStars();
  // The star row is hidden on each refresh and StartAnim shows it again, so a refresh made after
  // StartAnim takes the running stars off the screen.
  SetActive(starAniBase, false);
  if (p.rehealsal != 0) {
    SetActive(rehearsalMode, true);
  } else {
    // The clip for a star count n sits at index n - 1, so 2 stars select starAniClips[1]. It is
    // chosen here but played by StartAnim.
    SetActive(rehearsalMode, false);
    // Any other count keeps the authored clip.
    if (p.starCount >= 1 && p.starCount <= 3 && starAniBase &&
        static_cast<size_t>(p.starCount) <= starAniClips.size())
      starAniBase->SetClip(starAniClips[static_cast<size_t>(p.starCount - 1)]);
  }
  // The difficulty indexes starSprites directly. The template supplies three flat sprites, for 0
  // to 2; any other value leaves the stars' sprites as they are.
  if (p.difficult >= 0 && static_cast<size_t>(p.difficult) < starSprites.size())
    for (const auto& star : stars)
      if (star) star->SetSprite(starSprites[static_cast<size_t>(p.difficult)]);
}

// The count is not needed here because Refresh has already put the matching clip on the animation.
// Call Refresh first. In a rehearsal the star row stays hidden.
void ResultMusicView::StartAnim(int32_t /*starCount*/, bool rehealsal) {
  if (rehealsal || !starAniBase) return;
  SetActive(starAniBase, true);
  ForcePlay(starAniBase.get());
}

// Gives null for an index outside 0 to StarCount() - 1 and for an empty star reference, so the
// caller has to test the result.
engine::Transform* ResultMusicView::GetStarTrans(int32_t index) const {
  if (index < 0 || index >= StarCount()) return nullptr;
  const auto& star = stars[static_cast<size_t>(index)];
  return star ? star->transform() : nullptr;
}

// --- ResultScoreView ---------------------------------------------------------

void ResultScoreView::VisitRefs(engine::RefVisitor& v) {
  // References are handed over by name, so one added to the view must be added here too or the
  // visitor will not meet it.
  v(missionHeader, missionText, noMissionText, missionScoreText, collectEvent, collectIcon, collectCount);
  v(totalScoreHeader, totalScoreText, bonusScoreText, stageBase, rehearsalMode, rehearsalProgressText,
    rehearsalProgressValueText, rehearsalProgressBar);
  for (auto& o : challengeMissionBGObj) v(o);
  for (auto& o : challengeMissionTextObj) v(o);
}

void ResultScoreView::Init(const std::string& totalScoreHeaderText) {
  // Index 0 is the cleared background and index 1 the failed one. The cleared one serves as the
  // starting look until SetSuccess picks by the real outcome.
  SetActive(challengeMissionBGObj[0].get(), true);
  SetActive(challengeMissionBGObj[1].get(), false);
  for (const auto& t : {missionHeader, missionText, noMissionText, missionScoreText, bonusScoreText})
    SetActive(t, false);
  SetActive(collectEvent.get(), false);
  // The CLEARED and FAILED texts are children of the stage object, so hiding it hides them without
  // touching their own flags.
  SetActive(stageBase, false);
  SetActive(rehearsalMode.get(), false);
  SetText(totalScoreHeader, totalScoreHeaderText);
  // The number starts at zero and out of sight. SetTotalScore changes the text but does not show
  // it; that takes SetTotalScoreActive.
  SetText(totalScoreText, "0");
  SetActive(totalScoreText, false);
}

void ResultScoreView::SetTotalScoreActive() { SetActive(totalScoreText, true); }

void ResultScoreView::SetMission(const std::string& header, const std::string& text, int32_t missionValue) {
  SetActive(missionHeader, true);
  SetText(missionHeader, header);
  // The sign chooses the form: 0 and above is shown as a number, while a negative value such as -1
  // shows the given text. The two labels sit in the same place and neither branch hides the
  // other's label, so run Init before switching from one form to the other.
  if (missionValue >= 0) {
    SetActive(missionScoreText, true);
    SetText(missionScoreText, StringExtension::ToCommaSeparatedStringI(missionValue));
  } else {
    SetActive(missionText, true);
    SetText(missionText, text);
  }
}

void ResultScoreView::SetNoMission(const std::string& text) {
  // This label starts at the same corner as the mission header and the collect line. Showing two
  // of them together would draw one over the other.
  SetActive(noMissionText, true);
  SetText(noMissionText, text);
}

void ResultScoreView::SetCollectCount(const std::string& /*iconPath*/, const std::string& count) {
  SetActive(collectEvent.get(), true);
  SetText(collectCount, count);
}

void ResultScoreView::SetTotalScore(int32_t totalScore, float progress) {
  // The product is taken in double because a float cannot hold every integer above 16,777,216. The
  // cast drops the fraction, so a total of 1001 at progress 0.5 shows 500. From progress 1 on the
  // exact total is used, so the count-up ends on the true score without rounding.
  const int32_t shown = progress < 1.0f ? static_cast<int32_t>(static_cast<double>(totalScore) * progress) : totalScore;
  if (!totalScoreText) return;
  // The text is formatted only when the shown number changes.
  const std::string text = StringExtension::ToCommaSeparatedStringI(shown);
  // The string is built on each call; what an unchanged number saves is the write to the label.
  if (totalScoreText->text() != text) totalScoreText->SetText(text);
}

void ResultScoreView::SetRehesalProgress(float maxProgress, float progress) {
  // Progress scales towards maxProgress, not towards a full bar: with maxProgress 0.8, progress
  // 0.5 fills 0.4, and 1 or more stops at 0.8.
  if (rehearsalProgressBar) rehearsalProgressBar->SetFillAmount(progress < 1.0f ? maxProgress * progress : maxProgress);
}

void ResultScoreView::SetRehearsalMode(const std::string& text, const std::string& progress) {
  SetActive(rehearsalMode.get(), true);
  SetText(rehearsalProgressText, text);
  SetText(rehearsalProgressValueText, progress);
}

void ResultScoreView::SetBonusScore(bool isScore, const std::string& text) {
  // Without a score the label is left untouched, which means hidden if Init has run.
  if (!isScore) return;
  SetText(bonusScoreText, text);
  SetActive(bonusScoreText, true);
}

void ResultScoreView::SetSuccess(StageType type) {
  // Any stage type other than CLEARED is shown as failed.
  const bool cleared = type == StageType::CLEARED;
  SetActive(challengeMissionBGObj[0].get(), cleared);
  SetActive(challengeMissionTextObj[0].get(), cleared);
  SetActive(challengeMissionBGObj[1].get(), !cleared);
  SetActive(challengeMissionTextObj[1].get(), !cleared);
  // The outcome's text is picked before the stage becomes active, so the wrong banner is not shown
  // first. The object is switched on before its animation is restarted.
  SetActive(stageBase, true);
  ForcePlay(stageBase.get());
}

// --- ResultCardScoreItem -----------------------------------------------------

void ResultCardScoreItem::VisitRefs(engine::RefVisitor& v) {
  v(objLeaderIcon, card, cardLabel, textArtistName, textThemeName, textScore, imageGaugeBar, onEventListener);
}

ResultCardScoreItem::Params& ResultCardScoreItem::GetParam() {
  // The row's own buffer is reused, so a listener can fill it and return it without allocating.
  // The reset keeps values from the last answer from leaking into this one. The next call
  // overwrites what an earlier reference points to.
  paramBuffer.score = 0;
  paramBuffer.rate = 0;
  paramBuffer.color.reset();
  return paramBuffer;
}

void ResultCardScoreItem::SetItem(ResultCardScoreView* handler, const StaticParams& p) {
  // The list has to be stored before RefreshCellView below, which fetches the changing values
  // through it.
  onEventListener = handler;
  SetActive(objLeaderIcon.get(), p.isLeader);
  if (card) card->SetColor(p.cardColor);
  SetText(cardLabel, p.cardLabel);
  SetText(textArtistName, p.artistName);
  SetText(textThemeName, p.themeName);
  // Since -1 differs from any score of zero or more, the refresh that follows writes the text even
  // if the row's new card has the same score as its last one.
  shownScore_ = -1;
  RefreshCellView();
}

void ResultCardScoreItem::RefreshCellView() {
  // The row asks for its values instead of being given them: the list's Answer passes the row and
  // its index to the listener, and Refresh draws the result. A row without a list keeps what it
  // shows.
  if (ResultCardScoreView* list = onEventListener.get()) Refresh(list->Answer(*this, dataIndex));
}

void ResultCardScoreItem::Refresh(const Params& p) {
  // The formatted text is renewed only when the score differs from the one last drawn, while the
  // gauge is written on each call.
  if (p.score != shownScore_) {
    shownScore_ = p.score;
    SetText(textScore, StringExtension::ToCommaSeparatedStringI(p.score));
  }
  if (imageGaugeBar) {
    imageGaugeBar->SetFillAmount(p.rate);
    // An empty colour means no change, so the bar keeps the colour it had before, even if the row
    // has since been given another card.
    if (p.color) imageGaugeBar->SetColor(*p.color);
  }
}

// --- ResultCardScoreView -----------------------------------------------------

void ResultCardScoreView::SetData(std::vector<ResultCardScoreItem::StaticParams> staticParamsList,
                                  ResultCardScoreItem::OnEventListener eventListener) {
  // Data and listener are both stored before the reload, because the list may call back for the
  // row count and the rows while it reloads.
  staticParamsList_ = std::move(staticParamsList);
  listener_ = std::move(eventListener);
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
}

void ResultCardScoreView::Refresh() {
  // Rows that come into view later need no refresh from here, as GetCellView fetches their values
  // when it fills them.
  if (scroller) scroller->RefreshActiveCellViews();
}

ResultCardScoreItem::Params& ResultCardScoreView::Answer(ResultCardScoreItem& item, int32_t dataIndex) {
  // With no listener set, the row's cleared buffer is the answer: score 0 and an empty gauge.
  if (!listener_) return item.GetParam();
  return listener_(item, dataIndex);
}

int ResultCardScoreView::GetNumberOfCells(engine::RecyclingScrollList&) {
  return static_cast<int>(staticParamsList_.size());
}

float ResultCardScoreView::GetCellViewSize(engine::RecyclingScrollList&, int) { return itemHeight; }

engine::RecyclingCellView* ResultCardScoreView::GetCellView(engine::RecyclingScrollList& list, int dataIndex,
                                                            int cellIndex) {
  auto* row = dynamic_cast<ResultCardScoreItem*>(list.GetCellView(rowTemplate.get()));
  // A failed cast returns null. An index outside the data returns the row unfilled, which still
  // gives the list a cell to place.
  if (!row || dataIndex < 0 || static_cast<size_t>(dataIndex) >= staticParamsList_.size()) return row;
  row->gameObject()->SetName(std::to_string(dataIndex));
  // The index must be set before SetItem, since SetItem ends by asking the listener for the values
  // at the row's dataIndex. Set later, a reused row would draw the values of its previous index.
  row->dataIndex = dataIndex;
  row->cellIndex = cellIndex;
  row->SetItem(this, staticParamsList_[static_cast<size_t>(dataIndex)]);
  return row;
}

// --- ResultView --------------------------------------------------------------

void ResultView::Awake() {
  // The listeners hold this reference instead of a bare pointer and test it on each click, so a
  // press does nothing once the reference is empty.
  engine::Ref<ResultView> self(this);
  auto wire = [&self](engine::GameObject* object, void (ResultView::*press)(engine::GameObject*)) {
    // An absent object or one without a Button is passed over in silence, so the button fields
    // have to be filled before Awake runs.
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
      button->onClickObject().AddListener([self, press](engine::GameObject* go) {
        if (ResultView* view = self.get()) (view->*press)(go);
      });
  };
  wire(btnCard.get(), &ResultView::OnCard);
  wire(btnNote.get(), &ResultView::OnNote);
  wire(btnLobby ? btnLobby->gameObject() : nullptr, &ResultView::OnLobby);
  wire(btnSelectMusic ? btnSelectMusic->gameObject() : nullptr, &ResultView::OnSelectMusic);
  // OnRetry takes no object, unlike the other handlers, so it is wired to the plain click event.
  if (btnRetry)
    btnRetry->onClick().AddListener([self] {
      if (ResultView* view = self.get()) view->OnRetry();
    });
}

void ResultView::VisitRefs(engine::RefVisitor& v) {
  v(musicView, scoreView, noteBase, cardScoreView, btnCard, btnNote, Empty, btnRetry, btnLobby, btnSelectMusic);
  v(btnRetryText, btnLobbyText, btnSelectMusicText, touchLock, sparkles);
  for (auto& n : noteCounts) v(n);
}

void ResultView::ShowCardList() {
  // The card list and the note counts share one area, as do the two toggle buttons. Switching all
  // four together keeps one panel visible along with the button labelled for the other;
  // ShowNoteCount is the mirror image.
  if (cardScoreView) cardScoreView->Active();
  SetActive(btnCard.get(), false);
  SetActive(noteBase.get(), false);
  SetActive(btnNote.get(), true);
}

void ResultView::ShowNoteCount() {
  if (cardScoreView) cardScoreView->Inactive();
  SetActive(btnCard.get(), true);
  SetActive(noteBase.get(), true);
  SetActive(btnNote.get(), false);
}

void ResultView::ShowTouchLock() {
  // The cover blocks this view, and the optional callback passes the same state to the top bar.
  // Calls are not counted: one HideTouchLock undoes any number of ShowTouchLock calls.
  SetActive(touchLock.get(), true);
  if (topBarTouchLock) topBarTouchLock(true);
}

void ResultView::HideTouchLock() {
  SetActive(touchLock.get(), false);
  if (topBarTouchLock) topBarTouchLock(false);
}

bool ResultView::IsTouchLockActive() const { return touchLock && touchLock->activeSelf(); }

// --- The template ------------------------------------------------------------

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

const Color kPanel(0.08f, 0.1f, 0.16f, 0.88f);
const Color kButton(0.18f, 0.24f, 0.4f, 1);
const Color kBar(0.3f, 0.75f, 1, 1);
// The order is the difficulty value that ResultMusicView::Refresh uses as an index.
const Color kStarColor[3] = {Color(0.45f, 0.85f, 0.45f, 1), Color(0.45f, 0.65f, 1, 1), Color(1, 0.45f, 0.5f, 1)};

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, std::string_view text = "",
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = alignment}, text);
  // Text is kept out of hit testing so that it does not take touches meant for what lies beneath
  // it.
  t->SetRaycastTarget(false);
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

engine::Image* Bar(GameObject& parent, std::string name, const Place& place, Color color) {
  // The backing is made first so that the bar is drawn over it, and its name has to be formed
  // before the next line moves the string away.
  ui::MakeImage(parent, name + "Back", place, ui::Look::Of(Color(0, 0, 0, 0.5f)))->SetRaycastTarget(false);
  engine::Image* bar = ui::MakeImage(parent, std::move(name), place, ui::Look::Of(color));
  // A white sprite takes on the image's colour unchanged, so a later SetColor alone is enough to
  // recolour the bar.
  bar->SetSprite(SelectMusicFlatSprite(Color::white()));
  bar->SetType(engine::ImageType::Filled);
  bar->SetFillAmount(0);
  bar->SetRaycastTarget(false);
  return bar;
}

// A clip that brings the stars in one after the other, each appearing large
// and shrinking to its size (the scene counts a star once it is at most 3).
std::shared_ptr<engine::AnimationClip> StarClip(int count) {
  const float step = 0.35f;
  // The length leaves time for the last star to settle. With 3 stars the last starts at 0.71 and
  // reaches full size at 1.06, within the clip's 1.25.
  auto clip = std::make_shared<engine::AnimationClip>("star" + std::to_string(count), 0.2f + step * count);
  clip->SetWrapMode(engine::WrapMode::Once);
  for (int i = 0; i < 3; ++i) {
    // The path has to match the child names made in BuildMusicPanel, or the curve finds no star to
    // move.
    const std::string path = "Star" + std::to_string(i);
    const float start = step * i + 0.01f;
    // Stars that were not earned are held at alpha 0 and get no scale curves, so the clip leaves
    // their scale alone.
    if (i >= count) {
      clip->AddCurve({path, engine::AnimatedProperty::ColorA, {{0, 0}}, false});
      continue;
    }
    // The star turns opaque within 0.01 of its start, while its scale takes a whole step to go
    // from 6 to 1. Each star therefore settles as the next one starts.
    clip->AddCurve({path, engine::AnimatedProperty::ColorA, {{0, 0}, {start, 0}, {start + 0.01f, 1}}, false});
    for (auto property : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY})
      clip->AddCurve({path, property, {{0, 6}, {start, 6}, {start + step, 1}}, false});
  }
  return clip;
}

ResultMusicView* BuildMusicPanel(GameObject& parent) {
  GameObject* panel = ui::MakeImage(parent, "MusicView", Place::Anchored({0, 1}, {400, 440}, {30, -110}),
                                    ui::Look::Of(kPanel))
                          ->gameObject();
  auto* view = panel->AddComponent<ResultMusicView>();
  // The album template has to be registered before this load, which RegisterResultTemplates takes
  // care of.
  GameObject* tile = engine::Object::Instantiate(engine::Resources::Load(SelectMusicTemplateNames::kAlbumItem),
                                                 panel->transform());
  ui::SetPlace(*tile, Place::Anchored({0.5f, 1}, {180, 250}, {0, -20}));
  // The clone is switched on explicitly, so it does not matter whether the template is kept
  // inactive.
  tile->SetActive(true);
  view->album = tile->GetComponent<AlbumItemView>();

  GameObject* starBase = ui::MakeChild(*panel, "StarAni", Place::Anchored({0.5f, 0}, {300, 80}, {0, 40}));
  auto* anim = starBase->AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  // Pushed in rising order, which is what makes index n - 1 hold the clip for n stars.
  for (int count = 1; count <= 3; ++count) view->starAniClips.push_back(StarClip(count));
  // The authored clip, kept for a count outside 1 to 3, shows no star.
  anim->SetClip(StarClip(0));
  view->starAniBase = anim;
  for (int i = 0; i < 3; ++i) {
    // Transparent and at scale 6, the stars are built as the clips have them at time 0. They stand
    // at x -80, 0 and 80.
    engine::Image* star = ui::MakeImage(*starBase, "Star" + std::to_string(i),
                                        Place::Anchored({0.5f, 0.5f}, {56, 56}, {-80.0f + 80 * i, 0}),
                                        ui::Look::Of(Color(1, 1, 1, 0)));
    star->SetRaycastTarget(false);
    star->transform()->SetLocalScale({6, 6, 1});
    view->stars.emplace_back(star);
  }
  for (const Color& c : kStarColor) view->starSprites.push_back(SelectMusicFlatSprite(c));
  view->rehearsalMode = Label(*panel, "Rehearsal", Place::Anchored({0.5f, 0}, {300, 60}, {0, 50}), 30, "REHEARSAL")
                            ->gameObject();
  view->rehearsalMode->SetActive(false);
  return view;
}

ResultScoreView* BuildScorePanel(GameObject& parent) {
  GameObject* panel = ui::MakeImage(parent, "ScoreView", Place::Anchored({1, 1}, {640, 150}, {-30, -110}),
                                    ui::Look::Of(kPanel))
                          ->gameObject();
  auto* view = panel->AddComponent<ResultScoreView>();
  for (int i = 0; i < 2; ++i) {
    view->challengeMissionBGObj[static_cast<size_t>(i)] =
        ui::MakeImage(*panel, i == 0 ? "BgCleared" : "BgFailed", Place::Fill(),
                      ui::Look::Of(i == 0 ? Color(0.1f, 0.3f, 0.5f, 0.35f) : Color(0.5f, 0.1f, 0.15f, 0.35f)))
            ->gameObject();
    view->challengeMissionBGObj[static_cast<size_t>(i)]->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Sibling index 0 is drawn first, which keeps both tints behind the panel's labels.
    view->challengeMissionBGObj[static_cast<size_t>(i)]->transform()->SetSiblingIndex(0);
  }
  const auto left = engine::TextAnchor::MiddleLeft;
  const auto right = engine::TextAnchor::MiddleRight;
  view->missionHeader = Label(*panel, "MissionHeader", Place::Anchored({0, 1}, {220, 30}, {20, -8}), 18, "", left);
  view->missionText = Label(*panel, "MissionText", Place::Anchored({1, 1}, {380, 30}, {-20, -8}), 18, "", right);
  view->noMissionText = Label(*panel, "NoMission", Place::Anchored({0, 1}, {600, 30}, {20, -8}), 18, "", left);
  view->missionScoreText = Label(*panel, "MissionScore", Place::Anchored({1, 1}, {380, 30}, {-20, -8}), 20, "", right);
  view->collectEvent = ui::MakeChild(*panel, "Collect", Place::Anchored({0, 1}, {600, 30}, {20, -8}));
  view->collectIcon = ui::MakeRawImage(*view->collectEvent, "Icon", Place::Anchored({0, 0.5f}, {28, 28}, {0, 0}), nullptr);
  view->collectCount = Label(*view->collectEvent, "Count", Place::Anchored({0, 0.5f}, {300, 28}, {40, 0}), 18, "", left);
  view->totalScoreHeader = Label(*panel, "TotalHeader", Place::Anchored({0, 0.5f}, {220, 40}, {20, 10}), 22, "", left);
  view->totalScoreText = Label(*panel, "TotalScore", Place::Anchored({1, 0.5f}, {400, 60}, {-20, 10}), 48, "0", right);
  view->bonusScoreText = Label(*panel, "Bonus", Place::Anchored({1, 0}, {300, 30}, {-20, 6}), 18, "", right);
  view->rehearsalMode = ui::MakeChild(*panel, "RehearsalLine", Place::Anchored({0, 1}, {600, 34}, {20, -6}));
  view->rehearsalProgressText =
      Label(*view->rehearsalMode, "Label", Place::Anchored({0, 0.5f}, {170, 30}, {0, 0}), 18, "", left);
  view->rehearsalProgressBar = Bar(*view->rehearsalMode, "Bar", Place::Anchored({0, 0.5f}, {300, 14}, {180, 0}), kBar);
  view->rehearsalProgressValueText =
      Label(*view->rehearsalMode, "Value", Place::Anchored({1, 0.5f}, {100, 30}, {0, 0}), 18, "", right);

  // The stage banner across the panel's foot, growing in.
  GameObject* stage = ui::MakeChild(*panel, "Stage", Place::Anchored({0, 0}, {300, 50}, {20, 4}));
  auto* stageAnim = stage->AddComponent<engine::Animation>();
  stageAnim->SetPlayAutomatically(false);
  auto clip = std::make_shared<engine::AnimationClip>("stage", 0.5f);
  clip->SetWrapMode(engine::WrapMode::Once);
  // The empty path targets the object that carries the animation. Its scale runs from 3 down to 1
  // over the clip's half second.
  clip->AddCurve({"", engine::AnimatedProperty::LocalScaleX, {{0, 3}, {0.5f, 1}}, false});
  clip->AddCurve({"", engine::AnimatedProperty::LocalScaleY, {{0, 3}, {0.5f, 1}}, false});
  stageAnim->SetClip(clip);
  view->stageBase = stageAnim;
  const char* banners[2] = {"CLEARED", "FAILED"};
  const Color bannerColor[2] = {Color(1, 0.85f, 0.3f, 1), Color(1, 0.35f, 0.35f, 1)};
  for (int i = 0; i < 2; ++i) {
    engine::Text* t = ui::MakeText(*stage, banners[i], Place::Fill(), {.size = 40, .color = bannerColor[i]}, banners[i]);
    t->SetRaycastTarget(false);
    t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    // The order CLEARED, FAILED has to agree with the background pair above, because SetSuccess
    // uses one index for both. The texts stay off until it chooses.
    view->challengeMissionTextObj[static_cast<size_t>(i)] = t->gameObject();
    t->gameObject()->SetActive(false);
  }
  return view;
}

void BuildRow(GameObject& root) {
  ui::SetPlace(root, Place::Anchored({0, 1}, {620, 60}));
  auto* row = root.AddComponent<ResultCardScoreItem>();
  ui::AddImage(root, ui::Look::Of(Color(1, 1, 1, 0.06f)))->SetRaycastTarget(false);
  row->card = ui::MakeImage(root, "Card", Place::Anchored({0, 0.5f}, {52, 52}, {30, 0}), ui::Look::Of(Color::white()));
  row->card->SetRaycastTarget(false);
  // The grade is a child of the card picture, so it fills the picture and moves with it.
  row->cardLabel = Label(*row->card->gameObject(), "Grade", Place::Fill(), 18);
  row->objLeaderIcon = ui::MakeImage(root, "Leader", Place::Anchored({0, 1}, {18, 18}, {6, -4}),
                                     ui::Look::Of(Color(1, 0.85f, 0.2f, 1)))
                           ->gameObject();
  const auto left = engine::TextAnchor::MiddleLeft;
  row->textArtistName = Label(root, "Artist", Place::Anchored({0, 0.5f}, {260, 24}, {96, 12}), 16, "", left);
  row->textThemeName = Label(root, "Theme", Place::Anchored({0, 0.5f}, {260, 20}, {96, -14}), 14, "", left);
  row->imageGaugeBar = Bar(root, "Gauge", Place::Anchored({0, 0.5f}, {140, 14}, {366, 0}), kBar);
  row->textScore = Label(root, "Score", Place::Anchored({1, 0.5f}, {100, 30}, {-10, 0}), 20, "0",
                         engine::TextAnchor::MiddleRight);
}

// Small lights that drift out of the score panel, fading in and out and
// blinking: a particle engine over a pool of plain images.
constexpr int kSparkleCount = 24;
// The pool is fixed at kSparkleCount lights, all created here and handed over together. The area
// repeats the score panel's placement so that the lights come from there.
ParticleEngine* BuildSparkles(GameObject& parent) {
  GameObject* area = ui::MakeChild(parent, "Sparkles", Place::Anchored({1, 1}, {640, 150}, {-30, -110}));
  // The area stays inactive while the engine is set up. Otherwise autoPlay could start it before
  // Prepare has supplied the pool; it is switched on again as the last step.
  area->SetActive(false);
  auto* sparkles = area->AddComponent<ParticleEngine>();
  sparkles->emissionRate = 8;
  sparkles->duration = 6;
  sparkles->looping = true;
  sparkles->autoPlay = true;
  sparkles->space = ParticleEngine::SPACE::Local;
  sparkles->showLimitRect = {330, 110};
  ParticleCache::Info light;
  light.fadeInTime = 0.3f;
  light.fadeOutTime = 0.6f;
  light.minLifeTime = 1.4f;
  light.maxLifeTime = 2.6f;
  light.minFlashTime = 0.2f;
  light.maxFlashTime = 0.5f;
  light.minRadius = 40;
  light.maxRadius = 300;
  light.minSpeed = 0.2f;
  light.maxSpeed = 0.9f;
  light.minSize = 0.5f;
  light.maxSize = 1.2f;
  light.minRotateSpeed = -3;
  light.maxRotateSpeed = 3;
  sparkles->particleInfo = {light};
  std::vector<Ext::Quarn3D::PoolCache*> caches;
  for (int i = 0; i < kSparkleCount; ++i) {
    GameObject* holder = ui::MakeChild(*area, "Sparkle" + std::to_string(i), Place::Anchored({0.5f, 0.5f}, {0, 0}));
    // The canvas group gives the holder an alpha of its own, apart from the 0.9 in the picture's
    // colour.
    holder->AddComponent<engine::CanvasGroup>();
    engine::Image* picture = ui::MakeImage(*holder, "Light", Place::Anchored({0.5f, 0.5f}, {10, 10}),
                                           ui::Look::Of(Color(1, 0.9f, 0.55f, 0.9f)));
    picture->SetRaycastTarget(false);
    auto* cache = holder->AddComponent<ParticleCache>();
    cache->graphic = picture;
    caches.push_back(cache);
  }
  sparkles->Prepare(area->transform(), caches);
  area->SetActive(true);
  return sparkles;
}

void BuildView(GameObject& root) {
  // Children are drawn in the order they are created, so moving a block below can change what
  // covers what.
  ui::MakeCanvasRoot(root, 0);
  auto* view = root.AddComponent<ResultView>();
  view->musicView = BuildMusicPanel(root);
  view->scoreView = BuildScorePanel(root);

  // The card list and the note counts share the lower right.
  const Place lower = Place::Anchored({1, 1}, {640, 250}, {-30, -310});
  GameObject* cards = ui::MakeChild(root, "CardScoreView", lower);
  auto* list = cards->AddComponent<ResultCardScoreView>();
  // No content layout is used because the recycling list added below places the rows itself.
  ui::ScrollViewParts scroll =
      ui::MakeScrollView(*cards, "Scroll", Place::Fill(), true, ui::ContentLayout::None, ui::Look::Of(kPanel));
  list->scroller = scroll.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  list->itemHeight = 64;
  GameObject* templates = ui::MakeChild(*cards, "Templates", Place::Fill());
  GameObject* rowObject = ui::MakeChild(*templates, "Row", Place::Fill());
  BuildRow(*rowObject);
  list->rowTemplate = rowObject->GetComponent<ResultCardScoreItem>();
  // The parent is switched off, not the row. The template stays out of sight, while its own active
  // flag remains set and passes to its copies.
  templates->SetActive(false);
  view->cardScoreView = list;

  view->noteBase = ui::MakeImage(root, "NoteBase", lower, ui::Look::Of(kPanel))->gameObject();
  // This order defines the indices of noteCounts, so code that fills the counts has to follow it.
  const char* judgement[4] = {"SUPER PERFECT", "PERFECT", "GOOD", "MISS"};
  for (int i = 0; i < 4; ++i) {
    // Lines are 60 apart and 56 high. The fourth starts at -190 and ends at -246, just inside the
    // area's 250.
    GameObject* line = ui::MakeChild(*view->noteBase, judgement[i], Place::Anchored({0.5f, 1}, {560, 56}, {0, -10.0f - 60 * i}));
    Label(*line, "Label", Place::Anchored({0, 0.5f}, {260, 40}, {10, 0}), 22, judgement[i], engine::TextAnchor::MiddleLeft);
    auto* count = line->AddComponent<NoteCount>();
    count->number = Label(*line, "Number", Place::Anchored({1, 0.5f}, {200, 40}, {-10, 0}), 28, "0",
                          engine::TextAnchor::MiddleRight);
    view->noteCounts[static_cast<size_t>(i)] = count;
  }

  auto toggle = [&](const char* name, const char* text, float x) {
    auto b = ui::MakeButton(root, name, Place::Anchored({1, 1}, {150, 36}, {x, -268}), ui::Look::Of(kButton),
                            {.size = 18}, text);
    return b.button->gameObject();
  };
  // Both toggles take the same place on purpose, as ShowCardList and ShowNoteCount leave one of
  // them active.
  view->btnCard = toggle("BtnCard", "CARDS", -30);
  view->btnNote = toggle("BtnNote", "NOTES", -30);

  // The exit buttons along the foot.
  auto exit = [&](const char* name, float x, engine::Ref<engine::Text>& label) {
    auto b = ui::MakeButton(root, name, Place::Anchored({1, 0}, {200, 60}, {x, 14}),
                            ui::Look::Of(Color(0.9f, 0.45f, 0.2f, 1)), {.size = 22}, "");
    // The caption is created empty and its reference stored in the view, so the text can be set
    // later for the situation.
    label = b.label;
    return b.button;
  };
  view->btnRetry = exit("BtnRetry", -470, view->btnRetryText);
  view->btnLobby = exit("BtnLobby", -250, view->btnLobbyText);
  view->btnSelectMusic = exit("BtnSelectMusic", -30, view->btnSelectMusicText);
  // It has the size and position of the retry button, so it can stand in that slot when the button
  // is hidden.
  view->Empty = ui::MakeImage(root, "Empty", Place::Anchored({1, 0}, {200, 60}, {-470, 14}),
                              ui::Look::Of(Color(1, 1, 1, 0.08f)))
                    ->gameObject();
  view->Empty->SetActive(false);

  view->sparkles = BuildSparkles(root);

  // The cover that swallows touches; last, on top.
  view->touchLock = ui::MakeImage(root, "TouchLock", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)))->gameObject();
  view->touchLock->SetActive(false);
}

}  // namespace

void RegisterResultTemplates() {
  // BuildView needs the album item from these templates, so they are registered along with the
  // result view.
  RegisterSelectMusicTemplates();
  engine::Resources::RegisterTemplate(ResultViewNames::kView, &BuildView);
}

}  // namespace gn
