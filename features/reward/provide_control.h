#pragma once
// Reward delivery: the server's grants gathered by tag into one record each,
// cards, tickets and profile images applied to the player at once, counted
// items summed for their popups; and the chain of reward popups that shows
// the queued kinds one after another, applies each counted item when its
// popup closes and calls its caller back exactly once.
//
//   ProvideControl::Clear();
//   ProvideControl::AddRewards(ProvideControl::CreateList(grants), "", 0);
//   ProvideControl::Open(param, [](bool used) { ... }, "");

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/recent_provide.h"
#include "data/cdn/download_path.h"
#include "features/card/inventory_control.h"

namespace gn {

class ProvideControl {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  using CardPtr = InventoryControl::CardPtr;

  // Extra-resource codes of the pack icons.
  enum class CARDPACK_ICON : int16_t {
    VIP1 = 750, VIP5 = 751, VIP10 = 752, VIP30 = 753,
    Normal5 = 800, Normal10 = 801, Normal30 = 802,
    Premium5 = 803, Premium10 = 804, Premium30 = 805, Year = 806,
  };
  // The steps of the card reveal sequence.
  enum class CARD_TYPE : int32_t { Pack = 0, Normal = 1, Premium = 2, Super = 3, Special = 4, Event = 5, Material = 6, None = 7 };
  // The popup kinds of the chain; All stands for 1 to 13 in order.
  enum class TYPE : int32_t {
    Unlock = 0, Card = 1, Diamond = 2, Rhythm = 3, Ticket = 4, NicknameChanger = 5, CardInventoryExpand = 6,
    Special = 7, ThemeChanger = 8, SelectCard = 9, MaterialCard = 10, JumpUpTicket = 11, Profile = 12,
    PointRewardSelect = 13, All = 14,
  };

  // One server grant as features hand it over. Copies share the grant, so a
  // grant is gathered once between two Clears however often it is handed.
  class Data {
   public:
    explicit Data(RecentProvide grant) : Account(std::make_shared<const RecentProvide>(std::move(grant))) {}
    std::shared_ptr<const RecentProvide> Account;

    const std::string& Tag() const { return Account->tag; }
    PaymentCategory PaymentCat() const { return Account->item; }
    int32_t Quantity() const { return Account->quantity; }
    const Json::RawJson& Context() const { return Account->context; }
    // The context read as records; none when absent, empty or unreadable
    // (the reason in `error`).
    std::optional<std::vector<Card>> ToCard(std::string* error = nullptr) const;
    std::optional<std::vector<ConsumableItemCount>> ToConsumableItem(std::string* error = nullptr) const;
    std::optional<std::vector<ProfileContext>> ToProfile(std::string* error = nullptr) const;
    std::optional<std::vector<PointRewardSelectContext>> ToPointRewardSelect(std::string* error = nullptr) const;
    std::string ToString() const;
  };

  struct CardRaw {
    std::vector<CardPtr> CardItems;
    PaymentCategory PaymentCat{};
    PathPtr iconPath;
  };
  struct MaterialCardRaw {
    std::vector<CardPtr> CardItems;
    int16_t code = 0;
  };
  struct MaterialCardInfo {
    int32_t count = 0;
    PathPtr path;
  };

  // Everything gathered under one tag.
  struct Provide {
    explicit Provide(ProvideControl::Data first) : Data(std::move(first)) {}
    ProvideControl::Data Data;
    std::vector<CardRaw> CardPack;
    std::vector<CardRaw> NormalCardSheet;
    std::vector<CardRaw> PremiumCardSheet;
    std::vector<CardRaw> SuperCardSheet;
    std::vector<CardRaw> SpecialCardSheet;
    std::vector<CardRaw> EventCardSheet;
    std::vector<ConsumableItemCount> SelectCardSheet;
    std::vector<ConsumableItemCount> JumpUpTicketSheet;
    std::vector<std::vector<ProfileContext>> ProfileSheet;
    std::vector<MaterialCardRaw> MaterialCardSheet;
    std::vector<PointRewardSelectContext> PointRewardSelect;
    std::map<int16_t, MaterialCardInfo> MaterialCardInfoSheet;
    int32_t CardInventoryExpand = 0;
    int32_t PaidDiamond = 0, FreeDiamond = 0;
    int32_t PaidRhythmPoint = 0, FreeRhythmPoint = 0;
    int32_t BurningTimeBonusRhythmPoint = 0, ComebackBonusRhythmPoint = 0, LeagueBonusRhythmPoint = 0;
    int32_t PaidHeadphone = 0, FreeHeadphone = 0;
    int32_t NicknameChanger = 0;
    int32_t PaidVintreCoin = 0, FreeVintreCoin = 0;
    int32_t ThemeChanger = 0;
    int32_t SelectCardCount = 0;
    int32_t JumpUpTicketCount = 0;
    int32_t ProfileCount = 0;
    int32_t MaterialCard = 0;
  };

  // One queued popup.
  struct Param {
    Param() = default;
    Param(TYPE t, std::string i, std::string ti, std::string m, std::string ok, bool store, bool grade, bool ad)
        : type(t), icon(std::move(i)), title(std::move(ti)), message(std::move(m)), btnOkText(std::move(ok)),
          isStore(store), gradeUp(grade), showAd(ad) {}
    TYPE type = TYPE::All;
    std::string icon, title, message, btnOkText;
    bool isStore = false;
    bool gradeUp = true;
    bool showAd = false;
    // Older callers name the OK text so; used when btnOkText is empty.
    std::string okText;
  };

  // What one card reveal shows; the card-get popup answers the equip choice.
  struct CardReveal {
    std::string icon, title, message;
    std::vector<CardPtr> cards;
    PaymentCategory kind{};
    PathPtr iconPath;
    bool isMaterialCard = false;
    bool preEquip = false;
    enum class ItemType : int32_t { Normal = 0, Premium = 1, One = 2 } itemType = ItemType::One;
  };
  using CardRevealOpener = std::function<void(const CardReveal&, std::function<void(bool isEquip)>)>;
  // Opens the card-get popup for a reveal. Start-up joins it to the card
  // reveal widget; until it is joined a reveal answers at once without an
  // equip choice, as a popup that cannot be loaded does.
  static void SetCardRevealOpener(CardRevealOpener opener);
  static CardReveal::ItemType ItemTypeOf(PaymentCategory kind);

  // ---- life cycle
  static void Open();
  static void Close();
  static bool IsOpened();
  // Empties the tag map and the queue; the material counters stay.
  static void Clear();

  // ---- gathering
  static std::vector<Data> CreateList(const std::vector<RecentProvide>& list);
  static std::vector<Data> CreateMeaageList(const std::vector<RecentProvide>& list);
  static Provide* FindProvide(const std::string& tag);
  static void AddRewards(const std::vector<Data>& list, const std::string& tag, int32_t storeType);
  // Grants handed over untyped (purchase and login lists): each a
  // RecentProvide or a Data; anything else is logged and skipped.
  static void AddRewards(const std::vector<std::any>& list, const std::string& tag, int32_t storeType);
  static void AddReward(const Data& data, const std::string& tag);
  static std::vector<CardPtr> CollectCards(const RecentProvide& grant);
  static std::vector<CardPtr> CollectCards(const Data& data) { return CollectCards(*data.Account); }
  static int32_t AddResultRhythmPoint(const std::string& srcTag, const std::string& dstTag);
  // The grants gathered since the last Clear, in order, with the store type
  // their caller passed (kept for the callers' checks; it changes nothing).
  struct Grant {
    std::string tag;
    int32_t storeType = 0;
    Data data;
  };
  static const std::vector<Grant>& Grants();
  static int32_t MaterialTypeCount();

  // ---- the chain
  static void AddParams(Param p);
  static void Open(Param p, std::function<void(bool)> callback, const std::string& tag);
  static void Open(std::function<void(bool)> callback, const std::string& tag);
  static void OpenPopup(const std::string& tag);
  static int32_t QueuedCount();
  static bool IsRunning();

  // ---- the card reveal sequence
  static void OpenCard(const std::string& tag, const Param& param, CARD_TYPE step);
};

}  // namespace gn
