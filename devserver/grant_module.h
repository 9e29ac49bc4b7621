#pragma once
// The grants of the stand-in server: one grant of a kind and quantity applied
// to the player's SQLite state and answered as the RecentProvide record the
// client reads. Currencies and changers go into the wallet (paid and free
// kinds apart), inventory room into the wallet's expansion count, card packs
// are drawn by the card module (the cards that do not fit the player's
// inventory room go, with the rest of their pack, into one mail of the
// player), selectable-card and jump-up tickets into the held-items table,
// profile pictures into the owned pictures.
// Callers run it inside their command's transaction.

#include <cstdint>
#include <optional>
#include <string>

#include "devserver/command_table.h"

namespace gn::devserver {

class CardModule;

class GrantModule {
 public:
  // The push that tells the client a card pack went to the mail box.
  static constexpr const char* kPostBoxPush = "sendCardPackInPostBox";
  // The mail subject the client reads as the inventory-full mail.
  static constexpr const char* kInventoryFullSubject = "Locale@1";

  explicit GrantModule(CardModule& cards);

  struct Outcome {
    std::string recentProvide;  // the RecentProvide JSON object
    bool sentToPostBox = false;
  };
  // Applies the grant; `code` names the ticket (selectable and jump-up
  // kinds), the profile image, or the material card a material pack holds
  // (0: drawn among the material cards). Kinds it does not deliver answer a record
  // without context and change nothing.
  Outcome Grant(int64_t owner, const std::string& tag, int32_t kind, int32_t quantity, int32_t code = 0);
  // Adds the push to an answer when some grant of it went to the mail box.
  static void AddPushes(CommandAnswer& answer, bool sentToPostBox);

  // Whether a grant of the kind draws cards into the player's inventory.
  static bool DrawsCards(int32_t kind);
  // The granted tickets of a kind and code (mails, rewards); 0 when none.
  int64_t HeldCount(int64_t owner, int32_t kind, int32_t code) const;
  // Every ticket of a kind and code the player holds: those granted and
  // those bought in the store or won in collect events.
  int64_t HeldTickets(int64_t owner, int32_t kind, int32_t code) const;
  // Spends `count` of them, the granted ones first; spends nothing and
  // answers false when fewer are held.
  bool SpendTickets(int64_t owner, int32_t kind, int32_t code, int64_t count);
  // The player's inventory room: the player's base room and the expansions.
  int32_t InventoryRoom(int64_t owner) const;

 private:
  std::string PackGrant(int64_t owner, const std::string& tag, int32_t kind, int32_t quantity, int32_t code,
                        bool& mailed);
  CardModule& cards_;
};

}  // namespace gn::devserver
