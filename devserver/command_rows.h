#pragma once
// One function per command class; each adds its rows to the table. A new
// area adds its file with its function, declares it here and calls it from
// AddAllCommands in command_rows.cpp.

#include <cstdint>
#include <string>

#include "devserver/command_table.h"

namespace gn::devserver {

void AddAccountCommands(CommandTable& table);
void AddGameCommands(CommandTable& table);
// Game.getFavorites and Game.setFavorites (favorite_commands.cpp).
void AddFavoriteCommands(CommandTable& table);
void AddPlatformCommands(CommandTable& table);
void AddPromotionCommands(CommandTable& table);
void AddLoginChainCommands(CommandTable& table);
void AddLobbyCommands(CommandTable& table);
// Sign-up, address and password changes, leaving; `signUpDiamonds` free
// diamonds are the sign-up grant (membership_commands.cpp).
void AddMembershipCommands(CommandTable& table, int64_t signUpDiamonds);
// The address check of sign-ups and address changes.
bool IsValidEmailAddress(const std::string& address);

struct PlayerRow;
// The player's row with the free headphones regenerated up to now (kept).
PlayerRow Regenerated(const CommandCall& call, PlayerRow row);

class CardModule;
class Rankings;
// The monthly and world records of a song, from the plays kept.
void AddRecordCommands(CommandTable& table, Rankings& rankings);
// The stage starts and completions, which keep their plays in the rankings.
void AddPlayCommands(CommandTable& table, Rankings& rankings);
// The rows that grant cards as well.
void AddTutorialCommands(CommandTable& table, CardModule& cards);
// The store's rows; the card packs it sells are drawn into the player's cards.
void AddStoreCommands(CommandTable& table, CardModule& cards);
// The card book's rows, which read the player's cards.
void AddCardBookCommands(CommandTable& table, CardModule& cards);

}  // namespace gn::devserver
