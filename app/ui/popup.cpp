/*
 * Runs popups from loading to recycling. A caller gets a popup from Load, made from a prefab or
 * taken from the recycle list, and hands parameters and callbacks to Open; the build waits for
 * Start when the object is new. A tap, the back key or code ends it through CloseInternal, which
 * reports the result and then recycles or destroys it. One static state holds the registry, the
 * recycle list, the show listeners and the root. Callbacks may change these lists, so closing and
 * notifying walk over copies.
 */
#include "app/ui/popup.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/kit/canvas/ui_extension.h"
#include "app/ui/kit/class_name.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/wait.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "foundation/broadcast_keys.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// The opened list is in order of registration, and its references may go dead, so readers skip or
// erase empty ones. screenLocked is the value last announced, kept so that only changes are sent.
struct PopupState {
  std::vector<engine::Ref<Popup>> opened;
  std::vector<Popup::RecycleInstance> recycles;
  bool active = true;
  bool screenLocked = false;
  // Copied on change, so a listener may add or remove listeners while it runs.
  std::shared_ptr<const std::vector<std::pair<int64_t, Popup::ShowListener>>> listeners =
      std::make_shared<std::vector<std::pair<int64_t, Popup::ShowListener>>>();
  int64_t nextListener = 1;
  // Starts as the base path. Load cuts it back to that prefix and appends the popup's name, so one
  // buffer serves all loads.
  std::string path{Popup::basePath};
  engine::Ref<PopupRoot> root;
};
// Built on first use, so it does not depend on the order in which static objects are initialised.
PopupState& State() {
  static PopupState state;
  return state;
}

// A part the prefab leaves unset is skipped here and reads as not active below, so the standard
// setters also work on popups that have only some of the parts.
void SetActive(const engine::Ref<engine::GameObject>& object, bool v) {
  if (engine::GameObject* o = object.get()) o->SetActive(v);
}
bool ActiveSelf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o && o->activeSelf();
}
engine::RectTransform* RectOf(engine::GameObject* o) {
  return o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
}
// Sets a rect's size along one axis whatever its anchors span.
void SetRectSize(engine::RectTransform* rt, int axis, float size) {
  if (!rt) return;
  // With stretched anchors sizeDelta is not the size itself, so the missing difference is added to
  // it. A rect 300 wide with a delta of -20, set to 350, gets a delta of 30.
  engine::Vector2 delta = rt->sizeDelta();
  const engine::Rect r = rt->rect();
  const float current = axis == 0 ? r.width : r.height;
  (axis == 0 ? delta.x : delta.y) += size - current;
  rt->SetSizeDelta(delta);
}

}  // namespace

std::string Popup::DecideSound, Popup::SelectSound, Popup::CancelSound, Popup::CloseSound;
std::function<void(std::string_view)> Popup::PlaySound;

void PopupParts::VisitParts(engine::RefVisitor& v) {
  v(popupBase, touchLocked, blindBase, contentsBase, iconBase, icon, titleBase, title, messageBase);
  v(messageText);
  v(imageBase, image);
  for (ButtonCache* b : {&btnOk, &btnCancel, &btnX}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
  v(scroller, scrollArea, culler);
}

void Popup::Result::Clear() {
  isOk = isX = isUserAction = false;
  button.Reset();
}

std::string Popup::Result::ToString() const {
  return std::string("{\"isOk\": ") + (isOk ? "True" : "False") +
         ", \"isUserAction\": " + (isUserAction ? "True" : "False") + "}";
}

// Only the base and the parts are copied. The opened flag, parameters and callbacks are not
// carried over from the source.
Popup::Popup(const Popup& other) : engine::ComponentOf<Popup, View>(other), PopupParts(other) {}

// ---- the registry ----

Popup* Popup::Load(std::string_view popName, bool foremost) {
  auto& s = State();
  PopupRoot* root = PopupRoot::Instance();
  if (!root) return nullptr;
  // Recycled popups come first. Entries of this name are taken out one by one; one whose popup is
  // already gone is dropped and the search goes on, down to the prefab if none is left.
  for (auto it = s.recycles.begin(); it != s.recycles.end();) {
    if (it->name != popName) {
      ++it;
      continue;
    }
    RecycleInstance entry = std::move(*it);
    it = s.recycles.erase(it);
    // The removal timer looks its entry up by name, so left running it could take a later entry of
    // the same name before its time.
    Wait::Stop(entry.waitHandle);
    if (Popup* pop = entry.pop.get()) {
      // CloseAll may have dropped it from the registry: a reused popup must be
      // seen again by the back key and the next CloseAll.
      Regist(pop);
      root->AddPopup(pop);
      return pop;
    }
  }
  s.path.resize(basePath.size());
  s.path.append(popName);
  engine::GameObject* prefab = engine::Resources::Load(s.path);
  if (!prefab || !prefab->GetComponent<Popup>()) return nullptr;
  // Only a new copy is placed by foremost; a reused popup above stays under the parent it had.
  engine::Transform* parent = foremost ? root->ForemostCanvasTrans() : root->transform();
  engine::GameObject* copy = engine::Object::Instantiate(prefab, parent ? parent : root->transform());
  if (!copy) return nullptr;
  Popup* pop = copy->GetComponent<Popup>();
  if (!pop) {
    // Only the copy goes: the template is shared by every later load.
    engine::Object::Destroy(copy);
    return nullptr;
  }
  copy->SetName(std::string(popName));
  QuarnExtension::HideTransform(copy->transform());
  root->AddPopup(pop);
  return pop;
}

void Popup::CloseAll(bool isAbort) {
  auto& s = State();
  // Closing runs callbacks that may open or close popups and so change the registry; the copy
  // keeps this walk steady.
  const auto list = s.opened;
  for (const auto& ref : list) {
    Popup* pop = ref.get();
    if (!pop) continue;
    if (isAbort) {
      if (!pop->isOpened) continue;
      // Without its callback the popup closes unreported, though OnClose still runs.
      pop->resultCallback_ = nullptr;
    }
    pop->Close();
  }
  // The walked popups leave the registry; one opened from a callback during
  // the walk (made anew or reused) stays registered, so the back key and the
  // next CloseAll still find it.
  std::erase_if(s.opened, [&](const engine::Ref<Popup>& ref) {
    Popup* pop = ref.get();
    if (!pop) return true;
    const bool walked = std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.get() == pop; });
    return walked && !pop->isOpened;
  });
}

void Popup::Purge() {
  auto& s = State();
  // Closing comes first because it can put popups on the recycle list, which is emptied next.
  CloseAll(true);
  auto recycles = std::move(s.recycles);
  s.recycles.clear();
  for (RecycleInstance& r : recycles) {
    Wait::Stop(r.waitHandle);
    if (Popup* pop = r.pop.get()) {
      pop->isDestroy = true;
      engine::Object::Destroy(pop->gameObject());
    }
  }
  // Popups are switched on again before the lock update, which reads this flag and the registry to
  // decide whether the lock may go.
  s.active = true;
  if (PopupRoot* root = PopupRoot::Instance()) root->Show();
  UpdateScreenLock(false);
}

bool Popup::IsActive() { return State().active; }

void Popup::SetIsActive(bool value) {
  auto& s = State();
  if (value == s.active) return;
  s.active = value;
  if (PopupRoot* root = PopupRoot::Instance()) value ? root->Show() : root->Hide();
  // Has to follow the change of the flag, since IsShown() reads it: off always counts as not
  // shown, on needs a registered popup.
  UpdateScreenLock(value);
  std::erase_if(s.opened, [](const engine::Ref<Popup>& r) { return !r; });
  const auto list = s.opened;
  for (const auto& ref : list) {
    Popup* pop = ref.get();
    if (!pop) continue;
    // Only open popups that hide the scene change what they hold.
    const bool hides = pop->isOpened && pop->paramBuffer && pop->paramBuffer->hideScene;
    if (!hides || pop->holdsHide == value) continue;
    // Switching off gives back the hide this popup holds and switching on takes it again, so the
    // listeners' calls stay paired for each popup.
    pop->holdsHide = value;
    RaiseShow(value);
  }
}

void Popup::UpdateScreenLock(bool value) {
  auto& s = State();
  // The value is a request: true needs a shown popup and false needs none, otherwise the lock
  // stays as it is. Asking for false while two popups are registered and active changes nothing.
  if (value == s.screenLocked) return;
  if (value) {
    if (!IsShown()) return;
  } else if (IsShown()) {
    return;
  }
  // Stored before the announcement, so a listener that asks ScreenLocked() reads the new value.
  s.screenLocked = value;
  IntBoolTunnel::Notify(SCREEN_LOCK, value);
}

bool Popup::ScreenLocked() { return State().screenLocked; }

std::vector<Popup*> Popup::Opened() {
  std::vector<Popup*> out;
  for (const auto& ref : State().opened)
    if (Popup* p = ref.get()) out.push_back(p);
  return out;
}

// Counts living registered popups, including those not opened yet, since Awake registers a popup
// before Open is called.
int32_t Popup::OpenCount() {
  int32_t n = 0;
  for (const auto& ref : State().opened) n += ref ? 1 : 0;
  return n;
}

// The living popup registered last. Regist leaves one already listed in its place, so opening it
// again does not bring it into focus.
Popup* Popup::Focused() {
  auto& opened = State().opened;
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    if (Popup* p = it->get()) return p;
  return nullptr;
}

bool Popup::IsShown() { return State().active && OpenCount() > 0; }

void Popup::Regist(Popup* pop) {
  auto& opened = State().opened;
  if (std::find(opened.begin(), opened.end(), engine::Ref<Popup>(pop)) == opened.end()) opened.push_back(pop);
}

void Popup::Unregist(Popup* pop) {
  // Dead references are swept out along with the popup.
  std::erase_if(State().opened, [pop](const engine::Ref<Popup>& r) { return !r || r.get() == pop; });
}

const std::vector<Popup::RecycleInstance>& Popup::Recycles() { return State().recycles; }

int64_t Popup::AddPopupShowListener(ShowListener listener) {
  auto& s = State();
  auto next = std::make_shared<std::vector<std::pair<int64_t, ShowListener>>>(*s.listeners);
  next->emplace_back(s.nextListener, std::move(listener));
  s.listeners = std::move(next);
  // Ids count up from 1 and are not given out again, so a late removal with an old id cannot hit a
  // newer listener.
  return s.nextListener++;
}

void Popup::RemovePopupShowListener(int64_t id) {
  auto& s = State();
  auto next = std::make_shared<std::vector<std::pair<int64_t, ShowListener>>>(*s.listeners);
  std::erase_if(*next, [id](const auto& e) { return e.first == id; });
  s.listeners = std::move(next);
}

void Popup::RaiseShow(bool value) {
  // Holding this list fixes the round: a listener removed during it is still called, and one added
  // has to wait for the next.
  const auto listeners = State().listeners;
  for (const auto& [id, listener] : *listeners)
    if (listener) listener(value);
}

// ---- the life cycle ----

void Popup::Awake() {
  Regist(this);
  result = AllocResultType();
  // Measured before a build can change the contents, so these are the sizes the prefab came with.
  contentsDefaultHeight = ContentsHeight();
  contentsDefaultWidth = ContentsWidth();
  // Listeners are the copy's own (a copied button starts without any).
  for (ButtonCache* b : {&btnOk, &btnCancel, &btnX})
    if (engine::Button* button = b->button.get()) {
      // The listener holds references instead of raw pointers, so a click after the popup is gone
      // finds nothing and does nothing.
      engine::Ref<Popup> self(this);
      engine::Ref<engine::Button> ref(button);
      button->onClick().AddListener([self, ref] {
        if (Popup* p = self.get()) p->OnClick(ref.get());
      });
    }
  OnAwake();
}

void Popup::Start() {
  isStart = true;
  OnStart();
  // An Open before the first Start only marked the build. It runs here, after OnStart has done its
  // setup.
  if (isPostBuild) {
    isPostBuild = false;
    Build();
  }
  // If Build ran just now it has already used the callback. What is left is moved out before the
  // call, so it runs once even if it opens the popup again with a new one.
  if (loadedCallback_) {
    OnLoadedCallback cb = std::move(loadedCallback_);
    loadedCallback_ = nullptr;
    cb(this);
  }
}

void Popup::OnDestroy() {
  Unregist(this);
  if (PopupRoot* root = PopupRoot::Instance()) root->RemovePopup(this);
}

void Popup::Open(std::shared_ptr<Params> p, OnResultCallback resultCallback, OnLoadedCallback loadedCallback) {
  // The earlier opening is ended first, so its callback receives its own result before that is
  // cleared.
  if (isOpened) CloseInternal(true);
  // A reused popup must not report the buttons of its last opening.
  if (result) result->Clear();
  isOpened = true;
  resultCallback_ = std::move(resultCallback);
  loadedCallback_ = std::move(loadedCallback);
  SetActive(popupBase, true);
  // Build and OnBuild use the parameters unchecked, so a null argument becomes a default set.
  paramBuffer = p ? std::move(p) : std::make_shared<Params>();
  if (isStart)
    Build();
  else
    isPostBuild = true;
}

void Popup::Build() {
  engine::GameObject* base = popupBase.get();
  // The base stays out of view while the contents are filled and sized, and comes back once
  // OnRefresh is done.
  if (base && !QuarnExtension::IsHideTransform(base->transform())) QuarnExtension::HideTransform(base->transform());
  // A re-opened popup keeps the hide it holds while it still wants one.
  const bool wantsHide = State().active && paramBuffer->hideScene;
  if (wantsHide != holdsHide) {
    holdsHide = wantsHide;
    RaiseShow(wantsHide);
  }
  OnBuild();
  // Zero or less keeps the present height. It has to come before OnRefresh, which measures the
  // contents for the scroll area.
  if (paramBuffer->contentsHeight > 0) SetContentsHeight(paramBuffer->contentsHeight);
  OnRefresh();
  if (base) QuarnExtension::ShowTransform(base->transform());
  if (Ext::Quarn3D::RectCulling* c = culler.get()) c->UpdateEnables();
  if (isStart && loadedCallback_) {
    OnLoadedCallback cb = std::move(loadedCallback_);
    loadedCallback_ = nullptr;
    cb(this);
  }
}

void Popup::Close() { CloseInternal(false); }

// Reopening reports the old result but keeps the popup alive and listed.
void Popup::CloseInternal(bool reopening) {
  if (!isOpened) return;
  isPostBuild = false;
  // Cleared before the callback runs, so a Close made from inside it returns at once and the
  // result is not reported twice.
  isOpened = false;
  if (engine::GameObject* base = popupBase.get()) QuarnExtension::HideTransform(base->transform());
  OnResultCallback cb = std::move(resultCallback_);
  resultCallback_ = nullptr;
  loadedCallback_ = nullptr;
  if (cb) cb(this, *result);
  OnClose();
  // Give up the hide only when this popup holds one, so hides and shows pair
  // (a re-opening keeps it for the build that follows).
  if (holdsHide && !reopening) {
    holdsHide = false;
    RaiseShow(false);
  }
  if (reopening) return;
  // Taken while the closing popup is still registered, so 1 means there is no other. Only then is
  // unused memory released at the end.
  const bool last = OpenCount() == 1;
  if (paramBuffer && paramBuffer->recycle) {
    Recycle();
  } else if (!isDestroy) {
    // The flag keeps a second close from destroying the object again.
    isDestroy = true;
    paramBuffer.reset();
    engine::Object::Destroy(gameObject());
  }
  if (PopupRoot* root = PopupRoot::Instance()) root->RemovePopup(this);
  if (last) QuarnExtension::UnloadUnusedAndGC(TimeControl::CurrentTime());
}

void Popup::Recycle() {
  // Load named the object after its popup, and a later Load compares its request with this name.
  const std::string name = gameObject()->name();
  RecycleInstance entry{name, this, nullptr};
  // The popup stays available for 0.1 s. The callback captures only the name; if Load has taken
  // the entry meanwhile it finds none and leaves the popup alone, otherwise it removes the entry
  // and destroys the popup.
  entry.waitHandle = Wait::Active(0.1f, false, [name](WaitData&) {
    auto& recycles = State().recycles;
    auto it = std::find_if(recycles.begin(), recycles.end(), [&](const RecycleInstance& r) { return r.name == name; });
    if (it == recycles.end()) return;
    RecycleInstance gone = std::move(*it);
    recycles.erase(it);
    Wait::Stop(gone.waitHandle);
    if (Popup* pop = gone.pop.get()) {
      pop->isDestroy = true;
      engine::Object::Destroy(pop->gameObject());
    }
  });
  // The entry carries the handle, which lets Load and Purge stop the timer.
  State().recycles.push_back(std::move(entry));
}

void Popup::Abort() {
  if (!isOpened) return;
  // Dropped first, so Close has nothing to report; OnClose and the recycling still take place.
  resultCallback_ = nullptr;
  Close();
}

void Popup::OnOk() {
  if (!isOpened) return;
  result->isOk = true;
  // False here and true in OnClick, so the result callback can tell a tap from the back key or a
  // call in code.
  result->isUserAction = false;
  Close();
}

void Popup::OnX() {
  if (!isOpened) return;
  result->isX = true;
  result->isUserAction = false;
  Close();
}

void Popup::OnBack() {
  // There are no parameters before the first Open and after a close that destroys the popup. With
  // backBtnLock the key is ignored.
  if (!paramBuffer || paramBuffer->backBtnLock) return;
  if (paramBuffer->backBtnIsOk)
    OnOk();
  else
    OnX();
}

void Popup::OnClick(engine::Button* button) {
  result->button = button;
  OnClick(button ? button->gameObject() : nullptr);
}

void Popup::OnClick(engine::GameObject* tapped) {
  if (!isOpened) return;
  // The check for null matters: a popup without an OK button has a null object there, and a null
  // tap would match it. A tap on Cancel leaves both flags false.
  result->isOk = tapped && tapped == btnOk.gameObject.get();
  result->isX = tapped && tapped == btnX.gameObject.get();
  result->isUserAction = true;
  const std::string* sound = nullptr;
  // OK beside a visible Cancel plays DecideSound; as the only choice of the two it plays
  // SelectSound.
  if (result->isOk)
    sound = BtnCancelVisible() ? &DecideSound : &SelectSound;
  else if (tapped && tapped == btnCancel.gameObject.get())
    sound = &CancelSound;
  else if (result->isX)
    sound = &CloseSound;
  if (sound && !sound->empty() && PlaySound) PlaySound(*sound);
  // The result is filled in by now, so an override can read it while deciding whether this tap
  // closes the popup.
  if (OnClickOverride(tapped)) Close();
}

void Popup::Show() {
  // Moves only the contents, whereas Build and CloseInternal move the popup's base.
  if (engine::GameObject* c = contentsBase.get()) QuarnExtension::ShowTransform(c->transform());
  ClearResult();
}

void Popup::Hide() {
  if (engine::GameObject* c = contentsBase.get()) QuarnExtension::HideTransform(c->transform());
}

// ---- the standard contents ----

bool Popup::IconVisible() const { return ActiveSelf(iconBase); }
void Popup::SetIconVisible(bool v) { SetActive(iconBase, v); }
bool Popup::TitleVisible() const { return ActiveSelf(titleBase); }
void Popup::SetTitleVisible(bool v) { SetActive(titleBase, v); }
bool Popup::MessageVisible() const { return ActiveSelf(messageBase); }
void Popup::SetMessageVisible(bool v) { SetActive(messageBase, v); }
bool Popup::ImageVisible() const { return ActiveSelf(imageBase); }
void Popup::SetImageVisible(bool v) { SetActive(imageBase, v); }
bool Popup::Blind() const { return ActiveSelf(blindBase); }
void Popup::SetBlind(bool v) { SetActive(blindBase, v); }

namespace {
bool ButtonVisible(const ButtonCache& b) {
  engine::GameObject* o = b.gameObject.get();
  return o && o->activeSelf();
}
void SetButtonVisible(const ButtonCache& b, bool v) {
  if (engine::GameObject* o = b.gameObject.get()) o->SetActive(v);
}
bool ButtonEnable(const ButtonCache& b) { return b.Interactable(); }
// The kit's look: an enabled button shows its box, a disabled one its cover.
void SetButtonEnable(ButtonCache& b, bool v) { b.SetInteractable(v); }
std::string LabelOf(const ButtonCache& b) {
  engine::Text* t = b.label.get();
  return t ? t->text() : std::string();
}
void SetLabel(const ButtonCache& b, std::string_view value) {
  engine::Text* t = b.label.get();
  if (!b.button || !t) return;
  t->SetText(value);
  // An empty text hides the button, so a popup leaves a button out by giving it no label.
  SetButtonVisible(b, !t->text().empty());
}
}  // namespace

bool Popup::BtnOkVisible() const { return ButtonVisible(btnOk); }
void Popup::SetBtnOkVisible(bool v) { SetButtonVisible(btnOk, v); }
bool Popup::BtnCancelVisible() const { return ButtonVisible(btnCancel); }
void Popup::SetBtnCancelVisible(bool v) { SetButtonVisible(btnCancel, v); }
bool Popup::BtnXVisible() const { return ButtonVisible(btnX); }
void Popup::SetBtnXVisible(bool v) { SetButtonVisible(btnX, v); }
bool Popup::BtnOkEnable() const { return ButtonEnable(btnOk); }
void Popup::SetBtnOkEnable(bool v) { SetButtonEnable(btnOk, v); }
bool Popup::BtnCancelEnable() const { return ButtonEnable(btnCancel); }
void Popup::SetBtnCancelEnable(bool v) { SetButtonEnable(btnCancel, v); }
std::string Popup::BtnOkString() const { return LabelOf(btnOk); }
void Popup::SetBtnOkString(std::string_view value) { SetLabel(btnOk, value); }
std::string Popup::BtnCancelString() const { return LabelOf(btnCancel); }
void Popup::SetBtnCancelString(std::string_view value) { SetLabel(btnCancel, value); }

std::string Popup::IconName() const {
  engine::Image* img = icon.get();
  // Without a sprite the name reads as empty even if one was set, and SetIconName relies on that
  // to hide the icon.
  return img && img->sprite() ? iconName : std::string();
}

void Popup::SetIconName(std::string_view name) {
  engine::Image* img = icon.get();
  if (!img) return;
  if (name.empty()) {
    iconName.clear();
  } else {
    iconName = name;
    std::shared_ptr<engine::Sprite> sprite;
    // A name the root has no sprite for leaves this null. The image is then cleared and the icon
    // hidden below, the same as for an empty name.
    if (PopupRoot* root = PopupRoot::Instance())
      if (auto it = root->iconSprites.find(name); it != root->iconSprites.end()) sprite = it->second;
    img->SetSprite(sprite);
    if (sprite) img->SetNativeSize();
  }
  SetIconVisible(!IconName().empty());
}

std::string Popup::TitleString() const {
  engine::Text* t = title.get();
  return t ? t->text() : std::string();
}

void Popup::SetTitleString(std::string_view value) {
  engine::Text* t = title.get();
  if (!t) return;
  t->SetText(value);
  SetTitleVisible(!t->text().empty());
}

void Popup::SetMessageString(int index, std::string_view value) {
  engine::Text* t = GetMessageText(index);
  if (!t) return;
  t->SetText(value);
  // Switches the line's own object, so after ClearMessages only lines that are given text come
  // back.
  t->gameObject()->SetActive(!t->text().empty());
}

std::string Popup::GetMessageString(int index) const {
  engine::Text* t = GetMessageText(index);
  return t ? t->text() : std::string();
}

engine::Text* Popup::GetMessageText(int index) const {
  // A bad index gives null, which the callers treat as a line that does not exist.
  if (index < 0 || index >= MessageTextCount()) return nullptr;
  return messageText[static_cast<size_t>(index)].get();
}

void Popup::ClearMessages() {
  for (const auto& ref : messageText)
    if (engine::Text* t = ref.get()) t->gameObject()->SetActive(false);
}

std::shared_ptr<engine::Texture> Popup::ImageTexture() const {
  engine::RawImage* img = image.get();
  return img ? img->texture() : nullptr;
}

void Popup::SetImageTexture(std::shared_ptr<engine::Texture> texture) {
  if (engine::RawImage* img = image.get()) img->SetTexture(std::move(texture));
}

engine::Vector2 Popup::ImageScale() const {
  engine::RawImage* img = image.get();
  if (!img) return {1, 1};
  engine::Vector3 s = img->transform()->localScale();
  return {s.x, s.y};
}

void Popup::SetImageScale(engine::Vector2 scale) {
  if (engine::RawImage* img = image.get()) {
    engine::Vector3 s = img->transform()->localScale();
    img->transform()->SetLocalScale({scale.x, scale.y, s.z});
  }
}

std::shared_ptr<engine::Sprite> Popup::GetCashSprite(int32_t cashType) const {
  PopupRoot* root = PopupRoot::Instance();
  if (!root) return nullptr;
  auto it = root->cashSprites.find(cashType);
  return it == root->cashSprites.end() ? nullptr : it->second;
}

engine::RectTransform* Popup::ContentsBaseTransform() const { return RectOf(contentsBase.get()); }
engine::RectTransform* Popup::CachedRectTransform() const { return RectOf(gameObject()); }

float Popup::ContentsWidth() const {
  engine::RectTransform* rt = ContentsBaseTransform();
  return rt ? rt->rect().width : 0;
}
float Popup::ContentsHeight() const {
  engine::RectTransform* rt = ContentsBaseTransform();
  return rt ? rt->rect().height : 0;
}
void Popup::SetContentsWidth(float w) { SetRectSize(ContentsBaseTransform(), 0, w); }
void Popup::SetContentsHeight(float h) { SetRectSize(ContentsBaseTransform(), 1, h); }

void Popup::OnBuild() {
  Params& p = *paramBuffer;
  SetIconName(p.icon);
  SetTitleString(p.title);
  // A reused popup may have shown more lines before: after three lines, a build with two would
  // leave the old third one visible.
  ClearMessages();
  if (!p.messageList.empty()) {
    // A list takes precedence over the single message. Entries beyond the prefab's lines are
    // dropped by the index check.
    for (size_t i = 0; i < p.messageList.size(); ++i) SetMessageString(static_cast<int>(i), p.messageList[i]);
    SetMessageVisible(true);
  } else {
    SetMessageString(0, p.message);
    SetMessageVisible(!GetMessageString(0).empty());
  }
  SetImageTexture(p.imageTexture);
  SetImageScale(p.imageTextureScale);
  SetImageVisible(p.imageTexture != nullptr);
  if (engine::RawImage* img = image.get(); img && p.imageTexture && p.imageTextureNativeSize)
    if (auto* rt = RectOf(img->gameObject()))
      rt->SetSizeDelta({static_cast<float>(p.imageTexture->width()), static_cast<float>(p.imageTexture->height())});
  // An image button has no text to give, and an empty label would hide it, so it is switched on
  // directly.
  if (p.btnOkIsImage)
    SetBtnOkVisible(true);
  else
    SetBtnOkString(p.btnOkText);
  if (p.btnCancelIsImage)
    SetBtnCancelVisible(true);
  else
    SetBtnCancelString(p.btnCancelText);
  SetBtnXVisible(p.useBtnX);
  SetBlind(p.useBlind);
  // Comes after the icon and title are set, because it needs both visible and the title's final
  // text.
  CenterIconAndTitle();
  CoroutineTaskManager::AddTask(ResizeBackground());
}

// The icon's width and the title's, each times its x scale, centred on 0:
// the icon ends where the title begins.
void Popup::CenterIconAndTitle() {
  engine::Image* img = icon.get();
  engine::Text* t = title.get();
  if (!img || !t || !IconVisible() || !TitleVisible()) return;
  auto* iconRect = RectOf(img->gameObject());
  auto* titleRect = RectOf(t->gameObject());
  if (!iconRect || !titleRect) return;
  // A size fitter changes the title's width only at the next layout, so it is forced now;
  // otherwise the centring would use the width of the previous text.
  if (t->GetComponent<engine::ContentSizeFitter>()) engine::ForceRebuildLayoutImmediate(titleRect);
  const auto at = Ext::Quarn3D::UI::UIExtension::CalculateCenterLeftRight(iconRect, titleRect, 0);
  const float xs[] = {at.posA, at.posB};
  engine::GameObject* nodes[] = {iconBase.get(), titleBase.get()};
  for (int i = 0; i < 2; ++i) {
    if (!nodes[i]) continue;
    engine::Vector3 pos = nodes[i]->transform()->localPosition();
    pos.x = xs[i];
    nodes[i]->transform()->SetLocalPosition(pos);
  }
}

void Popup::OnRefresh() {
  if (scroller) UpdateDragArea();
}

void Popup::UpdateDragArea() {
  engine::ScrollRect* view = scroller.get();
  engine::RectTransform* contents = ContentsBaseTransform();
  if (!view || !contents) return;
  engine::ForceRebuildLayoutImmediate(contents);
  engine::Vector2 size = contents->rect().size();
  // The padding is added only along a direction that scrolls. Contents of 400 by 900 with a
  // padding of 20 give 400 by 920 in a vertical view.
  if (view->horizontal()) size.x += scrollAreaEndPadding;
  if (view->vertical()) size.y += scrollAreaEndPadding;
  if (engine::RectTransform* content = view->content()) content->SetSizeDelta(size);
}

namespace {
engine::Task ResizeScroll(engine::Ref<Popup> self) {
  co_await engine::EndOfFrame{};
  // The popup may be destroyed while the task waits for the end of the frame, so it is looked up
  // again only afterwards.
  Popup* pop = self.get();
  if (!pop) co_return;
  engine::ScrollRect* view = pop->scroller.get();
  engine::Text* line = pop->GetMessageText(0);
  if (!view || !line) co_return;
  view->SetEnabled(false);
  // Scrolling is switched on only for text taller than the fixed height: at 200, a text of 200
  // stays still and one of 201 scrolls, starting from the top (position 1).
  if (line->preferredHeight() > pop->fixedHeight) {
    view->SetVerticalNormalizedPosition(1);
    view->SetEnabled(true);
  }
}
}  // namespace

engine::Task Popup::ResizeBackground() {
  if (fixedHeight > 0 && MessageTextCount() > 0 && scroller) return ResizeScroll(this);
  // Popups that need no resizing get a task that ends at once, so the caller can queue the result
  // either way.
  return [](void) -> engine::Task { co_return; }();
}

// ---- the root ----

PopupRoot* PopupRoot::Instance() { return State().root.get(); }

void PopupRoot::Awake() { State().root = this; }

void PopupRoot::OnDestroy() {
  // A newer root may have taken the place already, and the old one's end must not clear it.
  if (State().root.get() == this) State().root.Reset();
}

void PopupRoot::AddPopup(Popup* popup) { popupList.push_back(popup); }

void PopupRoot::RemovePopup(Popup* popup) {
  std::erase_if(popupList, [popup](const engine::Ref<Popup>& r) { return !r || r.get() == popup; });
}

bool PopupRoot::IsPopup() const {
  return std::any_of(popupList.begin(), popupList.end(), [](const engine::Ref<Popup>& r) { return bool(r); });
}

bool PopupRoot::ExistStore() const {
  return std::any_of(popupList.begin(), popupList.end(), [](const engine::Ref<Popup>& pop) {
    return pop && pop->isStorePopup;
  });
}

void PopupRoot::ClosePopupForce() {
  // Close takes the popup out of popupList, so the walk needs a copy.
  const auto list = popupList;
  for (const auto& ref : list)
    if (Popup* p = ref.get()) p->Close();
}

void PopupRoot::OnKeyDown(int32_t keyCode) {
  const auto list = popupList;
  for (const auto& ref : list)
    if (Popup* p = ref.get(); p && p->gameObject()->activeSelf()) p->OnKeyDown(keyCode);
}

engine::Transform* PopupRoot::ForemostCanvasTrans() const {
  engine::GameObject* f = foremostCanvas.get();
  // Without a foremost canvas, popups go under the root itself.
  return f ? f->transform() : transform();
}

}  // namespace gn
