#pragma once
// The point rewards of the stand-in server: each player's points per reward
// (the store purchases linked to it, plus points granted through the test
// interface, less the claims), the claim of a full gauge (the reward's item,
// or for a card-choice reward the chosen card of the offered themes at the
// offered grade), and the limited card choice a player is offered once,
// taken through the mail's card-choice command with the message id -1.
// The card-choice settings of a reward come from the content's
// "server/point_rewards.json".

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/command_table.h"

struct sqlite3;

namespace gn::devserver {

class CardModule;

// Registers "Store" "getStoreCardPackPoint" and "getPointReward", and wraps
// "PostBox" "takeAttachmentSelectItem" (added before) for the message id -1.
void AddPointRewardCommands(CommandTable& table, CardModule& cards);

// The take of a mail whose attachment is a limited card choice: the card
// choice of the point reward `rewardCode` (its grade and themes) offered to
// the player at once, bound to the mail (its card chosen later through the
// mail's card-choice command with the mail's id), announced by the push
// "limitedSelectCard". False, with nothing offered, when that reward has no
// card choice. Runs inside the caller's transaction.
bool OfferMailCardChoice(const CommandCall& call, int64_t owner, int64_t mailId, int64_t rewardCode, bool isLimited,
                         CommandAnswer& answer);

// The test interface: adds points of a reward to the player.
void AddPointRewardPoints(sqlite3* db, int64_t owner, int64_t code, int64_t points);
// The test interface: queues a limited card choice for the player's next
// point-reward answer.
void QueueLimitedCardChoice(sqlite3* db, int64_t owner, int32_t grade, const std::vector<std::string>& themes,
                            bool isLimited);

}  // namespace gn::devserver
