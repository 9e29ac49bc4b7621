#pragma once
// Popups: dialogs loaded by name from the templates under "Prefabs/Popup/"
// ("System/..." and "Custom/..."), made under the popup root, opened with a
// parameter record and reporting a result record exactly once per opening,
// after they have closed. Closed popups are kept 0.1 s for reuse by a load of
// the same name. The base popup is a complete dialog: icon, title, message
// lines, picture, OK, Cancel and X buttons and a dimming backdrop.
//
//   auto* pop = Popup::Load("System/Popup_Notice_2Btn", false);
//   auto p = std::make_shared<Popup::Params>();
//   p->title = "Notice"; p->message = "Retry?"; p->btnOkText = "OK"; p->btnCancelText = "Cancel";
//   pop->Open(p, [](Popup*, Popup::Result& r) { if (r.isOk) Retry(); });

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/kit/rect_culling.h"
#include "app/ui/view.h"
#include "engine/core/math.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Image;
class RawImage;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Texture;
}  // namespace engine

namespace gn {

class Popup;
struct WaitData;

// The popups' buttons are the kit's button handles; the shell's popups name
// them by their short name.
using Ext::Quarn3D::UI::ButtonCache;

// The authored parts of a popup, all optional.
struct PopupParts {
  // Set by the store's popup on itself: the ticker and the back key treat an
  // open store apart (this layer does not know the store).
  bool isStorePopup = false;
  engine::Ref<engine::GameObject> popupBase;
  engine::Ref<engine::GameObject> touchLocked;
  engine::Ref<engine::GameObject> blindBase;
  engine::Ref<engine::GameObject> contentsBase;
  engine::Ref<engine::GameObject> iconBase;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> titleBase;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> messageBase;
  std::vector<engine::Ref<engine::Text>> messageText;
  engine::Ref<engine::GameObject> imageBase;
  engine::Ref<engine::RawImage> image;
  ButtonCache btnOk;
  ButtonCache btnCancel;
  ButtonCache btnX;
  engine::Ref<engine::ScrollRect> scroller;
  engine::Ref<engine::GameObject> scrollArea;
  float scrollAreaEndPadding = 0;
  // Switches the contents' children off outside its rect, once built.
  engine::Ref<Ext::Quarn3D::RectCulling> culler;
  float fixedHeight = 0;

  void VisitParts(engine::RefVisitor& v);
};

class Popup : public engine::ComponentOf<Popup, View>, public PopupParts {
 public:
  // The caller's parameters; the popup keeps the caller's object.
  struct Params {
    virtual ~Params() = default;
    std::string icon;
    std::string title;
    std::string message;
    std::vector<std::string> messageList;
    bool btnOkVisible = true;
    std::shared_ptr<engine::Texture> imageTexture;
    engine::Vector2 imageTextureScale{1, 1};
    bool imageTextureNativeSize = false;
    std::string btnOkText;
    std::string btnCancelText;
    bool useBlind = false;
    bool useBtnX = true;
    bool hideScene = true;
    bool backBtnIsOk = false;
    bool backBtnLock = false;
    bool btnOkIsImage = false;
    bool btnCancelIsImage = false;
    float contentsHeight = 0;
    bool foremost = false;
    std::any extraData;
    bool recycle = true;
  };

  struct Result {
    virtual ~Result() = default;
    bool isOk = false;
    bool isX = false;
    bool isUserAction = false;
    engine::Ref<engine::Button> button;
    virtual void Clear();
    std::string ToString() const;
  };

  using OnResultCallback = std::function<void(Popup* popup, Result& result)>;
  using OnLoadedCallback = std::function<void(Popup* popup)>;

  struct RecycleInstance {
    std::string name;
    engine::Ref<Popup> pop;
    std::shared_ptr<WaitData> waitHandle;
  };

  static constexpr std::string_view basePath = "Prefabs/Popup/";
  static constexpr int32_t SCREEN_LOCK = 7771;

  Popup() = default;
  // A copy (a loaded popup) keeps the authored parts and starts closed.
  Popup(const Popup& other);

  // ---- the registry and the global switch ----
  // A reused or newly made popup, hidden, or null (no root, unknown name, no
  // popup on the template).
  static Popup* Load(std::string_view popName, bool foremost = false);
  static void CloseAll(bool isAbort);
  static void Purge();
  static void SetupStatus() { Purge(); }
  static bool IsActive();
  static void SetIsActive(bool value);
  static void UpdateScreenLock(bool value);
  static bool ScreenLocked();
  static std::vector<Popup*> Opened();
  static int32_t OpenCount();
  static Popup* Focused();
  static bool IsShown();
  static void Regist(Popup* pop);
  static void Unregist(Popup* pop);
  static const std::vector<RecycleInstance>& Recycles();

  // Listeners of the scene hiding: true when a popup wants the scene hidden,
  // false when it gives that up.
  using ShowListener = std::function<void(bool)>;
  static int64_t AddPopupShowListener(ShowListener listener);
  static void RemovePopupShowListener(int64_t id);

  // Sound names of the button taps (empty plays nothing) and the player.
  static std::string DecideSound, SelectSound, CancelSound, CloseSound;
  static std::function<void(std::string_view)> PlaySound;

  // ---- the life cycle ----
  void Open(std::shared_ptr<Params> p, OnResultCallback resultCallback = {}, OnLoadedCallback loadedCallback = {});
  void Close();
  void Abort();
  void OnOk();
  void OnX();
  void OnClick(engine::Button* button);
  void OnClick(engine::GameObject* tapped);
  virtual void OnBack();
  virtual void OnKeyDown(int32_t /*keyCode*/) {}
  void Build();
  void Refresh() override { OnRefresh(); }
  void Show() override;
  void Hide() override;
  Params* GetParam() const { return paramBuffer.get(); }
  std::shared_ptr<Params> GetParamShared() const { return paramBuffer; }
  Result& GetResult() const { return *result; }
  bool IsOK() const { return result->isOk; }
  void SetIsOK(bool v) { result->isOk = v; }
  bool IsX() const { return result->isX; }
  void SetIsX(bool v) { result->isX = v; }
  void ClearResult() { result->Clear(); }
  bool IsOpened() const { return isOpened; }
  bool IsStarted() const { return isStart; }
  // Whether this popup holds a hide of the scene now.
  bool HoldsSceneHide() const { return holdsHide; }
  const OnResultCallback& ResultCallback() const { return resultCallback_; }
  const OnLoadedCallback& LoadedCallback() const { return loadedCallback_; }

  virtual std::unique_ptr<Result> AllocResultType() const { return std::make_unique<Result>(); }
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnClose() {}
  virtual void OnBuild();
  virtual void OnRefresh();
  virtual bool OnClickOverride(engine::GameObject* /*tapped*/) { return true; }
  virtual void UpdateDragArea();
  // Lets the message scroll only when it is taller than fixedHeight.
  virtual engine::Task ResizeBackground();

  // ---- the standard contents ----
  bool IconVisible() const;
  void SetIconVisible(bool v);
  bool TitleVisible() const;
  void SetTitleVisible(bool v);
  bool MessageVisible() const;
  void SetMessageVisible(bool v);
  bool ImageVisible() const;
  void SetImageVisible(bool v);
  bool Blind() const;
  void SetBlind(bool v);
  bool BtnOkVisible() const;
  void SetBtnOkVisible(bool v);
  bool BtnCancelVisible() const;
  void SetBtnCancelVisible(bool v);
  bool BtnXVisible() const;
  void SetBtnXVisible(bool v);
  bool BtnOkEnable() const;
  void SetBtnOkEnable(bool v);
  bool BtnCancelEnable() const;
  void SetBtnCancelEnable(bool v);

  std::string IconName() const;
  void SetIconName(std::string_view name);
  std::string TitleString() const;
  void SetTitleString(std::string_view value);
  void SetMessageString(int index, std::string_view value);
  std::string MessageString() const { return GetMessageString(0); }
  void SetMessageString(std::string_view value) { SetMessageString(0, value); }
  std::string GetMessageString(int index) const;
  engine::Text* GetMessageText(int index) const;
  int MessageTextCount() const { return static_cast<int>(messageText.size()); }
  void ClearMessages();
  std::shared_ptr<engine::Texture> ImageTexture() const;
  void SetImageTexture(std::shared_ptr<engine::Texture> texture);
  engine::Vector2 ImageScale() const;
  void SetImageScale(engine::Vector2 scale);
  std::string BtnOkString() const;
  void SetBtnOkString(std::string_view value);
  std::string BtnCancelString() const;
  void SetBtnCancelString(std::string_view value);
  const ButtonCache& BtnOK() const { return btnOk; }
  std::shared_ptr<engine::Sprite> GetCashSprite(int32_t cashType) const;

  float ContentsWidth() const;
  void SetContentsWidth(float w);
  float ContentsHeight() const;
  void SetContentsHeight(float h);
  float ContentsDefaultWidth() const { return contentsDefaultWidth; }
  float ContentsDefaultHeight() const { return contentsDefaultHeight; }
  engine::RectTransform* ContentsBaseTransform() const;
  engine::RectTransform* CachedRectTransform() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { VisitParts(v); }

 private:
  void CloseInternal(bool reopening);
  void Recycle();
  void CenterIconAndTitle();
  static void RaiseShow(bool value);

  std::shared_ptr<Params> paramBuffer;
  std::unique_ptr<Result> result;
  OnResultCallback resultCallback_;
  OnLoadedCallback loadedCallback_;
  float contentsDefaultWidth = 0;
  float contentsDefaultHeight = 0;
  std::string iconName;
  std::shared_ptr<engine::Texture> imageTexture_;
  bool isOpened = false;
  bool isDestroy = false;
  bool isStart = false;
  bool isPostBuild = false;
  bool holdsHide = false;
};

// The object of the persistent UI under which popups are made.
class PopupRoot : public engine::ComponentOf<PopupRoot, View> {
 public:
  static PopupRoot* Instance();

  void AddPopup(Popup* popup);
  void RemovePopup(Popup* popup);
  bool IsPopup() const;
  // Some listed popup is the store's (it marks itself isStorePopup).
  bool ExistStore() const;
  void ClosePopupForce();
  void OnKeyDown(int32_t keyCode);
  const std::vector<engine::Ref<Popup>>& PopupList() const { return popupList; }
  engine::Transform* ForemostCanvasTrans() const;

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(foremostCanvas, popupList); }

  engine::Ref<engine::GameObject> foremostCanvas;
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> iconSprites;
  std::map<int32_t, std::shared_ptr<engine::Sprite>> cashSprites;

 private:
  std::vector<engine::Ref<Popup>> popupList;
};

}  // namespace gn
