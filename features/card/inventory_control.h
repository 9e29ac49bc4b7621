#pragma once
// The player's cards on the client: the owned-card map built from the
// account's card table, one deck per artist group, the display list of groups
// that the inventory and the music selection show, the "new" marks kept
// against a list of card ids saved in the per-user preferences, the selected
// group, the card orders, and the tuning constants of the card rules (set from
// the configuration at every master-data opening). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/model/grant_records.h"
#include "data/cdn/download_path.h"
#include "data/config_control.h"
#include "foundation/date_time.h"

namespace gn {

class CardControlData;

class InventoryControl {
 public:
  class CardItem;
  class GroupItem;
  using CardPtr = std::shared_ptr<CardItem>;
  using GroupPtr = std::shared_ptr<GroupItem>;
  using PathList = std::vector<std::shared_ptr<WWWFile::DownloadPath>>;

  // Owned cards by object id, enumerated in the order they were added.
  class CardMap {
   public:
    // False (and nothing changed) when the id is already held.
    bool Add(int64_t objectID, CardPtr card);
    bool Remove(int64_t objectID);
    CardPtr Find(int64_t objectID) const;
    bool Contains(int64_t objectID) const { return index_.count(objectID) != 0; }
    int32_t Count() const { return static_cast<int32_t>(order_.size()); }
    void Reserve(size_t n);
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

   private:
    std::vector<CardPtr> order_;
    std::unordered_map<int64_t, CardPtr> index_;
  };

  enum class GroupSortType : int32_t {
    ALPHABET = 200,
    GROUP_DEBUT_DATE = 201,
    FILTER_SOLO = 300,
    FILTER_GROUP = 301,
    FILTER_OFTEN_PLAY = 302,
  };

  // ---- tuning constants (defaults until the configuration is applied)
  static int32_t MaxCardLevel();
  static int32_t MaxRCardLevel();
  static int32_t MaxThemeLevel();
  static int32_t MaxCardScore();
  static int32_t MaxCardEnergy();
  static int32_t MinRCardScore();
  static int32_t MaxRCardScore();
  static int32_t MaxRCardTierRange();
  static int32_t MaxMaterial();
  static int32_t Intensify_Percent_1();
  static int32_t Intensify_Percent_2();
  static int32_t Intensify_Percent_3();
  static int32_t Intensify_Percent_4();
  // The ability value of theme level n stands at n - 1.
  static const std::vector<int32_t>& ThemeAbilityValues();
  static const std::string& ExtraThemeBonus();
  static constexpr int32_t GradeThemeBonusFirstIndex = ConfigControl::kGradeThemeBonusFirstIndex;
  static void InitGradeThemeBonusMap();
  static void SetGradeThemeBonus(int16_t key, int32_t value);
  // 0 when the key is absent or the inventory is closed.
  static int32_t GetGradeThemeBonus(int16_t key);
  // Reads every constant from the configuration, the current value as the
  // default (the member-count list with its literal default).
  static void ApplyConfig();
  // Every constant back to its default (tests, a new run).
  static void ResetConfig();
  // The member-count bonus percentages, parsed from ExtraThemeBonus at the
  // first deck bonus and kept.
  static const std::vector<float>& ThemeMemberCountBonusList();

  // ---- card rules
  static int32_t ScoreRCard(int32_t score);
  static float ScoreRCard(float score);
  static int32_t ModRCardTierValue(int32_t value);
  static float ModRCardTierValue(float value);
  static int32_t ScoreRCardTier(int32_t score);
  static int32_t LevelRCardTier(int32_t level);
  static CardPtr GetEquippedCard(int16_t artistCode);
  static bool IsBetterCard(const CardItem& card);

  // ---- opening and closing
  static void Open();
  static void Close();
  static bool IsOpened();
  static void OpenCard();
  static void OpenGroup();

  // ---- lookups (none, or 0, while closed)
  static const CardMap& Cards();
  static const PathList& FramePath();
  static CardPtr FindToCardItem(int64_t objectID);
  static GroupPtr FindToGroupItem(int16_t groupCode);
  static int32_t CardMapCount();
  static int32_t GetMaterialCardCount(int16_t cardCode);
  static std::vector<int16_t> GetDisplayGroupIndexList();
  static GroupPtr GetMajorGroupItem(int16_t groupCode);
  static bool IsGroupType(const GroupItem* deck, int16_t groupType);
  static const std::vector<GroupPtr>& DisplayGroupList();
  // Kept here for the group catalogue, read by the music selection.
  static int32_t FavoriteCount();
  static void SetFavoriteCount(int32_t count);

  // ---- cards arriving and leaving
  static std::vector<CardPtr> AddCardList(const std::vector<CardPtr>* cards);
  static void AddCard(const CardPtr& card);
  static void RemoveCard(const CardPtr& card);

  // ---- new marks
  static void CardListCompare();
  static void CardListSaveForClient();
  static void HideNewMark();
  static int32_t CardCount();
  static void SetCardCount(int32_t count);
  static std::optional<std::string> GetCardID(int32_t index);
  static void SetCardID(int32_t index, int64_t objectID);
  static void DeleteCardID(int32_t index);

  // ---- selected group
  static int16_t SelectedGroupCode();
  static void SetSelectedGroupCode(int16_t code);
  static int16_t GetSubGroupCode(int16_t groupCode);
  static void SetSubGroupCode(int16_t groupCode, int16_t subGroupCode);
  static int32_t GetCurrentGroup(int32_t& index, int32_t& subIndex);
  static void SetCurrentGroup(int32_t index, int32_t subIndex);

  // ---- display list
  static void UpdateDisplayGroupList(bool forceAlphabet);
  static void SortDisplayGroupList(bool forceAlphabet);

  // ---- card orders (negative when the left card comes first)
  static int32_t CompareWithLowGrade(const CardItem& left, const CardItem& right);
  static int32_t CompareWithHighGrade(const CardItem& left, const CardItem& right);
  static int32_t CompareWithNewest(const CardItem& left, const CardItem& right);

  // ---- rehearsal deck
  static GroupPtr CreateRehearsalCard(int16_t groupCode);

  // ---- the intensify event
  // The rates of the first event displayed at the server clock; 1.0 and 1.0
  // without one (also while the event control is closed). The card is not
  // consulted.
  static void CheckIntensifyEvent(const CardControlData* card, double& probabilityRate, double& priceRate);

  // ---- server
  // Refills the card table; 1000 on success, else Close() and the code.
  static void GetCardList(std::function<void(int32_t result)> callback);

  // ---- card operations (inventory_operations.cpp)
  // Each sends one "CardInventory" command and, when the server accepts it,
  // makes the same change here: decks, the card map, the balances, the card
  // book, the broadcasts and the analytics events. Results: 1000 on success,
  // -1000 when the operation is impossible here, else the request's code. An
  // absent card or an empty list calls back -1000 at once and sends nothing.
  using ResultCallback = std::function<void(int32_t result)>;
  using IntensifyCallback = std::function<void(int32_t result, const std::vector<int32_t>& intensifyResult)>;
  using CardCallback = std::function<void(int32_t result, const CardPtr& card)>;

  // `cardBefore`, when given, leaves its own deck without a broadcast.
  static void Equip(bool enterImmediately, const CardPtr& cardBefore, const CardPtr& card, ResultCallback callback);
  static void MulitEquip(const std::vector<CardPtr>& cards, ResultCallback callback);
  static void Unequip(const CardPtr& card, ResultCallback callback);
  // The best new card of each artist that beats its slot, in one multi-equip
  // behind the loading indicator; the callback runs whatever the outcome.
  static void AutoEquipCard(const std::vector<CardPtr>& cards, std::function<void()> callback);
  // The cards AutoEquipCard would equip, in order.
  static std::vector<CardPtr> AutoEquipCandidates(const std::vector<CardPtr>& cards);
  // An upgrade (first material only) when the card is at its maximum level,
  // else an intensify with every material. `prices` are the materials' prices
  // before the event discount; `priceRate` is the discount in percent (1.0:
  // none).
  static void Intensify(const CardPtr& card, const std::vector<CardPtr>& materials, const std::vector<int32_t>& prices,
                        double probabilityRate, double priceRate, IntensifyCallback callback);
  // The rhythm points an accepted intensify costs.
  static int32_t IntensifyCost(const std::vector<int32_t>& prices, size_t attempts, double priceRate);
  static void Sell(const CardPtr& card, ResultCallback callback);
  // `objectIDs` are the ids of the first cards of `cards` (at most 100);
  // `totalPrice` their summed sale price.
  static void SellBundle(const std::vector<CardPtr>& cards, const std::vector<int64_t>& objectIDs,
                         int32_t totalPrice, ResultCallback callback);
  static void ThemeExchange(const CardPtr& card, CardCallback callback);
  static void LockCard(ResultCallback callback, const CardPtr& card, bool lock);
  // The card leaves the map (it stays in the card table until the next list).
  static void ForgetCard(int64_t objectID);
};

}  // namespace gn

#include "features/card/card_item.h"
#include "features/card/group_item.h"
