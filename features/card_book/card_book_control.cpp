/*
 * Builds card books out of collected card records, and grades every group in them. An Info indexes
 * the records by card code and makes one GroupItem per displayed inventory group, which in turn
 * builds its sub-groups the same way. Each GroupItem walks the card catalogue, sorts the cards
 * into themes with one slot per member, and derives grade, points and gauge from the filled slots.
 * The Info then orders the groups, finds the best one and adds up the totals. For the player's own
 * book, marked by isMe, grades and new marks are kept in the user's prefs. The open books and the
 * configuration are static state behind B() and C().
 */
#include "features/card_book/card_book_control.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/shell/time_control.h"
#include "app/ui/view_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/config_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card/group_item.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/json/json.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// Compared with theme codes in ThemeItem::IsUpdated until the configuration or SetUpdateNotice
// replaces it.
constexpr int16_t kUpdateNoticeDefault = 803;
constexpr const char* kBadgeGoDefault = "[901,902]";
constexpr size_t kThemeRoom = 16;

// The text and the parsed list are held separately: changing badgeGo leaves badgeGoList as it was
// until ParseBadgeGoList runs.
struct ConfigState {
  int16_t updateNotice = kUpdateNoticeDefault;
  std::string badgeGo = kBadgeGoDefault;
  std::optional<std::vector<int16_t>> badgeGoList;
};
ConfigState& C() {
  static ConfigState state;
  return state;
}

struct Books {
  bool isOpened = false;
  bool isNewMark = false;
  CardBookControl::InfoPtr myInfo, othersInfo, sharedInfo;
};
Books& B() {
  static Books books;
  return books;
}

// The points one card of a grade brings and the multiplier of the grade
// thresholds; none when the master data has no row for the grade.
std::optional<int32_t> CardBookValue(int32_t grade) {
  // RefreshSetup reads a missing value as 0: such a card adds no points, and a grade without a
  // threshold gets a full gauge.
  if (!Storage<int16_t, CardGradeBonusData>::IsOpened()) return std::nullopt;
  const auto row = Storage<int16_t, CardGradeBonusData>::Find(static_cast<int16_t>(grade));
  if (!row) return std::nullopt;
  return row->cardBookValue;
}

// Calls f on every entry that the book's figures count: the sub-groups of a
// gathering entry instead of the entry itself.
template <class F>
void ForEachCounted(std::vector<CardBookControl::GroupItem>& list, F&& f) {
  for (auto& item : list) {
    if (item.IsSubGroup()) {
      for (auto& sub : *item.SubGroupList) f(sub);
    } else {
      f(item);
    }
  }
}

}  // namespace

// ---- CardItem

CardBookControl::CardItem::CardItem(const CardBookInfo& value) { Set(value); }
CardBookControl::CardItem::CardItem(CardData data) : Data(std::move(data)) {}

// An empty slot has no record to change, so the call does nothing there.
void CardBookControl::CardItem::SetGrade(CardGrade value) {
  if (model) model->grade = value;
}

void CardBookControl::CardItem::Set(const CardBookInfo& value) {
  model = value;
  Data = CardControl::FindShared(value.cardID);
  CreatedTime = TimeExtension::MsToDateTime(value.createdAt);
}

std::string CardBookControl::CardItem::NewMarkKey(int16_t cardCode) { return Format("card_book_new_{0}", cardCode); }

// For the player's own book the prefs decide and refresh the held flag at each call; for other
// books the flag is returned as it stands.
bool CardBookControl::CardItem::GetNewMark(bool isMe) {
  if (isMe && Data) isNewMark = UserControl::Prefs::GetInt(NewMarkKey(Data->model->code), 0) == 1;
  return isNewMark;
}

void CardBookControl::CardItem::SetNewMark(bool value, bool isMe) {
  if (value == isNewMark) return;
  isNewMark = value;
  if (!isMe || !Data) return;
  // A cleared mark is stored as a missing key, which GetNewMark reads as 0, so the prefs hold
  // entries only for cards that are marked.
  if (value)
    UserControl::Prefs::SetInt(NewMarkKey(Data->model->code), 1);
  else
    UserControl::Prefs::DeleteKey(NewMarkKey(Data->model->code));
}

// ---- ThemeItem

CardBookControl::ThemeItem::ThemeItem(ThemeData data, int32_t memberCount)
    : Data(std::move(data)), CardList(static_cast<size_t>(std::max(memberCount, 0))) {}

// A theme without master data answers -1.
int16_t CardBookControl::ThemeItem::Code() const { return Data ? Data->model->code : int16_t{-1}; }
bool CardBookControl::ThemeItem::IsUpdated() const { return Data && Code() == CardBookControl::UpdateNotice(); }

// The slot is the artist's index within the group. An index beyond the member count the theme was
// made with counts as no slot, so callers need to test only for a negative result.
int32_t CardBookControl::ThemeItem::SlotOf(const CardControl::Data& card) const {
  const int32_t index = GroupControl::Data::GetArtistIndex(card.ArtistCode());
  return index >= 0 && static_cast<size_t>(index) < CardList.size() ? index : -1;
}

// Without a record the slot gets a placeholder that shows the card as not collected. With one, the
// slot takes the record if it is empty or holds a lower grade. Null means that nothing was stored:
// no card, no slot, or a record of the same or a higher grade already there. After a C, an A
// replaces it and a second C returns null.
CardBookControl::CardPtr CardBookControl::ThemeItem::SetCard(const CardData& cardData, const CardBookInfo* model) {
  if (!cardData) return nullptr;
  const int32_t slot = SlotOf(*cardData);
  if (slot < 0) {
    // No member slot for the card's artist: reported like an empty slot.
    ViewControl::OpenUnknownPopup(Format("cardItem slot, Group Code - {0}, Theme Code - {1}, Card Code - {2}",
                                         cardData->GroupCode(), Code(), cardData->model->code));
    return nullptr;
  }
  // A reference to the list's own pointer, so the assignments below change the theme and not a
  // copy.
  CardPtr& held = CardList[static_cast<size_t>(slot)];
  if (!model) {
    held = std::make_shared<CardItem>(cardData);
    return held;
  }
  if (!held) {
    held = std::make_shared<CardItem>(*model);
    // Count goes up only when a slot turns from not collected to collected. The upgrade further
    // down replaces the record of a card that is already counted.
    ++Count;
    return held;
  }
  if (!held->IsVaild()) {
    held->Set(*model);
    ++Count;
    return held;
  }
  if (held->Grade() < model->grade) {
    held->Set(*model);
    return held;
  }
  return nullptr;
}

void CardBookControl::ThemeItem::ExtractTexturePath(PathList& pathList) const {
  if (Data && Data->LargeNameImagePath()) pathList.push_back(Data->LargeNameImagePath());
  for (const CardPtr& item : CardList) {
    // Placeholders carry card data as well, so the images of cards not yet collected are included.
    if (!item || !item->Data) continue;
    if (item->Data->SmallImagePath()) pathList.push_back(item->Data->SmallImagePath());
    if (const auto& themeType = item->Data->ThemeType())
      if (auto frame = themeType->GetGradeImagePath(static_cast<int32_t>(item->Grade()),
                                                    ThemeTypeControl::Data::TYPE::Collection))
        pathList.push_back(std::move(frame));
  }
}

// ---- GroupItem

CardBookControl::GroupItem::GroupItem(int16_t groupCode) : groupCode_(groupCode) {}

// Builds the sub-groups of a gathering entry first, by this same constructor, then the themes of
// its own group code. The refreshes come last, because they read the finished slots.
CardBookControl::GroupItem::GroupItem(bool isMe, const InventoryControl::GroupItem& invenGroup,
                                      const ModelMap& modelMap)
    : groupCode_(invenGroup.GroupCode()) {
  const GroupControl::Data* group = Group();
  if (invenGroup.IsSubGroup()) {
    majorGroupCode_ = group ? group->MajorGroupCode() : int16_t{0};
    SubGroupList.emplace();
    SubGroupList->reserve(invenGroup.SubGroupList->size());
    for (const InventoryControl::GroupPtr& sub : *invenGroup.SubGroupList)
      if (sub) SubGroupList->emplace_back(isMe, *sub, modelMap);
  }
  ThemeList.reserve(kThemeRoom);
  const int32_t members = MemberCount();
  for (const CardData& card : CardControl::List()) {
    if (!card || card->GroupCode() != groupCode_) continue;
    // The theme is looked up again for each card, because adding a theme can move the list and
    // leave an earlier pointer dangling.
    ThemeItem* theme = FindTheme(card->ThemeCode());
    if (!theme) {
      ThemeList.emplace_back(card->Theme(), members);
      theme = &ThemeList.back();
      if (theme->IsUpdated()) IsUpdatedTheme = true;
    }
    const auto found = modelMap.find(card->model->code);
    if (found == modelMap.end()) {
      // A card the player lacks still fills its slot with a placeholder; RefreshSetup reports
      // slots that are left null.
      theme->SetCard(card, nullptr);
      continue;
    }
    if (CardPtr slot = theme->SetCard(card, &found->second)) {
      if (!IsNew && isMe) IsNew = slot->GetNewMark(true);
    } else {
      ViewControl::OpenUnknownPopup(Format("Group Code - {0}, Theme Code - {1}, Card Code - {2}", groupCode_,
                                           card->ThemeCode(), card->model->code));
    }
  }
  // Higher index first. Themes without data count as index 0, and equal ones keep the order in
  // which the catalogue brought them up.
  std::stable_sort(ThemeList.begin(), ThemeList.end(), [](const ThemeItem& a, const ThemeItem& b) {
    const int32_t ia = a.Data ? a.Data->Index() : 0;
    const int32_t ib = b.Data ? b.Data->Index() : 0;
    return ia > ib;
  });
  // The second argument keeps the grade-up check on, so for the player's own book a grade above
  // the one in the prefs is flagged as soon as the book is built.
  RefreshSetup(isMe, false);
  RefreshCount();
  RefreshTime();
}

const GroupControl::Data* CardBookControl::GroupItem::Group() const { return GroupControl::Find(groupCode_); }
// The code is set only for gathering entries and is otherwise not above 0, so an ordinary group
// has no major group.
const MajorGroupControl::Data* CardBookControl::GroupItem::majorGroup() const {
  return majorGroupCode_ > 0 ? MajorGroupControl::Find(majorGroupCode_) : nullptr;
}

int32_t CardBookControl::GroupItem::MemberCount() const {
  const GroupControl::Data* group = Group();
  return group ? std::max<int32_t>(group->MemberCount(), 0) : 0;
}
// One card per member and theme: 5 themes of 4 members give 20.
int32_t CardBookControl::GroupItem::MaxCount() const {
  return static_cast<int32_t>(ThemeList.size()) * MemberCount();
}
bool CardBookControl::GroupItem::IsMaxLevel() const {
  // A group without themes has nothing to complete.
  if (ThemeList.empty()) return false;
  // Both conditions are needed. With 3 themes of 4 members the ninth R card already brings level
  // 3, but NextPoint is then 12, so only the twelfth completes the group.
  return Level >= static_cast<int32_t>(ThemeList.size()) && Point >= NextPoint;
}
std::string CardBookControl::GroupItem::GroupName() const {
  if (IsSubGroup()) return majorGroup() ? majorGroup()->Name() : std::string();
  const GroupControl::Data* group = Group();
  return group ? group->CardGroupName() : std::string();
}
std::shared_ptr<WWWFile::DownloadPath> CardBookControl::GroupItem::GroupEmblemImagePath() const {
  if (IsSubGroup()) return majorGroup() ? majorGroup()->EmblemImagePath : nullptr;
  const GroupControl::Data* group = Group();
  return group ? group->EmblemImagePath : nullptr;
}

std::string CardBookControl::GroupItem::GradeKey(int16_t groupCode) {
  return Format("cardbook_new_group_{0}", groupCode);
}

int32_t CardBookControl::GroupItem::GetGrade(bool isMe) {
  // Read afresh from the prefs at each call; -1 stands for a group that has no stored grade.
  if (isMe) grade = UserControl::Prefs::GetInt(GradeKey(groupCode_), -1);
  return grade;
}

void CardBookControl::GroupItem::SetGrade(int32_t value, bool isMe) {
  if (!isMe) {
    grade = value;
    return;
  }
  // An unchanged grade is not written again. RefreshSetup calls GetGrade beforehand, so the held
  // value it is compared with is the stored one.
  if (value == grade) return;
  grade = value;
  UserControl::Prefs::SetInt(GradeKey(groupCode_), value, true);
}

// Grades the group in one of two ways. Without an R card, the points of the collected cards decide
// between no grade and C to S. As soon as one R card is found the group is R, the points are
// ignored, and the number of R cards gives level and gauge.
void CardBookControl::GroupItem::RefreshSetup(bool isMe, bool ignoreGradeup) {
  const int32_t members = MemberCount();
  int32_t points = 0, rCount = 0, level = 0;
  bool rMode = false;
  for (const ThemeItem& theme : ThemeList) {
    for (size_t i = 0; i < theme.CardList.size(); ++i) {
      const CardPtr& item = theme.CardList[i];
      if (!item) {
        ViewControl::OpenUnknownPopup(
            Format("cardItem == null, Group Code - {0}, Theme Code - {1}, Index - {2}", groupCode_, theme.Code(), i));
        continue;
      }
      if (!item->IsVaild()) continue;
      if (item->IsRCard()) {
        // A level begins with its first R card, not when it is full: with 4 members, cards 1, 5
        // and 9 raise the level to 1, 2 and 3.
        if (members > 0 && rCount % members == 0) ++level;
        ++rCount;
        rMode = true;
      } else if (!rMode) {
        points += CardBookValue(static_cast<int32_t>(item->Grade())).value_or(0);
      }
    }
  }
  // Must be read before any SetGrade below, which overwrites the stored value that the grade-up
  // check compares with.
  const int32_t oldGrade = GetGrade(isMe);
  if (rMode) {
    SetGrade(static_cast<int32_t>(CardGrade::R), isMe);
    GradeNext = CardGrade::R;
    Point = rCount;
    // The goal is the end of the current level: 5 R cards with 4 members are level 2, so 5 of 8
    // and a gauge of 0.625.
    NextPoint = members * level;
    Gauge = NextPoint > 0 ? static_cast<float>(Point) / static_cast<float>(NextPoint) : 1.0f;
  } else if (points < 1 || MaxCount() <= 0) {
    SetGrade(static_cast<int32_t>(CardGrade::NON), isMe);
    GradeNext = CardGrade::C;
    Point = 0;
    NextPoint = MaxCount();
    Gauge = 0.0f;
  } else {
    // Points beyond the S thresholds stay at S: there is no grade above it
    // that points can reach.
    const int32_t g = std::min((points - 1) / MaxCount(), static_cast<int32_t>(CardGrade::S));
    SetGrade(g, isMe);
    GradeNext = static_cast<CardGrade>(g + 1);
    Point = points;
    const int32_t threshold = CardBookValue(g).value_or(0);
    if (threshold <= 0) {
      // No threshold for the grade: shown complete rather than divided by 0.
      NextPoint = Point;
      Gauge = 1.0f;
    } else {
      // The threshold is the current grade's value for every card of the group: 20 cards at a
      // value of 2 need 40 points, so 30 points fill the gauge to 0.75.
      NextPoint = MaxCount() * threshold;
      Gauge = std::min(static_cast<float>(Point) / static_cast<float>(NextPoint), 1.0f);
      // Lowers an almost full gauge on the longer scales: 59 of 60 is 0.983 and becomes 0.968. A
      // full gauge stays at 1, and goals under 60 points are left exact.
      if (Gauge > 0.95f && Gauge < 1.0f && NextPoint >= 60) Gauge -= 0.015f;
    }
  }
  const int32_t newGrade = GetGrade(isMe);
  const int32_t non = static_cast<int32_t>(CardGrade::NON);
  // Having had no grade is tested on its own, so the first grade counts as a rise too. A lower or
  // equal grade leaves the flag as it was; nothing here clears it.
  if (newGrade != non && !ignoreGradeup && (oldGrade == non || oldGrade < newGrade)) IsGradeup = true;
  Level = rMode ? level : 0;
}

void CardBookControl::GroupItem::RefreshCount() {
  Count = 0;
  for (const ThemeItem& theme : ThemeList) Count += theme.Count;
}

// Takes the newest card of the group; RefreshBestCard uses it as the last tie-break. It stays at
// DateNone if no card is later than that.
void CardBookControl::GroupItem::RefreshTime() {
  UpdatedTime = DateTime::DateNone;
  for (const ThemeItem& theme : ThemeList)
    for (const CardPtr& item : theme.CardList)
      if (item && item->CreatedTime > UpdatedTime) UpdatedTime = item->CreatedTime;
}

// The result points into the list, so it holds only until that list is changed or sorted.
CardBookControl::GroupItem* CardBookControl::GroupItem::FindSubGroupItem(int16_t groupCode) {
  if (!SubGroupList) return nullptr;
  for (GroupItem& sub : *SubGroupList)
    if (sub.GroupCode() == groupCode) return &sub;
  return nullptr;
}

CardBookControl::ThemeItem* CardBookControl::GroupItem::FindTheme(int16_t code) {
  for (ThemeItem& theme : ThemeList)
    if (theme.Code() == code) return &theme;
  return nullptr;
}

// Stores a newly gained card in the slot of its theme and marks it as new. A card whose theme is
// not in this group is ignored. Only the slot, the theme's count and IsNew change here; the
// group's grade, Count and UpdatedTime stay as they are until the refresh methods run.
void CardBookControl::GroupItem::AddCard(const InventoryControl::CardItem& invenCardItem) {
  ThemeItem* theme = FindTheme(invenCardItem.ThemeCode());
  if (!theme || !invenCardItem.Card()) return;
  CardBookInfo info;
  info.cardID = invenCardItem.CardID();
  info.grade = invenCardItem.Grade();
  // The book entry is dated with the current time, not with a time from the inventory card.
  info.createdAt = TimeControl::CurrentTimeMs();
  // Null here mostly means that the book already holds the card in this grade or a better one, so
  // a repeated card gets no new mark.
  if (CardPtr slot = theme->SetCard(invenCardItem.Card(), &info)) {
    slot->SetNewMark(true, true);
    IsNew = true;
  }
}

// Meant for the player's own book: the marks are cleared as isMe, which also removes their keys
// from the prefs.
void CardBookControl::GroupItem::HideNew() {
  IsNew = false;
  for (ThemeItem& theme : ThemeList)
    for (const CardPtr& item : theme.CardList)
      if (item) item->SetNewMark(false, true);
}

void CardBookControl::GroupItem::ExtractTexturePath(PathList& pathList) const {
  if (auto emblem = GroupEmblemImagePath()) pathList.push_back(std::move(emblem));
  for (const ThemeItem& theme : ThemeList) theme.ExtractTexturePath(pathList);
}

// ---- Info

CardBookControl::Info::Info(bool isMe, const std::vector<CardBookInfo>& modelList) {
  // A code listed twice keeps its higher grade.
  ModelMap map;
  map.reserve(modelList.size());
  for (const CardBookInfo& model : modelList) {
    // emplace leaves an existing entry alone and returns it, so the grades can be compared and the
    // record replaced in place. A C followed by an A under one code leaves the A.
    auto [it, added] = map.emplace(model.cardID, model);
    if (!added && it->second.grade < model.grade) it->second = model;
  }
  // The groups are opened before the display list is read, because the book takes its entries and
  // their sub-groups from that list.
  InventoryControl::OpenGroup();
  const auto& display = InventoryControl::DisplayGroupList();
  GroupList.reserve(display.size());
  for (const InventoryControl::GroupPtr& entry : display)
    if (entry) GroupList.emplace_back(isMe, *entry, map);
  // Sorted before the best entry is chosen, so the index path found next already fits the final
  // order.
  Sort();
  RefreshBestCard(isMe);
  RefreshMaxCount();
  RefreshCount();
}

void CardBookControl::Info::Sort() {
  // The best entry is held as an index path, which the sort moves: it is
  // found again by its group afterwards.
  const GroupItem* best = BestCardBook();
  const std::optional<int16_t> bestCode = best ? std::optional<int16_t>(best->GroupCode()) : std::nullopt;
  // Lower index first, unlike the themes. A group without master data counts as 0, and equal ones
  // keep their order.
  std::stable_sort(GroupList.begin(), GroupList.end(), [](const GroupItem& a, const GroupItem& b) {
    const GroupControl::Data* ga = a.Group();
    const GroupControl::Data* gb = b.Group();
    return (ga ? ga->Index() : 0) < (gb ? gb->Index() : 0);
  });
  BestCardBookIndex.reset();
  if (!bestCode) return;
  for (size_t i = 0; i < GroupList.size() && !BestCardBookIndex; ++i) {
    const GroupItem& item = GroupList[i];
    if (item.IsSubGroup()) {
      // A gathering entry is never the best itself: only its sub-groups are.
      for (size_t j = 0; j < item.SubGroupList->size(); ++j)
        if ((*item.SubGroupList)[j].GroupCode() == *bestCode) {
          BestCardBookIndex = std::make_pair(static_cast<int32_t>(i), static_cast<int32_t>(j));
          break;
        }
    } else if (item.GroupCode() == *bestCode) {
      BestCardBookIndex = std::make_pair(static_cast<int32_t>(i), -1);
    }
  }
}

// Resolves the index path of entry and sub-group, where a sub of -1 means the entry itself. A path
// that no longer fits the lists gives null and no read outside them.
const CardBookControl::GroupItem* CardBookControl::Info::BestCardBook() const {
  if (!BestCardBookIndex) return nullptr;
  const auto [entry, sub] = *BestCardBookIndex;
  if (entry < 0 || static_cast<size_t>(entry) >= GroupList.size()) return nullptr;
  const GroupItem& item = GroupList[static_cast<size_t>(entry)];
  if (sub < 0) return &item;
  if (!item.SubGroupList || static_cast<size_t>(sub) >= item.SubGroupList->size()) return nullptr;
  return &(*item.SubGroupList)[static_cast<size_t>(sub)];
}

// Compares two groups by grade, then level, gauge and latest card; a full tie keeps the one
// already held. Having no grade is handled before the comparison, so it loses whatever number
// stands for it. The first candidate always wins, graded or not, so a book with groups always has
// a best one.
const CardBookControl::GroupItem* CardBookControl::Info::RefreshBestCard(bool isMe, GroupItem& groupItem,
                                                                         GroupItem* best) {
  if (!best) return &groupItem;
  const int32_t non = static_cast<int32_t>(CardGrade::NON);
  const int32_t candidate = groupItem.GetGrade(isMe);
  const int32_t held = best->GetGrade(isMe);
  if (candidate == non) return best;
  if (held == non) return &groupItem;
  if (candidate != held) return candidate > held ? &groupItem : best;
  if (groupItem.Level != best->Level) return groupItem.Level > best->Level ? &groupItem : best;
  if (groupItem.Gauge != best->Gauge) return groupItem.Gauge > best->Gauge ? &groupItem : best;
  return groupItem.UpdatedTime > best->UpdatedTime ? &groupItem : best;
}

void CardBookControl::Info::RefreshBestCard(bool isMe) {
  BestCardBookIndex.reset();
  GroupItem* best = nullptr;
  auto consider = [&](GroupItem& item, int32_t entry, int32_t sub) {
    // The comparison returns one of the two groups it was given, so the address tells whether the
    // new one won and its path has to be noted. best points into the lists, which do not change
    // during this walk.
    if (RefreshBestCard(isMe, item, best) == &item) {
      best = &item;
      BestCardBookIndex = std::make_pair(entry, sub);
    }
  };
  for (size_t i = 0; i < GroupList.size(); ++i) {
    GroupItem& item = GroupList[i];
    if (item.IsSubGroup()) {
      for (size_t j = 0; j < item.SubGroupList->size(); ++j)
        consider((*item.SubGroupList)[j], static_cast<int32_t>(i), static_cast<int32_t>(j));
    } else {
      consider(item, static_cast<int32_t>(i), -1);
    }
  }
}

void CardBookControl::Info::RefreshMaxCount() {
  MaxCount = 0;
  ForEachCounted(GroupList, [&](GroupItem& item) { MaxCount += item.MaxCount(); });
}

void CardBookControl::Info::RefreshCount() {
  Count = 0;
  ForEachCounted(GroupList, [&](GroupItem& item) { Count += item.Count; });
}

// A gathering entry is never returned itself; only its sub-groups are searched.
CardBookControl::GroupItem* CardBookControl::Info::FindGroupItem(int16_t groupCode) {
  for (GroupItem& item : GroupList) {
    if (item.IsSubGroup()) {
      if (GroupItem* sub = item.FindSubGroupItem(groupCode)) return sub;
    } else if (item.GroupCode() == groupCode) {
      return &item;
    }
  }
  return nullptr;
}

// ---- the books

bool CardBookControl::IsOpened() { return B().isOpened; }
const CardBookControl::InfoPtr& CardBookControl::MyInfo() { return B().myInfo; }
const CardBookControl::InfoPtr& CardBookControl::OthersInfo() { return B().othersInfo; }
void CardBookControl::SetOthersInfo(InfoPtr info) { B().othersInfo = std::move(info); }
const CardBookControl::InfoPtr& CardBookControl::SharedInfo() { return B().sharedInfo; }
void CardBookControl::SetSharedInfo(InfoPtr info) { B().sharedInfo = std::move(info); }
bool CardBookControl::IsNewMark() { return B().isNewMark; }

// The book is taken by value, so it survives Close even if the caller passed the one that is
// currently open. Close also drops the other player's book and the shared one, so those have to be
// set after Open.
void CardBookControl::Open(InfoPtr info) {
  Close();
  B().isOpened = true;
  B().myInfo = std::move(info);
  CheckNewMark();
}

void CardBookControl::Close() {
  if (!B().isOpened) return;
  Books& b = B();
  b.isOpened = false;
  b.myInfo.reset();
  b.othersInfo.reset();
  b.sharedInfo.reset();
}

// Recomputed from the groups' IsNew flags and not kept in step with them, so it has to run again
// after AddCard or HideNew. Without an own book the mark is off.
void CardBookControl::CheckNewMark() {
  bool any = false;
  if (const InfoPtr& info = MyInfo()) ForEachCounted(info->GroupList, [&](GroupItem& item) { any |= item.IsNew; });
  B().isNewMark = any;
}

void CardBookControl::Clear() {
  if (const InfoPtr& info = MyInfo()) ForEachCounted(info->GroupList, [](GroupItem& item) { ClearGroupItem(item); });
}

// Puts the stored grade back to -1, the value GetGrade gives for a group without one, and removes
// the new marks of collected cards. The cards, points and counts stay.
void CardBookControl::ClearGroupItem(GroupItem& groupItem) {
  groupItem.SetGrade(-1, true);
  for (ThemeItem& theme : groupItem.ThemeList)
    for (const CardPtr& item : theme.CardList)
      if (item && item->IsVaild()) item->SetNewMark(false, true);
}

CardBookControl::GroupItem* CardBookControl::FindGroupItem(int16_t groupCode) {
  return MyInfo() ? MyInfo()->FindGroupItem(groupCode) : nullptr;
}

// ---- configuration

int16_t CardBookControl::UpdateNotice() { return C().updateNotice; }
void CardBookControl::SetUpdateNotice(int16_t code) { C().updateNotice = code; }
const std::string& CardBookControl::BadgeGo() { return C().badgeGo; }
void CardBookControl::SetBadgeGo(std::string text) { C().badgeGo = std::move(text); }
const std::optional<std::vector<int16_t>>& CardBookControl::BadgeGoList() { return C().badgeGoList; }

// A text that is no JSON array of 16-bit codes reads as the default list.
void CardBookControl::ParseBadgeGoList() {
  std::vector<int16_t> codes;
  std::string error;
  if (!Json::TryRead(C().badgeGo, codes, &error)) {
    Ext::DebugX::LogWarning("CardBookControl.BadgeGo (" + C().badgeGo + "): " + error);
    // Replaces whatever the failed read may have left in the list. The configured text itself is
    // kept, so the next parse tries it again.
    codes = Json::Read<std::vector<int16_t>>(kBadgeGoDefault);
  }
  C().badgeGoList = std::move(codes);
}

// Takes over the two configured values only; ParseBadgeGoList has to run afterwards for the list
// to follow a new text.
void CardBookControl::ApplyConfig() {
  ConfigState& c = C();
  c.updateNotice = ConfigControl::GetSafe(c.updateNotice, GameConfig::CARD_BOOK_UPATE_NOTICE);
  c.badgeGo = ConfigControl::GetSafe(c.badgeGo, GameConfig::CARD_BOOK_BADGE_GO);
}

// Also drops the parsed list, so BadgeGoList is none until the next parse.
void CardBookControl::ResetConfig() { C() = ConfigState{}; }

}  // namespace gn
