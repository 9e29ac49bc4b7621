#pragma once
// One function per command class; each adds its rows to the table. A new
// area adds its file with its function, declares it here and calls it from
// AddAllCommands in command_rows.cpp.

#include <cstdint>
#include <optional>
#include <string>

#include "devserver/command_table.h"

struct sqlite3;

namespace gn::devserver {

void AddAccountCommands(CommandTable& table);
// The profile pictures bought, bought and worn (profile_commands.cpp).
void AddProfileCommands(CommandTable& table);
// The picture the player wears, or none.
std::optional<int32_t> WornProfileCode(sqlite3* db, int64_t owner);
void AddGameCommands(CommandTable& table);
// Game.getFavorites and Game.setFavorites (favorite_commands.cpp).
void AddFavoriteCommands(CommandTable& table);
void AddPlatformCommands(CommandTable& table);
void AddPromotionCommands(CommandTable& table);
// The intensify rates of the game-master events in force, as the client
// reads them from the event list: 1.0 and 1.0, then the value of the last
// type-1 event (the success rate) and of the last type-2 event (the price
// rate). Brings the kept events in line with the content's file first, so
// it must run outside a transaction.
struct IntensifyRates {
  double probability = 1.0;
  double price = 1.0;
};
IntensifyRates IntensifyEventRates(const CommandCall& call);
void AddLoginChainCommands(CommandTable& table);
void AddLobbyCommands(CommandTable& table);
// The gift flow's receiver lookup by nickname (gift_lookup_commands.cpp).
void AddGiftLookupCommands(CommandTable& table);
class CardModule;
struct RewardSettings;
// Sign-up, address and password changes, leaving (membership_commands.cpp).
// The sign-up grants the reward settings' sign-up grants through the grant
// module, or `signUpDiamonds` free diamonds when the settings list none.
void AddMembershipCommands(CommandTable& table, CardModule& cards, const RewardSettings& settings,
                           int64_t signUpDiamonds);
// The address check of sign-ups and address changes.
bool IsValidEmailAddress(const std::string& address);

struct PlayerRow;
// The player's row with the free headphones regenerated up to now (kept).
PlayerRow Regenerated(const CommandCall& call, PlayerRow row);
class JsonText;
class Wallet;
// The player record of a login answer, with the wallet's balances at now.
void WritePlayer(JsonText& j, const PlayerRow& row, int64_t now, const Wallet& wallet, sqlite3* db);

class Rankings;
// The monthly and world records of a song, from the plays kept.
void AddRecordCommands(CommandTable& table, Rankings& rankings);
// The stage starts and completions, which keep their plays in the rankings
// and grant their rewards by the reward settings.
void AddPlayCommands(CommandTable& table, Rankings& rankings, CardModule& cards, RewardSettings settings);
// The weekly league's rows (league_commands.cpp), read from the plays kept;
// with `seedRivals` the sample rivals join the first group formed in a week.
void AddLeagueCommands(CommandTable& table, const Rankings& rankings, bool seedRivals);
// Marks a seeded sample rival for the league's groups.
void MarkLeagueRival(sqlite3* db, int64_t objectId);
// The start of the league week holding the time: Monday 00:00 at UTC+9.
int64_t LeagueWeekStartMs(int64_t nowMs);
// The rows that grant cards as well.
void AddTutorialCommands(CommandTable& table, CardModule& cards);
// The store's rows; the card packs it sells are drawn into the player's cards.
void AddStoreCommands(CommandTable& table, CardModule& cards);
// The card book's rows, which read the player's cards.
void AddCardBookCommands(CommandTable& table, CardModule& cards);
// The ad settings and ad rewards (promotion_commands.cpp); they replace the
// lobby's empty answer of the settings.
void AddAdCommands(CommandTable& table, CardModule& cards);

}  // namespace gn::devserver
