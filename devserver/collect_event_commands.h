#pragma once
// The collect events of the stand-in server ("Promotion" class): per player
// and event the tickets, the premium openings of the current server day and
// the last premium opening, kept in SQLite. Events and prices come from the
// master data (the COLLECT rows of EventManagementData and CollectEventData),
// the boxes' contents from the content's "server/collect_boxes.json". The
// server checks every price, the cool-down and the daily cap itself; the
// client sends only the box's kind.

#include <cstdint>

namespace gn::devserver {

class CardModule;
class CommandTable;
struct CommandCall;

void AddCollectEventCommands(CommandTable& table, CardModule& cards);

// A standard play's completion during a running collect event adds the
// collect notes hit, at most the configured notes of its difficulty.
// Answers the tickets then held (0 outside a collect event). Runs inside the
// completion's transaction.
int64_t CollectTicketsAfterPlay(const CommandCall& call, int64_t owner, int64_t difficult, int64_t collected);

}  // namespace gn::devserver
