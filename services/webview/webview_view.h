#pragma once
// The web view's frame, drawn by the game: background, a title bar 64 units
// high with its title, back and close buttons, and the progress bar as a
// filled image. The page engine draws the page below the bar. The frame's
// title and colours come from the page address ("tit", "tic", "bgc", "bc",
// "pc"); the page's load reports drive the progress bar and the back button.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/ui/view.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace gn {

class WebviewExtention {
 public:
  // RRGGBBAA, each byte divided by 255.
  static engine::Color HexToColor(uint32_t rgba);
  // A hexadecimal text (surrounding blanks allowed, no "#" or "0x");
  // transparent black when it does not parse.
  static engine::Color HexToColor(std::string_view text);
};

class WebviewView : public engine::ComponentOf<WebviewView, View> {
 public:
  enum class LOAD : int32_t { Start = 0, Loading = 1, LoadEnd = 2, Filling = 3, FillEnd = 4, Idle = 5, Fail = 6 };
  static constexpr float kTickSeconds = 0.02f;
  static constexpr float kBarHeight = 64;

  // Builds the frame under the parent; the root starts hidden.
  static WebviewView* Build(engine::GameObject& parent);

  void SetBtnBackAction(std::function<void()> action) { btnBackAction = std::move(action); }
  void SetBtnCloseAction(std::function<void()> action) { btnCloseAction = std::move(action); }
  // Back button off, progress 0.
  void Init();
  void SetActiveRoot(bool active);
  // Applies and removes the frame keys of a page address.
  void SetViewByQuery(std::map<std::string, std::string>& query);
  void CheckStateLoadingFail() { loadState = LOAD::Fail; }
  // A load report ("ls", "le", "lecb", "lf"); false for any other message.
  bool CheckStateMessage(std::string_view msg);
  void OnClickButtonBack();
  void OnClickButtonClose();
  // One step of the progress bar (the frame runs one per 0.02 s).
  void Tick();

  bool IsRootActive() const;
  bool BackInteractable() const;
  std::string TitleText() const;
  bool TitleShown() const;

  void Awake() override;
  void Update() override;

  engine::Ref<engine::GameObject> root, title;
  engine::Ref<engine::Image> backgroundImage, barImage, progressImage;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Button> backBtn;
  engine::Ref<engine::GameObject> backOn, backOff;

  std::map<std::string, engine::Color> defaultColorDict;
  float loadFillAmount = 0;
  float loadFillAmountIngAdd = 0.005f;
  float loadFillAmountEndAdd = 0.01f;
  std::function<void()> btnBackAction, btnCloseAction;
  LOAD loadState = LOAD::FillEnd;

 private:
  void SetBackInteractable(bool on);
  void ShowFill();
  float tickTime_ = 0;
};

}  // namespace gn
