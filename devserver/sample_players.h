#pragma once
// The sample's seeded members: players who log in with an e-mail address and
// a password (content/players/players.json), each already past the tutorial
// and holding the cards the file lists, equipped or not, and the nickname
// tickets it gives (`nicknameChanger`, none when absent). A card marked
// `leader` is the leader card of the member's earlier plays, the one the
// rankings show for them until a play of theirs reports another. Seeded once
// per data folder, in one transaction, at the server's first start with the
// file.

#include <string>

namespace gn::devserver {

class CardModule;
class Rankings;

// Throws std::runtime_error naming the file and the record when the file is
// not a JSON array of players, a player lacks its nickname, address or
// password, a ticket count is no count of 0 or more, or a card is not a
// catalogue card at a grade of 0 to 4 and a level of 1 or more. Nothing is
// stored then.
void SeedSamplePlayers(CardModule& cards, Rankings& rankings, const std::string& path);

}  // namespace gn::devserver
