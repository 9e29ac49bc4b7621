#include "app/ui/popup_templates.h"

#include <string>
#include <vector>

#include "app/ui/download_popup_templates.h"
#include "app/ui/fade.h"
#include "app/ui/feature_popups.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

#if defined(GN_SERVER_SELECTABLE)
#include "app/shell/server_popup.h"
#endif

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;

namespace ui = engine::ui;
using ui::Place;

// A framed panel: a 12 × 12 sprite with a 3-pixel border, sliced.
std::shared_ptr<engine::Sprite> FrameSprite(engine::Color32 border, engine::Color32 middle) {
  std::vector<engine::Color32> px(144, middle);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 3 || y < 3 || x >= 9 || y >= 9) px[static_cast<size_t>(y * 12 + x)] = border;
  auto tex = std::make_shared<engine::Texture>(12, 12, px);
  return engine::Sprite::Create(tex, engine::Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100, engine::Vector4(4, 4, 4, 4));
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  text->SetRaycastTarget(false);
  return text;
}

ButtonCache MakeButton(GameObject& parent, std::string name, const Place& place, Color color) {
  return ButtonCache(MakePopupButton(parent, std::move(name), place,
                                     ui::Look::Sliced(FrameSprite({255, 255, 255, 90}, {255, 255, 255, 255}), color)));
}

GameObject* ScreenCanvas(GameObject* parent, std::string name, int sortingOrder) {
  GameObject* go = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
  ui::MakeCanvasRoot(*go, sortingOrder);
  return go;
}

void BuildNotice(GameObject& root, bool twoButtons, int lines = 2) {
  BuildPopupFrame(root, *root.AddComponent<Popup>(), twoButtons, lines);
}

// The store's buy popup: the notice frame with the gift button beside OK.
void BuildStoreBuy(GameObject& root) {
  auto* pop = root.AddComponent<StoreBuyPopup>();
  BuildPopupFrame(root, *pop, true);
  GameObject* contents = pop->contentsBase.get();
  ButtonCache gift = MakeButton(*contents, "BtnGift", Place::Center({160, 56}, {0, -60}), Color(0.9f, 0.55f, 0.2f, 1));
  pop->giftLabel = gift.label;
}

// The membership list: a column of lines made from a line template, each a
// name and its remaining days.
void BuildMembership(GameObject& root) {
  auto* pop = root.AddComponent<MembershipListPopup>();
  BuildPopupFrame(root, *pop, false);
  GameObject* list = ui::MakeChild(*pop->contentsBase.get(), "List", Place::Center({560, 160}, {0, 10}));
  GameObject* row = ui::MakeChild(*list, "RowTemplate", Place::Anchored({0.5f, 1}, {560, 40}, {0, 0}));
  Label(*row, "Name", Place::Center({360, 36}, {-100, 0}), 24);
  Label(*row, "Days", Place::Center({180, 36}, {190, 0}), 22, Color(0.75f, 0.8f, 0.9f, 1));
  row->SetActive(false);
  pop->rowTemplate = row;
  pop->rowParent = list;
}

// The grade-up announcement: a column of rows made from a row template, each
// with the group's emblem and its grade.
void BuildGradeUp(GameObject& root) {
  auto* pop = root.AddComponent<GradeUpPopup>();
  BuildPopupFrame(root, *pop, false);
  GameObject* rows = ui::MakeChild(*pop->contentsBase.get(), "Rows", Place::Center({560, 160}, {0, 10}));
  GameObject* row = ui::MakeChild(*rows, "RowTemplate", Place::Anchored({0.5f, 1}, {560, 48}, {0, 0}));
  auto* view = row->AddComponent<GradeUpView>();
  view->emblem = ui::MakeRawImage(*row, "Emblem", Place::Center({40, 40}, {-120, 0}), nullptr);
  view->gradeLabel = Label(*row, "Grade", Place::Center({200, 48}, {60, 0}), 28);
  row->SetActive(false);
  pop->rowTemplate = row;
  pop->rowParent = rows;
  // One group per line, the frame's width kept.
  pop->itemRowCount = 1;
  pop->itemInterval = {0, 48};
  pop->defaultContentsWidth = pop->scrollWidth = 640;
}

}  // namespace

GameObject* MakePopupButton(GameObject& parent, std::string name, const Place& place, const ui::Look& look,
                            int labelSize, std::string_view text) {
  GameObject* go = ui::MakeChild(parent, std::move(name), place);
  ui::AddImage(*go, ui::Look::Of(Color(1, 1, 1, 0)));
  auto* button = go->AddComponent<engine::Button>();
  GameObject* base = ui::MakeChild(*go, "Base", Place::Fill());
  engine::Image* box = ui::MakeImage(*base, "Box", Place::Fill(), look);
  box->SetRaycastTarget(false);
  button->SetTargetGraphic(box);
  engine::Image* disabled = ui::MakeImage(
      *base, "Disabled", Place::Fill(),
      ui::Look::Sliced(FrameSprite({90, 90, 90, 255}, {255, 255, 255, 255}), Color(0.35f, 0.35f, 0.38f, 1)));
  disabled->SetRaycastTarget(false);
  disabled->gameObject()->SetActive(false);
  Label(*base, "Text", Place::Fill(), labelSize)->SetText(text);
  return go;
}

GameObject* MakePriceButton(GameObject& parent, std::string name, const Place& place, const ui::Look& look,
                            float priceWidth, int labelSize, std::string_view text) {
  GameObject* go = MakePopupButton(parent, std::move(name), place, look, labelSize, text);
  GameObject& base = *go->transform()->Find("Base")->gameObject();
  ui::SetPlace(*base.transform()->Find("Text")->gameObject(), Place::Fill(0, priceWidth, 0, 0));
  Place right = Place::Fill(0, 0, 4, 4);
  right.anchorMin = {1, 0};
  right.pivot = {1, 0.5f};
  right.size = {priceWidth - 4, -8};
  right.position = {-4, 0};
  engine::Image* plate = ui::MakeImage(base, "Price", right, ui::Look::Of(Color(0, 0, 0, 0.35f)));
  plate->SetRaycastTarget(false);
  Label(*plate->gameObject(), "Text", Place::Fill(), labelSize, Color(1, 0.9f, 0.55f, 1));
  return go;
}

// The notice popup: a 640 × 360 frame in the middle of the screen.
void BuildPopupFrame(GameObject& root, Popup& popup, bool twoButtons, int lines) {
  ui::SetPlace(root, Place::Fill());
  auto* pop = &popup;
  // The popup's own node is the frame that loading hides and building shows.
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();

  GameObject* contents = ui::MakeImage(root, "Contents", Place::Center({640, 360}),
                                       ui::Look::Sliced(FrameSprite({120, 140, 200, 255}, {255, 255, 255, 255}),
                                                        Color(0.13f, 0.15f, 0.22f, 1)))
                             ->gameObject();
  pop->contentsBase = contents;

  GameObject* iconBase = ui::MakeChild(*contents, "IconBase", Place::Center({0, 0}, {0, 130}));
  pop->icon = ui::MakeImage(*iconBase, "Icon", Place::Center({48, 48}, {-24, 0}), ui::Look::Of(Color::white()));
  pop->iconBase = iconBase;
  iconBase->SetActive(false);

  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({560, 56}, {0, 130}));
  pop->title = Label(*titleBase, "Title", Place::Fill(), 34);
  pop->titleBase = titleBase;

  GameObject* messageBase = ui::MakeChild(*contents, "MessageBase", Place::Center({560, 160}, {0, 10}));
  pop->messageText.push_back(Label(*messageBase, "Message0", Place::Center({560, 90}, {0, 30}), 26));
  // The second text holds two lines of its size (a failure's code and the
  // file or call it names, one under the other), down to just above the
  // buttons; a third text below it leaves it one.
  pop->messageText.push_back(Label(*messageBase, "Message1",
                                   lines > 2 ? Place::Center({560, 60}, {0, -50}) : Place::Center({560, 70}, {0, -55}),
                                   22, Color(0.75f, 0.8f, 0.9f, 1)));
  if (lines > 2)
    pop->messageText.push_back(
        Label(*messageBase, "Message2", Place::Center({560, 40}, {0, -90}), 20, Color(0.75f, 0.8f, 0.9f, 1)));
  pop->messageBase = messageBase;

  const Color ok(0.2f, 0.55f, 0.95f, 1), cancel(0.45f, 0.48f, 0.55f, 1);
  if (twoButtons) {
    pop->btnCancel = MakeButton(*contents, "BtnCancel", Place::Center({220, 72}, {-130, -120}), cancel);
    pop->btnOk = MakeButton(*contents, "BtnOk", Place::Center({220, 72}, {130, -120}), ok);
  } else {
    pop->btnOk = MakeButton(*contents, "BtnOk", Place::Center({240, 72}, {0, -120}), ok);
  }
  pop->btnX = MakeButton(*contents, "BtnX", Place::Center({52, 52}, {290, 150}), Color(0.8f, 0.3f, 0.3f, 1));
  pop->btnX.label->SetText("X");
  pop->btnX.label = nullptr;  // the X keeps its mark; its visibility follows useBtnX
}

void RegisterPopupTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + "System/Popup_Notice_1Btn",
                                      [](GameObject& root) { BuildNotice(root, false); });
  engine::Resources::RegisterTemplate(base + "System/Popup_Notice_2Btn",
                                      [](GameObject& root) { BuildNotice(root, true); });
  // Errors share the notice layout: one button to acknowledge, two to retry.
  engine::Resources::RegisterTemplate(base + "System/Popup_Exception_1Btn",
                                      [](GameObject& root) { BuildNotice(root, false); });
  engine::Resources::RegisterTemplate(base + "System/Popup_Exception_2Btn",
                                      [](GameObject& root) { BuildNotice(root, true); });
  engine::Resources::RegisterTemplate(base + "System/Popup_Debug_3Text",
                                      [](GameObject& root) { BuildNotice(root, false, 3); });
  RegisterDownloadPopupTemplates();
  // The feature popups the facade opens.
  engine::Resources::RegisterTemplate(base + "Custom/Popup_Inventory_Full",
                                      [](GameObject& root) { BuildNotice(root, false); });
  engine::Resources::RegisterTemplate(base + "Custom/Popup_Refund", [](GameObject& root) {
    BuildPopupFrame(root, *root.AddComponent<RefundNoticePopup>(), false);
  });
  engine::Resources::RegisterTemplate(base + "Custom/Popup_Store_Buy", &BuildStoreBuy);
  engine::Resources::RegisterTemplate(base + "Custom/Popup_Info_Membership", &BuildMembership);
  engine::Resources::RegisterTemplate(base + "Custom/Popup_CardBook_GradeUp", &BuildGradeUp);
#if defined(GN_SERVER_SELECTABLE)
  engine::Resources::RegisterTemplate(base + std::string(ViewControl::kServer), &BuildServerPopup);
#endif
}

GameObject* CreatePersistentUI() {
  GameObject* ui = GameObject::Create("UI");
  engine::Object::DontDestroyOnLoad(ui);

  // The root is a node under the canvas, not the canvas itself: the canvas
  // places its root node on the screen every frame, so only a node below it
  // can be moved out of view.
  GameObject* popupCanvas = ScreenCanvas(ui, "PopupCanvas", 100);
  GameObject* popups = ui::MakeChild(*popupCanvas, "PopupRoot", Place::Fill());
  auto* root = popups->AddComponent<PopupRoot>();
  GameObject* foremost = ui::MakeChild(*popups, "ForemostCanvas", Place::Fill());
  auto* foremostCanvas = foremost->AddComponent<engine::Canvas>();
  foremostCanvas->SetOverrideSorting(true);
  foremostCanvas->SetSortingOrder(200);
  root->foremostCanvas = foremost;

  GameObject* waitCanvas = ScreenCanvas(ui, "Wait", 300);
  GameObject* lock = ui::MakeImage(*waitCanvas, "Lock", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)))->gameObject();
  auto* wait = waitCanvas->AddComponent<Wait>();
  wait->lockObject = lock;
  lock->SetActive(false);

  // The fade covers the scenes below the popups. The fade, the toast and the
  // loading indicator are made on and switch themselves off when they first
  // wake: an object made off while the start scene is still being built
  // would never wake, and so never register.
  GameObject* fadeCanvas = ScreenCanvas(ui, "Fade", 90);
  auto* fade = fadeCanvas->AddComponent<Fade>();
  fade->fill = ui::MakeImage(*fadeCanvas, "Fill", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)));

  GameObject* toastCanvas = ScreenCanvas(ui, "Toast", 250);
  GameObject* strip = ui::MakeChild(*toastCanvas, "Strip", Place::Anchored({0.5f, 0}, {760, 72}, {0, 90}));
  auto* toast = strip->AddComponent<Toast>();
  toast->background = ui::AddImage(*strip, ui::Look::Of(Color(0, 0, 0, 0.75f)));
  toast->label = Label(*strip, "Label", Place::Fill(16, 16, 0, 0), 26);

  GameObject* liCanvas = ScreenCanvas(ui, "LoadingIndicator", 310);
  liCanvas->AddComponent<engine::CanvasGroup>();
  GameObject* shadow =
      ui::MakeImage(*liCanvas, "Shadow", Place::Center({120, 120}, {0, -4}), ui::Look::Of(Color(0, 0, 0, 1)))
          ->gameObject();
  auto* shadowGroup = shadow->AddComponent<engine::CanvasGroup>();
  engine::Image* ringImage = ui::MakeImage(*liCanvas, "Loading", Place::Center({112, 112}),
                                           ui::Look::Sliced(FrameSprite({255, 255, 255, 255}, {255, 255, 255, 0})));
  auto* circleGroup = ringImage->gameObject()->AddComponent<engine::CanvasGroup>();
  auto* li = liCanvas->AddComponent<LoadingIndicator>();
  li->loading = ringImage;
  li->circleCanvasGroup = circleGroup;
  li->shadowCanvasGroup = shadowGroup;
  return ui;
}

}  // namespace gn
