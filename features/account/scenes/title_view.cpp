/*
 * Shows and hides the title screen's panels, runs the loading gauge and the moving emblem band,
 * and raises an event for each button press. BuildTitleScene creates the object tree and fills the
 * view's references; Start then hides the panels, and from there the Show and Hide methods switch
 * them. Showing one panel does not hide another, so the caller pairs the calls. Progress reaches
 * the gauge and the percentage through UpdateLoadingGauge, which only lets it rise until
 * StartLoadingGauge resets it.
 */
#include "features/account/scenes/title_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/rect_transform.h"
#include "engine/log/logger.h"
#include "engine/render/camera.h"
#include "engine/render/texture_resources.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_builder.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "features/card_book/emblem_info.h"

namespace gn {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

namespace {

void SetShown(const engine::Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
// Looks at the object's own flag, not its parents'. A loading variant therefore still counts as
// shown while the whole loading panel is hidden, and the gauge methods below rely on that flag to
// know the variant.
bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeSelf(); }

// The terms text pictures the game carries, by sprite name.
constexpr std::string_view kTermsSpriteFolder = "Pictures/Terms/";

constexpr int kBandCells = 12;
// The distance from one cell to the next, not the drawn width: at the scale 0.7 a cell is 105
// wide, which leaves 45 between neighbours. Update wraps the band at this same distance.
constexpr float kCellWidth = 150;

}  // namespace

bool TitleView::IsShowTitleIntro() const { return Shown(introBase); }
// A negative start time means the intro was never shown, which counts as not completed. HideIntro
// leaves the start time alone, so an intro first shown at 2.0 s reads as completed from 3.5 s on,
// hidden or not.
bool TitleView::IsIntroAnimCompleted() const {
  return introStarted_ >= 0 && engine::Time::time() - introStarted_ >= kIntroSeconds;
}
bool TitleView::IsShowVersion() const { return version && version->gameObject()->activeSelf(); }
bool TitleView::IsLoading() const { return Shown(loadingBase); }

// May be called again: the clock keeps its first start and the band its first non-empty list,
// while the cells are filled anew each time. A null or empty list leaves the band open for a later
// call to fill.
void TitleView::ShowIntro(const std::vector<std::string>* emblemUrls) {
  SetShown(introBase, true);
  if (introStarted_ < 0) introStarted_ = engine::Time::time();
  if (emblemUrls != nullptr && band_.empty()) band_ = *emblemUrls;
  // Growing to the cell count keeps the targets made by an earlier call, so each cell goes on
  // using its own.
  bandTargets_.resize(bandCells.size());
  for (size_t i = 0; i < bandCells.size(); ++i) {
    if (!bandCells[i]) continue;
    // Emblems repeat when there are fewer than cells: with 5 of them, the 12 cells show 1 to 5
    // twice, then 1 and 2. The empty test comes first because the remainder by a size of 0 is
    // undefined.
    if (auto* label = bandCells[i]->GetComponentInChildren<engine::Text>())
      label->SetText(band_.empty() ? std::string() : std::to_string(i % band_.size() + 1));
    // Each cell shows its emblem's picture from the emblem list, over the
    // number while it loads or when it cannot be loaded.
    engine::Transform* picture = bandCells[i]->transform()->Find("Emblem");
    auto* raw = picture ? picture->gameObject()->GetComponent<engine::RawImage>() : nullptr;
    if (raw == nullptr || band_.empty()) continue;
    const std::string& url = band_[i % band_.size()];
    const auto& list = EmblemInfo::OrderList();
    // The band holds only addresses, so the emblem's record is looked up to get its download path.
    // An address not in the list, or a record without a path, leaves the cell with its number.
    const auto emblem = std::find_if(list.begin(), list.end(), [&](const EmblemInfo& e) { return e.emblemImageUrl == url; });
    if (emblem == list.end() || !emblem->DownloadPath()) continue;
    if (!bandTargets_[i]) bandTargets_[i] = std::make_shared<RawImageTextureTarget>(raw);
    URLsControl::SetCdnTexture(bandTargets_[i], emblem->DownloadPath().get(), nullptr, {}, false, true, {});
  }
}
void TitleView::HideIntro() { SetShown(introBase, false); }

// Opens the panel unchecked each time, whatever the player had ticked before, and raises no event
// for that reset. Both sprite names are stored because OnCheck swaps between them later.
void TitleView::ShowTerms(const std::string& agreeText, const std::string& checkedSpriteName,
                          const std::string& uncheckedSpriteName) {
  SetShown(termsBase, true);
  checkedSprite_ = checkedSpriteName;
  uncheckedSprite_ = uncheckedSpriteName;
  isTermCheck_ = false;
  SetShown(termsCheck, false);
  if (btnTerms)
    if (auto* b = btnTerms->GetComponent<engine::Selectable>()) b->SetInteractable(true);
  if (btnAgreeText) btnAgreeText->SetText(agreeText);
  shownSprite_ = uncheckedSprite_;
  ShowTermsSprite();
}
void TitleView::ShowTermsSprite() {
  if (!terms) return;
  auto sprite = engine::TextureResources::LoadSprite(std::string(kTermsSpriteFolder) + shownSprite_);
  // The null test has to come before the sprite is moved into the image on the next line. A
  // missing picture hides the object, so no blank rectangle is left in the panel.
  terms->gameObject()->SetActive(sprite != nullptr);
  terms->SetSprite(std::move(sprite));
  // Must follow SetSprite, since the native size is that of the sprite now set.
  terms->SetNativeSize();
}
void TitleView::HideTerms() { SetShown(termsBase, false); }

// Turns on the one variant that matches and turns the other three off. The master-data variant has
// no gauge, so the gauge is switched off there and back on for the rest.
void TitleView::ShowLoading(LOADING_TYPE type) {
  SetShown(loadingBase, true);
  SetShown(loadingAssetTypeBase, type == LOADING_TYPE::LoadingAsset);
  SetShown(downloadTypeBase, type == LOADING_TYPE::Download);
  SetShown(updatingTypeBase, type == LOADING_TYPE::Updating);
  SetShown(loadingTypeBase, type == LOADING_TYPE::Loading);
  if (loadingGauge) loadingGauge->gameObject()->SetActive(type != LOADING_TYPE::LoadingAsset);
}
// Brings the panel back with whichever variant was chosen last.
void TitleView::ShowLoading() { SetShown(loadingBase, true); }
void TitleView::HideLoading() { SetShown(loadingBase, false); }

void TitleView::StartLoadingGauge() {
  if (loadingGauge) loadingGauge->SetFillAmount(0);
  // Lies below every clamped value, so a first progress of 0 still passes the rising test and
  // writes "0%".
  curProgress_ = -1;
}

std::string TitleView::FormatPercent(float progress) {
  // "0.#%": the percentage with at most one decimal.
  const double tenths = std::round(static_cast<double>(progress) * 1000.0);
  char text[32];
  if (static_cast<int64_t>(tenths) % 10 == 0) {
    std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(tenths / 10));
  } else {
    std::snprintf(text, sizeof text, "%.1f%%", tenths / 10);
  }
  return text;
}

void TitleView::UpdateLoadingGauge(float progress) {
  progress = std::clamp(progress, 0.0f, 1.0f);
  // Equal or lower values change nothing. After 0.5, a given -1 is clamped to 0 and dropped, and
  // 1.5 is clamped to 1 and fills the gauge.
  if (!(progress > curProgress_)) return;
  if (loadingGauge && loadingGauge->gameObject()->activeSelf()) loadingGauge->SetFillAmount(progress);
  // Recorded even when the gauge is hidden, so the percentage of the master-data variant cannot
  // fall back either.
  curProgress_ = progress;
  engine::Text* label = nullptr;
  engine::Text* percent = nullptr;
  if (Shown(downloadTypeBase)) {
    label = downloadText.get();
    percent = downloadPercent.get();
  } else if (Shown(updatingTypeBase)) {
    label = updatingText.get();
    percent = updatingPercent.get();
  } else {
    // The remaining variants write to this one label, which keeps its built position, so the
    // placing below is skipped.
    if (loadingAssetPercent) loadingAssetPercent->SetText(FormatPercent(progress));
    return;
  }
  if (percent == nullptr || label == nullptr) return;
  // The text is set before the widths are read, because the preferred width depends on it and
  // grows from "0%" to "100%".
  percent->SetText(FormatPercent(progress));
  const float wL = label->preferredWidth();
  const float wP = percent->preferredWidth();
  auto* lr = ui::RectOf(*label->gameObject());
  auto* pr = ui::RectOf(*percent->gameObject());
  // Both positions follow the measured widths and keep their height. With a label of 120 and a
  // percentage of 60, the label goes to -90 and the percentage to 30, which is 120 further right.
  if (lr) lr->SetAnchoredPosition({-(wL + wP) / 2, lr->anchoredPosition().y});
  if (pr) pr->SetAnchoredPosition({wL - (wL + wP) / 2, pr->anchoredPosition().y});
}

float TitleView::GaugeFill() const { return loadingGauge ? loadingGauge->fillAmount() : 0; }
// Picks the label in the same order as UpdateLoadingGauge, so it reads back the text last written
// for the shown variant.
std::string TitleView::PercentText() const {
  if (Shown(downloadTypeBase) && downloadPercent) return downloadPercent->text();
  if (Shown(updatingTypeBase) && updatingPercent) return updatingPercent->text();
  return loadingAssetPercent ? loadingAssetPercent->text() : std::string();
}

void TitleView::ShowMain() { SetShown(mainBase, true); }
void TitleView::HideMain() { SetShown(mainBase, false); }
void TitleView::ShowWaiting() { SetShown(waitingBase, true); }
void TitleView::HideWaiting() { SetShown(waitingBase, false); }
void TitleView::ShowVersion(const std::string& text) {
  if (!version) return;
  version->SetText(text);
  version->gameObject()->SetActive(true);
}
void TitleView::HideVersion() {
  if (version) version->gameObject()->SetActive(false);
}
void TitleView::SetTip(const std::string& text) {
  if (tip) tip->SetText(text);
}
// Belongs before the gauge starts: the download and updating captions are measured in
// UpdateLoadingGauge, and their places are worked out again only when the progress rises.
void TitleView::SetStaticTexts(const std::string& downloadWait, const std::string& download,
                               const std::string& updating, const std::string& loading,
                               const std::string& loadingAsset) {
  if (downloadWaitText) downloadWaitText->SetText(downloadWait);
  if (downloadText) downloadText->SetText(download);
  if (updatingText) updatingText->SetText(updating);
  if (loadingText) loadingText->SetText(loading);
  if (loadingAssetText) loadingAssetText->SetText(loadingAsset);
}

void TitleView::OnLink() { DoEvent(EVENT::LinkTerms); }
// The flag, mark, link and picture are all changed before the event goes out, so a listener that
// asks IsTermCheck gets the new state. The link button can be pressed only while the box is
// unchecked.
void TitleView::OnCheck() {
  isTermCheck_ = !isTermCheck_;
  SetShown(termsCheck, isTermCheck_);
  if (btnTerms)
    if (auto* b = btnTerms->GetComponent<engine::Selectable>()) b->SetInteractable(!isTermCheck_);
  shownSprite_ = isTermCheck_ ? checkedSprite_ : uncheckedSprite_;
  ShowTermsSprite();
  DoEvent(isTermCheck_ ? EVENT::CheckTerms : EVENT::UncheckTerms);
}
// Raised whether or not the box is ticked; the event carries the tick, and the listener decides
// what follows.
void TitleView::OnAgree() { DoEvent(EVENT::AgreeTerms, isTermCheck_); }
void TitleView::OnStart() {
  DoEvent(EVENT::NewGame);
}
void TitleView::OnDownloadConfirm() { DoEvent(EVENT::DownloadConfirm); }

// The panels are built visible and hidden here. A panel shown before Start has run is therefore
// hidden again.
void TitleView::Start() {
  HideIntro();
  HideTerms();
  HideLoading();
  HideMain();
  HideWaiting();
  HideVersion();
}

// The band moves left 1.5 units a frame and wraps round.
void TitleView::Update() {
  if (!Shown(introBase) || !bandBase) return;
  // The offset takes 100 steps of 1.5 to reach 150 and then begins again at 0. It counts frames,
  // not seconds, so the band's speed follows the frame rate.
  bandOffset_ = std::fmod(bandOffset_ + kBandSpeed, kCellWidth);
  if (auto* rect = ui::RectOf(*bandBase.get())) rect->SetAnchoredPosition({-bandOffset_, rect->anchoredPosition().y});
}

// Passes on the base class's references, then those of this view. A new Ref member in the header
// has to be added to one of these lists.
void TitleView::VisitRefs(engine::RefVisitor& v) {
  SceneView::VisitRefs(v);
  v(introBase, termsBase, loadingBase, mainBase, waitingBase, bandBase, termsCheck, btnTerms, downloadTypeBase,
    updatingTypeBase, loadingTypeBase, loadingAssetTypeBase);
  v(terms, btnAgreeText, version, tip, downloadWaitText, downloadText, downloadPercent, updatingText,
    updatingPercent, loadingText, loadingAssetText, loadingAssetPercent, loadingGauge, bandCells);
}

namespace {

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    Color color = Color::white()) {
  auto* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // A label often lies over a button or a cell and must not catch the presses meant for what is
  // beneath it.
  text->SetRaycastTarget(false);
  return text;
}

ui::ButtonParts Button(GameObject& parent, std::string name, const Place& place, Color color, int size = 30) {
  return ui::MakeButton(parent, std::move(name), place, ui::Look::Of(color), {.size = size}, "");
}

// The handler is a template argument, so the listener captures just the plain view pointer. That
// holds because the view sits on the root object above the buttons.
template <auto Method>
void Bind(ui::ButtonParts& parts, TitleView* view) {
  parts.button->onClick().AddListener([view] { (view->*Method)(); });
}

}  // namespace

void BuildTitleScene(engine::Scene) {
  auto* root = GameObject::Create("TitleScene");
  auto* canvas = GameObject::Create("Canvas", root->transform());
  ui::MakeCanvasRoot(*canvas, 0);
  auto* view = root->AddComponent<TitleView>();
  ui::MakeImage(*canvas, "Backdrop", Place::Fill(), ui::Look::Of(Color(0.05f, 0.06f, 0.14f, 0.55f)))
      ->SetRaycastTarget(false);

  // The intro: the game's name over the emblem band.
  auto* intro = ui::MakeChild(*canvas, "IntroBase", Place::Fill());
  Label(*intro, "Logo", Place::Center({900, 140}, {0, 170}), 88, Color(0.55f, 0.8f, 1, 1));
  auto* band = ui::MakeChild(*intro, "EmblemBand", Place::Center({kCellWidth * kBandCells, 120}, {0, 40}));
  // The band's cells run in and out at its ends: it clips them (a cell half
  // past the screen's edge is the band moving, not a cut one).
  band->AddComponent<engine::RectMask2D>();
  for (int i = 0; i < kBandCells; ++i) {
    // The half-cell shift centres the row on the band: cell 0 lies at (0 - 6 + 0.5) * 150 = -825
    // and cell 11 at 825.
    auto* cell = ui::MakeImage(*band, std::to_string(i),
                               Place::Center({kCellWidth * TitleView::kCellScale, 120 * TitleView::kCellScale},
                                             {(i - kBandCells / 2.0f + 0.5f) * kCellWidth, 0}),
                               ui::Look::Of(Color(0.25f, 0.3f, 0.5f, 1)));
    cell->SetRaycastTarget(false);
    Label(*cell->gameObject(), "Code", Place::Fill(), 30);
    // ShowIntro finds this child by the name "Emblem", so the two must change together. It starts
    // disabled to let the number under it show.
    auto* emblem = ui::MakeRawImage(*cell->gameObject(), "Emblem", Place::Center({100, 100}), nullptr);
    emblem->SetRaycastTarget(false);
    emblem->SetEnabled(false);
    // The order of adding matters: ShowIntro uses a cell's index here to choose its emblem and its
    // texture target.
    view->bandCells.push_back(cell->gameObject());
  }
  view->introBase = intro;
  view->bandBase = band;

  // The terms panel.
  auto* termsPanel = ui::MakeImage(*canvas, "TermsBase", Place::Center({820, 470}, {0, -20}),
                                   ui::Look::Of(Color(0.1f, 0.12f, 0.2f, 0.95f)));
  auto* termsBase = termsPanel->gameObject();
  view->terms = ui::MakeImage(*termsBase, "Terms", Place::Center({760, 240}, {0, 90}), ui::Look::Of(Color::white()));
  view->terms->SetRaycastTarget(false);
  auto check = Button(*termsBase, "TermsCheckBox", Place::Center({56, 56}, {-300, -90}), Color(0.9f, 0.9f, 0.95f, 1));
  Bind<&TitleView::OnCheck>(check, view);
  auto* mark = ui::MakeImage(*check.button->gameObject(), "Check", Place::Center({36, 36}),
                             ui::Look::Of(Color(0.2f, 0.7f, 0.3f, 1)));
  // The mark covers the middle of the check box, so it has to let presses through to the button.
  mark->SetRaycastTarget(false);
  view->termsCheck = mark->gameObject();
  auto link = Button(*termsBase, "BtnTerms", Place::Center({300, 56}, {60, -90}), Color(0.3f, 0.35f, 0.5f, 1), 24);
  link.label->SetText("Terms");
  Bind<&TitleView::OnLink>(link, view);
  view->btnTerms = link.button->gameObject();
  auto agree = Button(*termsBase, "BtnAgree", Place::Center({460, 72}, {0, -180}), Color(0.2f, 0.55f, 0.95f, 1));
  Bind<&TitleView::OnAgree>(agree, view);
  view->btnAgreeText = agree.label;
  view->termsBase = termsBase;

  // The loading panel: gauge, percentage, tip, four variants.
  auto* loading = ui::MakeChild(*canvas, "LoadingBase", Place::Center({900, 200}, {0, -200}));
  auto* gaugeBack = ui::MakeImage(*loading, "GaugeBack", Place::Center({860, 24}, {0, 0}),
                                  ui::Look::Of(Color(0.15f, 0.17f, 0.25f, 1)));
  gaugeBack->SetRaycastTarget(false);
  // Lies exactly over its background and is cut by the fill amount, so the bar grows across
  // without being resized.
  auto* gauge = ui::MakeImage(*loading, "LoadingGauge", Place::Center({860, 24}, {0, 0}),
                              ui::Look::Of(Color(0.3f, 0.75f, 1, 1)));
  gauge->SetType(engine::ImageType::Filled);
  gauge->SetFillMethod(engine::FillMethod::Horizontal);
  gauge->SetFillAmount(0);
  gauge->SetRaycastTarget(false);
  view->loadingGauge = gauge;
  // The four variants share one place above the gauge and would overlap if shown together;
  // ShowLoading with a type keeps them apart.
  auto variant = [&](const char* name) { return ui::MakeChild(*loading, name, Place::Center({860, 50}, {0, 48})); };
  auto* download = variant("DownloadTypeBase");
  view->downloadTypeBase = download;
  view->downloadWaitText = Label(*download, "DownloadWaitText", Place::Center({400, 44}, {0, 60}), 22);
  view->downloadText = Label(*download, "DownloadText", Place::Center({300, 44}, {0, 0}), 26);
  // The 150 is only a starting place; the first gauge update moves this label next to its caption
  // by their widths.
  view->downloadPercent = Label(*download, "DownloadPercent", Place::Center({140, 44}, {150, 0}), 26);
  auto* updating = variant("UpdatingTypeBase");
  view->updatingTypeBase = updating;
  view->updatingText = Label(*updating, "UpdatingText", Place::Center({300, 44}, {0, 0}), 26);
  view->updatingPercent = Label(*updating, "UpdatingPercent", Place::Center({140, 44}, {150, 0}), 26);
  auto* plain = variant("LoadingTypeBase");
  view->loadingTypeBase = plain;
  view->loadingText = Label(*plain, "LoadingText", Place::Center({400, 44}, {0, 0}), 26);
  auto* asset = variant("LoadingAssetTypeBase");
  view->loadingAssetTypeBase = asset;
  view->loadingAssetText = Label(*asset, "LoadingAssetText", Place::Center({300, 44}, {-60, 0}), 26);
  view->loadingAssetPercent = Label(*asset, "LoadingAssetPercent", Place::Center({140, 44}, {120, 0}), 26);
  view->tip = Label(*loading, "Tip", Place::Center({860, 44}, {0, -50}), 22, Color(0.8f, 0.85f, 0.95f, 1));
  view->loadingBase = loading;

  // The main panel and the panel that waits for the download confirmation.
  auto* main = ui::MakeChild(*canvas, "MainBase", Place::Center({600, 160}, {0, -200}));
  // A deep orange: the white label reads on it (4:1).
  auto start = Button(*main, "BtnStart", Place::Center({380, 96}), Color(0.8f, 0.38f, 0.1f, 1), 40);
  start.label->SetText("START");
  Bind<&TitleView::OnStart>(start, view);
  view->mainBase = main;
  auto* waiting = ui::MakeChild(*canvas, "WaitingBase", Place::Center({600, 160}, {0, -200}));
  auto confirm = Button(*waiting, "BtnDownload", Place::Center({380, 96}), Color(0.15f, 0.5f, 0.28f, 1), 34);
  Bind<&TitleView::OnDownloadConfirm>(confirm, view);
  view->waitingBase = waiting;
  // Sits on the canvas itself and not in a panel, so it stays up while the panels change.
  view->version = Label(*canvas, "Version", Place::Anchored({1, 0}, {260, 40}, {-140, 30}), 20);
  GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
}

}  // namespace gn
