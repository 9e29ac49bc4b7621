/*
 * Works out which cards a pack can give, puts them in order, derives the menu of their groups and
 * answers the popup's questions about both. Opening first finishes any preview whose caller still
 * waits, then builds the lists and the popup's parameters, preloads the pictures and shows the
 * popup when they have arrived. From then on the popup's handlers reach the one held instance, and
 * the close result ends in Complete, which releases that instance before telling the caller. A
 * generation number ties the delayed callbacks to their own opening. The item handler remembers
 * the previous card's codes, so it has to be asked in index order.
 */
#include "features/card_book/card_pack_preview_assist.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/card_view.h"
#include "features/card/card_view_data.h"
#include "features/card/group_item.h"
#include "features/card/theme_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/json/json.h"

namespace gn {

namespace {

// Owns the one assist. It is empty until Open makes an instance, and again after Close, so a
// pointer from Instance() must not be kept across either.
std::unique_ptr<CardPackPreviewAssist>& Held() {
  static std::unique_ptr<CardPackPreviewAssist> instance;
  return instance;
}

// Kept outside the instance so that a new assist does not reuse a number. If opening 4 is closed
// while loading and another preview starts, that one gets 5 and the callback carrying 4 does
// nothing.
int64_t& Generation() {
  static int64_t generation = 0;
  return generation;
}

// A card without a group counts as index 0, which sorts it ahead of groups with a positive index.
int32_t GroupIndexOf(const CardControl::Data& card) {
  const GroupControl::Data* group = card.Group();
  return group ? group->Index() : 0;
}

int32_t ArtistIndexOf(const CardControl::Data& card) {
  const ArtistControl::Data* artist = card.Artist();
  return artist ? artist->Index() : 0;
}

// A missing object or path gives null, and callers test the result, so a template lacking a child
// loses that part without stopping the rest.
template <class C>
C* Child(engine::GameObject* go, std::string_view path) {
  if (!go) return nullptr;
  engine::Transform* t = go->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<C>() : nullptr;
}

// Loads a CDN picture into an image; a missing picture leaves it empty.
void ShowCdn(engine::RawImage* image, const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (!image) return;
  image->SetTexture(nullptr);
  // Nothing is drawn until a picture arrives (an empty image would show white).
  image->SetEnabled(false);
  // Without a path the image stays disabled, which also clears what a copied template might show.
  if (!path) return;
  URLsControl::SetCdnTexture(std::make_shared<RawImageTextureTarget>(image), path.get(), nullptr, {}, false, true,
                             nullptr);
}

// Sizes the image to the texture's own pixels. With no texture the object is still activated but
// the image is disabled and its size is left as it was.
void ShowNative(engine::RawImage* image, const std::shared_ptr<engine::Texture>& texture) {
  if (!image) return;
  image->SetTexture(texture);
  image->SetEnabled(texture != nullptr);
  image->gameObject()->SetActive(true);
  image->transform()->SetLocalScale({1, 1, 1});
  if (engine::RectTransform* rt = image->rectTransform(); rt && texture)
    rt->SetSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

}  // namespace

CardPackPreviewAssist* CardPackPreviewAssist::Instance() { return Held().get(); }

// Drops a waiting callback without calling it. Complete and Open take the callback out beforehand
// when the caller has to be told.
void CardPackPreviewAssist::Close() { Held().reset(); }

void CardPackPreviewAssist::Open(Popup* parent, int32_t cardPackCode, int32_t description,
                                 CompleteCallback callback) {
  if (!Held()) Held() = std::make_unique<CardPackPreviewAssist>();
  CardPackPreviewAssist& self = *Held();
  // An earlier caller still waiting learns that its preview ended without OK.
  if (CompleteCallback earlier = std::exchange(self.completeCallback_, nullptr)) earlier(false);
  // The earlier caller's code may have closed the assist, so `self` is not used after that call
  // and the instance is made again if needed.
  if (!Held()) Held() = std::make_unique<CardPackPreviewAssist>();
  Held()->completeCallback_ = std::move(callback);
  // Comes before Start, which asks InventoryControl for the menu's group items.
  InventoryControl::OpenGroup();
  Held()->Start(parent, cardPackCode, description);
}

// The list is stored as JSON text, for example "[12,41]". Whatever was read before a failure is
// thrown away, so a broken list acts as an empty one.
std::vector<int16_t> CardPackPreviewAssist::ThemeList(const CardPackYearControl::Data& pack) {
  std::vector<int16_t> themes;
  if (!pack.model || pack.model->themeList.empty()) return themes;
  if (!Json::TryRead(pack.model->themeList, themes)) themes.clear();
  return themes;
}

// No pack means no theme filter, while a pack with an empty theme list gives no cards at all. The
// two cases must stay apart.
std::vector<CardPackPreviewAssist::CardPtr> CardPackPreviewAssist::PackCards(const CardPackYearControl::Data* pack) {
  std::vector<int16_t> themes;
  if (pack) themes = ThemeList(*pack);
  std::vector<CardPtr> cards;
  for (const CardPtr& card : CardControl::List()) {
    if (!card || !(card->Percentage() > 0)) continue;
    if (pack && std::find(themes.begin(), themes.end(), card->ThemeCode()) == themes.end()) continue;
    cards.push_back(card);
  }
  // Group display index first, then theme code, then the artist's index. The
  // group difference is weighted in 64 bits, so that large indexes cannot
  // overflow the key.
  std::stable_sort(cards.begin(), cards.end(), [](const CardPtr& x, const CardPtr& y) {
    // With group indexes 2 and 1 and theme codes 5 and 40 the key is 100000 - 35 = 99965, so the
    // group decides. This holds while theme codes differ by less than 100000, as 16-bit codes do.
    const int64_t key = (static_cast<int64_t>(GroupIndexOf(*x)) - GroupIndexOf(*y)) * 100000 +
                        (static_cast<int64_t>(x->ThemeCode()) - y->ThemeCode());
    if (key != 0) return key < 0;
    // Cards equal here too keep their order from CardControl::List(), because the sort is stable.
    return ArtistIndexOf(*x) < ArtistIndexOf(*y);
  });
  return cards;
}

// Relies on the order made by PackCards: it compares with the last entry added, so a group whose
// cards were scattered would be listed again.
std::vector<InventoryControl::GroupPtr> CardPackPreviewAssist::MenuGroups(const std::vector<CardPtr>& cards) {
  std::vector<InventoryControl::GroupPtr> groups;
  int32_t lastGroup = -1, lastMajor = -1;
  for (const CardPtr& card : cards) {
    if (card->GroupCode() == lastGroup) continue;
    InventoryControl::GroupPtr entry = InventoryControl::GetMajorGroupItem(card->GroupCode());
    if (!entry) continue;
    const GroupControl::Data* group = entry->Group();
    const int32_t major = group ? group->MajorGroupCode() : 0;
    // If groups 4 and 5 share a major group, 4 adds the gathering entry and 5 is dropped here.
    // lastGroup then stays 4, so the other cards of 5 are looked up again and dropped the same
    // way.
    if (entry->IsSubGroup() && major == lastMajor) continue;
    groups.push_back(std::move(entry));
    lastGroup = card->GroupCode();
    lastMajor = major;
  }
  return groups;
}

void CardPackPreviewAssist::Start(Popup* parent, int32_t cardPackCode, int32_t description) {
  auto p = std::make_shared<CardPackPreviewPopup::Params>();
  p->icon = LocaleControl::GetString(100704004);
  p->title = LocaleControl::GetString(100704005);
  p->message = LocaleControl::GetString(description);
  p->btnOkText = LocaleControl::GetString(100704006);

  // A code below 1 and a code that finds no pack both end as null, and so preview every card with
  // a positive share.
  cardPackData_ = cardPackCode >= 1 ? CardPackYearControl::Find(cardPackCode) : nullptr;
  cardDataListAll_ = PackCards(cardPackData_);
  cardDataList_.clear();
  // Must follow the card list, since the menu is read off its sorted runs.
  groupItemList_ = MenuGroups(cardDataListAll_);

  // No card has been seen yet, so the first item opens a group and a theme.
  lastGroupCode_ = lastThemeCode_ = lastMajorGroupCode_ = -1;
  groupIndex_ = 0;
  p->itemSize = static_cast<int32_t>(cardDataListAll_.size());
  p->groupSize = static_cast<int32_t>(groupItemList_.size());
  // The handlers find the assist while it is held; after it went they do nothing.
  p->createItemCallback = [](CardPackPreviewPopup* pop, int32_t i, engine::GameObject* go) {
    CardPackPreviewAssist* a = Instance();
    return a ? a->CreateItem(pop, i, go) : RET_CREATE_ITEM::Normal;
  };
  p->createGroupCallback = [](CardPackPreviewPopup* pop, int32_t i, engine::GameObject* go) {
    if (CardPackPreviewAssist* a = Instance()) a->CreateGroup(pop, i, go);
  };
  p->createThemeCallback = [](CardPackPreviewPopup* pop, int32_t i, engine::GameObject* go) {
    if (CardPackPreviewAssist* a = Instance()) a->CreateTheme(pop, i, go);
  };
  p->createMenuCallback = [](CardPackPreviewPopup* pop, int32_t i, engine::GameObject* go) {
    if (CardPackPreviewAssist* a = Instance()) a->CreateMenu(pop, i, go);
  };
  p->clickedMenuCallback = [](CardPackPreviewPopup* pop, int32_t n) {
    if (CardPackPreviewAssist* a = Instance()) a->RefreshItems(pop, n);
  };

  std::vector<const WWWFile::DownloadPath*> paths;
  for (const CardPtr& card : cardDataListAll_) {
    MusicDownload::AddPathSafe(&paths, card->SmallImagePath().get());  // no frame at no grade
    if (const ArtistControl::Data* artist = card->Artist())
      MusicDownload::AddPathSafe(&paths, artist->ArtistNameImagePath().get());
  }
  // The number goes both into the instance and into the callbacks below, which compare the two
  // before acting.
  const int64_t mine = generation_ = ++Generation();
  engine::Ref<Popup> keepParent(parent);
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [mine, keepParent, p] {
    // Runs before the generation check, so that a replaced or closed preview still ends the
    // indicator it started.
    LoadingIndicator::Complete();
    CardPackPreviewAssist* a = Instance();
    if (!a || a->generation_ != mine) return;  // replaced or closed meanwhile
    // The parent stays visible while pictures load and is looked up through the Ref now, as it may
    // be gone by this time.
    if (Popup* parentPopup = keepParent.get()) parentPopup->Hide();
    Popup* opened = ViewControl::OpenPopup(CardPackPreviewPopup::kName, p, [mine](Popup*, Popup::Result& r) {
      CardPackPreviewAssist* held = Instance();
      if (held && held->generation_ == mine) held->Complete(r.isOk);
    });
    // A popup that cannot open still ends the preview.
    if (!opened) {
      if (CardPackPreviewAssist* held = Instance(); held && held->generation_ == mine) held->Complete(false);
    }
  });
}

// The callback is moved to a local first because Close destroys the member. Calling it last lets
// the caller open another preview from inside it.
void CardPackPreviewAssist::Complete(bool isOk) {
  CompleteCallback callback = std::exchange(completeCallback_, nullptr);
  Close();  // `this` is gone from here on
  if (callback) callback(isOk);
}

// The index counts within the list shown now, so the same index means another card after a menu
// choice.
const CardControl::Data* CardPackPreviewAssist::CardAt(int32_t index) const {
  const auto& list = CurrentList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

// Tells the popup where headers belong. Cards with group and theme 1/12, 1/12, 1/13, 2/41 give
// Group, Normal, Theme, Group. End is returned for the last card only when it continues the
// previous card's group and theme.
CardPackPreviewAssist::RET_CREATE_ITEM CardPackPreviewAssist::CreateItem(CardPackPreviewPopup*, int32_t index,
                                                                         engine::GameObject* item) {
  const CardControl::Data* card = CardAt(index);
  if (!card) return RET_CREATE_ITEM::Normal;
  if (auto* view = Child<CardSmallView>(item, "Card/CardSmall")) {
    CardSmallView::Params& params = view->GetParam();
    CardViewData::SetCardSmall(*card, CardGrade::EMPTY, 0, true, params);
    view->Refresh(&params);
  }
  if (item) item->SetActive(true);
  RET_CREATE_ITEM kind;
  if (card->GroupCode() != lastGroupCode_) {
    lastGroupCode_ = card->GroupCode();
    kind = RET_CREATE_ITEM::Group;
  } else if (card->ThemeCode() != lastThemeCode_) {
    kind = RET_CREATE_ITEM::Theme;
  } else {
    return index + 1 == static_cast<int32_t>(CurrentList().size()) ? RET_CREATE_ITEM::End : RET_CREATE_ITEM::Normal;
  }
  // Recorded for a new group as well, because the popup puts a theme header under each group
  // header and the next card must not ask for a second one.
  lastThemeCode_ = card->ThemeCode();
  return kind;
}

void CardPackPreviewAssist::CreateGroup(CardPackPreviewPopup*, int32_t index, engine::GameObject* header) {
  const CardControl::Data* card = CardAt(index);
  const GroupControl::Data* group = card ? GroupControl::Find(card->GroupCode()) : nullptr;
  ShowCdn(Child<engine::RawImage>(header, "Emblem"), group ? group->EmblemImagePath : nullptr);
  if (header) header->SetActive(true);
}

void CardPackPreviewAssist::CreateTheme(CardPackPreviewPopup*, int32_t index, engine::GameObject* header) {
  const CardControl::Data* card = CardAt(index);
  const ThemeControl::Data* theme = card ? ThemeControl::Find(card->ThemeCode()) : nullptr;
  // An unknown theme writes an empty name over the template's text.
  if (auto* name = Child<engine::Text>(header, "Name")) name->SetText(theme ? theme->Name() : std::string());
  if (header) header->SetActive(true);
}

// Entry 0 stands for all cards and entry i for groupItemList_[i - 1]. With five groups the entries
// run from 0 to 5, and entry 5 loses its separator line.
void CardPackPreviewAssist::CreateMenu(CardPackPreviewPopup* popup, int32_t index, engine::GameObject* entry) {
  if (!entry) return;
  auto* emblem = Child<engine::RawImage>(entry, "Emblem");
  auto* boxEmblem = Child<engine::RawImage>(entry, "BoxOn/Emblem");
  if (index == 0) {
    const auto texture = popup ? popup->menuTexture0 : nullptr;
    ShowNative(emblem, texture);
    ShowNative(boxEmblem, texture);
    // Chosen from the start without a sound: the list shows every card.
    if (auto* toggle = entry->GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(true);
    if (engine::Transform* box = entry->transform()->Find("BoxOn/Emblem")) box->gameObject()->SetActive(true);
  } else if (static_cast<size_t>(index) <= groupItemList_.size()) {
    const auto& group = groupItemList_[static_cast<size_t>(index - 1)];
    const auto path = group ? group->GroupEmblemPath() : nullptr;
    ShowCdn(emblem, path);
    ShowCdn(boxEmblem, path);
    if (static_cast<size_t>(index) == groupItemList_.size())
      if (engine::Transform* line = entry->transform()->Find("Line")) line->gameObject()->SetActive(false);
  }
  entry->SetActive(true);
}

void CardPackPreviewAssist::RefreshItems(CardPackPreviewPopup* popup, int32_t menuIndex) {
  // Choosing the shown entry again keeps the objects already laid out.
  if (menuIndex == groupIndex_) return;
  groupIndex_ = menuIndex;
  cardDataList_.clear();
  if (menuIndex >= 1 && static_cast<size_t>(menuIndex) <= groupItemList_.size()) {
    const InventoryControl::GroupPtr& entry = groupItemList_[static_cast<size_t>(menuIndex - 1)];
    // Used here as a mark that the group's run has begun: -1 until the first match, so cards
    // before the run are skipped and the first one after it ends the loop.
    lastGroupCode_ = -1;
    for (const CardPtr& card : cardDataListAll_) {
      const bool match = entry && (card->GroupCode() == entry->GroupCode() ||
                                   (entry->IsSubGroup() && entry->FindSubGroupItem(card->GroupCode())));
      if (match) {
        cardDataList_.push_back(card);
        lastGroupCode_ = card->GroupCode();
      } else if (lastGroupCode_ != -1) {
        break;  // the group's run of cards is over
      }
    }
  }
  // The popup asks for items from index 0 again, and stale codes would cost the first card its
  // headers.
  lastGroupCode_ = lastThemeCode_ = -1;
  if (popup) popup->RefreshItem(static_cast<int32_t>(CurrentList().size()));
}

}  // namespace gn
