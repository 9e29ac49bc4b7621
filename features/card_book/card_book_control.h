#pragma once
// The card book: per artist group the themes with one slot per member, the
// collected cards in those slots (each at the best grade registered), and the
// group's card-book grade, points, gauge and R level. Up to three books are
// held: the player's own (whose grades and new marks are kept in the per-user
// preferences), the last one fetched for another player, and the one the
// card-book scene shows. Cards join the own book only through registration
// on the server. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/model/card_records.h"
#include "client/model/recent_provide.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "foundation/date_time.h"

namespace gn {

class GroupControlData;
class MajorGroupControlData;
class Person;

class CardBookControl {
 public:
  static constexpr const char* CLASSNAME = "CardBookControl";
  using PathList = InventoryControl::PathList;
  using CardData = std::shared_ptr<const CardControl::Data>;
  using ThemeData = std::shared_ptr<const ThemeControl::Data>;
  // Card code to the server's entry.
  using ModelMap = std::unordered_map<int16_t, CardBookInfo>;

  // One card slot: the server's entry once collected, else only the card.
  class CardItem {
   public:
    explicit CardItem(const CardBookInfo& model);
    explicit CardItem(CardData data);

    std::optional<CardBookInfo> model;
    CardData Data;
    DateTime CreatedTime = DateTime::DateNone;
    bool isNewMark = false;

    CardGrade Grade() const { return model ? model->grade : CardGrade::NON; }
    void SetGrade(CardGrade value);
    bool IsRCard() const { return model && model->grade == CardGrade::R; }
    bool IsVaild() const { return model.has_value(); }
    // Takes the entry, its card definition and its registration time.
    void Set(const CardBookInfo& value);
    // The own book reads the mark from the preferences; another player's
    // book keeps the cached flag.
    bool GetNewMark(bool isMe);
    void SetNewMark(bool value, bool isMe);
    static std::string NewMarkKey(int16_t cardCode);
  };
  using CardPtr = std::shared_ptr<CardItem>;

  // One theme of a group: slot i belongs to the member whose artist index is i.
  class ThemeItem {
   public:
    ThemeItem(ThemeData data, int32_t memberCount);

    ThemeData Data;
    std::vector<CardPtr> CardList;
    int32_t Count = 0;

    int16_t Code() const;
    bool IsUpdated() const;
    bool IsReceipt() const { return false; }
    // Places a card: without an entry the slot shows it uncollected; with
    // one it fills an empty or uncollected slot, or replaces a collected card
    // of a lower grade. Answers the slot's item, none when nothing changed
    // (or the card has no slot in this theme).
    CardPtr SetCard(const CardData& cardData, const CardBookInfo* model);
    void ExtractTexturePath(PathList& pathList) const;
    // The slot of a card: its artist's index; -1 when it has none here.
    int32_t SlotOf(const CardControl::Data& card) const;
  };

  // The book's state for one group entry of the display list. A gathering
  // entry (a major group's displayed groups) carries its sub-groups, and
  // every figure of the book reads those instead of the entry itself.
  class GroupItem {
   public:
    GroupItem(bool isMe, const InventoryControl::GroupItem& invenGroup, const ModelMap& modelMap);
    // An entry of a group with no themes yet.
    explicit GroupItem(int16_t groupCode);

    int16_t GroupCode() const { return groupCode_; }
    const GroupControlData* Group() const;
    const MajorGroupControlData* majorGroup() const;
    std::optional<std::vector<GroupItem>> SubGroupList;
    std::vector<ThemeItem> ThemeList;
    int32_t grade = -1;  // a CardGrade value; -1 none yet
    CardGrade GradeNext = CardGrade::C;
    int32_t Point = 0;
    int32_t NextPoint = 0;
    float Gauge = 0.0f;
    int32_t Level = 0;
    int32_t Count = 0;
    DateTime UpdatedTime = DateTime::DateNone;
    bool IsNew = false;
    bool IsGradeup = false;
    bool IsUpdatedTheme = false;

    bool IsSubGroup() const { return SubGroupList.has_value(); }
    int32_t MemberCount() const;
    int32_t MaxCount() const;
    bool IsMaxLevel() const;
    std::string GroupName() const;
    std::shared_ptr<WWWFile::DownloadPath> GroupEmblemImagePath() const;

    // The own book reads the grade last stored on this device ("-1" when
    // none); another player's book only its field.
    int32_t GetGrade(bool isMe);
    // The own book stores a changed grade and saves it at once.
    void SetGrade(int32_t value, bool isMe);
    void RefreshSetup(bool isMe, bool ignoreGradeup);
    void RefreshCount();
    void RefreshTime();
    GroupItem* FindSubGroupItem(int16_t groupCode);
    ThemeItem* FindTheme(int16_t code);
    // Puts a newly registered owned card into its slot, marked new.
    void AddCard(const InventoryControl::CardItem& invenCardItem);
    void HideNew();
    void ExtractTexturePath(PathList& pathList) const;
    static std::string GradeKey(int16_t groupCode);

   private:
    int16_t groupCode_ = 0;
    int16_t majorGroupCode_ = 0;
  };

  // One player's book.
  class Info {
   public:
    Info(bool isMe, const std::vector<CardBookInfo>& modelList);
    Info() = default;

    std::vector<GroupItem> GroupList;
    // An index path into GroupList: the entry, then the sub-group (-1 none).
    std::optional<std::pair<int32_t, int32_t>> BestCardBookIndex;
    int32_t MaxCount = 0;
    int32_t Count = 0;
    // The owner of another player's book; none for the own book.
    std::shared_ptr<const Person> person;

    const GroupItem* BestCardBook() const;
    void Sort();
    void RefreshBestCard(bool isMe);
    // The better of the two; `best` may be none.
    static const GroupItem* RefreshBestCard(bool isMe, GroupItem& groupItem, GroupItem* best);
    void RefreshMaxCount();
    void RefreshCount();
    // The entry that counts for a group code: a gathering entry's sub-group,
    // never the gathering entry itself; null when the book lacks the group.
    GroupItem* FindGroupItem(int16_t groupCode);
  };
  using InfoPtr = std::shared_ptr<Info>;

  // ---- the books
  static bool IsOpened();
  static const InfoPtr& MyInfo();
  static const InfoPtr& OthersInfo();
  static void SetOthersInfo(InfoPtr info);
  static const InfoPtr& SharedInfo();
  static void SetSharedInfo(InfoPtr info);
  static bool IsNewMark();
  static void Open(InfoPtr info);
  static void Close();
  static void CheckNewMark();
  // Forgets the own book's device state (stored grades and new marks).
  static void Clear();
  static void ClearGroupItem(GroupItem& groupItem);
  // The own book's entry of a group code (sub-groups for a gathering entry).
  static GroupItem* FindGroupItem(int16_t groupCode);

  // ---- registration and server calls
  using InfoCallback = std::function<void(int32_t, InfoPtr)>;
  using CodeCallback = std::function<void(int32_t)>;
  // Candidates by card code, in the order first met.
  using CandidateMap = std::vector<InventoryControl::CardPtr>;

  // The id -1 answers (1000, none) and sends nothing; else the server's book
  // of the player, installed as the own book when isMe.
  static void GetList(bool isMe, int64_t targetUserObjectID, InfoCallback callback);
  static void RegistWithProvideList(const std::vector<RecentProvide>& provideList, CodeCallback callback,
                                    const std::string& tag, bool ignoreGradeup);
  static void RegistWithCardItemMap(const InventoryControl::CardMap& cardItemMap, CodeCallback callback,
                                    bool ignoreGradeup);
  // One card per code, replaced only by a strictly higher grade.
  static void CheckCardItem(CandidateMap& cardItemMap, const InventoryControl::CardPtr& cardItem);
  static std::vector<InventoryControl::CardPtr> ExtractCardItemMap(const CandidateMap& cardItemMap);
  // The card when it would improve the own book, else none.
  static InventoryControl::CardPtr ExtractCardItem(const InventoryControl::CardPtr& invenCardItem);
  static void Regist(const CandidateMap& collectCardItemMap, CodeCallback callback, bool ignoreGradeup,
                     bool isItemMap);
  static void AddCardList(const std::vector<InventoryControl::CardPtr>& cardItemList, bool ignoreGradeup);
  static void AddCard(const InventoryControl::CardItem& cardItem, bool ignoreGradeup);

  // ---- configuration
  // The theme code of the card book's update notice (configuration 17001).
  static int16_t UpdateNotice();
  static void SetUpdateNotice(int16_t code);
  // The card-book mark codes that count as badges, as a JSON array text
  // (configuration 17002); BadgeGoList is parsed from it once, at the first
  // theme made, and kept.
  static const std::string& BadgeGo();
  static void SetBadgeGo(std::string text);
  static const std::optional<std::vector<int16_t>>& BadgeGoList();
  static void ParseBadgeGoList();
  // The two values from the configuration; a missing key keeps the current one.
  static void ApplyConfig();
  // Both back to their built-in values, the list unparsed.
  static void ResetConfig();
};

}  // namespace gn
