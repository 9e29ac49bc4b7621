#include "app/ui/popup_templates.h"

#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/wait.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kReference{1136, 640};

// Fills its parent.
engine::RectTransform* Stretch(GameObject* go) {
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return rt;
}

GameObject* Rect(GameObject* parent, std::string name, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(std::move(name), parent->transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return go;
}

engine::Image* Fill(GameObject* go, Color color) {
  auto* img = go->AddComponent<engine::Image>();
  img->SetColor(color);
  return img;
}

// A rounded-looking frame: a 12 × 12 sprite with a 4-pixel border, sliced.
std::shared_ptr<engine::Sprite> FrameSprite(engine::Color32 border, engine::Color32 middle) {
  std::vector<engine::Color32> px(144, middle);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 3 || y < 3 || x >= 9 || y >= 9) px[static_cast<size_t>(y * 12 + x)] = border;
  auto tex = std::make_shared<engine::Texture>(12, 12, px);
  return engine::Sprite::Create(tex, engine::Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100, engine::Vector4(4, 4, 4, 4));
}

engine::Text* Label(GameObject* parent, std::string name, Vector2 position, Vector2 size, int fontSize,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  GameObject* go = Rect(parent, std::move(name), position, size);
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(anchor);
  text->SetRaycastTarget(false);
  return text;
}

ButtonCache MakeButton(GameObject* parent, std::string name, Vector2 position, Vector2 size, Color color) {
  GameObject* go = Rect(parent, std::move(name), position, size);
  engine::Image* img = Fill(go, color);
  img->SetSprite(FrameSprite({255, 255, 255, 90}, {255, 255, 255, 255}));
  img->SetType(engine::ImageType::Sliced);
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(img);
  ButtonCache cache;
  cache.button = button;
  cache.label = Label(go, "Label", {0, 0}, size, 28);
  return cache;
}

// The notice popup: a 640 × 360 frame in the middle of the screen.
void BuildNotice(GameObject& root, bool twoButtons) {
  Stretch(&root);
  auto* pop = root.AddComponent<Popup>();
  GameObject* blind = GameObject::Create("Blind", root.transform());
  Stretch(blind);
  Fill(blind, Color(0, 0, 0, 0.6f));
  pop->blindBase = blind;

  // The popup's own node is the frame that loading hides and building shows.
  GameObject* base = &root;
  pop->popupBase = base;

  GameObject* contents = Rect(base, "Contents", {0, 0}, {640, 360});
  engine::Image* frame = Fill(contents, Color(0.13f, 0.15f, 0.22f, 1));
  frame->SetSprite(FrameSprite({120, 140, 200, 255}, {255, 255, 255, 255}));
  frame->SetType(engine::ImageType::Sliced);
  pop->contentsBase = contents;

  GameObject* iconBase = Rect(contents, "IconBase", {0, 130}, {0, 0});
  GameObject* icon = Rect(iconBase, "Icon", {-24, 0}, {48, 48});
  pop->icon = Fill(icon, Color::white());
  pop->iconBase = iconBase;
  iconBase->SetActive(false);

  GameObject* titleBase = Rect(contents, "TitleBase", {0, 130}, {560, 56});
  pop->title = Label(titleBase, "Title", {0, 0}, {560, 56}, 34);
  pop->titleBase = titleBase;

  GameObject* messageBase = Rect(contents, "MessageBase", {0, 10}, {560, 160});
  pop->messageText.push_back(Label(messageBase, "Message0", {0, 30}, {560, 90}, 26));
  pop->messageText.push_back(Label(messageBase, "Message1", {0, -50}, {560, 60}, 22));
  pop->messageText.back()->SetColor(Color(0.75f, 0.8f, 0.9f, 1));
  pop->messageBase = messageBase;

  const Color ok(0.2f, 0.55f, 0.95f, 1), cancel(0.45f, 0.48f, 0.55f, 1);
  if (twoButtons) {
    pop->btnCancel = MakeButton(contents, "BtnCancel", {-130, -120}, {220, 72}, cancel);
    pop->btnOk = MakeButton(contents, "BtnOk", {130, -120}, {220, 72}, ok);
  } else {
    pop->btnOk = MakeButton(contents, "BtnOk", {0, -120}, {240, 72}, ok);
  }
  pop->btnX = MakeButton(contents, "BtnX", {290, 150}, {52, 52}, Color(0.8f, 0.3f, 0.3f, 1));
  pop->btnX.label->SetText("X");
  pop->btnX.label = nullptr;  // the X keeps its mark; its visibility follows useBtnX
}

GameObject* ScreenCanvas(GameObject* parent, std::string name, int sortingOrder) {
  GameObject* go = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
  Stretch(go);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(kReference);
  scaler->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
  return go;
}

}  // namespace

void RegisterPopupTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + "System/Popup_Notice_1Btn",
                                      [](GameObject& root) { BuildNotice(root, false); });
  engine::Resources::RegisterTemplate(base + "System/Popup_Notice_2Btn",
                                      [](GameObject& root) { BuildNotice(root, true); });
}

GameObject* CreatePersistentUI() {
  GameObject* ui = GameObject::Create("UI");
  engine::Object::DontDestroyOnLoad(ui);

  // The root is a node under the canvas, not the canvas itself: the canvas
  // places its root node on the screen every frame, so only a node below it
  // can be moved out of view.
  GameObject* popupCanvas = ScreenCanvas(ui, "PopupCanvas", 100);
  GameObject* popups = GameObject::Create("PopupRoot", popupCanvas->transform());
  Stretch(popups);
  auto* root = popups->AddComponent<PopupRoot>();
  GameObject* foremost = GameObject::Create("ForemostCanvas", popups->transform());
  Stretch(foremost);
  auto* foremostCanvas = foremost->AddComponent<engine::Canvas>();
  foremostCanvas->SetOverrideSorting(true);
  foremostCanvas->SetSortingOrder(200);
  root->foremostCanvas = foremost;

  GameObject* waitCanvas = ScreenCanvas(ui, "Wait", 300);
  GameObject* lock = GameObject::Create("Lock", waitCanvas->transform());
  Stretch(lock);
  Fill(lock, Color(0, 0, 0, 0));
  auto* wait = waitCanvas->AddComponent<Wait>();
  wait->lockObject = lock;
  lock->SetActive(false);

  GameObject* liCanvas = ScreenCanvas(ui, "LoadingIndicator", 310);
  liCanvas->AddComponent<engine::CanvasGroup>();
  GameObject* shadow = Rect(liCanvas, "Shadow", {0, -4}, {120, 120});
  Fill(shadow, Color(0, 0, 0, 1));
  auto* shadowGroup = shadow->AddComponent<engine::CanvasGroup>();
  GameObject* ring = Rect(liCanvas, "Loading", {0, 0}, {112, 112});
  engine::Image* ringImage = Fill(ring, Color(1, 1, 1, 1));
  ringImage->SetSprite(FrameSprite({255, 255, 255, 255}, {255, 255, 255, 0}));
  ringImage->SetType(engine::ImageType::Sliced);
  auto* circleGroup = ring->AddComponent<engine::CanvasGroup>();
  auto* li = liCanvas->AddComponent<LoadingIndicator>();
  li->loading = ringImage;
  li->circleCanvasGroup = circleGroup;
  li->shadowCanvasGroup = shadowGroup;
  liCanvas->SetActive(false);
  return ui;
}

}  // namespace gn
