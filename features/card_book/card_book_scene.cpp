/*
 * Drives one card book screen, from the hidden view at opening to the popups and scenes reached by
 * taps. Opening runs a fixed chain (help, loading, emblem preload, then show), and each step after
 * the help waits for the one before it. Everything drawn comes from the book in
 * CardBookControl::SharedInfo(), and a book without a person counts as the player's own. Taps
 * mostly preload textures first and open their popup in the answer, so the answer has to check
 * that the scene is open and the book unchanged. The scene to go back to lives outside the
 * instance, so it survives a trip to the inventory.
 */
#include "features/card_book/card_book_scene.h"

#include <charconv>
#include <string>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/log/logger.h"
#include "features/account/player/profile_control.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/settings/help/help_assist.h"
#include "features/store/store_assist.h"
#include "foundation/broadcast_keys.h"
#include "foundation/format.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

constexpr int32_t kStoreCardPack = 5;
constexpr int16_t kHelpPopupCode = 2;
constexpr int32_t kTextOthersName = 181101001;
constexpr int32_t kTextBestHeader = 180601001;
constexpr int32_t kTextNoBest = 180701001;
constexpr int32_t kTextCollectionHeader = 180801001;
constexpr int32_t kTextCollectionCount = 180802001;
constexpr int32_t kTextAllIcon = 181301001, kTextAllTitle = 181302001, kTextAllMessage = 180501001;
constexpr int32_t kTextSoonIcon = 180201001, kTextSoonTitle = 180202001, kTextSoonMessage = 180203001,
                  kTextSoonOk = 180204001;
// Grade 4 turns on the R look. Grade 5 stands in where there is no grade to show: no best group,
// or a card that fails IsVaild().
constexpr int32_t kGradeR = 4, kGradeNon = 5;

// One static slot shared by all instances of the scene, since a new instance must still know where
// the player first came from. It holds None until OnOpen or SetPrevSceneId writes it.
SCENE_TYPE& PrevScene() {
  static SCENE_TYPE prev = SCENE_TYPE::None;
  return prev;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }
void PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

const GroupControlData* GroupOf(const CardBookControl::GroupItem& group) { return group.Group(); }

// Yields an empty string when the entry has no group data, so callers need no null check of their
// own.
std::string GroupNameOf(const CardBookControl::GroupItem& group) {
  const GroupControlData* g = GroupOf(group);
  return g ? g->Name() : std::string();
}

// The row entries of the all-cards popup: plain groups, and the sub-groups
// of a gathering entry in their place.
template <class F>
void ForEachRow(CardBookControl::Info& info, F f) {
  // This visiting order defines the row numbers of the all-cards popup. With a plain group A, a
  // gathering entry holding b1 and b2, and a plain group C, the rows are A=0, b1=1, b2=2, C=3; the
  // gathering entry itself gets no row.
  for (auto& group : info.GroupList) {
    if (group.IsSubGroup()) {
      for (auto& sub : *group.SubGroupList) f(sub);
    } else {
      f(group);
    }
  }
}

}  // namespace

CardBookScene::CardBookScene() = default;
// Guarded callbacks hold a weak pointer to this flag. One that is running right now has it locked
// and keeps the flag in memory, so clearing it also stops further guarded calls made during the
// teardown.
CardBookScene::~CardBookScene() { *alive_ = false; }

SCENE_TYPE CardBookScene::PrevSceneId() { return PrevScene(); }
void CardBookScene::SetPrevSceneId(SCENE_TYPE id) { PrevScene() = id; }

// With no book chosen this answers true. A false answer therefore guarantees that both the book
// and its person exist, which RefreshOthers relies on.
bool CardBookScene::IsMe() {
  const auto& info = CardBookControl::SharedInfo();
  return !info || !info->person;
}

// ---- opening and closing

void CardBookScene::OnOpen() {
  *alive_ = true;
  // Opened without a book chosen (a link): the own one.
  if (!CardBookControl::SharedInfo()) CardBookControl::SetSharedInfo(CardBookControl::MyInfo());
  Capabilities()["topView"] = "";
  BgmPlayer::PlaySingle(AssetControl::BGM_MAIN, true, 0.7f, true, true);
  // The receiver is identified by this same method and instance pair, so OnClose has to pass the
  // identical pair to remove it.
  StringBoolTunnel::Add(BroadcastKey::kCardBookCardNew, StringBoolTunnel::Receiver::Of<&CardBookScene::OnCardNew>(this));
  if (SceneViewComponent) sceneView = SceneViewComponent->GetComponent<CardBookView>();
  if (CardBookView* view = sceneView.get()) {
    view->BindEvent(CardBookView::EVENT::Inventory, [this] { OnInventory(); });
    view->BindEvent(CardBookView::EVENT::AllCard, [this] { OnAllCard(); });
    view->BindEvent(CardBookView::EVENT::BestCardBook, [this] { OnBestCardBook(); });
    view->BindEvent(CardBookView::EVENT::Help, [this] { OnHelp(); });
    if (CardBookGroupView* list = view->GroupView())
      list->BindEvent(CardBookGroupView::EVENT::Item, [this](int32_t, std::any payload) {
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing; OnGroupItem then gets null and just ends the indicator.
        engine::GameObject* const* go = std::any_cast<engine::GameObject*>(&payload);
        OnGroupItem(go ? *go : nullptr);
      });
    view->BtnAllCard().SetText(Text(kCodeAllCardButton));
    view->BtnInventory().SetText(Text(kCodeInventoryButton));
  }
  const SCENE_TYPE prev = SceneControl::PrevSceneId();
  // Coming back from the inventory must not overwrite the slot. Lobby, book, inventory, book
  // leaves Lobby stored, so back leads to the lobby; storing Inventory would send the player back
  // and forth between the two.
  if (prev != SCENE_TYPE::Inventory) PrevScene() = prev;
  LoadingIndicator::Complete();
  Fade::Close();
  // The view stays hidden while help and preload run; SetStateWaitDone shows it again.
  if (sceneView) sceneView->Hide();
  SetStateHelp();
}

void CardBookScene::OnClose() {
  *alive_ = false;
  // The flag is cleared before this teardown starts, so if closing the help fires its callback,
  // the guard drops it and no loading begins on a closing scene.
  SceneControl::SetIsUpdateGC(true);
  HelpAssist::Close();
  StringBoolTunnel::Remove(BroadcastKey::kCardBookCardNew,
                           StringBoolTunnel::Receiver::Of<&CardBookScene::OnCardNew>(this));
  if (CardBookView* view = sceneView.get()) {
    view->RemoveEvent(CardBookView::EVENT::Inventory);
    view->RemoveEvent(CardBookView::EVENT::AllCard);
    view->RemoveEvent(CardBookView::EVENT::BestCardBook);
    view->RemoveEvent(CardBookView::EVENT::Help);
    if (CardBookGroupView* list = view->GroupView()) list->RemoveEvent(CardBookGroupView::EVENT::Item);
  }
}

// Sorts first and then reloads in full, so the list gets its count and cell callback set anew on
// the sorted book.
void CardBookScene::Refresh() {
  if (const auto& info = CardBookControl::SharedInfo()) info->Sort();
  RefreshGroup(true);
}

// The broadcast's own flag decides between binding the list again (true) and redrawing the cells
// already bound (false).
void CardBookScene::OnCardNew(const bool& isReload) { RefreshGroup(isReload); }

void CardBookScene::SetStateHelp() {
  SetState(STATE::Help);
  // Loading hangs on this callback: until the help answers, the chain does not move on.
  HelpAssist::Open(HelpControl::STATE::CardBook, Guard([this] { SetStateLoadingData(); }));
}

void CardBookScene::SetStateLoadingData() {
  SetState(STATE::LoadingData);
  // Binds the list before the next state, because SetStateWait asks the scroller which cells are
  // in range.
  RefreshGroup(true);
  SetStateWait();
}

void CardBookScene::SetStateWait() {
  SetState(STATE::Wait);
  std::vector<const WWWFile::DownloadPath*> paths;
  const auto& info = CardBookControl::SharedInfo();
  CardBookGroupView* list = sceneView ? sceneView->GroupView() : nullptr;
  if (info && !info->GroupList.empty() && list && list->scroller) {
    const int32_t count = list->scroller->NumberOfCells();
    int32_t index = list->scroller->StartDataIndex();
    const int32_t last = list->scroller->EndDataIndex();
    // From the first shown cell up to (not including) the last one, wrapping;
    // equal ends visit every group once.
    if (count > 0 && index >= 0 && last >= 0) {
      // With 5 cells, start 3 and end 1, this visits 3, 4 and 0. With start and end both 2 it
      // visits 2, 3, 4, 0, 1, since the end test comes after the step. Bounding the steps by the
      // count stops the loop even if the end index is never met.
      for (int32_t steps = 0; steps < count; ++steps) {
        // The index runs over the scroller's cells, so it is checked against the group list
        // separately.
        if (static_cast<size_t>(index) < info->GroupList.size()) {
          if (const GroupControlData* g = GroupOf(info->GroupList[static_cast<size_t>(index)]))
            if (g->EmblemImagePath) paths.push_back(g->EmblemImagePath.get());
        }
        index = (index + 1) % count;
        if (index == last) break;
      }
    }
  }
  LoadingIndicator::Active();
  // The view is shown from this answer, so that the emblems in range have been requested before
  // the player sees the list.
  MusicDownload::PreloadTexture(paths, Guard([this] {
    LoadingIndicator::Complete();
    SetStateWaitDone();
  }));
}

void CardBookScene::SetStateWaitDone() {
  SetState(STATE::WaitDone);
  if (CardBookView* view = sceneView.get()) {
    view->Show();
    if (view->Anim()) QuarnExtension::ForcePlay(view->Anim(), true);
  }
  ServerNoticeControl::StartServerNotice();
}

// ---- refreshers

void CardBookScene::RefreshGroup(bool isReload) {
  CardBookView* view = sceneView.get();
  CardBookGroupView* list = view ? view->GroupView() : nullptr;
  if (list) {
    if (isReload) {
      // The cell callback captures this book pointer and isMe as they are now. A refresh without
      // reload keeps drawing from them, so switching to another book needs isReload set.
      CardBookControl::InfoPtr info = CardBookControl::SharedInfo();
      const bool isMe = IsMe();
      list->SetItemSetting(info ? static_cast<int32_t>(info->GroupList.size()) : 0,
                           [info, isMe](CardBookGroupCellView* cell, int32_t index) -> CardBookGroupCellView::Param* {
                             if (!info || index < 0 || static_cast<size_t>(index) >= info->GroupList.size())
                               return nullptr;
                             // The data is written into the cell's own parameter object, so each
                             // cell keeps its values apart from the others.
                             return &GetGroupCellViewData(isMe, info->GroupList[static_cast<size_t>(index)],
                                                          &cell->GetParam());
                           });
    } else {
      list->Refresh();
    }
  }
  // The panels around the list are updated in both modes, and also when the list is missing.
  RefreshOthers();
  RefreshBestCardBook();
  RefreshCollection();
  RefreshInventory();
}

void CardBookScene::RefreshOthers() {
  CardBookView* view = sceneView.get();
  if (!view) return;
  const auto& info = CardBookControl::SharedInfo();
  const bool isMe = IsMe();
  // The header and the other player's panel exclude each other: exactly one is switched on, if
  // both exist.
  if (view->header) view->header->gameObject()->SetActive(isMe);
  if (view->othersBase) view->othersBase->SetActive(!isMe);
  if (isMe) return;
  // Dereferenced without a check because the return above has ruled out a missing book or person.
  const Person& person = *info->person;
  std::shared_ptr<WWWFile::DownloadPath> face;
  // Without a known profile the face path stays null and the name is still shown.
  if (const auto* profile = ProfileControl::Find(person.ProfileCode())) face = profile->ProfileImagePath();
  view->SetOthers(face, Text(kTextOthersName), person.Name());
}

void CardBookScene::RefreshBestCardBook() {
  const auto& info = CardBookControl::SharedInfo();
  CardBookView* view = sceneView.get();
  if (!info || !view) return;
  const bool isMe = IsMe();
  CardBookStatusView::Param p;
  std::string name;
  CardBookControl::GroupItem* best = const_cast<CardBookControl::GroupItem*>(info->BestCardBook());
  if (best) {
    p.grade = best->GetGrade(isMe);
    p.isRGrade = p.grade == kGradeR;
    p.gauge = best->Gauge;
    p.level = best->Level;
    p.isMaxLevel = best->IsMaxLevel();
    name = GroupNameOf(*best);
  } else {
    // Only the grade is set here; gauge, level and the flags keep the defaults of a fresh Param.
    p.grade = kGradeNon;
    name = Text(kTextNoBest);
  }
  view->SetBest(Text(kTextBestHeader), name, p);
}

void CardBookScene::RefreshCollection() {
  const auto& info = CardBookControl::SharedInfo();
  CardBookView* view = sceneView.get();
  if (!info || !view) return;
  // The count text is handed over as an unfilled template along with both numbers, whereas
  // GetAllCellViewParam fills the same text itself.
  view->SetCollection(Text(kTextCollectionHeader), Text(kTextCollectionCount), info->Count, info->MaxCount);
}

void CardBookScene::RefreshInventory() {
  // Another player's book is read-only, so the way into the inventory is disabled there.
  if (CardBookView* view = sceneView.get()) view->BtnInventory().SetInteractable(IsMe());
}

// ---- parameters

CardBookGroupCellView::Param& CardBookScene::GetGroupCellViewData(bool isMe, CardBookControl::GroupItem& group,
                                                                  CardBookGroupCellView::Param* param) {
  static CardBookGroupCellView::Param fallback;
  // Without a param the result goes into one static object, wiped on each such call. The returned
  // reference must be used up before the next call with null, as it would then change under the
  // holder.
  CardBookGroupCellView::Param& p = param ? *param : (fallback = {});
  const int32_t grade = group.GetGrade(isMe);
  p.statusParams = {};
  p.statusParams.grade = grade;
  p.statusParams.isRGrade = grade == kGradeR;
  p.statusParams.gauge = group.Gauge;
  p.statusParams.level = group.Level;
  p.statusParams.isMaxLevel = group.IsMaxLevel();
  p.statusParams.useEffect = true;
  if (group.IsSubGroup()) {
    p.isNew = false;
    // A gathering entry counts as new as soon as one of its sub-groups is; its own IsNew is not
    // consulted.
    for (const auto& sub : *group.SubGroupList) p.isNew = p.isNew || sub.IsNew;
  } else {
    p.isNew = group.IsNew;
  }
  p.isRGrade = grade == kGradeR;
  p.isMaxLevel = group.IsMaxLevel();
  p.isUpdatedTheme = group.IsUpdatedTheme;
  p.groupName = group.GroupName();
  p.emblemPath = group.GroupEmblemImagePath();
  p.isMajor = group.IsSubGroup();
  return p;
}

std::optional<CardCollectionView::Params> CardBookScene::GetCollectionCardViewData(const CardBookControl::CardPtr& card,
                                                                                   bool isMe) {
  // Callers append this result as it comes, so a missing card still takes its place in the row and
  // the cards after it do not shift.
  if (!card) return std::nullopt;
  CardCollectionView::Params p;
  if (card->Data) p.photoPath = card->Data->SmallImagePath();
  p.isStencil = true;
  p.interactable = isMe;
  // The photo is set either way. A card that fails this test gets grade 5 and no tier image or new
  // mark.
  if (card->IsVaild()) {
    const int32_t grade = static_cast<int32_t>(card->Grade());
    if (card->Data && card->Data->ThemeType())
      p.tierPath = card->Data->ThemeType()->GetGradeImagePath(grade, ThemeTypeControl::TYPE::Collection);
    p.tier = grade;
    p.isRCard = card->IsRCard();
    p.isNew = card->GetNewMark(isMe);
    p.isValid = true;
  } else {
    p.tier = kGradeNon;
    p.isValid = false;
  }
  return p;
}

// Counts through the same order as ForEachRow, so index 2 in a book of A, (b1, b2), C gives b2.
// The walk always covers the whole book; a negative or too large index gives null.
CardBookControl::GroupItem* CardBookScene::GetGroupItemOfIndex(CardBookControl::Info& info, int32_t index) {
  CardBookControl::GroupItem* found = nullptr;
  int32_t at = 0;
  ForEachRow(info, [&](CardBookControl::GroupItem& g) {
    if (at++ == index) found = &g;
  });
  return index >= 0 ? found : nullptr;
}

CardBookAllCellView::Param* CardBookScene::GetAllCellViewParam(CardBookAllCellView* view, int32_t index) {
  const auto& info = CardBookControl::SharedInfo();
  if (!view || !info) return nullptr;
  CardBookControl::GroupItem* entry = GetGroupItemOfIndex(*info, index);
  if (!entry) return nullptr;
  const bool isMe = IsMe();
  CardBookAllCellView::Param& p = view->GetParam();
  p.groupName = GroupNameOf(*entry);
  // Here the template is filled with this entry's own count and maximum, not with the totals of
  // the book.
  p.cardCount = Format(Text(kTextCollectionCount), entry->Count, entry->MaxCount());
  for (const auto& theme : entry->ThemeList)
    for (const auto& card : theme.CardList) p.cardParam.push_back(GetCollectionCardViewData(card, isMe));
  return &p;
}

// ---- the taps

void CardBookScene::OnGroupItem(engine::GameObject* go) {
  // Whatever opens ends the indicator the cell's tap turned on; a tap that
  // opens nothing ends it here.
  const auto& info = CardBookControl::SharedInfo();
  int32_t index = -1;
  bool parsed = false;
  if (go) {
    const std::string& name = go->name();
    // The cell's object name carries its group index. The whole name must be a number: "12" gives
    // 12, while "12a" and an empty name are refused. "-1" parses but fails the range check below.
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    parsed = ec == std::errc() && p == name.data() + name.size() && !name.empty();
  }
  if (!parsed || !info || index < 0 || static_cast<size_t>(index) >= info->GroupList.size()) {
    LoadingIndicator::Complete();
    return;
  }
  PlaySelect();
  CardBookControl::GroupItem& group = info->GroupList[static_cast<size_t>(index)];
  if (group.IsSubGroup()) {
    // A gathering entry leads to a choice among its sub-groups first; the detail popup then opens
    // for the one picked.
    OpenSelectSubGroup(group.GroupName(), *group.SubGroupList, IsMe());
    return;
  }
  OpenDetailPopup(group, IsMe());
}

void CardBookScene::OnBestCardBook() {
  PlaySelect();
  const auto& info = CardBookControl::SharedInfo();
  if (!info) return;
  // Without a best group the tap makes its sound and opens nothing.
  if (auto* best = const_cast<CardBookControl::GroupItem*>(info->BestCardBook())) OpenDetailPopup(*best, IsMe());
}

// Hides the popup rather than closing it, so that it can come back when the store ends. The Ref is
// tested again at that point because the popup may be gone, and the refresh after Show lets it
// pick up changes made meanwhile.
void CardBookScene::OpenStoreOver(engine::Ref<Popup> over) {
  if (over) over->Hide();
  StoreAssist::Open(kStoreCardPack, Guard([over] {
                      if (!over) return;
                      over->Show();
                      over->Refresh();
                    }),
                    {}, PaymentCategory::MAX);
}

void CardBookScene::OpenDetailPopup(CardBookControl::GroupItem& group, bool isMe) {
  CardBookControl::PathList images;
  group.ExtractTexturePath(images);
  // The preload gets raw pointers, so the list owning the paths must outlive this method. The
  // callback captures it and thereby holds it until the answer arrives.
  auto keep = std::make_shared<CardBookControl::PathList>(std::move(images));
  std::vector<const WWWFile::DownloadPath*> raw;
  for (const auto& path : *keep)
    if (path) raw.push_back(path.get());
  LoadingIndicator::Active();
  // The group is found again by its code when the preload answers: the book
  // may have been rebuilt meanwhile.
  CardBookControl::InfoPtr info = CardBookControl::SharedInfo();
  // Points straight into the book's lists. If the shared book is a different one when the preload
  // answers, the popup is not opened.
  CardBookControl::GroupItem* target = &group;
  MusicDownload::PreloadTexture(raw, Guard([this, keep, info, target, isMe] {
    // Ends the indicator before the book is compared; the other way round, a changed book would
    // leave it running.
    LoadingIndicator::Complete();
    if (CardBookControl::SharedInfo() != info) return;
    CardBookControl::GroupItem& g = *target;
    const int32_t grade = g.GetGrade(isMe);
    auto p = std::make_shared<CardBookDetailPopup::Params>();
    if (const GroupControlData* data = g.Group()) {
      p->emblemPath = data->EmblemImagePath;
      p->groupName = data->Name();
      p->memberCount = data->MemberCount();
    }
    p->gauge = g.Gauge;
    p->grade = grade;
    p->isRGrade = grade == kGradeR;
    p->gradeNext = static_cast<int32_t>(g.GradeNext);
    p->level = g.Level;
    p->isMaxLevel = g.IsMaxLevel();
    p->count = Format("{0} / {1}", g.Point, g.NextPoint);
    p->themeCount = static_cast<int32_t>(g.ThemeList.size());
    p->eventCallback = [target, isMe](CardBookDetailCellView* cell, int32_t index) -> CardBookDetailCellView::Param* {
      // Row parameters are looked up by index on demand; null tells the caller that there is no
      // such theme.
      if (!cell || index < 0 || static_cast<size_t>(index) >= target->ThemeList.size()) return nullptr;
      const CardBookControl::ThemeItem& theme = target->ThemeList[static_cast<size_t>(index)];
      CardBookDetailCellView::Param& row = cell->GetParam();
      if (theme.Data) row.themePath = theme.Data->LargeNameImagePath();
      row.isUpdated = theme.IsUpdated();
      // The dividing line is drawn for all rows but the last: with 3 themes, rows 0 and 1 have it
      // and row 2 does not.
      row.isLineVisible = static_cast<size_t>(index) + 1 < target->ThemeList.size();
      row.isMe = isMe;
      if (const ThemeControl::Data* found = ThemeControl::Find(theme.Code())) {
        row.badgeList = found->CardBookMarkList();
        row.badgeGoList = found->CardBookGoList();
      }
      for (const auto& card : theme.CardList) row.cardParam.push_back(GetCollectionCardViewData(card, isMe));
      return &row;
    };
    p->onClickEventHandler = Guard([this](CardBookDetailPopup* pop, CardCollectionView*) {
      PlaySelect();
      TrackingControl::TrackEvent("04_flow", "shopCard", "cardBook", {}, "quantity", 1);
      OpenStoreOver(engine::Ref<Popup>(pop));
    });
    // The popup is hidden while the notice is up and shown again when the notice reports back,
    // provided it still exists.
    p->onClickReciptCallback = Guard([this](CardBookDetailPopup* pop) {
      PlaySelect();
      engine::Ref<Popup> ref(pop);
      if (pop) pop->Hide();
      OpenComingSoonPopup([ref] {
        if (ref) ref->Show();
      });
    });
    // Row callbacks reach the theme's marks through OnClickBadge.
    auto badge = Guard([this](int32_t i) { OnClickBadge(i); });
    // The first callback is copied out before the field is replaced, so the wrapper calls the copy
    // and not itself. Rows without a badge list get no badge callback.
    auto rows = p->eventCallback;
    p->eventCallback = [rows, badge](CardBookDetailCellView* cell, int32_t index) -> CardBookDetailCellView::Param* {
      CardBookDetailCellView::Param* row = rows(cell, index);
      if (row && row->badgeList) row->callbackClickBadge = badge;
      return row;
    };
    // Opening the detail counts as having seen the group, so closing it clears the new marks, for
    // the own book and only if that book is still the shared one. The list is then redrawn without
    // rebinding.
    popup = ViewControl::OpenPopup(CardBookDetailPopup::kName, p, Guard([this, info, target, isMe](Popup*, Popup::Result&) {
                                     if (isMe && CardBookControl::SharedInfo() == info) {
                                       target->HideNew();
                                       CardBookControl::CheckNewMark();
                                     }
                                     RefreshGroup(false);
                                   }));
  }));
}

void CardBookScene::OpenSelectSubGroup(const std::string& groupName,
                                       std::vector<CardBookControl::GroupItem>& subGroupList, bool isMe) {
  CardBookControl::InfoPtr info = CardBookControl::SharedInfo();
  std::vector<CardBookControl::GroupItem>* subs = &subGroupList;
  auto p = std::make_shared<ChangeGroupPopup::Params>();
  p->title = groupName;
  p->itemCount = static_cast<int32_t>(subGroupList.size());
  p->createItemCallback = [subs, isMe](ChangeGroupPopup*, int32_t index, engine::GameObject* item) {
    if (!item || index < 0 || static_cast<size_t>(index) >= subs->size()) return;
    engine::Transform* child = item->transform()->Find("CardBookGroupCellView");
    auto* cell = child ? child->gameObject()->GetComponent<CardBookGroupCellView>() : nullptr;
    // Passing null uses the shared fallback object, which is fine here because Refresh takes the
    // data within the same statement.
    if (cell) cell->Refresh(GetGroupCellViewData(isMe, (*subs)[static_cast<size_t>(index)], nullptr));
  };
  p->groupClickedCallback = Guard([this, info, subs, isMe](ChangeGroupPopup* pop, int32_t index, int32_t) {
    if (pop) pop->Close();
    // The chooser is closed in any case, but the detail opens only if the book is still the one
    // the list was built from and the index is in range.
    if (CardBookControl::SharedInfo() != info || index < 0 || static_cast<size_t>(index) >= subs->size()) return;
    OpenDetailPopup((*subs)[static_cast<size_t>(index)], isMe);
  });
  std::vector<const WWWFile::DownloadPath*> paths;
  for (const auto& sub : subGroupList)
    if (const GroupControlData* g = sub.Group())
      if (g->EmblemImagePath) paths.push_back(g->EmblemImagePath.get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, Guard([this, p, info] {
    LoadingIndicator::Complete();
    // The parameters point into the book's sub-group list, so the chooser is not opened once
    // another book is shared.
    if (CardBookControl::SharedInfo() != info) return;
    ViewControl::OpenPopup(kSelectSubGroupPopup, p);
  }));
}

void CardBookScene::OnClickBadge(int32_t) {
  // The badge's index is not used. The store opens over the popup stored last, which
  // OpenDetailPopup sets when it opens the one carrying the badges.
  engine::Ref<Popup> over = popup;
  OpenStoreOver(over);
}

void CardBookScene::OpenComingSoonPopup(std::function<void()> callback) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(kTextSoonIcon);
  p->title = Text(kTextSoonTitle);
  p->message = Text(kTextSoonMessage);
  p->btnOkText = Text(kTextSoonOk);
  // Not wrapped in Guard, so the callback runs even after the scene has closed; it should
  // therefore capture nothing that depends on the scene. An empty callback is allowed.
  ViewControl::OpenPopup("System/Popup_Notice_1Btn", p, [callback = std::move(callback)](Popup*, Popup::Result&) {
    if (callback) callback();
  });
}

void CardBookScene::OnAllCard() {
  PlaySelect();
  const auto& info = CardBookControl::SharedInfo();
  if (!info) return;
  auto p = std::make_shared<CardBookAllPopup::Params>();
  p->icon = Text(kTextAllIcon);
  p->title = Text(kTextAllTitle);
  p->message = Format(Text(kTextAllMessage), info->Count, info->MaxCount);
  // The sizes must be collected in the same order in which GetGroupItemOfIndex counts, or rows
  // would get the height of another group.
  ForEachRow(*info, [&](CardBookControl::GroupItem& g) { p->cardCountByGroupList.push_back(g.MaxCount()); });
  // This is the number of rows, not of cards: three groups of 10 cards give 3.
  p->allCount = static_cast<int32_t>(p->cardCountByGroupList.size());
  // The alive check is written out because Guard's wrapper returns nothing, while this callback
  // has to return a pointer; null stands for a closed scene.
  p->eventCallback = [alive = std::weak_ptr<bool>(alive_), this](CardBookAllCellView* cell,
                                                                  int32_t index) -> CardBookAllCellView::Param* {
    auto a = alive.lock();
    return a && *a ? GetAllCellViewParam(cell, index) : nullptr;
  };
  p->onClickEventHandler = Guard([this](CardBookAllPopup* pop, CardCollectionView*, int32_t) {
    PlaySelect();
    TrackingControl::TrackEvent("04_flow", "shopCard", "cardBook", {}, "quantity", 1);
    OpenStoreOver(engine::Ref<Popup>(pop));
  });
  popup = ViewControl::OpenPopup(CardBookAllPopup::kName, p);
}

void CardBookScene::OnInventory() {
  PlaySelect();
  if (const auto& info = CardBookControl::SharedInfo())
    if (const CardBookControl::GroupItem* best = info->BestCardBook())
      InventoryControl::SetSelectedGroupCode(best->GroupCode());
  LoadingIndicator::Active();
  SetStateOpenScene(SCENE_TYPE::Inventory);
}

void CardBookScene::OnHelp() {
  PlaySelect();
  ViewControl::OpenHelpPopup(kHelpPopupCode);
}

void CardBookScene::OnBack() {
  SoundFx::Play(AssetControl::SOUND_CLOSE);
  const auto& info = CardBookControl::SharedInfo();
  if (info && IsMe()) {
    // Leaving the own book counts as having seen all its groups. Another player's book is left
    // alone, as its marks are not this player's.
    for (auto& group : info->GroupList) group.HideNew();
    CardBookControl::CheckNewMark();
  }
  LoadingIndicator::Active();
  // A card book first entered from the inventory has no scene to return to:
  // it goes back to the lobby then.
  const SCENE_TYPE target = PrevScene() == SCENE_TYPE::None ? SCENE_TYPE::Lobby : PrevScene();
  SetStateOpenScene(target);
}

}  // namespace gn
