// The card operations of the inventory: each asks the server first and, once
// it accepts, applies the same change to the decks, the card map, the
// balances and the card book, then tells the screens.

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "client/command/card_inventory.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "services/tracking/tracking_business_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using CardPtr = InventoryControl::CardPtr;
using GroupPtr = InventoryControl::GroupPtr;

// Lets the operations below take an empty callback without testing for it at each exit.
void Call(const InventoryControl::ResultCallback& callback, int32_t result) {
  if (callback) callback(result);
}

// Null for a null card and for a card whose group has no deck. Callers test the result and skip
// the deck steps, while the operation itself still succeeds.
GroupPtr DeckOf(const CardPtr& card) {
  return card ? InventoryControl::FindToGroupItem(card->GroupCode()) : nullptr;
}

// No data goes with the notice, so listeners have to read the new state themselves. It must be
// sent after the change it announces.
void Notify(std::string_view key) { StringArrayTunnel::Notify(key, nullptr); }

// Reads through the pointer without a check, as ReportSale does, so callers test for null first.
void ReportCard(std::string_view label, const CardPtr& card) {
  TrackingBusinessControl::SendCard(label, *card);
}

void ReportSale(const CardPtr& card) {
  TrackingBusinessControl::SendCardSell(*card);
}

// Registers one card in the card book and answers the operation's own
// result: the change has been made on the server whatever the book says, and
// a card left unregistered is sent again by the next login's registration.
void RegisterInBook(const CardPtr& card, std::function<void(int32_t)> then) {
  // The card book takes a map, so the one card is wrapped in a map keyed by its object ID.
  InventoryControl::CardMap one;
  one.Add(card->ObjectID(), card);
  CardBookControl::RegistWithCardItemMap(
      one,
      [then = std::move(then)](int32_t result) {
        if (result != ResponseCode::OK) Ext::DebugX::LogWarning(Format("card book registration failed: {0}", result));
        then(ResponseCode::OK);
      },
      false);
}

// The second step of an intensify or an upgrade, on an accepted answer.
void ApplyIntensify(bool isIntensify, const std::vector<CardPtr>& materials,
                    const std::vector<int32_t>& prices, double priceRate, const CardIntensify& answer,
                    const InventoryControl::IntensifyCallback& callback) {
  // The answer holds one entry for each material that was really tried. Materials past its end
  // were not used up: they are neither forgotten, charged nor reported.
  const std::vector<int32_t>& result = answer.intensifyResult;
  // Only the tried materials are paid for. With prices 1000 and 999 and one result, the cost
  // without an event is 1000.
  const int32_t cost = InventoryControl::IntensifyCost(prices, result.size(), priceRate);
  for (size_t i = 0; i < result.size() && i < materials.size(); ++i) {
    // The material leaves the inventory here, but the vector still shares ownership, so it can be
    // reported further down.
    if (materials[i]) InventoryControl::ForgetCard(materials[i]->ObjectID());
  }
  UserControl::DecreaseRhythmPoint(cost);
  // Sent after the cards are forgotten and the points taken, so a listener that counts again sees
  // the finished state.
  Notify(BroadcastKey::kInventoryCardCount);

  TrackingControl::TrackEvent("01_economy", "02_useRhythmPoint", priceRate == 1.0 ? "normal" : "event", {},
                              "quantity", cost, "intensifyCard", cost);
  // The server has made the change: a card the inventory does not hold
  // (another list is loaded) is still a success, only its own steps are
  // skipped; the next card list brings its new record.
  const CardPtr item = InventoryControl::FindToCardItem(answer.card.objectID);
  if (!item) {
    Ext::DebugX::LogWarning(Format("intensified card {0} is not in the inventory", answer.card.objectID));
    for (size_t i = 0; i < result.size() && i < materials.size(); ++i) {
      if (materials[i]) ReportCard("02_materialCard", materials[i]);
    }
    if (callback) callback(ResponseCode::OK, result);
    return;
  }
  // The server's record is written into the item already held, so everything that shares this
  // pointer sees the new values. The report and the bonus check below depend on it.
  item->SetAccount(answer.card);
  ReportCard("03_intensifyCard", item);
  for (size_t i = 0; i < result.size() && i < materials.size(); ++i) {
    if (materials[i]) ReportCard("02_materialCard", materials[i]);
  }
  // The server has changed the card: a card without a deck (no catalogue
  // entry) is still a success, only its deck bonus cannot be checked.
  if (const GroupPtr deck = DeckOf(item)) {
    deck->BonusCheck(item->ThemeCode());
  } else {
    Ext::DebugX::LogWarning(Format("intensified card {0} has no deck", item->ObjectID()));
  }
  // A plain intensify ends here. An upgrade goes on to register the card in the card book before
  // it answers.
  if (isIntensify) {
    if (callback) callback(ResponseCode::OK, result);
    return;
  }
  // Callback and result are captured by value because the registration may answer after this
  // function has returned. The code it passes on is OK even when the book refused the card.
  RegisterInBook(item, [callback, result](int32_t code) {
    if (callback) callback(code, result);
  });
}

}  // namespace

void InventoryControl::Equip(bool enterImmediately, const CardPtr& cardBefore, const CardPtr& card,
                             ResultCallback callback) {
  if (!card) return Call(callback, ResponseCode::EXCEPT);
  // The callback shares ownership of both cards, so they stay valid until the server answers.
  CardInventory::equip(
      [enterImmediately, cardBefore, card, callback = std::move(callback)](const Client::Handle& h) {
        if (!h->isSucceed()) return Call(callback, h->code());
        // The old card leaves its deck before the new one enters. It may be null, in which case
        // nothing is taken out first.
        if (cardBefore) {
          if (const GroupPtr before = DeckOf(cardBefore)) before->UnequipCard(cardBefore, false);
        }
        if (const GroupPtr deck = DeckOf(card)) {
          deck->EquipCard(card);
          TrackingControl::TrackEvent("04_flow", "cardEquip", enterImmediately ? "groupArtistSlot" : "cardInfo", {},
                                      "quantity", 1);
        }
        Call(callback, ResponseCode::OK);
      },
      card->ObjectID());
}

// Equips several cards with one request. Null entries are left out of the ids, and if nothing
// remains the callback gets EXCEPT without a request being made.
void InventoryControl::MulitEquip(const std::vector<CardPtr>& cards, ResultCallback callback) {
  std::vector<int64_t> ids;
  ids.reserve(cards.size());
  for (const CardPtr& card : cards) {
    if (card) ids.push_back(card->ObjectID());
  }
  if (ids.empty()) return Call(callback, ResponseCode::EXCEPT);
  CardInventory::multiEquip(
      [cards, callback = std::move(callback)](const Client::Handle& h) {
        if (!h->isSucceed()) return Call(callback, h->code());
        // This list still contains the null entries that were left out of the request. DeckOf
        // answers null for them, so they are passed over here.
        for (const CardPtr& card : cards) {
          const GroupPtr deck = DeckOf(card);
          if (!deck) continue;
          deck->EquipCard(card);
          TrackingControl::TrackEvent("04_flow", "cardEquip", "autoEquip", {}, "quantity", 1);
        }
        Call(callback, ResponseCode::OK);
      },
      ids);
}

void InventoryControl::Unequip(const CardPtr& card, ResultCallback callback) {
  if (!card) return Call(callback, ResponseCode::EXCEPT);
  CardInventory::unequip(
      [card, callback = std::move(callback)](const Client::Handle& h) {
        if (!h->isSucceed()) return Call(callback, h->code());
        // A card without a deck has nothing to change locally and is not tracked, yet the callback
        // still gets OK because the server has accepted.
        if (const GroupPtr deck = DeckOf(card)) {
          deck->UnequipCard(card, true);
          TrackingControl::TrackEvent("04_flow", "cardDequip", {}, {}, "quantity", 1);
        }
        Call(callback, ResponseCode::OK);
      },
      card->ObjectID());
}

// Picks the card with the highest StatSummary for each artist and then keeps those that pass
// IsBetterCard. With 50 for artist 11, 70 for artist 12 and 60 for artist 11, the result before
// that last test is 70, then 60.
std::vector<CardPtr> InventoryControl::AutoEquipCandidates(const std::vector<CardPtr>& cards) {
  std::vector<CardPtr> best;  // at most one per artist, in order of arrival
  for (const CardPtr& card : cards) {
    if (!card) continue;
    // A card whose artist is no member of its group has no slot in that
    // group's deck: the server would refuse the whole request for it.
    const ArtistControl::Data* artist = ArtistControl::Find(card->ArtistCode());
    if (!artist || artist->GroupCode() != card->GroupCode()) continue;
    auto held = std::find_if(best.begin(), best.end(),
                             [&](const CardPtr& c) { return c->ArtistCode() == card->ArtistCode(); });
    if (held == best.end()) {
      // The comparison is strict, so of two equal cards the one that came first stays.
      best.push_back(card);
    } else if ((*held)->StatSummary() < card->StatSummary()) {
      // Erased before the push because push_back may move the vector's storage and make held
      // invalid. The replacement goes to the end of the list.
      best.erase(held);
      best.push_back(card);
    }
  }
  // Tested last, so it is asked once per artist, for the strongest card. If that one fails, no
  // weaker card of the artist takes its place.
  std::erase_if(best, [](const CardPtr& c) { return !IsBetterCard(*c); });
  return best;
}

// The callback gets no result: it runs in the same way after a success, after a refusal and when
// there was nothing to equip.
void InventoryControl::AutoEquipCard(const std::vector<CardPtr>& cards, std::function<void()> callback) {
  const std::vector<CardPtr> chosen = AutoEquipCandidates(cards);
  if (chosen.empty()) {
    if (callback) callback();
    return;
  }
  // Switched on only once a request is certain. The early return above would otherwise leave it
  // showing.
  LoadingIndicator::Active();
  MulitEquip(chosen, [callback = std::move(callback)](int32_t) {
    LoadingIndicator::Complete();
    if (callback) callback();
  });
}

// Adds up the prices of the first attempts, each reduced and cut to an integer on its own. At rate
// 20, 1000 becomes 800 and 999 becomes 799 from 799.2, together 1599. Attempts beyond the price
// list cost nothing.
int32_t InventoryControl::IntensifyCost(const std::vector<int32_t>& prices, size_t attempts, double priceRate) {
  const double factor = priceRate == 1.0 ? 0.0 : priceRate * 0.01;
  int32_t cost = 0;
  for (size_t i = 0; i < attempts && i < prices.size(); ++i) {
    const double price = prices[i];
    cost += static_cast<int32_t>(std::trunc(price - factor * price));
  }
  return cost;
}

// Sends an intensify or, for a card at its maximum level, an upgrade. Both answers run through
// ApplyIntensify. Without a card or materials the callback gets EXCEPT and an empty result.
void InventoryControl::Intensify(const CardPtr& card, const std::vector<CardPtr>& materials,
                                 const std::vector<int32_t>& prices, double probabilityRate, double priceRate,
                                 IntensifyCallback callback) {
  if (!card || materials.empty()) {
    if (callback) callback(ResponseCode::EXCEPT, {});
    return;
  }
  std::vector<int64_t> ids;
  ids.reserve(materials.size());
  // A null material is sent as 0 instead of being dropped, so ids, materials, prices and results
  // keep the same positions.
  for (const CardPtr& m : materials) ids.push_back(m ? m->ObjectID() : 0);
  // Decided before the request, because the accepted answer changes the card's level and the
  // second step must follow the kind that was sent.
  const bool isIntensify = !card->IsMaxLevel();
  // Materials and prices are copied into the answer, since the caller may empty its own lists
  // before the server replies.
  auto answer = [isIntensify, materials, prices, priceRate, callback = std::move(callback)](
                    const Client::Handle& h, const CardIntensify& record) {
    if (!h->isSucceed()) {
      if (callback) callback(h->code(), {});
      return;
    }
    ApplyIntensify(isIntensify, materials, prices, priceRate, record, callback);
  };
  if (isIntensify) {
    CardInventory::intensify(std::move(answer), card->ObjectID(), probabilityRate, priceRate, ids);
  } else {
    // An upgrade sends the first material alone and no probability rate. The check for an empty
    // list above makes front valid.
    CardInventory::upgrade(std::move(answer), card->ObjectID(), priceRate, ids.front());
  }
}

void InventoryControl::Sell(const CardPtr& card, ResultCallback callback) {
  if (!card) return Call(callback, ResponseCode::EXCEPT);
  CardInventory::sell(
      [card, callback = std::move(callback)](const Client::Handle& h) {
        if (!h->isSucceed()) return Call(callback, h->code());
        // The price is read from the local card, and the whole sum goes to the free balance.
        UserControl::SetFreeRhythmPoint(UserControl::FreeRhythmPoint() + card->SellPrice());
        ReportSale(card);
        ForgetCard(card->ObjectID());
        // Both notices wait until the balance and the card map have changed, so a screen never
        // refreshes with the sold card still counted.
        Notify(BroadcastKey::kInventoryCardSell);
        Notify(BroadcastKey::kInventoryCardCount);
        Call(callback, ResponseCode::OK);
      },
      card->ObjectID());
}

// The two lists must run in parallel: the ids tell the server what to sell, while the cards at the
// same positions are removed here. The total is taken from the caller and not worked out again.
void InventoryControl::SellBundle(const std::vector<CardPtr>& cards, const std::vector<int64_t>& objectIDs,
                                  int32_t totalPrice, ResultCallback callback) {
  if (cards.empty() || objectIDs.empty()) return Call(callback, ResponseCode::EXCEPT);
  CardInventory::sellBundle(
      [cards, count = objectIDs.size(), totalPrice, callback = std::move(callback)](const Client::Handle& h) {
        if (!h->isSucceed()) return Call(callback, h->code());
        UserControl::SetFreeRhythmPoint(UserControl::FreeRhythmPoint() + totalPrice);
        for (size_t i = 0; i < count && i < cards.size(); ++i) {
          if (!cards[i]) continue;
          ReportSale(cards[i]);
          ForgetCard(cards[i]->ObjectID());
        }
        Notify(BroadcastKey::kInventoryCardSell);
        Notify(BroadcastKey::kInventoryCardCount);
        Call(callback, ResponseCode::OK);
      },
      objectIDs);
}

void InventoryControl::ThemeExchange(const CardPtr& card, CardCallback callback) {
  if (!card) {
    if (callback) callback(ResponseCode::EXCEPT, nullptr);
    return;
  }
  CardInventory::changeTheme(
      [card, callback = std::move(callback)](const Client::Handle& h, const std::optional<gn::Card>& record) {
        // An accepted answer without a record is a failure too, reported as EXCEPT, since there
        // would be no new card to put in place.
        if (!h->isSucceed() || !record) {
          if (callback) callback(h->isSucceed() ? ResponseCode::EXCEPT : h->code(), nullptr);
          return;
        }
        // The exchange makes a new item instead of updating the old one. Anyone holding the old
        // pointer has to switch to the card passed to the callback.
        auto fresh = std::make_shared<CardItem>(*record);
        // The count is kept from going below 0 in case the local number was already used up.
        UserControl::SetThemeChanger(std::max(0, UserControl::ThemeChanger() - 1));
        // The old card goes out before the new one comes in. In the other order a new card with
        // the same object ID could be the one removed.
        RemoveCard(card);
        AddCard(fresh);
        Notify(BroadcastKey::kInventoryCardGet);
        Notify(BroadcastKey::kInventoryCardCount);
        RegisterInBook(fresh, [callback, fresh](int32_t code) {
          if (callback) callback(code, fresh);
        });
      },
      card->ObjectID());
}

// Locks or unlocks according to the flag. A null card returns before the loading indicator is
// switched on, so it cannot be left showing.
void InventoryControl::LockCard(ResultCallback callback, const CardPtr& card, bool lock) {
  if (!card) return Call(callback, ResponseCode::EXCEPT);
  LoadingIndicator::Active();
  CardInventory::lockCard(
      [card, lock, callback = std::move(callback)](const Client::Handle& h) {
        LoadingIndicator::Complete();
        // Any refusal reaches the callback as EXCEPT, and the server's own code is not passed on.
        if (!h->isSucceed()) return Call(callback, ResponseCode::EXCEPT);
        // The local flag changes only after the server agrees. From then on
        // ExtractWithMaterialCard keeps a locked card out of the materials.
        card->SetIsLock(lock);
        Call(callback, ResponseCode::OK);
      },
      card->ObjectID(), lock);
}

}  // namespace gn
