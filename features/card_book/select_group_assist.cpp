/*
 * Lets the player choose the group a ticket is used for and hands the choice to the next step.
 * Open_Message and Open_Store set up the single instance in Slot, and OpenSelectGroup builds a
 * Level and shows it as a popup, once for the main list and again for a group's sub groups.
 * OnSelected then leads to the sub-group popup, the card selection or the ticket flow. Results
 * travel back through the popups: a later step closes the popup it came from, and the closing of
 * the main one calls Complete. Callbacks carry a generation number, so those of an ended flow do
 * nothing to a newer one.
 */
#include "features/card_book/select_group_assist.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "data/config_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/profile.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card_book/select_card_assist.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_card_ticket_assist.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/store/store_popup.h"

namespace gn {

// One level of the group popup: the offered groups in display order, the
// groups the ticket offers cards of, and the pictures being loaded.
struct SelectGroupAssist::Level {
  // The popup's item index is an index into this list, so its order must not change once the popup
  // has its parameters.
  std::vector<InventoryControl::GroupPtr> groups;
  // Group codes, not indexes: a group can be listed without being here, and is then drawn
  // inactive.
  std::set<int16_t> active;
  // Holding the targets here keeps them alive as long as the level, while their pictures load.
  std::vector<std::shared_ptr<RawImageTextureTarget>> targets;
  // Null for the main list. For a sub-group list it is the popup to return to, tested before each
  // use because that popup may be gone.
  engine::Ref<ChangeGroupPopup> parent;
};

namespace {

std::unique_ptr<SelectGroupAssist>& Slot() {
  static std::unique_ptr<SelectGroupAssist> instance;
  return instance;
}

// Lives apart from the instance, so that numbers go on rising after Close and are not used twice.
uint64_t& Generations() {
  static uint64_t counter = 0;
  return counter;
}

// Null both when no flow runs and when a newer one has taken over, so callbacks need a single
// test.
SelectGroupAssist* Current(uint64_t generation) {
  SelectGroupAssist* self = SelectGroupAssist::Instance();
  return self && self->Generation() == generation ? self : nullptr;
}

std::string L(int32_t code) { return LocaleControl::GetString(code); }

// The grade's key of the table: 1 S, 2 A, 3 B, 4 C, any other R.
GameConfig ConfigKey(GameConfig r, int32_t code) {
  // Relies on the four keys following r in the enumeration in this order: code 3 reads r + 3,
  // while 0, -1 or 9 reads r itself.
  const int32_t step = code >= 1 && code <= 4 ? code : 0;
  return static_cast<GameConfig>(static_cast<int32_t>(r) + step);
}

// A group without data gets the largest index and so sorts to the end.
int16_t DisplayIndex(const InventoryControl::GroupPtr& g) {
  const GroupControl::Data* data = g ? g->Group() : nullptr;
  return data ? data->Index() : INT16_MAX;
}

// Draws a group item: on its profile view when it has one; otherwise on the
// picker's own picture and name, dimmed while inactive.
void DrawItem(engine::GameObject* item, const InventoryControl::GroupItem& group, bool active,
              std::vector<std::shared_ptr<RawImageTextureTarget>>& targets) {
  if (!item) return;
  if (auto* button = item->GetComponent<engine::Button>()) button->SetInteractable(active);
  // The child's presence alone decides the layout: once it is found the function returns, even if
  // it carries no Profile component.
  if (engine::Transform* child = item->transform()->Find("Profile/Profile")) {
    if (auto* profile = child->gameObject()->GetComponent<Profile>()) {
      profile->SetEnalbe(active);
      profile->UpdateFace(group.GroupEmblemPath());
      profile->UpdateProfileName(group.ProfileGroupName());
      profile->UpdateMajor(group.IsSubGroup());
    }
    return;
  }
  const float alpha = active ? 1.0f : Profile::kDisabledAlpha;
  if (engine::Transform* child = item->transform()->Find("Emblem")) {
    if (auto* emblem = child->gameObject()->GetComponent<engine::RawImage>()) {
      emblem->SetColor(engine::Color(1, 1, 1, alpha));
      if (const auto path = group.GroupEmblemPath()) {
        targets.push_back(std::make_shared<RawImageTextureTarget>(emblem));
        URLsControl::SetCdnTexture(targets.back(), path.get(), nullptr, {}, false, true, {});
      }
    }
  }
  if (engine::Transform* child = item->transform()->Find("Name")) {
    if (auto* name = child->gameObject()->GetComponent<engine::Text>()) {
      name->SetText(group.ProfileGroupName());
      name->SetColor(engine::Color(1, 1, 1, alpha));
    }
  }
}

}  // namespace

SelectGroupAssist* SelectGroupAssist::Instance() { return Slot().get(); }

// Asks whether the group has any selectable card at all, not whether the present ticket offers
// one; that is what the level's active set is for. Each call walks the card list up to the first
// match.
bool SelectGroupAssist::IsSelectCard(int16_t groupCode) {
  for (const CardControl::Entry& card : CardControl::List())
    if (card && card->GroupCode() == groupCode && card->IsSelectCard()) return true;
  return false;
}

// The price in tickets for one use. An artist ticket of code 2 reads the key two after
// SPECIAL_STORE_ARTIST_SELECT_R; types other than artist and group cost 0.
int32_t SelectGroupAssist::UsedCount(PaymentCategory type, int32_t selectCardCode) {
  if (type == PaymentCategory::SELECT_ARTIST)
    return ConfigControl::GetSafe(int32_t{0}, ConfigKey(GameConfig::SPECIAL_STORE_ARTIST_SELECT_R, selectCardCode));
  if (type == PaymentCategory::SELECT_GROUP)
    return ConfigControl::GetSafe(int32_t{0}, ConfigKey(GameConfig::SPECIAL_STORE_GROUP_SELECT_R, selectCardCode));
  return 0;
}

// An earlier flow is told false first, and its callback may empty the slot, hence the second test.
// A reused instance keeps its old field values, so both Open functions must assign the same seven
// fields after this.
void SelectGroupAssist::Start(CompleteCallback callback) {
  if (Slot() && Slot()->completeCallback_) {
    CompleteCallback earlier = std::move(Slot()->completeCallback_);
    earlier(false);
  }
  if (!Slot()) Slot() = std::make_unique<SelectGroupAssist>();
  Slot()->completeCallback_ = std::move(callback);
  Slot()->generation_ = ++Generations();
}

// Entry from a message: there is no store item, ticket count or store popup, so the codes are -1
// and the popup is null.
void SelectGroupAssist::Open_Message(int64_t messageID, bool isLimited, int32_t selectCardCode, PaymentCategory type,
                                     CompleteCallback callback) {
  Start(std::move(callback));
  SelectGroupAssist& a = *Slot();
  a.messageID = messageID;
  a.storeCode = -1;
  a.isLimited = isLimited;
  a.selectCardCode = selectCardCode;
  a.ticketCount = -1;
  a.paymentType = type;
  a.storePopup = nullptr;
  a.OpenSelectGroup(L(kTextIcon), L(kTextTitle), InventoryControl::DisplayGroupList(), nullptr);
}

// Entry from the store: messageID is -1, and the store popup is remembered so that it can be
// hidden and brought back if the card inventory is full.
void SelectGroupAssist::Open_Store(int64_t storeCode, int32_t selectCardCode, int64_t ticketCount,
                                   PaymentCategory type, StorePopup* storePopup, CompleteCallback callback) {
  Start(std::move(callback));
  SelectGroupAssist& a = *Slot();
  a.messageID = -1;
  a.storeCode = storeCode;
  a.isLimited = true;
  a.selectCardCode = selectCardCode;
  a.ticketCount = ticketCount;
  a.paymentType = type;
  a.storePopup = storePopup;
  a.OpenSelectGroup(L(kTextIcon), L(kTextTitle), InventoryControl::DisplayGroupList(), nullptr);
}

// Empties the slot before calling back, so the callback can start a new flow that is not closed
// afterwards. The instance is gone on return.
void SelectGroupAssist::Complete(bool isOk) {
  CompleteCallback callback = Slot() ? std::move(Slot()->completeCallback_) : CompleteCallback();
  Close();
  if (callback) callback(isOk);
}

void SelectGroupAssist::Close() { Slot().reset(); }

// Serves both levels: a null parent means the main list, any other the sub groups of an item
// chosen in that popup.
void SelectGroupAssist::OpenSelectGroup(std::string icon, std::string title,
                                        const std::vector<InventoryControl::GroupPtr>& groupList,
                                        ChangeGroupPopup* parent) {
  auto p = std::make_shared<ChangeGroupPopup::Params>();
  p->icon = std::move(icon);
  p->title = std::move(title);
  p->useBlind = parent != nullptr;
  p->selectedIndex = -1;

  auto level = std::make_shared<Level>();
  level->parent = parent;
  const SelectCardControlData* ticket = SelectCardControl::Find(paymentType, selectCardCode);
  for (const InventoryControl::GroupPtr& group : groupList) {
    if (!group) continue;
    bool offered = false;
    // A group with sub groups is listed as soon as one of them has a selectable card; any other
    // group is judged by its own code.
    if (group->IsSubGroup()) {
      for (const InventoryControl::GroupPtr& sub : *group->SubGroupList)
        offered = offered || (sub && IsSelectCard(sub->GroupCode()));
    } else {
      offered = IsSelectCard(group->GroupCode());
    }
    if (offered) level->groups.push_back(group);
  }
  // Without a ticket entry the active set stays empty, so the groups are shown but none can be
  // chosen.
  if (ticket)
    for (const CardControl::Entry& card : ticket->CardList())
      if (card) level->active.insert(card->GroupCode());
  // Stable, so groups with the same index keep the order of groupList.
  std::stable_sort(level->groups.begin(), level->groups.end(),
                   [](const auto& a, const auto& b) { return DisplayIndex(a) < DisplayIndex(b); });

  const uint64_t generation = generation_;
  p->itemCount = static_cast<int32_t>(level->groups.size());
  // The parameters share the level through these callbacks. The level must not hold the parameters
  // in return, or the two would keep each other alive.
  p->createItemCallback = [level](ChangeGroupPopup*, int32_t index, engine::GameObject* item) {
    if (index < 0 || static_cast<size_t>(index) >= level->groups.size()) return;
    const InventoryControl::GroupItem& group = *level->groups[static_cast<size_t>(index)];
    DrawItem(item, group, level->active.count(group.GroupCode()) > 0, level->targets);
  };
  p->groupClickedCallback = [generation, level](ChangeGroupPopup* pop, int32_t index, int32_t) {
    if (SelectGroupAssist* self = Current(generation)) self->OnSelected(level, pop, index);
  };

  // The preload takes raw pointers. keep holds the paths themselves and is captured by the
  // completion callback, so the pointers stay valid until loading has ended.
  std::vector<const WWWFile::DownloadPath*> paths;
  std::vector<std::shared_ptr<WWWFile::DownloadPath>> keep;
  for (const InventoryControl::GroupPtr& group : level->groups)
    if (auto path = group->GroupEmblemPath()) {
      paths.push_back(path.get());
      keep.push_back(std::move(path));
    }
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [generation, p, level, keep] {
    // Ends the indicator even if the flow has been replaced meanwhile; only the popup is skipped
    // then.
    LoadingIndicator::Complete();
    if (!Current(generation)) return;
    ChangeGroupPopup* parentPopup = level->parent.get();
    if (!parentPopup) {
      ViewControl::OpenPopup(kChangeGroupPopup, p, [generation](Popup*, Popup::Result& r) {
        if (Current(generation)) Complete(r.isOk);
      });
      return;
    }
    // Hidden rather than closed, because closing it would run its result callback and complete the
    // whole flow.
    parentPopup->Hide();
    ViewControl::OpenPopup(kSelectSubGroupPopup, p, [level](Popup*, Popup::Result& r) {
      ChangeGroupPopup* parentGroup = level->parent.get();
      if (!parentGroup) return;
      // A confirmed sub-group step confirms and closes the parent too, which completes the flow
      // with true. With isX the group list comes back; any other ending is passed to the parent's
      // OnX.
      if (r.isOk) {
        parentGroup->SetIsOK(true);
        parentGroup->Close();
      } else if (r.isX) {
        parentGroup->Show();
      } else {
        parentGroup->OnX();
      }
    });
  });
}

// The index is checked against the level, as it comes from the popup. A group with sub groups
// opens a second list with this popup as its parent; any other goes on to the step that fits the
// payment type.
void SelectGroupAssist::OnSelected(const std::shared_ptr<Level>& level, ChangeGroupPopup* pop, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= level->groups.size()) return;
  const InventoryControl::GroupPtr group = level->groups[static_cast<size_t>(index)];
  if (!level->active.count(group->GroupCode())) return;  // an inactive item takes no taps
  if (group->IsSubGroup()) {
    OpenSelectGroup("", group->ProfileGroupName(), *group->SubGroupList, pop);
    return;
  }
  // The next step ends later, when this popup may already be gone, so its callback tests the
  // reference before using it.
  engine::Ref<ChangeGroupPopup> current(pop);
  if (pop) pop->Hide();
  if (paymentType == PaymentCategory::SELECT_CARD) {
    SelectCardAssist::Open(messageID, storeCode, isLimited, group->GroupCode(), selectCardCode, ticketCount,
                           [current](bool exit, bool success) {
                             ChangeGroupPopup* p = current.get();
                             if (!p) return;
                             // Without exit the player returns to the group list. With it, success
                             // becomes this popup's own result and travels on when it closes.
                             if (!exit) return p->Show();
                             p->SetIsOK(success);
                             p->Close();
                           });
    return;
  }
  OpenTicketFlow(pop, group);
}

void SelectGroupAssist::OpenTicketFlow(ChangeGroupPopup* pop, const InventoryControl::GroupPtr& group) {
  engine::Ref<ChangeGroupPopup> current(pop);
  if (paymentType == PaymentCategory::SELECT_GROUP) {
    // A group ticket needs a free place for each member; a group without data counts as 0 members.
    // With room for 200 and 195 cards held, 5 members just fit, as 200 < 200 is false, while 6
    // make 201 and stop here.
    const GroupControl::Data* data = group->Group();
    const int64_t members = data ? data->MemberCount() : 0;
    if (static_cast<int64_t>(UserControl::CardInvenMaxCount()) <
        members + static_cast<int64_t>(InventoryControl::CardMapCount())) {
      // Copied before the popup closes, since that can complete the flow and destroy this
      // instance. From here on only locals may be used.
      engine::Ref<StorePopup> store = storePopup;
      if (pop) pop->Close();  // completes the group step with false
      if (StorePopup* s = store.get()) s->Hide();
      // After the notice the store returns at its inventory expansion. A flow opened from a
      // message has no store, so nothing follows.
      ViewControl::OpenBuyFailedByInvenFullPopup([store] {
        if (StorePopup* s = store.get()) {
          s->Show();
          s->SetState(StorePopup::TYPE::InvenExpand);
        }
      });
      return;
    }
  }
  if (paymentType != PaymentCategory::SELECT_ARTIST && paymentType != PaymentCategory::SELECT_GROUP) {
    if (pop) pop->Close();
    return;
  }
  // The popup that OnSelected hid stays hidden while the ticket flow runs.
  SelectCardTicketAssist::Open(messageID, storeCode, paymentType, group, UsedCount(paymentType, selectCardCode),
                               selectCardCode, ticketCount, [current](bool, bool) {
                                 // Whatever the ticket flow's outcome: it has spent the
                                 // tickets and shown the grade-ups itself.
                                 if (ChangeGroupPopup* p = current.get()) p->Close();
                               });
}

}  // namespace gn
