/*
 * Turns selectable-card tickets into cards for two commands, one spending tickets the player holds
 * and one using up a mail. Both read the ticket from master data, narrow the card table to what it
 * offers, check the room, then spend and add the cards inside one transaction. A refusal is a
 * thrown CommandError, so an answer is built only after the transaction's work has run to its end.
 */
#include "devserver/select_item_commands.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/command_table.h"
#include "devserver/grant_module.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/request_json.h"
#include "devserver/sql.h"

namespace gn::devserver {
namespace {

constexpr int32_t kSelectCard = 16, kSelectArtist = 32, kSelectGroup = 33;
constexpr int32_t kSelectCardSelected = 17, kArtistSelected = 54, kGroupSelected = 55;
constexpr int32_t kNotEnoughRoom = -7010;
// The configuration keys of the tickets spent, R first: artist 200 to 204,
// group 205 to 209.
constexpr int32_t kArtistCountKey = 200, kGroupCountKey = 205;

// A number stored as a fraction is cut toward zero, so 2.9 reads as 2. A missing or non-numeric
// field gives nullopt, which lets each caller choose its own default.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
  return it->value.IsInt64() ? it->value.GetInt64() : static_cast<int64_t>(it->value.GetDouble());
}

std::string TextOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

bool FlagOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

// Being noreturn lets callers use a pointer right after its null check, and lets OfferedCard end
// without a return.
[[noreturn]] void Refuse(const char* why) { throw CommandError(kCodeExcept, why); }

// Strictly after the start and before the end; no end: always.
bool Within(const rapidjson::Value& row, const char* startKey, const char* endKey, int64_t now) {
  // The end is read first because without one the start is not looked at, even if it lies ahead.
  // With start 100 and end 200, 101 to 199 pass.
  const auto end = IntOf(row, endKey);
  if (!end) return true;
  return IntOf(row, startKey).value_or(0) < now && now < *end;
}

struct Ticket {
  int32_t code = 0;
  int32_t grade = 0;
  int32_t level = 1;
  std::vector<int64_t> groups;  // empty: every group
};

// The ticket of a code within its period; refused otherwise.
Ticket FindTicket(const CommandCall& call, int64_t code) {
  // Without master data every code counts as unknown. Offered, UsedCount and NewCard use
  // call.master unchecked, so they may run only after this lookup has succeeded.
  const rapidjson::Value* row = call.master ? call.master->Find("SelectCardData", code) : nullptr;
  if (!row) Refuse("no such ticket");
  if (!Within(*row, "startAt", "endAt", call.state.Now())) Refuse("the ticket is outside its period");
  Ticket t;
  t.code = static_cast<int32_t>(code);
  t.grade = static_cast<int32_t>(IntOf(*row, "grade").value_or(0));
  t.level = static_cast<int32_t>(IntOf(*row, "level").value_or(1));
  const std::string groups = TextOf(*row, "groupData");
  if (!groups.empty()) {
    // The groups are a JSON array kept as text, such as "[1,2,4]". An empty array leaves the list
    // empty and so means every group, like an absent text.
    rapidjson::Document doc;
    if (!ParseRequestJson(groups, doc) || !doc.IsArray()) Refuse("the ticket's groups are unreadable");
    for (const auto& g : doc.GetArray())
      if (g.IsInt64()) t.groups.push_back(g.GetInt64());
  }
  return t;
}

// The cards the ticket offers that can be taken now: of its groups,
// selectable, within their period; of `group` when given.
std::vector<const rapidjson::Value*> Offered(const CommandCall& call, const Ticket& t, std::optional<int64_t> group) {
  std::vector<const rapidjson::Value*> out;
  const int64_t now = call.state.Now();
  for (const rapidjson::Value* card : call.master->Rows("CardData")) {
    const int64_t cardGroup = IntOf(*card, "groupID").value_or(0);
    // A card without a group reads as group 0: it passes a ticket open to every group but fails
    // one that lists groups.
    if (!t.groups.empty() &&
        (cardGroup <= 0 || std::find(t.groups.begin(), t.groups.end(), cardGroup) == t.groups.end()))
      continue;
    if (group && cardGroup != *group) continue;
    if (!FlagOf(*card, "isSelect") || !Within(*card, "sellStartAt", "sellEndAt", now)) continue;
    out.push_back(card);
  }
  return out;
}

// The tickets an artist or group ticket of this code spends: the grade's
// configuration value (code 1 S, 2 A, 3 B, 4 C, any other R); 0 without it.
int64_t UsedCount(const CommandCall& call, int32_t firstKey, int32_t code) {
  // Artist ticket 3 reads key 200 + 3 = 203 and group ticket 4 reads 205 + 4 = 209; code 0 or 7
  // falls back to the first key itself.
  const int32_t key = firstKey + (code >= 1 && code <= 4 ? code : 0);
  const rapidjson::Value* row = call.master->Find("GameConfigData", key);
  return row ? IntOf(*row, "integerValue").value_or(0) : 0;
}

// A new card of the player at the ticket's grade and level, its stats within
// the stat-range row of that grade and level.
CardRow NewCard(const CommandCall& call, CardModule& cards, int64_t owner, int64_t cardId, const Ticket& t) {
  CardRow card;
  card.owner = owner;
  card.cardId = static_cast<int32_t>(cardId);
  card.grade = t.grade;
  card.level = std::max(1, t.level);
  // Grades lie five keys apart, counted from 0: grade 3 at level 1 is 1 + 15 - 1 = 15. At grade 4
  // both forms agree, 20 for level 1; the first form keeps higher grades on the rows of grade 4.
  const int64_t key = t.grade >= 4 ? card.level + 19 : card.level + t.grade * 5 - 1;
  if (const rapidjson::Value* range = call.master->Find("CardBalanceData", key)) {
    // Score is drawn before energy; with a fixed seed, swapping the draws would change the cards
    // produced.
    card.score = cards.Random().Between(static_cast<int32_t>(IntOf(*range, "minScore").value_or(0)),
                                        static_cast<int32_t>(IntOf(*range, "maxScore").value_or(0)));
    card.energy = cards.Random().Between(static_cast<int32_t>(IntOf(*range, "minEnergy").value_or(0)),
                                         static_cast<int32_t>(IntOf(*range, "maxEnergy").value_or(0)));
  }
  card.createdAt = cards.NowMs();
  return cards.Add(card);
}

// Judges the whole grant at once, so a group is never granted in part. With room for 200 and 197
// owned, adding 3 passes and adding 4 throws.
void CheckRoom(CardModule& cards, int64_t owner, size_t adding) {
  GrantModule grants(cards);
  const int64_t owned = static_cast<int64_t>(cards.Cards(owner).size());
  if (owned + static_cast<int64_t>(adding) > grants.InventoryRoom(owner)) throw CommandError(kNotEnoughRoom, "no room");
}

CommandAnswer GrantAnswer(const char* tag, int32_t kind, const std::vector<CardRow>& added) {
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  w.StartObject();
  j.Key("tag");
  j.String(tag);
  j.Key("item");
  w.Int(kind);
  j.Key("quantity");
  w.Int(static_cast<int>(added.size()));
  j.Key("context");
  const std::string context = CardModule::CardListJson(added);
  // The list is already JSON text; written as a string it would arrive quoted and escaped instead
  // of as an array.
  w.RawValue(context.c_str(), context.size(), rapidjson::kArrayType);
  w.EndObject();
  w.EndArray();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// One offered card of the chosen code; refused when the ticket does not offer it.
const rapidjson::Value& OfferedCard(const CommandCall& call, const Ticket& t, int64_t cardCode) {
  // Searching the offered cards, not the whole table, is what applies the groups, the selectable
  // flag and the period to the client's choice. The returned reference is to the master row, so it
  // outlives this temporary list of pointers.
  for (const rapidjson::Value* card : Offered(call, t, std::nullopt))
    if (IntOf(*card, "code").value_or(-1) == cardCode) return *card;
  Refuse("the ticket does not offer the card");
}

// [user, token, store code, card or group code]
CommandAnswer SelectItem(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(4);
  const PlayerRow player = call.User();
  const int64_t storeCode = call.Int(2);
  const int64_t chosen = call.Int(3);
  const rapidjson::Value* row = call.master ? call.master->Find("SpecialStoreData", storeCode) : nullptr;
  if (!row) Refuse("no such store item");
  const int32_t kind = static_cast<int32_t>(IntOf(*row, "itemCategory").value_or(0));
  const Ticket ticket = FindTicket(call, IntOf(*row, "itemDetailCode").value_or(-1));
  std::vector<CardRow> added;
  cards.InOneTransaction([&] {
    // The player's tickets wherever they came from: bought, won, mailed or rewarded.
    GrantModule tickets(cards);
    const int64_t held = tickets.HeldTickets(player.objectId, kind, ticket.code);
    if (kind == kSelectCard) {
      const rapidjson::Value& card = OfferedCard(call, ticket, chosen);
      if (held < 1) Refuse("no ticket held");
      CheckRoom(cards, player.objectId, 1);
      tickets.SpendTickets(player.objectId, kind, ticket.code, 1);
      added.push_back(NewCard(call, cards, player.objectId, IntOf(card, "code").value_or(0), ticket));
      // Leaves only the lambda; the answer is still built below.
      return;
    }
    if (kind != kSelectArtist && kind != kSelectGroup) Refuse("no selectable-card ticket");
    // The price of the whole take, not of each card: a count of 5 is spent whether the group
    // yields two cards or four.
    const int64_t used = UsedCount(call, kind == kSelectArtist ? kArtistCountKey : kGroupCountKey, ticket.code);
    if (held < used) Refuse("not enough tickets held");
    const std::vector<const rapidjson::Value*> offered = Offered(call, ticket, chosen);
    // Past this point there is at least one artist, so the upper bound of the random index below
    // cannot fall to -1.
    if (offered.empty()) Refuse("the ticket offers no card of the group");
    // The artists the ticket offers cards of, in table order.
    std::vector<int64_t> artists;
    for (const rapidjson::Value* card : offered) {
      const int64_t artist = IntOf(*card, "artistID").value_or(0);
      if (std::find(artists.begin(), artists.end(), artist) == artists.end()) artists.push_back(artist);
    }
    // Drawing the artist first and the card later gives artists equal weight however many cards
    // they have. If one artist has three cards and another has one, an even draw picks the second
    // half the time, not a quarter.
    if (kind == kSelectArtist)
      artists = {artists[static_cast<size_t>(cards.Random().Between(0, static_cast<int32_t>(artists.size()) - 1))]};
    // Follows the narrowing above because the number of artists is now the number of cards to be
    // added.
    CheckRoom(cards, player.objectId, artists.size());
    tickets.SpendTickets(player.objectId, kind, ticket.code, used);
    for (int64_t artist : artists) {
      // Cannot end up empty, since every artist in the list was taken from an offered card with
      // the same default of 0.
      std::vector<const rapidjson::Value*> own;
      for (const rapidjson::Value* card : offered)
        if (IntOf(*card, "artistID").value_or(0) == artist) own.push_back(card);
      const rapidjson::Value* pick =
          own[static_cast<size_t>(cards.Random().Between(0, static_cast<int32_t>(own.size()) - 1))];
      added.push_back(NewCard(call, cards, player.objectId, IntOf(*pick, "code").value_or(0), ticket));
    }
  });
  const int32_t grantKind = kind == kSelectCard ? kSelectCardSelected : kind == kSelectArtist ? kArtistSelected : kGroupSelected;
  return GrantAnswer("selectItem", grantKind, added);
}

// [user, token, mail id, card code, limited flag (ignored: the stored mail's holds)]
CommandAnswer TakeAttachmentSelectItem(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(5);
  const PlayerRow player = call.User();
  const int64_t mailId = call.Int(2);
  const int64_t cardCode = call.Int(3);
  call.Flag(4);
  std::vector<CardRow> added;
  cards.InOneTransaction([&] {
    sqlite3* db = call.state.db();
    // Open, or taken as a ticket awaiting its card (state 3); not expired.
    sql::Statement s = sql::Prepare(db,
                                    "SELECT provide_item, provide_item_sub FROM mail WHERE mail_id = ? AND object_id = ?"
                                    " AND state IN (0, 3) AND (is_limited = 0 OR expired_at > ?)");
    sqlite3_bind_int64(s.get(), 1, mailId);
    // Matching the owner in the query makes another player's mail look the same as a missing one.
    sqlite3_bind_int64(s.get(), 2, player.objectId);
    sqlite3_bind_int64(s.get(), 3, call.state.Now());
    if (sqlite3_step(s.get()) != SQLITE_ROW) Refuse("no such mail of the player");
    if (sqlite3_column_type(s.get(), 0) == SQLITE_NULL || sqlite3_column_int(s.get(), 0) != kSelectCard)
      Refuse("the mail holds no selectable-card ticket");
    const std::string sub = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    int64_t ticketCode = -1;
    try {
      // Text that is no number, or is too large, makes stoll throw, and the catch turns that into
      // a refusal. Empty text becomes -1 and is left to the ticket lookup.
      ticketCode = sub.empty() ? -1 : std::stoll(sub);
    } catch (const std::exception&) {
      Refuse("the mail's ticket is unreadable");
    }
    const Ticket ticket = FindTicket(call, ticketCode);
    const rapidjson::Value& card = OfferedCard(call, ticket, cardCode);
    CheckRoom(cards, player.objectId, 1);
    // State 1 is outside the states the query above accepts, so repeating the request finds no
    // mail. The mail id alone is enough here because the query has already matched the owner, and
    // the update waits until all checks have passed.
    sql::Statement taken = sql::Prepare(db, "UPDATE mail SET state = 1 WHERE mail_id = ?");
    sqlite3_bind_int64(taken.get(), 1, mailId);
    sql::StepDone(db, taken.get());
    added.push_back(NewCard(call, cards, player.objectId, IntOf(card, "code").value_or(0), ticket));
  });
  return GrantAnswer("takeAttachmentSelectItem", kSelectCardSelected, added);
}

}  // namespace

void AddSelectItemCommands(CommandTable& table, CardModule& cards) {
  // The handlers keep a reference to the card module, so it must outlive the table's use of them.
  table.Add("Store", "selectItem", [&cards](const CommandCall& c) { return SelectItem(c, cards); });
  table.Add("PostBox", "takeAttachmentSelectItem",
            [&cards](const CommandCall& c) { return TakeAttachmentSelectItem(c, cards); });
}

}  // namespace gn::devserver
