#pragma once
// The launch-link rewards of the stand-in server: a table of reward keys
// (content "server/url_rewards.json": each key with its mail's subject and
// text and its grants) kept in SQLite, and the players' claims. A key's
// reward is claimed once per account and arrives as mails, one per grant.

namespace gn::devserver {

class CommandTable;

// KelmaCmd.takeURLSchemeReward.
void AddUrlRewardCommands(CommandTable& table);

}  // namespace gn::devserver
