#pragma once
// The mail box and the operator's news and notices: SQLite tables of the
// server notices (with their version), the news items, the welcome mails and
// every player's mails, filled from the content folder's "server/" files at
// start (inserted or updated by id, so a restart keeps the players' mails),
// and the rows of "PostBox" and "Promotion.getNewsData" computed from them.

#include <string>

namespace gn::devserver {

class CardModule;
class CommandTable;
class PlayerState;

// Reads server/notices.json, server/news.json, server/update_notices.json and server/welcome_mails.json
// of the content folder (a missing file changes nothing). A changed notice
// list raises the notice version (kept below 32768). Throws
// std::runtime_error naming the file for a file it cannot read.
void LoadServerContent(PlayerState& state, const std::string& contentFolder);

// Taking a mail applies its grant to the player's state through the grant
// module (the card packs drawn by `cards`).
void AddPostBoxCommands(CommandTable& table, CardModule& cards);

// The notice part of an answer, as the notice pull gives it:
// "simpleNotice":[the notices in force],"version":N (members only, no braces).
std::string NoticeMembers(PlayerState& state);

// The update notices whose window has not ended, in code order, as the JSON
// array of their rows (the client's wire keys).
std::string CurrentUpdateNotices(PlayerState& state);

}  // namespace gn::devserver
