/*
 * Holds the views of the anniversary popup and the code that builds its template. On a refresh the
 * popup hands one part of its parameters to the release panel, which switches between its texts
 * and an empty label, and the other to the birthday panel, which copies the list and feeds it to a
 * recycling scroll list cell by cell. The builders at the end create the same objects in code,
 * wire them to the views' fields and are registered under the popup's name, so registration has to
 * come before the first opening.
 */
#include "features/select_music/catalogue/music_anniversary_popup.h"

#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

namespace {

// Does nothing for a reference that is empty, so a view with a missing label still fills the
// others.
void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}
// Skips the call when the object is already in the wanted state, and accepts null.
void SetActive(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}
void SetActive(const engine::Ref<engine::Text>& text, bool on) {
  if (engine::Text* t = text.get()) SetActive(t->gameObject(), on);
}

}  // namespace

// ---- one artist of the birthday list

void BirthdayItemView::Params::Dispose() {
  artistPath.reset();
  birthday.clear();
  name.clear();
  bonus.clear();
  period.clear();
}

// Hands out the cell's own parameters emptied, so that nothing of the artist shown before remains;
// the caller fills them and then calls Refresh().
BirthdayItemView::Params& BirthdayItemView::GetParam() {
  param_.Dispose();
  return param_;
}

void BirthdayItemView::Refresh(const Params& p) {
  if (engine::RawImage* image = artist.get()) {
    // Made on first use and kept while the cell is recycled for other artists; the cell owns it
    // until OnDestroy().
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image);
    if (p.artistPath) URLsControl::SetCdnTexture(target_, p.artistPath.get(), nullptr, {}, false, true, {});
  }
  SetText(birthday, p.birthday);
  SetText(name, p.name);
  SetText(bonus, p.bonus);
  SetText(period, p.period);
}

void BirthdayItemView::OnDestroy() {
  // Lets go of the picture: a download that lands later finds no target.
  target_.reset();
  // The image may be gone before the cell is, hence the check.
  if (engine::RawImage* image = artist.get()) image->SetTexture(nullptr);
}

// ---- the release panel

void ReleaseView::Params::Dispose() {
  title.clear();
  nothingText.clear();
  isRelease = false;
  releaseTitle.clear();
  releaseDate.clear();
  bonusText.clear();
  bonusPeriod.clear();
}

// Hiding releaseBase hides the four release texts in one step. Only the visible side gets its
// texts; the hidden side may keep old ones, as they are written again before it shows.
void ReleaseView::Refresh(const Params& p) {
  SetText(title, p.title);
  SetActive(nothing, !p.isRelease);
  SetActive(line.get(), p.isRelease);
  SetActive(releaseBase.get(), p.isRelease);
  if (!p.isRelease) {
    SetText(nothing, p.nothingText);
    return;
  }
  SetText(releaseTitle, p.releaseTitle);
  SetText(releaseDate, p.releaseDate);
  SetText(bonusText, p.bonusText);
  SetText(bonusPeriod, p.bonusPeriod);
}

// ---- the birthday panel

void BirthdayView::Params::Dispose() {
  title.clear();
  nothingText.clear();
  paramsList.clear();
}

// BuildBirthday() adds this component before it assigns scroller, so the reference may still be
// empty here; SetData() sets the source again for that reason.
void BirthdayView::Awake() {
  if (engine::RecyclingScrollList* list = scroller.get()) list->SetDataSource(this);
}

void BirthdayView::SetData(const Params& p) {
  SetText(title, p.title);
  SetActive(nothing, p.paramsList.empty());
  if (p.paramsList.empty()) SetText(nothing, p.nothingText);
  // A copy, so the cells do not depend on the popup's parameters staying alive while the user
  // scrolls. It must be replaced before ReloadData(), because the list gets its count and cells
  // from list_ through this class.
  list_ = p.paramsList;
  if (engine::RecyclingScrollList* list = scroller.get()) {
    list->SetDataSource(this);
    list->ReloadData(0);
  }
}

// Refreshes the cells now in use without taking new data; a changed list has to go through
// SetData().
void BirthdayView::Refresh() {
  if (engine::RecyclingScrollList* list = scroller.get()) list->RefreshActiveCellViews();
}

int BirthdayView::GetNumberOfCells(engine::RecyclingScrollList&) { return static_cast<int>(list_.size()); }

// The same height for every row, set by the builder.
float BirthdayView::GetCellViewSize(engine::RecyclingScrollList&, int) { return itemHeight; }

// Supplies the cell for one row: the list gives a cell made from the template, possibly used
// before, and the row's data is written over it. Null is returned without a template, for an index
// outside the list or for a cell of another type.
engine::RecyclingCellView* BirthdayView::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) {
  if (!itemTemplate || dataIndex < 0 || static_cast<size_t>(dataIndex) >= list_.size()) return nullptr;
  auto* cell = dynamic_cast<BirthdayItemView*>(list.GetCellView(itemTemplate.get()));
  if (!cell) return nullptr;
  // The name follows the row and not the cell, so a row can be found by path, as in
  // Viewport/Content/0.
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  BirthdayItemView::Params& p = cell->GetParam();
  // Copies the row into the cell's own parameters, so the cell keeps no reference into list_,
  // which SetData() replaces.
  p = list_[static_cast<size_t>(dataIndex)];
  cell->Refresh(p);
  return cell;
}

// ---- the popup

void MusicAnniversaryPopup::OnRefresh() {
  Popup::OnRefresh();
  // Parameters of another type, or none, leave both panels as they are.
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (ReleaseView* release = releaseView.get()) release->Refresh(p->releaseViewparam);
  if (BirthdayView* birthday = birthdayView.get()) birthday->SetData(p->birthdayViewparam);
}

// ---- the template

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
namespace ui = engine::ui;
using ui::Place;

const Color kPanel(0.09f, 0.1f, 0.16f, 1);
const Color kHeader(1.0f, 0.84f, 0.45f, 1);
const Color kSoft(0.75f, 0.8f, 0.9f, 1);

// Creates a label with empty text; the views fill it on refresh.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  // Labels take no touches, so that a drag starting on a text is not caught by it.
  t->SetRaycastTarget(false);
  // A line a little taller than its box is still drawn.
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

constexpr float kWidth = 1000, kHeight = 600;
// The panels fit the 1000 wide contents: release is centred at -295 and spans -480 to -110,
// birthday is centred at 195 and spans -90 to 480. That leaves 20 between them and 20 at both
// edges, so a changed width needs new centres.
constexpr float kReleaseWidth = 370, kBirthdayWidth = 570, kPanelHeight = 320, kPanelY = 15;

ReleaseView* BuildRelease(GameObject& contents) {
  GameObject* panel = ui::MakeImage(contents, "Release", Place::Center({kReleaseWidth, kPanelHeight}, {-295, kPanelY}),
                                    ui::Look::Of(kPanel))
                          ->gameObject();
  auto* view = panel->AddComponent<ReleaseView>();
  view->title = Label(*panel, "Title", Place::Anchored({0.5f, 1}, {kReleaseWidth - 20, 44}, {0, -8}), 26,
                      TextAnchor::MiddleCenter, kHeader);
  // Kept in the view, unlike the birthday panel's line, because Refresh() hides it when there is
  // no release bonus.
  view->line = ui::MakeImage(*panel, "Line", Place::Anchored({0.5f, 1}, {kReleaseWidth - 40, 2}, {0, -58}),
                             ui::Look::Of(Color(1, 1, 1, 0.3f)))
                   ->gameObject();
  view->nothing = Label(*panel, "Nothing", Place::Center({kReleaseWidth - 40, 120}, {0, -20}), 22, TextAnchor::MiddleCenter,
                        kSoft);
  // Parent of the four release texts, so that one switch shows or hides them together. The empty
  // label is a child of the panel instead and can show while this is off.
  GameObject* base = ui::MakeChild(*panel, "ReleaseBase", Place::Fill());
  view->releaseBase = base;
  // From here down the tops are 80, 114, 176 and 230 below the panel's top; the last text ends at
  // 262, inside the height of 320.
  view->releaseTitle = Label(*base, "ReleaseTitle", Place::Anchored({0.5f, 1}, {kReleaseWidth - 40, 32}, {0, -80}), 20,
                             TextAnchor::MiddleCenter, kSoft);
  view->releaseDate = Label(*base, "ReleaseDate", Place::Anchored({0.5f, 1}, {kReleaseWidth - 40, 48}, {0, -114}), 30);
  view->bonusText = Label(*base, "BonusText", Place::Anchored({0.5f, 1}, {kReleaseWidth - 40, 44}, {0, -176}), 26,
                          TextAnchor::MiddleCenter, kHeader);
  view->bonusPeriod = Label(*base, "BonusPeriod", Place::Anchored({0.5f, 1}, {kReleaseWidth - 40, 32}, {0, -230}), 20,
                            TextAnchor::MiddleCenter, kSoft);
  return view;
}

BirthdayView* BuildBirthday(GameObject& contents) {
  GameObject* panel = ui::MakeImage(contents, "Birthday", Place::Center({kBirthdayWidth, kPanelHeight}, {195, kPanelY}),
                                    ui::Look::Of(kPanel))
                          ->gameObject();
  auto* view = panel->AddComponent<BirthdayView>();
  view->title = Label(*panel, "Title", Place::Anchored({0.5f, 1}, {kBirthdayWidth - 20, 44}, {0, -8}), 26,
                      TextAnchor::MiddleCenter, kHeader);
  ui::MakeImage(*panel, "Line", Place::Anchored({0.5f, 1}, {kBirthdayWidth - 40, 2}, {0, -58}),
                ui::Look::Of(Color(1, 1, 1, 0.3f)));
  view->nothing = Label(*panel, "Nothing", Place::Center({kBirthdayWidth - 40, 120}, {0, -20}), 22, TextAnchor::MiddleCenter,
                        kSoft);
  GameObject* area = ui::MakeChild(*panel, "Area", Place::Fill(10, 10, 64, 10));
  ui::ScrollViewParts parts =
      ui::MakeScrollView(*area, "List", Place::Fill(), true, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  view->scroller = parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  // Four more than the item's height of 136, which leaves a gap between rows.
  view->itemHeight = 140;

  // Holds the item that the scroll list takes as the model for its cells.
  GameObject* templates = ui::MakeChild(*panel, "Templates", Place::Fill());
  GameObject* item = ui::MakeChild(*templates, "Item", Place::Anchored({0.5f, 1}, {kBirthdayWidth - 20, 136}));
  auto* cell = item->AddComponent<BirthdayItemView>();
  ui::MakeImage(*item, "Back", Place::Fill(0, 0, 2, 2), ui::Look::Of(Color(0.17f, 0.19f, 0.28f, 1)))
      ->SetRaycastTarget(false);
  // The picture's frame shows while the picture loads.
  ui::MakeImage(*item, "ArtistFrame", Place::Anchored({0, 0.5f}, {100, 100}, {8, 0}), ui::Look::Of(Color(0, 0, 0, 0.35f)))
      ->SetRaycastTarget(false);
  cell->artist = ui::MakeRawImage(*item, "Artist", Place::Anchored({0, 0.5f}, {96, 96}, {10, 0}), nullptr);
  // The text starts right of the picture, which ends at 106, and gets 570 - 20 - 120 - 10 = 420 of
  // width.
  const float textX = 120, textWidth = kBirthdayWidth - 20 - textX - 10;
  // Adds a text line to the item, placed from its top left corner. The four calls follow on
  // without gaps: 2 to 54, 54 to 80, 80 to 106 and 106 to 132, within the height of 136.
  auto row = [&](const char* name, float y, float height, int size, Color color, TextAnchor align) {
    return Label(*item, name, Place::Anchored({0, 1}, {textWidth, height}, {textX, y}), size, align, color);
  };
  // A long name with its position takes two lines, the last one just above the birthday.
  cell->name = row("Name", -2, 52, 18, Color::white(), TextAnchor::LowerLeft);
  cell->birthday = row("BirthdayText", -54, 26, 16, kSoft, TextAnchor::MiddleLeft);
  cell->bonus = row("Bonus", -80, 26, 18, kHeader, TextAnchor::MiddleLeft);
  cell->period = row("Period", -106, 26, 16, kSoft, TextAnchor::MiddleLeft);
  // The parent is switched off and not the item, so the model stays out of sight while its own
  // active flag remains on for the cells made from it.
  templates->SetActive(false);
  view->itemTemplate = cell;
  return view;
}

// Builds the popup on an empty root. BuildPopupFrame() has to come first, because the lines after
// it resize the contents, title, icon and buttons it provides.
void BuildAnniversary(GameObject& root) {
  auto* pop = root.AddComponent<MusicAnniversaryPopup>();
  BuildPopupFrame(root, *pop, false, 2);
  GameObject& contents = *pop->contentsBase;
  ui::RectOf(contents)->SetSizeDelta({kWidth, kHeight});
  ui::RectOf(*pop->titleBase)->SetSizeDelta({kWidth - 160, 56});
  // With a height of 600 the title sits at 260, the total at 208, the rule at -186 and the OK
  // button at -250; the panels between them span 175 to -145.
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, kHeight / 2 - 40});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, kHeight / 2 - 40});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({kWidth / 2 - 36, kHeight / 2 - 36});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({0, -kHeight / 2 + 50});
  // The total bonus under the title, the periods' rule above the button.
  ui::RectOf(*pop->messageBase)->SetSizeDelta({kWidth - 60, kHeight - 40});
  ui::RectOf(*pop->messageBase)->SetAnchoredPosition({0, 0});
  // Messages 0 and 1 match the order of messageList in MakeParams(): the total first, then the
  // rule of the periods.
  if (engine::Text* total = pop->GetMessageText(0)) {
    ui::RectOf(*total->gameObject())->SetSizeDelta({kWidth - 80, 36});
    ui::RectOf(*total->gameObject())->SetAnchoredPosition({0, kHeight / 2 - 92});
    total->SetFontSize(24);
  }
  // Smaller type and a taller box than the total, since this sentence is long.
  if (engine::Text* rule = pop->GetMessageText(1)) {
    ui::RectOf(*rule->gameObject())->SetSizeDelta({kWidth - 80, 50});
    ui::RectOf(*rule->gameObject())->SetAnchoredPosition({0, -kHeight / 2 + 114});
    rule->SetFontSize(18);
  }
  pop->releaseView = BuildRelease(contents);
  pop->birthdayView = BuildBirthday(contents);
}

}  // namespace

// The key ends in the same kName that is passed to OpenPopup(), so both must change together.
void RegisterMusicAnniversaryTemplates() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(MusicAnniversaryPopup::kName),
                                      &BuildAnniversary);
}

}  // namespace gn
