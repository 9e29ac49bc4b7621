#pragma once
// The widgets of the card book screens: the scene view with its header
// blocks, the scrolling group list and its cells, the round grade badge, the
// card rows of the all-cards and detail popups, and the card slot. They draw
// what their parameter objects say and report taps; the card book scene
// decides every content.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/kit/canvas/number_box.h"
#include "app/ui/kit/canvas/sprites_component.h"
#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/text.h"
#include "features/card/card_view.h"
#include "features/card_book/emblem.h"

namespace gn {

class Profile;
using Ext::Quarn3D::UI::ButtonCache;
using Ext::Quarn3D::UI::NumberBox;
using Ext::Quarn3D::UI::SpritesComponent;

// The round grade badge: grade picture, radial progress ring closed by two
// caps in the ring's own colour, and the R level (a number or the maximum).
class CardBookStatusView : public engine::ComponentOf<CardBookStatusView, View> {
 public:
  static constexpr float kRadius = 65.0f;
  struct Param {
    int32_t grade = 0;  // a CardGrade value
    bool isRGrade = false;
    bool isMaxLevel = false;
    int32_t level = 0;
    bool useEffect = false;
    float gauge = 0;
  };

  CardBookStatusView() = default;
  CardBookStatusView(const CardBookStatusView& other);

  // Keeps `p` and draws it; nothing more without one or without the grade image.
  void Refresh(const Param* p);
  void SetGauge(float gauge);
  Param& GetParam();
  const std::optional<Param>& paramBuffer() const { return paramBuffer_; }

  void VisitRefs(engine::RefVisitor& v) override {
    v(grade, gradeSprites, gauge, gaugeSprites, tailStart, tailEnd, effectList, maxLevel, level);
  }

  engine::Ref<engine::Image> grade;
  engine::Ref<SpritesComponent> gradeSprites;
  engine::Ref<engine::Image> gauge;
  engine::Ref<SpritesComponent> gaugeSprites;
  engine::Ref<engine::Image> tailStart, tailEnd;
  std::vector<engine::Ref<engine::GameObject>> effectList;
  engine::Ref<engine::Image> maxLevel;
  engine::Ref<NumberBox> level;
  engine::Vector2 unitsPlacePosition{37, 18};

 private:
  std::optional<Param> paramBuffer_;
  Param scratch_;
};

// One card slot of a card-book row: a collected card in colour, a missing one
// greyed; only a missing card of the own book can be tapped.
class CardCollectionView : public engine::ComponentOf<CardCollectionView, CardView> {
 public:
  enum : int32_t { SPRITE_EQUIP = 0, SPRITE_MATERIAL = 1, SPRITE_NEW = 2 };
  struct Params : CardView::Params {
    bool isEquip = false, isMaterial = false, isNew = false, isStencil = false, isValid = false;
    bool interactable = true;
    void Dispose();
  };

  CardCollectionView() = default;
  CardCollectionView(const CardCollectionView& other);

  Params& GetParam();
  void Refresh(const Params* p) { CardView::Refresh(p); }
  // Draws `p` and then the one mark it calls for (equip, else material, else new).
  void RefreshWithMark(const Params* p);
  const Params& paramBuffer() const { return own_; }
  bool IsValid() const { return isValid_; }
  bool MarkVisible() const;
  void SetMarkVisible(bool on);
  ButtonCache& Button() { return button; }

  void VisitRefs(engine::RefVisitor& v) override {
    CardView::VisitRefs(v);
    v(mark, ImageEfftect);
    Ext::Quarn3D::UI::VisitCacheRefs(v, button);
  }

  ButtonCache button;
  engine::Ref<engine::Image> mark;
  std::vector<std::shared_ptr<engine::Sprite>> markSprites;
  engine::Ref<engine::RawImage> ImageEfftect;
  std::shared_ptr<engine::Material> materialAdd, materialAddStencil, materialGray, materialGrayStencil;

 protected:
  void OnRefresh(const CardView::Params* p) override;
  CardView::Params& OwnParams() override { return own_; }
  const CardView::Params& OwnParamsConst() const override { return own_; }
  void CopyIn(const CardView::Params& p) override;

 private:
  Params own_;
  bool isValid_ = false;
};

// A list cell of one group entry (or of a major group gathering sub-groups).
class CardBookGroupCellView : public engine::ComponentOf<CardBookGroupCellView, engine::RecyclingCellView> {
 public:
  struct Param {
    CardBookStatusView::Param statusParams;
    std::shared_ptr<WWWFile::DownloadPath> emblemPath;
    std::string groupName;
    bool isNew = false, isRGrade = false, isMaxLevel = false, isUpdatedTheme = false, isMajor = false;
  };
  using OnEventListener = std::function<Param*(CardBookGroupCellView*, int32_t dataIndex)>;
  using TapCallback = std::function<void(engine::GameObject*)>;

  CardBookGroupCellView() = default;
  CardBookGroupCellView(const CardBookGroupCellView& other);

  void SetItem(OnEventListener handler, TapCallback callback);
  void RefreshCellView() override;
  Param& GetParam();
  void Refresh(const Param& p);
  // The tap sequence: the tap clip, the loading indicator on, waitTime of
  // unscaled time, then the callback with the cell's object.
  void OnTap();
  bool IsAlreadyUpdated() const { return isAlreadyUpdated; }

  void VisitRefs(engine::RefVisitor& v) override {
    v(status, emblem, majorEmblem, majorFrame, groupName, newMark, reflection, line, anim);
    Ext::Quarn3D::UI::VisitCacheRefs(v, button);
  }

  ButtonCache button;
  engine::Ref<CardBookStatusView> status;
  engine::Ref<Emblem> emblem, majorEmblem;
  engine::Ref<engine::GameObject> majorFrame;
  engine::Ref<engine::Text> groupName;
  engine::Ref<engine::Image> newMark;
  engine::Ref<engine::Animation> reflection, line, anim;
  float waitTime = 0.2f;

 private:
  std::unique_ptr<Param> paramBuffer;
  OnEventListener onEventListener;
  TapCallback tapCallback;
  bool isInstantiate = false;
  bool isAlreadyUpdated = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The scrolling group list; it is its list's data source.
class CardBookGroupView : public engine::ComponentOf<CardBookGroupView, View>,
                          public engine::RecyclingListDataSource {
 public:
  enum class EVENT : int32_t { Item = 0 };

  void SetItemSetting(int32_t count, CardBookGroupCellView::OnEventListener listener);
  void Refresh() override;

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void OnEnable() override;
  void VisitRefs(engine::RefVisitor& v) override { v(scroller, cellViewPrefab); }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<CardBookGroupCellView> cellViewPrefab;
  float space = 150;
  int32_t maxCount = 0;
  CardBookGroupCellView::OnEventListener onEventListener;
};

// The card slots of a row, made once per slot index and switched off beyond
// the count. Shared by the two row kinds.
struct CardBookSlotGrid {
  engine::Vector2 startPosition;
  engine::Vector2 cardInterval;
  int32_t maxColumn = 1;
  engine::Vector2 PositionOf(int32_t index) const;
};

// One row of the all-cards popup: a group's name, count and card slots.
class CardBookAllCellView : public engine::ComponentOf<CardBookAllCellView, engine::RecyclingCellView> {
 public:
  struct Param {
    std::string groupName, cardCount;
    std::vector<std::optional<CardCollectionView::Params>> cardParam;
    void Dispose();
  };
  using EventCallback = std::function<Param*(CardBookAllCellView*, int32_t dataIndex)>;
  using SlotCallback = std::function<void(CardCollectionView*)>;

  CardBookAllCellView() = default;
  CardBookAllCellView(const CardBookAllCellView& other);

  void SetItem(int32_t cardCount, EventCallback handler, SlotCallback callback);
  void RefreshCellView() override;
  Param& GetParam();
  const std::vector<engine::Ref<CardCollectionView>>& ItemList() const { return itemList; }

  void VisitRefs(engine::RefVisitor& v) override { v(name, count, line, itemPrefab, itemList); }

  engine::Ref<engine::Text> name, count;
  engine::Ref<engine::GameObject> line;
  engine::Ref<CardCollectionView> itemPrefab;
  CardBookSlotGrid grid{{-400, -50}, {100, -137}, 9};

 private:
  void CreateItem(int32_t index);
  Param paramBuffer;
  std::vector<engine::Ref<CardCollectionView>> itemList;
  EventCallback eventCallback;
  std::shared_ptr<SlotCallback> slotCallback_ = std::make_shared<SlotCallback>();
  bool isInstantiate = false;
};

// One theme row of a group's detail popup: the theme's name picture, up to
// four card-book marks, the members' card slots and the receipt button.
class CardBookDetailCellView : public engine::ComponentOf<CardBookDetailCellView, engine::RecyclingCellView> {
 public:
  static constexpr size_t kBadgeCount = 4;
  struct Param {
    std::shared_ptr<WWWFile::DownloadPath> themePath;
    std::optional<std::vector<std::shared_ptr<WWWFile::DownloadPath>>> badgeList;
    std::optional<std::vector<bool>> badgeGoList;
    bool isUpdated = false;
    std::vector<std::optional<CardCollectionView::Params>> cardParam;
    bool isLineVisible = true;
    bool isMe = true;
    std::function<void(int32_t)> callbackClickBadge;
  };
  using EventCallback = std::function<Param*(CardBookDetailCellView*, int32_t dataIndex)>;
  using SlotCallback = std::function<void(CardCollectionView*)>;

  CardBookDetailCellView() = default;
  CardBookDetailCellView(const CardBookDetailCellView& other);

  void SetItem(int32_t memberCount, EventCallback handler, SlotCallback callback, std::function<void()> receipt);
  void RefreshCellView() override;
  Param& GetParam();
  void OnClickBadge(engine::GameObject* button);
  void RepositionBadge(int32_t count);
  const std::vector<engine::Ref<CardCollectionView>>& ItemList() const { return itemList; }
  const Param* paramBufferPtr() const { return paramBuffer.get(); }

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(theme, themeUpdatedAni, line, itemPrefab, itemList);
    for (auto& b : badge) v(b);
    for (auto& b : badgeButton) v(b);
    Ext::Quarn3D::UI::VisitCacheRefs(v, btnReceipt);
  }

  engine::Ref<engine::RawImage> theme;
  engine::Ref<engine::Animation> themeUpdatedAni;
  std::array<engine::Ref<engine::RawImage>, kBadgeCount> badge;
  std::array<engine::Ref<engine::Button>, kBadgeCount> badgeButton;
  ButtonCache btnReceipt;
  engine::Ref<engine::Image> line;
  engine::Ref<CardCollectionView> itemPrefab;
  CardBookSlotGrid grid{{-215, -20}, {104, -142}, 6};
  engine::Vector2 basePos, baseSize;

 private:
  void CreateItem(int32_t index);
  std::unique_ptr<Param> paramBuffer;
  std::vector<engine::Ref<CardCollectionView>> itemList;
  EventCallback eventCallback;
  std::shared_ptr<SlotCallback> slotCallback_ = std::make_shared<SlotCallback>();
  std::shared_ptr<std::function<void()>> receiptCallback_ = std::make_shared<std::function<void()>>();
  std::shared_ptr<RawImageTextureTarget> themeTarget_;
  std::array<std::shared_ptr<RawImageTextureTarget>, kBadgeCount> badgeTargets_;
  // Counts the answers of one round of mark loads; a newer round voids it.
  std::shared_ptr<int32_t> badgeRound_ = std::make_shared<int32_t>(0);
  bool isInstantiate = false;
};

// The scene's view.
class CardBookView : public engine::ComponentOf<CardBookView, SceneView> {
 public:
  enum class EVENT : int32_t { Inventory = 0, AllCard = 1, BestCardBook = 2, Help = 3 };
  static constexpr int16_t kHelpCode = 2;

  void Awake() override;
  void Show() override;
  void Hide() override;
  void Refresh() override {}
  void SetOthers(const std::shared_ptr<WWWFile::DownloadPath>& path, const std::string& text,
                 const std::string& nickname);
  void SetBest(const std::string& header, const std::string& groupName, const CardBookStatusView::Param& p);
  void SetCollection(const std::string& header, const std::string& text, int32_t count, int32_t maxCount);

  void OnInventory(engine::GameObject* go);
  void OnClickAllCard(engine::GameObject* go);
  void OnBestGroup(engine::GameObject* go);
  void OnClickHelp(engine::GameObject* go);
  void OnBack(engine::GameObject* go);

  engine::Animation* Anim() const { return anim.get(); }
  engine::GameObject* OthersBase() const { return othersBase.get(); }
  engine::Text* Header() const { return header.get(); }
  ButtonCache& BtnAllCard() { return btnAllCard; }
  ButtonCache& BtnInventory() { return btnInventory; }
  CardBookGroupView* GroupView() const { return groupView.get(); }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::Text> header;
  engine::Ref<engine::GameObject> othersBase;
  engine::Ref<Profile> othersProfile;
  engine::Ref<engine::Text> othersNickname;
  ButtonCache btnAllCard, btnBack, btnInventory;
  engine::Ref<engine::GameObject> bestBase;
  engine::Ref<CardBookStatusView> bestStatus;
  engine::Ref<engine::Text> bestHeader, bestGroupName;
  engine::Ref<engine::GameObject> collectionBase;
  engine::Ref<engine::Text> collectionHeader, collectionCount;
  engine::Ref<CardBookGroupView> groupView;
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::GameObject> helpButton;
};

}  // namespace gn
