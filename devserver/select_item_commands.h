#pragma once
// The takes of selectable-card tickets: "Store.selectItem" spends held
// tickets of a special-store item (a single-card ticket for the chosen card,
// an artist ticket for one card of the chosen group, a group ticket for one
// card per member), and "PostBox.takeAttachmentSelectItem" takes the chosen
// card of a mail's ticket. The server trusts none of what the client names:
// the ticket comes from its store row or its stored mail, the card must be
// one the ticket offers (selectable, within its period, of the chosen
// group) and the tickets must be held; otherwise -1000 and nothing changes.

namespace gn::devserver {

class CardModule;
class CommandTable;

void AddSelectItemCommands(CommandTable& table, CardModule& cards);

}  // namespace gn::devserver
