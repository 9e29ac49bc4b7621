/*
 * Lets the player pick a sort order or a filter on two tabs and hands the choice back when OK is
 * tapped. A choice is one number: the button's position plus a fixed distance times the kind,
 * where the kind follows from the tab and from whether the sort type is a music one. OnBuild reads
 * the parameters, InitButtons clones the first button for the kind, and taps run through OnSelect
 * to Refresh. OnClickOverride writes the result. The template at the end creates the objects whose
 * names the lookups rely on.
 */
#include "features/select_music/scene/favorite_music_popup.h"

#include <string>

#include "app/ui/popup_templates.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

// Finds a child by path and returns the object itself or one of its components, chosen at compile
// time. A missing root or child gives null.
template <class T>
T* Part(engine::GameObject* root, const char* path) {
  engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    return t->gameObject();
  else
    return t->gameObject()->GetComponent<T>();
}

// Does nothing for an empty reference or when the object is already in the wanted state.
void SetShown(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace

// Only a tap on OK fills these in, so a popup closed otherwise keeps isChanged false and sortType
// -1.
void FavoriteMusicPopup::Result::Clear() {
  Popup::Result::Clear();
  isChanged = false;
  sortType = -1;
}

// For music types 99 is still a sort and 100 a filter; for the others the border lies between 299
// and 300. These limits must agree with SORT_TYPE_INDEX_DISTANCE, from which OnSelect builds the
// numbers.
FavoriteMusicPopup::ORDER_TYPE FavoriteMusicPopup::GetOrderType(int32_t number) {
  const bool filter = IsMusicType(number) ? number > 99 : number > 299;
  return filter ? ORDER_TYPE::FILTER : ORDER_TYPE::SORT;
}

// Passes on the references held inside the tabs and choices as well, after the base class's own. A
// reference added to either struct belongs in these lists too.
void FavoriteMusicPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(buttonObj);
  for (TabButtons& tab : tabButtons) v(tab.button, tab.normal, tab.selected, tab.title);
  for (SortType& s : sortTypes) v(s.button, s.normalText, s.selectedText, s.normalObj, s.selectedObj);
}

// Remembers where the first button stands, since InitButtons places the copies relative to it. The
// tab listeners hold a Ref and test it at each click instead of relying on a bare this.
void FavoriteMusicPopup::OnAwake() {
  if (auto* rt = buttonObj ? dynamic_cast<engine::RectTransform*>(buttonObj->transform()) : nullptr)
    firstPosition_ = rt->anchoredPosition();
  engine::Ref<FavoriteMusicPopup> self(this);
  for (int32_t i = 0; i < 2; ++i)
    if (engine::Button* button = tabButtons[static_cast<size_t>(i)].button.get())
      button->onClick().AddListener([self, i] {
        if (FavoriteMusicPopup* pop = self.get()) pop->OnChangeTab(i);
      });
}

void FavoriteMusicPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p) return;
  for (size_t i = 0; i < tabButtons.size(); ++i)
    for (const auto& title : tabButtons[i].title) SetText(title, p->tabNames[i]);
  prevSortType = nextSortType = p->sortType;
  // No choice number equals -1, so after a change of type OK reports a change even if the preset
  // choice is kept.
  if (!p->isSameType) prevSortType = -1;
  // The tab of the kind opened: its buttons are the ones shown.
  selectedType = p->sortPopupType % 2 == 1 ? ORDER_TYPE::FILTER : ORDER_TYPE::SORT;
  // The sort tab looks chosen until a change of tab says otherwise.
  SetShown(tabButtons[0].selected, true);
  SetShown(tabButtons[0].normal, false);
  SetShown(tabButtons[1].selected, false);
  SetShown(tabButtons[1].normal, true);
  InitButtons(p->sortPopupType);
  // InitButtons closes the popup for a kind outside its table, and the filter tab must not be
  // built after that.
  if (!IsOpened()) return;
  if (selectedType == ORDER_TYPE::FILTER) ChangeTab(1);
}

void FavoriteMusicPopup::InitButtons(int32_t sortPopupType) {
  if (sortPopupType < 0 || sortPopupType >= static_cast<int32_t>(sortTypeOfSize.size())) {
    Ext::DebugX::LogError("sortTypeOfSize size overflow - " + std::to_string(sortPopupType) + " / " +
                          std::to_string(sortTypeOfSize.size()));
    Close();
    return;
  }
  kind_ = sortPopupType;
  // Starts at 1 because entry 0 is the template button, which the next copies are cloned from.
  for (size_t i = 1; i < sortTypes.size(); ++i)
    if (engine::Button* button = sortTypes[i].button.get()) engine::Object::Destroy(button->gameObject());
  sortTypes.clear();
  if (!buttonObj) return;
  buttonObj->SetName("0");
  AddSortType(buttonObj.get());
  const int32_t count = sortTypeOfSize[static_cast<size_t>(sortPopupType)];
  for (int32_t i = 1; i < count; ++i) {
    engine::GameObject* copy = engine::Object::Instantiate(buttonObj.get(), buttonObj->transform()->parent());
    copy->SetName(std::to_string(i));
    copy->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(copy->transform())) {
      // A row length of zero or less counts as one, which keeps the divisions below valid.
      const int32_t perRow = buttonsPerRow > 0 ? buttonsPerRow : 1;
      // Fills row by row: with three to a row, button 4 is in column 1 of row 1. From a first
      // position of (-210, 38) and a step of (210, -76) it lands at (0, -38).
      rt->SetAnchoredPosition({firstPosition_.x + buttonStep.x * static_cast<float>(i % perRow),
                               firstPosition_.y + buttonStep.y * static_cast<float>(i / perRow)});
    }
    AddSortType(copy);
  }
  for (size_t i = 0; i < sortTypes.size(); ++i) {
    // The text key uses the same distance, kind and position as the choice number, so the locale
    // entries must be laid out in the same order.
    const std::string text = LocaleControl::GetString(kButtonTextBase + SORT_TYPE_INDEX_DISTANCE * sortPopupType +
                                                      static_cast<int32_t>(i));
    SetText(sortTypes[i].normalText, text);
    SetText(sortTypes[i].selectedText, text);
  }
  Refresh(nextSortType);
}

// Registers one button, template or copy, as the next choice. Its place in sortTypes becomes its
// position in the choice number, so the calls must come in display order.
void FavoriteMusicPopup::AddSortType(engine::GameObject* object) {
  SortType s;
  s.button = object->GetComponent<engine::Button>();
  s.normalText = Part<engine::Text>(object, "Base/-normal/Text");
  s.selectedText = Part<engine::Text>(object, "Base/-selected/Text");
  s.normalObj = Part<engine::GameObject>(object, "Base/-normal");
  s.selectedObj = Part<engine::GameObject>(object, "Base/-selected");
  // Starts with the plain face; Refresh marks the chosen button once the row is complete.
  SetShown(s.normalObj, true);
  SetShown(s.selectedObj, false);
  if (engine::Button* button = s.button.get()) {
    // The template button is registered again on every change of kind.
    button->onClick().RemoveAllListeners();
    engine::Ref<FavoriteMusicPopup> self(this);
    engine::Ref<engine::GameObject> ref(object);
    // Passes the object rather than an index, and OnSelect finds the position by comparing
    // objects.
    button->onClick().AddListener([self, ref] {
      if (FavoriteMusicPopup* pop = self.get(); pop && ref) pop->OnSelect(ref.get());
    });
  }
  if (!object->activeSelf()) object->SetActive(true);
  sortTypes.push_back(std::move(s));
}

// Switches the tab faces and rebuilds the buttons for the new kind. The pending choice is
// untouched, so one made on the other tab is still what OK returns.
void FavoriteMusicPopup::ChangeTab(int32_t index) {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p || index < 0 || index > 1) return;
  for (int32_t i = 0; i < 2; ++i) {
    SetShown(tabButtons[static_cast<size_t>(i)].selected, i == index);
    SetShown(tabButtons[static_cast<size_t>(i)].normal, i != index);
  }
  // Has to be set before InitButtons, whose closing Refresh compares the choice with it.
  selectedType = index == 1 ? ORDER_TYPE::FILTER : ORDER_TYPE::SORT;
  // The filter tab gives kind 1 for a music sort type and 3 otherwise; the sort tab gives 0 or 2.
  const int32_t kind = index + (IsMusicType(p->sortType) ? 0 : 2);
  InitButtons(kind);
  p->sortPopupType = kind;
  Refresh(nextSortType);
}

// The route for taps, with a sound; OnBuild calls ChangeTab directly and so switches silently.
void FavoriteMusicPopup::OnChangeTab(int32_t index) {
  if (!IsOpened()) return;
  ChangeTab(index);
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
}

void FavoriteMusicPopup::OnSelect(engine::GameObject* buttonObject) {
  if (!IsOpened()) return;
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  for (size_t i = 0; i < sortTypes.size(); ++i) {
    const engine::Button* button = sortTypes[i].button.get();
    if (!button || button->gameObject() != buttonObject) continue;
    // The third button of kind 1 gives 2 plus one distance. If no button matches the tapped
    // object, the earlier choice stays.
    nextSortType = static_cast<int32_t>(i) + SORT_TYPE_INDEX_DISTANCE * kind_;
    break;
  }
  Refresh(nextSortType);
}

void FavoriteMusicPopup::Refresh(int32_t sortType) {
  nextSortType = sortType;
  // A choice belonging to the other tab lights nothing here. Without this check its remainder
  // would mark an unrelated button at the same position.
  if (GetOrderType(sortType) != selectedType) return;
  const int32_t index = sortType % SORT_TYPE_INDEX_DISTANCE;
  for (size_t i = 0; i < sortTypes.size(); ++i) {
    const bool on = static_cast<int32_t>(i) == index;
    SetShown(sortTypes[i].selectedObj, on);
    SetShown(sortTypes[i].normalObj, !on);
  }
}

// Records the choice for OK only; other taps leave the result as it was.
bool FavoriteMusicPopup::OnClickOverride(engine::GameObject* tapped) {
  if (tapped && tapped == btnOk.gameObject.get()) {
    if (auto* r = dynamic_cast<Result*>(&GetResult())) {
      r->isChanged = prevSortType != nextSortType;
      r->sortType = nextSortType;
    }
    // Called after the result is filled in, so the callback can already rely on it.
    if (auto* p = dynamic_cast<Params*>(GetParam()); p && p->isClose) p->isClose();
  }
  return true;
}

// ---- the template ----

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

const Color kNormal(0.25f, 0.28f, 0.38f, 1);
// The chosen face: a deep pink its white label reads on.
const Color kSelected(0.8f, 0.25f, 0.4f, 1);

// A face of a choice or tab button: its look with the label "Text".
GameObject* Face(GameObject& parent, const char* name, const Color& color, int size,
                 std::vector<engine::Ref<engine::Text>>* titles = nullptr) {
  GameObject* face = ui::MakeImage(parent, name, Place::Fill(), ui::Look::Of(color))->gameObject();
  face->GetComponent<engine::Image>()->SetRaycastTarget(false);
  engine::Text* text = ui::MakeText(*face, "Text", Place::Fill(), {.size = size}, "");
  text->SetRaycastTarget(false);
  if (titles) titles->emplace_back(text);
  return face;
}

void BuildFavoriteMusicPopup(GameObject& root) {
  auto* pop = root.AddComponent<FavoriteMusicPopup>();
  // The frame comes first because it supplies the content, title, icon and button objects that are
  // moved below.
  BuildPopupFrame(root, *pop, true, 1);
  GameObject& frame = *pop->contentsBase.get();
  ui::RectOf(frame)->SetSizeDelta({700, 440});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 180});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({-290, 180});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({320, 190});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({130, -165});
  ui::RectOf(*pop->btnCancel.gameObject)->SetAnchoredPosition({-130, -165});
  pop->messageBase->SetActive(false);

  for (int i = 0; i < 2; ++i) {
    GameObject* tab = ui::MakeChild(frame, i == 0 ? "TabSort" : "TabFilter",
                                    Place::Center({300, 48}, {i == 0 ? -155.0f : 155.0f, 118}));
    auto* button = tab->AddComponent<engine::Button>();
    // The faces ignore raycasts, so this fully transparent image is what receives the tap.
    button->SetTargetGraphic(ui::AddImage(*tab, ui::Look::Of(Color(0, 0, 0, 0))));
    auto& parts = pop->tabButtons[static_cast<size_t>(i)];
    parts.button = button;
    // Both faces add their label to the same title list, so OnBuild gives them the same name.
    parts.normal = Face(*tab, "Normal", kNormal, 22, &parts.title);
    parts.selected = Face(*tab, "Selected", kSelected, 22, &parts.title);
    parts.selected->SetActive(false);
  }

  // The first choice button: the template of the others, three to a row.
  GameObject* choices = ui::MakeChild(frame, "Choices", Place::Center({660, 160}, {0, 10}));
  GameObject* first = ui::MakeChild(*choices, "0", Place::Anchored({0.5f, 0.5f}, {200, 60}, {-210, 38}));
  auto* button = first->AddComponent<engine::Button>();
  button->SetTargetGraphic(ui::AddImage(*first, ui::Look::Of(Color(0, 0, 0, 0))));
  // The names "Base", "-normal" and "-selected" and the label "Text" must match the paths
  // AddSortType looks up.
  GameObject* base = ui::MakeChild(*first, "Base", Place::Fill());
  Face(*base, "-normal", kNormal, 20);
  Face(*base, "-selected", kSelected, 20)->SetActive(false);
  pop->buttonObj = first;
  // Buttons 200 wide at steps of 210 leave gaps of 10, and starting at -210 centres a row of
  // three.
  pop->buttonStep = {210, -76};
  pop->buttonsPerRow = 3;
}

}  // namespace

// Registers the builder under the popup's base path and name, so it must run before the popup is
// requested by that path.
void RegisterFavoriteMusicPopupTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + FavoriteMusicPopup::kName,
                                      &BuildFavoriteMusicPopup);
}

}  // namespace gn
