/*
 * Loads the pictures of the help topics, then shows them as pages under a row of tabs. Opening the
 * scene binds the view's events and enters a wait state, in which one task per topic with pictures
 * fills that topic's shared Item. Once no item is waiting, the start page is shown and the menu
 * state begins. A tab touch travels from the button to HelpView, which moves the mark and raises
 * an event, and the scene answers by handing another topic's textures to SetData. The view is also
 * the scroll list's data source, so its cells are filled from the textures it was last given.
 */
#include "features/settings/help/help_scene.h"

#include <any>
#include <charconv>
#include <string_view>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/settings/help/help_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

// The file loader's options for a help picture: kept in memory only while shown.
constexpr uint32_t kLoadOptions = 16;

// Runs as a coroutine over several frames, so its arguments are taken by value: the flag and the
// item stay readable even if the scene is gone before the task ends.
engine::Task LoadItem(std::shared_ptr<bool> alive, std::shared_ptr<HelpScene::Item> item,
                      HelpControl::PathList paths) {
  for (const auto& path : paths) {
    if (!path) continue;
    WWWFile::ResultPtr result = URLsControl::LoadFrom_File_or_Location(
        WWWFile::TYPE::Texture, path->UnsafeAccess_FilePath().value_or(""), path->UnsafeAccess_Version(),
        path->UnsafeAccess_Locations(), kLoadOptions, WWWFile::ORDER::Foremost, {});
    if (!result) continue;
    // The item holds the result for as long as the topic is listed, so the picture outlives this
    // task.
    item->SaveResults.push_back(result);
    const WWWFile::Data* loading = result->data().get();
    co_await engine::WaitWhile([loading] { return loading && !loading->IsDone; });
    // Checked after the wait because the scene may have closed meanwhile; nothing more is loaded
    // for it then.
    if (!*alive) co_return;
    const auto& data = result->data();
    // Only loaded pictures become pages, so page numbers have no gaps: if the second of three
    // fails, the topic has pages 0 and 1.
    if (data && data->IsSucceed && data->Texture())
      item->Textures.push_back(data->Texture());
    else
      Ext::DebugX::LogWarning("HelpScene: a help picture could not be loaded and is left out");
  }
  // Reached even when no picture could be loaded. UpdateWait holds back the whole scene until this
  // flag falls, so a failure must not skip it.
  item->IsWait = false;
}

// The listener keeps references to the view and the button's object and looks them up at each
// click, so a click after the view is gone does nothing. The object is passed on because the tab
// handler tells tabs apart by its name.
template <class F>
void Listen(const engine::Ref<engine::Button>& button, engine::Ref<HelpView> self, F handler) {
  engine::Button* b = button.get();
  if (!b) return;
  engine::Ref<engine::GameObject> obj(b->gameObject());
  b->onClick().AddListener([self, obj, handler] {
    if (HelpView* view = self.get()) handler(*view, obj.get());
  });
}

}  // namespace

// The start tab and page for the next opening. They are static so that they can be set before a
// scene exists; SetStateWaitDone puts them back to the main tab, page 0, once used.
int32_t HelpScene::OpenTab = 0;
int32_t HelpScene::OpenPage = 0;

void HelpScene::ResetOpenPage(int32_t tab, int32_t page) {
  OpenTab = tab;
  OpenPage = page;
}

HelpScene::HelpScene() = default;
// Covers a scene destroyed without being closed: picture tasks still share the flag and see it
// fall.
HelpScene::~HelpScene() { *alive_ = false; }

void HelpScene::OnOpen() {
  *alive_ = true;
  BgmPlayer::PlaySingle(AssetControl::BGM_MAIN, true, 0.7f, true, true);
  if (SceneViewComponent) sceneView_ = SceneViewComponent->GetComponent<HelpView>();
  if (HelpView* view = sceneView_.get()) {
    // Besides marking the start tab, this sets isInit, without which the view ignores touches on
    // topic tabs.
    view->SetButtonState(OpenTab);
    view->BindEvent(HelpView::EVENT::Select, [this](int32_t, const std::any& payload) {
      if (const auto* index = std::any_cast<int32_t>(&payload)) OnSelect(*index);
    });
    view->BindEvent(HelpView::EVENT::Probability, [this] { OnOpenProbability(); });
    // HelpView calls this after an animated jump or a snap to another page, so the first page
    // shown makes no sound.
    view->PageJumpComplete = [](int32_t) { SoundFx::Play("slidegrouplist.a.bytes"); };
  }
  LoadingIndicator::Complete();
  Fade::Close();
  if (HelpView* view = sceneView_.get())
    for (int32_t i = 0; i < HelpView::kTabCount; ++i) view->SetTabLabel(i, ViewControl::Text(kTabLabelBase + i));
  SetStateWait();
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
}

// Builds one item per entry of the help order, keyed by its position there; a tab's index is
// looked up under the same key.
void HelpScene::SetStateWait() {
  SetState(STATE::Wait);
  helpItemList_.clear();
  const auto& order = HelpControl::OrderList();
  for (size_t i = 0; i < order.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    auto item = std::make_shared<Item>();
    item->ButtonText = HelpControl::FindButtonText(index);
    helpItemList_[index] = item;
    const HelpControl::PathList& paths = HelpControl::FindImages(index, LocaleControl::LanguageBuiltInType());
    // With no pictures, or a task that was not accepted, nobody else would clear the flag and the
    // wait would not end.
    if (paths.empty() || !CoroutineTaskManager::AddTask(LoadItem(alive_, item, paths))) item->IsWait = false;
  }
  LoadingIndicator::Active();
  ResetStateTask(SceneTask::Of<&HelpScene::UpdateWait>(this));
}

// Returns at the first topic still loading, so a single slow picture keeps the indicator up.
void HelpScene::UpdateWait() {
  for (const auto& [index, item] : helpItemList_)
    if (item->IsWait) return;
  LoadingIndicator::Complete();
  SetStateWaitDone();
}

void HelpScene::SetStateWaitDone() {
  SetState(STATE::WaitDone);
  Menu(OpenTab, OpenPage);
  // Must follow Menu, which still needs the requested tab and page.
  ResetOpenPage(static_cast<int32_t>(HelpView::TabButtonTypes::Main), 0);
  ServerNoticeControl::StartServerNotice();
}

// The selection is recorded before the lookup, so a tab without an item or without pictures still
// counts as chosen, and touching it again does nothing in OnSelect.
void HelpScene::Menu(int32_t index, int32_t page) {
  SetState(STATE::Menu);
  selectedIndex_ = index;
  auto it = helpItemList_.find(index);
  if (it == helpItemList_.end()) return;
  if (HelpView* view = sceneView_.get())
    view->SetData(it->second->Textures, it->second->ButtonText, [this](int32_t i) { OnClickButton(i); }, page);
}

void HelpScene::OnSelect(int32_t index) {
  if (index == selectedIndex_) return;
  SoundFx::Play("easy.a.bytes");
  Menu(index, 0);
}

// The address is found in two steps: the locale text holds a number, and that number is the key of
// an entry in the URL table. Spanish reads its own text and other languages read the English one,
// so Korean with the English text "5001" opens the URL of entry 5001.
void HelpScene::OnOpenProbability() {
  SoundFx::Play("easy.a.bytes");
  const Language language = LocaleControl::LanguageBuiltInType() == Language::esES ? Language::esES : Language::enUS;
  const std::string text = LocaleControl::GetStringWantlang(kProbabilityLocale, language);
  const std::optional<int64_t> code = URLsControl::ParseCode(text);
  if (!code) {
    Ext::DebugX::LogWarning("HelpScene: the probability page's code is not a number");
    return;
  }
  const URLsControl::DataPtr entry = URLsControl::Find(*code);
  if (!entry || entry->Url().empty()) {
    Ext::DebugX::LogWarning("HelpScene: the URL table has no address for the probability page");
    return;
  }
  UriExecuteControl::OpenUri(entry->Url(), false);
}

// The page's index is ignored: the button leads to the same address whichever topic shows it, and
// to nothing while that address is empty.
void HelpScene::OnClickButton(int32_t) {
  const std::string& url = NetworkControl::ProbabilityUrl();
  if (!url.empty()) UriExecuteControl::OpenUri(url, false);
}

void HelpScene::OnBack() {
  SoundFx::Play("cancel.a.bytes");
  LoadingIndicator::Active();
  SetStateOpenScene(SceneControl::PrevSceneId());
}

void HelpScene::OnClose() {
  *alive_ = false;
  // A handle's release may reach back into the loader: the list is emptied first.
  std::map<int32_t, std::shared_ptr<Item>> items = std::exchange(helpItemList_, {});
  items.clear();
  if (HelpView* view = sceneView_.get()) {
    // Both handlers hold a plain pointer to this scene, so they are taken off the view before the
    // scene goes.
    view->RemoveEvent(HelpView::EVENT::Select);
    view->RemoveEvent(HelpView::EVENT::Probability);
    view->PageJumpComplete = nullptr;
    view->callbackButton = nullptr;
  }
}

// ---- the view ----

void HelpView::Awake() {
  engine::Ref<HelpView> self(this);
  for (TabButtons& tab : tabButtons)
    Listen(tab.button, self, [](HelpView& view, engine::GameObject* obj) { view.OnClickTabButton(obj); });
  Listen(leftButton, self, [](HelpView& view, engine::GameObject*) { view.OnLeft(); });
  Listen(rightButton, self, [](HelpView& view, engine::GameObject*) { view.OnRight(); });
  Listen(backButton, self, [](HelpView& view, engine::GameObject* obj) { view.OnBack(obj); });
  if (engine::RecyclingScrollList* list = scroller.get()) {
    list->SetDataSource(this);
    list->onSnapped().AddListener([self](int index) {
      if (HelpView* view = self.get()) view->OnSnapped(index);
    });
  }
}

// Hands over the references of the base class, the tabs and the view itself. A reference field
// added to the view needs a place here to be visited as well.
void HelpView::VisitRefs(engine::RefVisitor& v) {
  SceneView::VisitRefs(v);
  for (TabButtons& tab : tabButtons) v(tab.button, tab.normalObj, tab.selectedObj, tab.texts);
  v(scrollRect, scroller, cellViewPrefab, arrow, leftButton, rightButton, backButton);
}

// Shows one of two faces per tab. An index that matches no tab leaves them all unmarked.
void HelpView::SetButtonState(int32_t index) {
  for (int32_t i = 0; i < kTabCount; ++i) {
    TabButtons& tab = tabButtons[static_cast<size_t>(i)];
    if (engine::GameObject* o = tab.selectedObj.get()) o->SetActive(i == index);
    if (engine::GameObject* o = tab.normalObj.get()) o->SetActive(i != index);
  }
  isInit = true;
}

// A tab has a label on its normal and on its selected face; both get the text, so it stays the
// same when the mark moves.
void HelpView::SetTabLabel(int32_t index, const std::string& text) {
  if (index < 0 || index >= kTabCount) return;
  for (auto& label : tabButtons[static_cast<size_t>(index)].texts)
    if (engine::Text* t = label.get()) t->SetText(text);
}

void HelpView::SetData(const std::vector<std::shared_ptr<engine::Texture>>& textures, const std::string& text,
                       HelpItemView::ButtonCallback callback, int32_t page) {
  if (textures.empty()) return;  // the pages shown stay
  dataList = textures;
  buttonText = text;
  callbackButton = std::move(callback);
  const bool paged = dataList.size() > 1;
  if (engine::ScrollRect* s = scrollRect.get()) s->SetHorizontal(paged);
  // The list asks this view for its count and cells, so dataList and the button's data must be
  // replaced before the reload.
  if (engine::RecyclingScrollList* list = scroller.get()) list->ReloadData(0);
  pageIndex = 0;
  if (engine::GameObject* a = arrow.get()) a->SetActive(paged);
  // The reload already stands on page 0, so a jump to 0 returns at once; another page is reached
  // without animation or report.
  JumpToDataIndex(page, false);
}

// Going past either end wraps around. With two pages, left of page 0 asks for -1 and gets 1, and
// right of page 1 asks for 2 and gets 0. The wrap is no remainder: any larger index also lands on
// 0.
void HelpView::JumpToDataIndex(int32_t dataIndex, bool isTween) {
  const auto count = static_cast<int32_t>(dataList.size());
  if (count == 0) return;
  if (dataIndex < 0) dataIndex = count - 1;
  if (dataIndex >= count) dataIndex = 0;
  if (dataIndex == pageIndex) return;
  engine::Ref<HelpView> self(this);
  // pageIndex changes when the jump completes, not when it starts. The view is looked up again
  // because an animated jump may end after it is gone.
  auto done = [self, dataIndex, isTween] {
    HelpView* view = self.get();
    if (!view) return;
    view->pageIndex = dataIndex;
    if (isTween && view->PageJumpComplete) view->PageJumpComplete(dataIndex);
  };
  engine::RecyclingScrollList* list = scroller.get();
  if (!list) {
    done();
    return;
  }
  list->JumpToDataIndex(dataIndex, 0, 0, true, isTween ? engine::TweenType::EaseOutQuad : engine::TweenType::Immediate,
                        isTween ? pageTime : 0, done);
}

// Follows pages the user drags to; a snap back to the current page is not reported.
void HelpView::OnSnapped(int index) {
  if (index == pageIndex) return;
  pageIndex = index;
  if (PageJumpComplete) PageJumpComplete(index);
}

void HelpView::OnClickTabButton(engine::GameObject* button) {
  if (!button) return;
  const std::string& name = button->name();
  // Tested before isInit and before the marks change, so this tab works at once and leaves the
  // shown topic marked.
  if (name == std::to_string(static_cast<int32_t>(TabButtonTypes::Probability))) {
    RaiseEvent(EVENT::Probability);
    return;
  }
  if (!isInit) return;
  int32_t index = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name has to be a number: "3" gives 3, while "3a" stops early and is ignored.
  if (ec != std::errc() || end != name.data() + name.size()) return;
  SetButtonState(index);
  RaiseEvent(EVENT::Select, index);
}

void HelpView::OnBack(engine::GameObject*) { RaiseEvent(SYSTEM_EVENT::Back); }

int HelpView::GetNumberOfCells(engine::RecyclingScrollList&) { return static_cast<int>(dataList.size()); }

float HelpView::GetCellViewSize(engine::RecyclingScrollList&, int) { return itemSize; }

// Cells are reused, so name, picture, label and callback are set anew on each request. dataIndex
// must lie within dataList, which is why the list is reloaded whenever dataList is replaced.
engine::RecyclingCellView* HelpView::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int) {
  auto* cell = dynamic_cast<HelpItemView*>(list.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->SetItem(dataList[static_cast<size_t>(dataIndex)], buttonText, callbackButton);
  return cell;
}

// ---- a page ----

void HelpItemView::Awake() {
  if (engine::Button* b = buttonBase.get()) {
    engine::Ref<HelpItemView> self(this);
    b->onClick().AddListener([self] {
      if (HelpItemView* cell = self.get()) cell->OnClickButton();
    });
  }
}

void HelpItemView::SetItem(std::shared_ptr<engine::Texture> texture, const std::string& text,
                           ButtonCallback callback) {
  if (engine::RawImage* img = rawImage.get()) img->SetTexture(std::move(texture));
  engine::Button* b = buttonBase.get();
  // A reused cell may still show the button of an earlier topic, so it is switched off here and on
  // again below. The old callback stays behind the hidden button.
  if (text.empty()) {
    if (b) b->gameObject()->SetActive(false);
    return;
  }
  if (b) b->gameObject()->SetActive(true);
  if (engine::Text* t = textButton.get()) t->SetText(text);
  callbackButton = std::move(callback);
}

void HelpItemView::OnClickButton() {
  if (callbackButton) callbackButton(0);
}

void HelpItemView::OnDestroy() {
  // Drops the image's hold on the texture, so a destroyed page does not keep it in memory.
  if (engine::RawImage* img = rawImage.get()) img->SetTexture(nullptr);
}

}  // namespace gn
