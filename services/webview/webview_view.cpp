/*
 * Builds the frame drawn around a web page, dresses it from the page address and animates its
 * progress bar. Build creates the objects, wires them into the view and calls Awake, which hides
 * the frame and stores the starting colours that SetViewByQuery falls back on. Load reports set
 * loadState and, at a load end, the back button; the bar itself moves only when Update turns
 * elapsed time into calls of Tick.
 */
#include "services/webview/webview_view.h"

#include <charconv>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

engine::Color WebviewExtention::HexToColor(uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

engine::Color WebviewExtention::HexToColor(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no prefix or sign here and stops at the first character that is no hex digit,
  // so the check on ptr refuses leftovers. More than 32 bits gives an error instead of a cut-off
  // value.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
  if (text.empty() || ec != std::errc() || ptr != end) return engine::Color::clear();
  return HexToColor(value);
}

namespace {
// SetViewByQuery pairs these by index with its targets, and Awake stores the defaults under the
// same keys, so a change here must be made in all three places.
constexpr const char* kColourKeys[] = {"tic", "bgc", "bc", "pc"};
}

WebviewView* WebviewView::Build(engine::GameObject& parent) {
  using namespace engine;
  auto* holder = GameObject::Create("WebviewView", parent.transform());
  ui::SetPlace(*holder, ui::Place::Fill());
  auto* frame = ui::MakeChild(*holder, "Root", ui::Place::Fill());
  auto* background = ui::MakeImage(*frame, "Background", ui::Place::Fill(), ui::Look::Of(Color::white()));
  auto* bar = ui::MakeChild(*frame, "Bar", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, kBarHeight}, {0, 0}});
  Image* barImage = ui::AddImage(*bar, ui::Look::Of(Color(0.13f, 0.13f, 0.2f, 1)));
  Image* progress = ui::MakeImage(*bar, "Progress", ui::Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 0}},
                                  ui::Look::Of(Color(0.35f, 0.75f, 1, 1)));
  progress->SetType(ImageType::Filled);
  progress->SetFillMethod(FillMethod::Horizontal);
  progress->SetFillAmount(0);
  auto* titleObject = ui::MakeChild(*bar, "Title", ui::Place::Fill(120, 120, 0, 0));
  Text* titleText = ui::AddText(*titleObject, {.size = 28}, "");
  titleText->SetSupportRichText(false);  // a page's title is shown as written
  // The button's own look is fully transparent; what shows is one of the two "<" texts below,
  // which SetBackInteractable swaps.
  ui::ButtonParts back = ui::MakeButton(*bar, "Back", ui::Place::Anchored({0, 0.5f}, {96, 56}, {56, 0}),
                                    ui::Look::Of(Color(1, 1, 1, 0)), {.size = 32}, "");
  auto* backOn = ui::MakeText(*back.button->gameObject(), "On", ui::Place::Fill(), {.size = 36}, "<")->gameObject();
  auto* backOff = ui::MakeText(*back.button->gameObject(), "Off", ui::Place::Fill(),
                               {.size = 36, .color = Color(1, 1, 1, 0.45f)}, "<")
                      ->gameObject();
  ui::ButtonParts close = ui::MakeButton(*bar, "Close", ui::Place::Anchored({1, 0.5f}, {96, 56}, {-56, 0}),
                                     ui::Look::Of(Color(1, 1, 1, 0)), {.size = 36}, "X");
  // The view sits on the holder, not on the frame, because SetActiveRoot switches the frame:
  // hiding it does not deactivate the view's own object.
  auto* view = holder->AddComponent<WebviewView>();
  view->root = frame;
  view->backgroundImage = background;
  view->barImage = barImage;
  view->progressImage = progress;
  view->title = titleObject;
  view->titleText = titleText;
  view->backBtn = back.button;
  view->backOn = backOn;
  view->backOff = backOff;
  back.button->onClick().AddListener([view] { view->OnClickButtonBack(); });
  close.button->onClick().AddListener([view] { view->OnClickButtonClose(); });
  // An Awake that ran before root was set has returned at once, so the set-up happens here, with
  // the references in place.
  view->Awake();
  return view;
}

// The check for stored colours makes a repeated call harmless: it would otherwise hide an open
// frame and take a page's colours for the defaults.
void WebviewView::Awake() {
  if (!root || !defaultColorDict.empty()) return;
  root->SetActive(false);
  if (titleText) defaultColorDict["tic"] = titleText->color();
  if (backgroundImage) defaultColorDict["bgc"] = backgroundImage->color();
  if (barImage) defaultColorDict["bc"] = barImage->color();
  if (progressImage) defaultColorDict["pc"] = progressImage->color();
}

void WebviewView::Update() {
  tickTime_ += engine::Time::unscaledDeltaTime();
  // The rest of the time is carried over: a frame of 0.05 s runs two ticks and leaves about 0.01
  // s. Unscaled time keeps the bar independent of the game's time scale.
  while (tickTime_ >= kTickSeconds) {
    tickTime_ -= kTickSeconds;
    Tick();
  }
}

void WebviewView::Init() {
  SetBackInteractable(false);
  loadFillAmount = 0;
  ShowFill();
}

void WebviewView::SetActiveRoot(bool active) {
  if (root) root->SetActive(active);
}
bool WebviewView::IsRootActive() const { return root && root->activeSelf(); }

void WebviewView::SetViewByQuery(std::map<std::string, std::string>& query) {
  if (auto it = query.find("tit"); it != query.end()) {
    if (title) title->SetActive(true);
    if (titleText) titleText->SetText(it->second);
    query.erase(it);
  } else if (title) {
    title->SetActive(false);
  }
  engine::Graphic* targets[] = {titleText.get(), backgroundImage.get(), barImage.get(), progressImage.get()};
  for (size_t i = 0; i < 4; ++i) {
    const std::string key = kColourKeys[i];
    engine::Color colour = defaultColorDict.count(key) ? defaultColorDict[key] : engine::Color::white();
    if (auto it = query.find(key); it != query.end()) {
      // A colour that does not parse becomes transparent black, not the default, and its key is
      // still taken out of the query.
      colour = WebviewExtention::HexToColor(it->second);
      query.erase(it);
    }
    if (targets[i]) targets[i]->SetColor(colour);
  }
}

// Only a load end touches the back button: "lecb" switches it on and "le" off, while a start or a
// failure leaves it as it was.
bool WebviewView::CheckStateMessage(std::string_view msg) {
  if (msg == "ls") {
    loadState = LOAD::Start;
  } else if (msg == "le" || msg == "lecb") {
    loadState = LOAD::LoadEnd;
    SetBackInteractable(msg == "lecb");
  } else if (msg == "lf") {
    loadState = LOAD::Fail;
  } else {
    return false;
  }
  return true;
}

void WebviewView::OnClickButtonBack() {
  if (btnBackAction) btnBackAction();
}
void WebviewView::OnClickButtonClose() {
  if (btnCloseAction) btnCloseAction();
}

void WebviewView::SetBackInteractable(bool on) {
  if (backBtn) backBtn->SetInteractable(on);
  if (backOn) backOn->SetActive(on);
  if (backOff) backOff->SetActive(!on);
}
bool WebviewView::BackInteractable() const { return backBtn && backBtn->interactable(); }
std::string WebviewView::TitleText() const { return titleText ? std::string(titleText->text()) : std::string(); }
bool WebviewView::TitleShown() const { return title && title->activeSelf(); }

void WebviewView::ShowFill() {
  if (progressImage) progressImage->SetFillAmount(loadFillAmount);
}

// The steps are separate ifs in state order, so one tick can pass through several states: Start
// becomes Loading and gains its first 0.005 at once. Reordering them would delay the bar.
void WebviewView::Tick() {
  if (loadState == LOAD::Start) {
    loadFillAmount = 0;
    loadState = LOAD::Loading;
  }
  if (loadState == LOAD::Loading) {
    if (loadFillAmount < 0.8f)
      loadFillAmount += loadFillAmountIngAdd;
    else
      loadState = LOAD::LoadEnd;  // no load end came: the bar completes by itself
  }
  if (loadState == LOAD::LoadEnd) {
    // The step is fixed once, from what is missing now, so the bar fills evenly in about five
    // ticks from wherever it stood.
    loadFillAmountEndAdd = (1 - loadFillAmount) * 0.2f;
    loadState = LOAD::Filling;
  }
  if (loadState == LOAD::Filling) {
    if (loadFillAmount < 1)
      loadFillAmount += loadFillAmountEndAdd;
    else
      loadState = LOAD::FillEnd;
  }
  if (loadState == LOAD::FillEnd || loadState == LOAD::Fail) {
    loadFillAmount = 0;
    loadState = LOAD::Idle;
  }
  ShowFill();
}

}  // namespace gn
