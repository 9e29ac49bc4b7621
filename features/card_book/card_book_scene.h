#pragma once
// The card book scene's controller: one player's card book (the own one, or
// another player's read-only) as a list of groups with their grades, the best
// group and the collected count; from it a group's detail, every card at
// once, the store's card-pack tab, the inventory and the help.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/scene.h"
#include "engine/core/object.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_book_popups.h"
#include "features/card_book/card_book_view.h"

namespace gn {

class CardBookScene : public Scene {
 public:
  enum class STATE : int32_t { PopupStore = 0, LoadingData = 1, Help = 2, Wait = 3, WaitDone = 4 };
  static constexpr int32_t kCodeAllCardButton = 180904001;
  static constexpr int32_t kCodeInventoryButton = 181001001;
  static constexpr const char* kSelectSubGroupPopup = "Custom/Popup_CardBook_SelectSubGroup";

  CardBookScene();
  ~CardBookScene() override;

  void OnOpen() override;
  void OnClose() override;
  void OnBack() override;
  void Refresh() override;

  // ---- the view's events
  void OnInventory();
  void OnAllCard();
  void OnBestCardBook();
  void OnHelp();
  void OnGroupItem(engine::GameObject* go);

  // ---- view parameters
  static CardBookGroupCellView::Param& GetGroupCellViewData(bool isMe, CardBookControl::GroupItem& group,
                                                            CardBookGroupCellView::Param* param);
  static std::optional<CardCollectionView::Params> GetCollectionCardViewData(const CardBookControl::CardPtr& card,
                                                                             bool isMe);
  CardBookAllCellView::Param* GetAllCellViewParam(CardBookAllCellView* view, int32_t index);
  static CardBookControl::GroupItem* GetGroupItemOfIndex(CardBookControl::Info& info, int32_t index);

  // ---- popups
  void OpenDetailPopup(CardBookControl::GroupItem& group, bool isMe);
  void OpenSelectSubGroup(const std::string& groupName, std::vector<CardBookControl::GroupItem>& subGroupList,
                          bool isMe);
  void OpenComingSoonPopup(std::function<void()> callback);
  void OnClickBadge(int32_t index);

  // ---- refreshers
  void RefreshGroup(bool isReload);
  void RefreshOthers();
  void RefreshBestCardBook();
  void RefreshCollection();
  void RefreshInventory();

  static SCENE_TYPE PrevSceneId();
  static void SetPrevSceneId(SCENE_TYPE id);
  static bool IsMe();
  CardBookView* View() const { return sceneView.get(); }
  Popup* LastPopup() const { return popup.get(); }

 private:
  void SetStateHelp();
  void SetStateLoadingData();
  void SetStateWait();
  void SetStateWaitDone();
  void OnCardNew(const bool& isReload);
  void OpenStoreOver(engine::Ref<Popup> over);
  // Runs `f` only while this scene is still open.
  template <class F>
  auto Guard(F f) {
    return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) mutable {
      if (auto a = alive.lock(); a && *a) f(std::forward<decltype(args)>(args)...);
    };
  }

  engine::Ref<CardBookView> sceneView;
  engine::Ref<Popup> popup;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(false);
  // Keeps the detail popup's row parameters per theme while it is open.
  CardBookControl::InfoPtr shown_;
};

}  // namespace gn
