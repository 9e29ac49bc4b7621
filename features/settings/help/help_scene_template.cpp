// The help scene's view, built in code: the back button, six tabs along the
// top, the paged list of pictures with its page template, and the arrows.
#include <string>

#include "app/shell/scene_type.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/settings/help/help_scene.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Shared by the visible area, the page template and the list's item size, so one page fills the
// area exactly.
constexpr engine::Vector2 kPageSize{900, 440};
constexpr float kTabWidth = 150;

// Returns just the button; the label made with it keeps its fixed text.
engine::Button* PlainButton(GameObject& parent, std::string name, const Place& place, Color color, std::string_view text,
                            int size = 26) {
  return ui::MakeButton(parent, std::move(name), place, ui::Look::Of(color), {.size = size}, text).button;
}

void BuildTabs(GameObject& root, HelpView& view) {
  // The width is six tabs of 150 and five gaps of 10, 950 in all. The 6 and the 50 must change
  // along with kTabCount.
  GameObject* bar = ui::MakeChild(root, "Tabs", Place::Anchored({0.5f, 1}, {kTabWidth * 6 + 50, 56}, {60, -12}));
  for (int i = 0; i < HelpView::kTabCount; ++i) {
    // Centres the row with a step of 160: tab 0 lies at -400 and tab 5 at 400. The 2.5 is half of
    // the five steps between six tabs.
    const float x = -(kTabWidth + 10) * 2.5f + (kTabWidth + 10) * static_cast<float>(i);
    // The name is data, not decoration: OnClickTabButton reads the tab's index from it.
    GameObject* go = ui::MakeChild(*bar, std::to_string(i), Place::Center({kTabWidth, 52}, {x, 0}));
    // Invisible, but it receives the touches for the whole tab, since the faces and labels above
    // it are taken out of raycasting.
    ui::AddImage(*go, ui::Look::Of(Color(1, 1, 1, 0)));
    HelpView::TabButtons& tab = view.tabButtons[static_cast<size_t>(i)];
    tab.button = go->AddComponent<engine::Button>();
    // The normal face comes first, so texts[0] is its label and texts[1] the selected one. Which
    // face is shown is left to SetButtonState.
    for (bool selected : {false, true}) {
      GameObject* face = ui::MakeImage(*go, selected ? "Selected" : "Normal", Place::Fill(),
                                       ui::Look::Of(selected ? Color(0.2f, 0.55f, 0.95f, 1) : Color(0.22f, 0.25f, 0.33f, 1)))
                             ->gameObject();
      face->GetComponent<engine::Image>()->SetRaycastTarget(false);
      engine::Text* label = ui::MakeText(*face, "Label", Place::Fill(), {.size = 22}, "");
      label->SetRaycastTarget(false);
      tab.texts.emplace_back(label);
      (selected ? tab.selectedObj : tab.normalObj) = face;
    }
  }
}

void BuildList(GameObject& root, HelpView& view) {
  GameObject* area = ui::MakeChild(root, "Pages", Place::Center(kPageSize, {0, -30}));
  ui::AddImage(*area, ui::Look::Of(Color(0.08f, 0.09f, 0.13f, 1)));
  // Cuts off the neighbouring pages while the list moves sideways.
  area->AddComponent<engine::RectMask2D>();
  auto* scroll = area->AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);
  // Sideways scrolling starts off; SetData turns it on for topics with more than one page.
  scroll->SetHorizontal(false);
  GameObject* content = ui::MakeChild(*area, "Content", Place::Fill());
  scroll->SetContent(ui::RectOf(*content));
  auto* list = area->AddComponent<engine::RecyclingScrollList>();
  list->SetSnapping(true);
  view.scrollRect = scroll;
  view.scroller = list;
  // The list asks for this width through GetCellViewSize, so it has to match the template's own
  // width for snapping to line up with whole pages.
  view.itemSize = kPageSize.x;

  GameObject* templates = ui::MakeChild(root, "Templates", Place::Fill());
  GameObject* cellObj = ui::MakeChild(*templates, "Page", Place::Center(kPageSize));
  auto* cell = cellObj->AddComponent<HelpItemView>();
  cell->rawImage = ui::MakeRawImage(*cellObj, "Image", Place::Fill(10, 10, 10, 10), nullptr);
  cell->rawImage->SetRaycastTarget(false);
  auto button = ui::MakeButton(*cellObj, "Button", Place::Anchored({0.5f, 0}, {260, 56}, {0, 40}),
                               ui::Look::Of(Color(0.9f, 0.55f, 0.2f, 1)), {.size = 24}, "");
  cell->buttonBase = button.button;
  cell->textButton = button.label;
  // Starts hidden, and SetItem shows it when the topic has a label.
  button.button->gameObject()->SetActive(false);
  view.cellViewPrefab = cell;
  // The template page lives under an inactive parent, so it is not drawn itself and serves only as
  // the source for the list's cells.
  templates->SetActive(false);

  // Both arrows share one parent, so SetData can show or hide them with a single call. It is 70
  // wider than the page on each side, which leaves room for a 56 wide button beside the picture.
  GameObject* arrows = ui::MakeChild(root, "Arrow", Place::Center({kPageSize.x + 140, 80}, {0, -30}));
  view.leftButton = PlainButton(*arrows, "Left", Place::Anchored({0, 0.5f}, {56, 80}, {28, 0}), Color(0.3f, 0.45f, 0.8f, 1), "<", 36);
  view.rightButton = PlainButton(*arrows, "Right", Place::Anchored({1, 0.5f}, {56, 80}, {-28, 0}), Color(0.3f, 0.45f, 0.8f, 1), ">", 36);
  view.arrow = arrows;
}

void BuildView(GameObject& root) {
  ui::MakeCanvasRoot(root, 0);
  // Added before the tabs and the list are built, because both builders write their parts into its
  // fields.
  auto* view = root.AddComponent<HelpView>();
  ui::MakeImage(root, "Background", Place::Fill(), ui::Look::Of(Color(0.05f, 0.06f, 0.09f, 1)))
      ->SetRaycastTarget(false);
  view->backButton = PlainButton(root, "Back", Place::Anchored({0, 1}, {90, 52}, {55, -38}), Color(0.45f, 0.48f, 0.55f, 1), "<");
  BuildTabs(root, *view);
  BuildList(root, *view);
}

}  // namespace

// Has to run before the template is loaded by name. The scene's loader makes a fresh copy of the
// view, names it after the scene and puts a camera beneath it.
void RegisterHelpSceneTemplate() {
  engine::Resources::RegisterTemplate(HelpView::kTemplate, &BuildView);
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::Help)), [](engine::Scene) {
    GameObject* root = engine::Object::Instantiate(engine::Resources::Load(HelpView::kTemplate));
    root->SetName(std::string(SceneNameOf(SCENE_TYPE::Help)));
    engine::GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
  });
}

}  // namespace gn
