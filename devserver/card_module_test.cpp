// The stand-in server's cards: the card-pack draw against its weights, the
// card table's rising ids, and the card-list row with its token check.

#include "devserver/card_module.h"
#include "devserver/wallet.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// The fixed instant, in Unix ms, that the draw tests pass as `nowMs` and the stored cards carry as
// `createdAt`. Master() sets sale windows one millisecond to either side of it, so the draw tests
// do not depend on the machine's clock.
constexpr int64_t kNow = 1'800'000'000'000;

// The 0.999 quantile of chi-square with k degrees of freedom (Wilson and
// Hilferty; within a few per cent from 3 degrees up).
double ChiSquare999(int k) {
  const double z = 3.090232;
  const double a = 2.0 / (9.0 * k);
  return k * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

// Each observed count within 5 standard deviations of N x p, and the
// chi-square statistic below its 0.999 quantile.
void ExpectFits(const std::map<int32_t, int64_t>& observed, const std::map<int32_t, double>& weights, int64_t n,
                const char* what) {
  double total = 0;
  for (const auto& [key, w] : weights) total += w;
  double chi = 0;
  int cells = 0;
  for (const auto& [key, w] : weights) {
    // A key of weight 0 must not be drawn even once. It also has to stay out of the statistic,
    // where its expected count of 0 would be a divisor.
    if (w <= 0) {
      EXPECT_EQ(observed.count(key), 0u) << what << " " << key;
      continue;
    }
    const double p = w / total;
    const double expected = static_cast<double>(n) * p;
    // Binomial deviation of one cell. Card 100 has 10 of the 50 shares in Master(), so p = 0.2,
    // 20,000 of 100,000 draws are expected, sd is about 126 and the count may be off by some 632.
    const double sd = std::sqrt(static_cast<double>(n) * p * (1 - p));
    // The count test comes first because at() throws for a key that was never drawn; a missing key
    // is simply 0 draws and then fails the bound below.
    const double got = observed.count(key) ? static_cast<double>(observed.at(key)) : 0.0;
    EXPECT_LT(std::abs(got - expected), 5 * sd) << what << " " << key;
    chi += (got - expected) * (got - expected) / expected;
    ++cells;
  }
  // The loop above walks the weights, so it cannot notice a drawn key that has no weight. This one
  // catches such keys, for example a card outside its sale window.
  for (const auto& [key, count] : observed) EXPECT_TRUE(weights.count(key)) << what << " drew " << key;
  // The counts add up to n, so one cell is determined by the others: eight cards give 7 degrees of
  // freedom. This catches many small deviations that each pass the 5 sd bound.
  EXPECT_LT(chi, ChiSquare999(cells - 1)) << what;
}

// A catalogue small enough to work out by hand. The eight ordinary cards on sale share 50 in
// total, so a share of 0.5 still means 1,000 of 100,000 draws; the cards that must stay out carry
// large percentages, apart from 110, so that a wrong filter shows up at once.
CardMaster Master() {
  CardMaster m;
  const double shares[] = {10, 5, 5, 2.5, 1, 0.5, 20, 6};
  for (int i = 0; i < 8; ++i) m.cards.push_back({100 + i, shares[i], false, std::nullopt, std::nullopt});
  // The window closes one millisecond before kNow and, on the next line, opens one millisecond
  // after it, which tests both edges as tightly as the unit allows.
  m.cards.push_back({108, 50, false, kNow - 100'000, kNow - 1});    // its sale has ended
  m.cards.push_back({109, 50, false, kNow + 1, std::nullopt});      // not on sale yet
  m.cards.push_back({110, 0, false, std::nullopt, std::nullopt});   // never in a pack
  m.cards.push_back({900, 40, true, std::nullopt, std::nullopt});   // materials
  m.cards.push_back({901, 25, true, std::nullopt, std::nullopt});
  // Only level 1 rows are needed: the key level + grade x 5 - 1 becomes grade x 5. Grade 2 gets
  // row 10 with score 21 to 25 and energy 22 to 23. The ranges of two grades never overlap, so
  // stats taken from the wrong grade's row fall outside the bounds.
  for (int grade = 0; grade < 5; ++grade)
    m.balance[grade * 5] = {10 * grade + 1, 10 * grade + 5, 10 * grade + 2, 10 * grade + 3};
  // Weights by grade index 0 to 4. The 0 entries matter as much as the others: a normal pack must
  // never give grade 4, and a premium pack never grade 0.
  m.packGrades["normal"] = {60, 30, 9, 1, 0};
  m.packGrades["premium"] = {0, 50, 35, 13, 2};
  m.packGrades["material"] = {100, 0, 0, 0, 0};
  return m;
}

TEST(CardPackDrawTest, CardsAndGradesFollowTheirWeights) {
  const CardMaster master = Master();
  for (const char* pack : {"normal", "premium"}) {
    // A new generator with the same seed for each pack, so the premium result does not depend on
    // how many numbers the normal pack used up.
    CardPackDraw draw(uint64_t{20260101});
    constexpr int64_t kDraws = 100'000;
    const auto cards = draw.Draw(master, pack, kDraws, kNow);
    std::map<int32_t, int64_t> byCard, byGrade;
    for (const CardRow& c : cards) {
      ++byCard[c.cardId];
      ++byGrade[c.grade];
      ASSERT_EQ(c.level, 1);
      // at() throws for a grade without a row, so a grade outside 0 to 4 fails the test here
      // instead of being compared with made-up bounds.
      const auto& row = master.balance.at(c.grade * 5);
      ASSERT_GE(c.score, row.minScore);
      ASSERT_LE(c.score, row.maxScore);
      ASSERT_GE(c.energy, row.minEnergy);
      ASSERT_LE(c.energy, row.maxEnergy);
    }
    std::map<int32_t, double> cardWeights;
    // Only the first eight cards get a weight. A draw of any other code then has no entry and
    // fails in ExpectFits.
    for (int i = 0; i < 8; ++i) cardWeights[master.cards[i].code] = master.cards[i].percentage;
    ExpectFits(byCard, cardWeights, kDraws, pack);  // 108, 109, 110 and the materials never
    std::map<int32_t, double> gradeWeights;
    // The grade table is read by position, the same index that CardRow::grade holds, so grade and
    // weight line up without a translation.
    for (int g = 0; g < 5; ++g) gradeWeights[g] = master.packGrades.at(pack)[static_cast<size_t>(g)];
    ExpectFits(byGrade, gradeWeights, kDraws, pack);
  }
  CardPackDraw draw(uint64_t{7});
  std::map<int32_t, int64_t> materials;
  for (const CardRow& c : draw.Draw(master, "material", 20'000, kNow)) ++materials[c.cardId];
  // Material cards compete only with each other: 40 of 65 shares makes about 12,308 of the 20,000
  // draws for card 900.
  ExpectFits(materials, {{900, 40}, {901, 25}}, 20'000, "material");
  // "golden" has no entry in packGrades, which must end in an exception and not in an empty or
  // default pack.
  EXPECT_THROW(draw.Draw(master, "golden", 1, kNow), std::runtime_error);
}

// Two generators with equal seeds, each given its own copy of the master data, must agree card by
// card. Comparing the score as well as the card id covers the numbers used after the card has been
// picked.
TEST(CardPackDrawTest, TheSameSeedDrawsTheSameCards) {
  CardPackDraw a(uint64_t{99}), b(uint64_t{99});
  const auto x = a.Draw(Master(), "normal", 50, kNow);
  const auto y = b.Draw(Master(), "normal", 50, kNow);
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i].cardId, y[i].cardId);
    EXPECT_EQ(x[i].score, y[i].score);
  }
}

// The same key goes into the server's configuration and, with kIv, into SealBody, so the server
// can open what Post seals.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

// Fixture that talks to a DevServer in process through HandleGame, as a client would, while the
// tests reach its state and cards directly to set up and check. GoogleTest builds a new fixture
// for each test, so each one has its own server object.
class CardRows : public ::testing::Test {
 protected:
  // The configuration is filled in a lambda because server_ has to be built in the initializer
  // list. The answers are left unencrypted so that Post can parse the body as it comes; requests
  // are still sealed.
  explicit CardRows(std::string masterFolder = {}) : server_([&] {
      DevServerConfig config;
      config.key = kKey;
      config.encryptAnswers = false;
      config.masterFolder = masterFolder;
      return config;
    }()) {}
  // `params` is pasted in as raw JSON and must be a complete array. The returned document owns its
  // values: a chained Post(...)["code"].GetInt() reads before the temporary goes, but a reference
  // into the result needs the document kept in a named variable.
  rapidjson::Document Post(const std::string& params, const std::string& method = "getCardList",
                           const std::string& clazz = "CardInventory") {
    const std::string envelope = R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    return doc;
  }
  // Every call on a player's behalf starts with id and token: id 7 with token abc gives [7,"abc"].
  static std::string Prefix(const PlayerRow& row) {
    return "[" + std::to_string(row.objectId) + ",\"" + row.accessToken + "\"]";
  }
  // The user prefix with one more parameter (a JSON value).
  static std::string With(const PlayerRow& row, const std::string& param) {
    return "[" + std::to_string(row.objectId) + ",\"" + row.accessToken + "\"," + param + "]";
  }
  rapidjson::Document Book(const PlayerRow& row, int64_t target) {
    // `row` is the caller who signs the request and `target` the player whose book is read; the
    // two may differ.
    return Post(With(row, std::to_string(target)), "getList", "CardBook");
  }
  int32_t Regist(const PlayerRow& row, const std::string& listText) {
    // The list travels as a JSON string, not as an array: [7,"abc","[3,4]"]. A malformed list
    // therefore leaves the envelope valid and reaches the parsing of the list itself.
    return Post(With(row, "\"" + listText + "\""), "regist", "CardBook")["code"].GetInt();
  }
  DevServer server_;
};

TEST_F(CardRows, TheCardListAnswersTheOwnCardsInIdOrderAndRefusesAnotherToken) {
  const PlayerRow me = server_.State().CreatePlayer();
  const PlayerRow other = server_.State().CreatePlayer();
  EXPECT_EQ(Post(Prefix(me))["result"].GetArray().Size(), 0u);  // none yet: an empty array

  // 2^53 + 1 = 9007199254740993 is the first whole number a double cannot hold. An id that passed
  // through a double anywhere on its way would come back as ...992 and fail the comparison below.
  constexpr int64_t kAbove = (int64_t{1} << 53) + 1;
  server_.Cards().SetNextObjectId(kAbove);
  CardModule& cards = server_.Cards();
  // The fields are given by position: object id, owner, card id, grade, level, score, energy,
  // isEquip, isLock, createdAt. The object id is left at 0 because Add assigns it.
  cards.Add({0, me.objectId, 100, 4, 50, 150, 140, true, false, kNow});
  cards.Add({0, other.objectId, 101, 0, 1, 1, 1, false, false, kNow});
  cards.Add({0, me.objectId, 102, 1, 3, 20, 21, false, true, kNow});
  cards.SetNextObjectId(5);  // never backwards

  // Kept in a variable because `list` below refers into this document.
  rapidjson::Document answer = Post(Prefix(me));
  ASSERT_EQ(answer["code"].GetInt(), kCodeOk);
  const auto& list = answer["result"];
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list[0]["objectID"].GetInt64(), kAbove);
  // One sequence serves all players: the other player's card took kAbove + 1, so the owner's
  // second card is two above the first.
  EXPECT_EQ(list[1]["objectID"].GetInt64(), kAbove + 2);
  EXPECT_EQ(list[0]["grade"].GetInt(), 4);
  EXPECT_TRUE(list[0]["isEquip"].GetBool());
  EXPECT_TRUE(list[1]["isLock"].GetBool());
  EXPECT_EQ(list[1]["energy"].GetInt(), 21);
  // Shows that the earlier call with 5 had no effect: the sequence goes on after the three cards
  // already stored.
  EXPECT_EQ(cards.Add({0, me.objectId, 103, 0, 1, 1, 1, false, false, kNow}).objectId, kAbove + 3);

  // A valid token of the wrong player gets the token code, while a request with no token at all,
  // two lines down, gets the general kCodeExcept.
  const std::string stolen = "[" + std::to_string(me.objectId) + ",\"" + other.accessToken + "\"]";
  EXPECT_EQ(Post(stolen)["code"].GetInt(), kCodeAccessTokenUnvalidate);
  EXPECT_EQ(Post("[" + std::to_string(me.objectId) + "]")["code"].GetInt(), kCodeExcept);
}

// The card book holds each registered card kind once, at the highest grade
// registered; a list naming a card the player does not own, or no list at
// all, registers nothing.
TEST_F(CardRows, TheCardBookKeepsEachKindAtItsHighestGradeAndOnlyFromOwnCards) {
  const PlayerRow me = server_.State().CreatePlayer();
  const PlayerRow other = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  const int64_t low = cards.Add({0, me.objectId, 100, 1, 1, 1, 1, false, false, kNow}).objectId;
  const int64_t high = cards.Add({0, me.objectId, 100, 3, 1, 1, 1, false, false, kNow}).objectId;
  const int64_t second = cards.Add({0, me.objectId, 205, 0, 1, 1, 1, false, false, kNow}).objectId;
  const int64_t theirs = cards.Add({0, other.objectId, 300, 4, 1, 1, 1, false, false, kNow}).objectId;
  EXPECT_EQ(Book(me, me.objectId)["result"].Size(), 0u);

  // The size is above 1 once an id follows the opening bracket, so the comma is written from the
  // second id on; no ids give [].
  const auto list = [](std::initializer_list<int64_t> ids) {
    std::string text = "[";
    for (int64_t id : ids) text += (text.size() > 1 ? "," : "") + std::to_string(id);
    return text + "]";
  };
  EXPECT_EQ(Regist(me, list({high, second})), kCodeOk);
  EXPECT_EQ(Regist(me, list({low})), kCodeOk);  // a lower grade lowers nothing
  // An owned card beside another player's, a cut-off array, an object in place of an array, and a
  // good array with trailing text. The two-row check below shows that card kind 300 did not get
  // in.
  for (const std::string& bad : {list({second, theirs}), std::string("[1,"), std::string("{}"), list({low}) + "x"})
    EXPECT_EQ(Regist(me, bad), kCodeExcept) << bad;

  rapidjson::Document book = Book(other, me.objectId);  // another player's book may be read
  ASSERT_EQ(book["code"].GetInt(), kCodeOk);
  const auto& rows = book["result"];
  ASSERT_EQ(rows.Size(), 2u);
  // Kind 100 was registered at grade 3 and then offered at grade 1, yet the row still says 3.
  EXPECT_EQ(rows[0]["cardID"].GetInt(), 100);
  EXPECT_EQ(rows[0]["grade"].GetInt(), 3);
  EXPECT_EQ(rows[1]["cardID"].GetInt(), 205);
  EXPECT_GT(rows[1]["createdAt"].GetInt64(), 0);
  EXPECT_EQ(Book(other, other.objectId)["result"].Size(), 0u);
  // An existing player without registrations answers an empty list, as just above; an id that
  // belongs to nobody is an error.
  EXPECT_EQ(Book(me, 999999)["code"].GetInt(), kCodeNotExistUser);
}

// The operations trust none of the client's values: another player's card,
// rates of no event in force, a repeated material and a bundle above 100 are
// refused, and a refused call changes nothing.
class CardOperationRows : public CardRows {
 protected:
  // The operations need a real catalogue, so the server gets the content folder. The card ids used
  // in the tests below, such as 111 to 113 for one artist or 9001 for a material, rely on that
  // content.
  CardOperationRows() : CardRows(GN_CONTENT_DATA_DIR) {}
};

TEST_F(CardOperationRows, RefusedOperationsChangeNothing) {
  const PlayerRow me = server_.State().CreatePlayer();
  const PlayerRow other = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  const int64_t target = cards.Add({0, me.objectId, 111, 0, 1, 10, 10, false, false, kNow}).objectId;
  const int64_t mine = cards.Add({0, me.objectId, 121, 0, 1, 10, 10, false, false, kNow}).objectId;
  const int64_t theirs = cards.Add({0, other.objectId, 131, 0, 1, 10, 10, false, false, kNow}).objectId;
  const int64_t locked = cards.Add({0, me.objectId, 122, 0, 1, 10, 10, false, true, kNow}).objectId;
  const int64_t equipped = cards.Add({0, me.objectId, 132, 0, 1, 10, 10, true, false, kNow}).objectId;
  // Enough balance for every list tried, at 100 for a grade 0 material, so that no refusal can
  // come from a lack of points.
  Wallet(server_.State().db()).Set(me.objectId, "freeRhythmPoint", 5000);
  // Without brackets, unlike Prefix, so that each call can append its own parameters.
  const std::string prefix = std::to_string(me.objectId) + ",\"" + me.accessToken + "\"";
  // The ids are sent as a quoted string, and the two rates as bare numbers, success rate first and
  // price rate second.
  auto intensify = [&](const std::string& ids, const std::string& rates) {
    return Post("[" + prefix + "," + std::to_string(target) + ",\"" + ids + "\"," + rates + "]", "intensify")["code"]
        .GetInt();
  };
  struct Case {
    std::string ids, rates;
    int32_t code;
  };
  // The bad card mostly stands beside the usable `mine`: a server that consumed materials while
  // still checking the list would lose `mine`, and the Find calls after the loop would show it.
  // With no event in force the rates must be 1.0 and 1.0, and another value has its own code,
  // -9014.
  const std::vector<Case> cases = {
      {"[" + std::to_string(theirs) + "]", "1.0,1.0", kCodeExcept},
      {"[" + std::to_string(mine) + "," + std::to_string(mine) + "]", "1.0,1.0", kCodeExcept},
      {"[" + std::to_string(target) + "]", "1.0,1.0", kCodeExcept},
      {"[" + std::to_string(mine) + "," + std::to_string(locked) + "]", "1.0,1.0", kCodeExcept},
      {"[" + std::to_string(mine) + "," + std::to_string(equipped) + "]", "1.0,1.0", kCodeExcept},
      {"[" + std::to_string(mine) + "]", "1.5,1.0", -9014},
      {"[" + std::to_string(mine) + "]", "1.0,30", -9014},
      {"[]", "1.0,1.0", kCodeExcept},
      {"not ids", "1.0,1.0", kCodeExcept},
  };
  for (const Case& c : cases) EXPECT_EQ(intensify(c.ids, c.rates), c.code) << c.ids << " " << c.rates;
  for (int64_t id : {mine, locked, equipped}) EXPECT_TRUE(cards.Find(me.objectId, id));
  EXPECT_EQ(cards.Find(me.objectId, target)->level, 1);
  EXPECT_EQ(Wallet(server_.State().db()).Get(me.objectId, "freeRhythmPoint"), 5000);

  EXPECT_EQ(Post("[" + prefix + "," + std::to_string(theirs) + "]", "sell")["code"].GetInt(), kCodeExcept);
  EXPECT_EQ(Post("[" + prefix + "," + std::to_string(theirs) + ",true]", "lock")["code"].GetInt(), kCodeExcept);
  // 101 ids, one more than a bundle may hold; the closing bracket is added in the call.
  std::string many = "[";
  for (int i = 0; i < 101; ++i) many += (i ? "," : "") + std::to_string(mine);
  EXPECT_EQ(Post("[" + prefix + ",\"" + many + "]\"]", "sells")["code"].GetInt(), kCodeExcept);
  EXPECT_TRUE(cards.Find(other.objectId, theirs));
  EXPECT_FALSE(cards.Find(other.objectId, theirs)->isLock);
  EXPECT_TRUE(cards.Find(me.objectId, mine));
}

// Each attempt answers 0 for a success and 1 for a failure, and the card
// stored rises by exactly the successes: many tries cover both outcomes.
TEST_F(CardOperationRows, TheAttemptsAnsweredMatchTheLevelsTheCardRose) {
  const PlayerRow me = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  // Covers all 60 materials, so every round is accepted and only chance decides the outcome.
  Wallet(server_.State().db()).Set(me.objectId, "freeRhythmPoint", 1'000'000);
  const std::string prefix = std::to_string(me.objectId) + ",\"" + me.accessToken + "\"";
  std::set<int32_t> seen;
  for (int round = 0; round < 20; ++round) {
    const int64_t target = cards.Add({0, me.objectId, 111, 0, 1, 10, 10, false, false, kNow}).objectId;
    std::string ids = "[";
    // Three materials mean three attempts, which can raise a level 1 card to level 4 at most. That
    // stays under the maximum level 5 of grade 0, so each success can count as a whole level.
    for (int i = 0; i < 3; ++i)
      ids += (i ? "," : "") + std::to_string(cards.Add({0, me.objectId, 9001, 0, 1, 1, 1, false, false, kNow}).objectId);
    ids += "]";
    const rapidjson::Document answer =
        Post("[" + prefix + "," + std::to_string(target) + ",\"" + ids + "\",1.0,1.0]", "intensify");
    // Stops the test on a refusal, since the lines below read result members that a refused answer
    // need not have.
    ASSERT_EQ(answer["code"].GetInt(), kCodeOk);
    const auto& outcome = answer["result"]["intensifyResult"];
    int successes = 0;
    for (const auto& r : outcome.GetArray()) {
      seen.insert(r.GetInt());
      if (r.GetInt() == 0) ++successes;
    }
    // Checked twice, in the table and in the answer, so that the client cannot be told a level
    // other than the one stored.
    EXPECT_EQ(cards.Find(me.objectId, target)->level, 1 + successes);
    EXPECT_EQ(answer["result"]["card"]["level"].GetInt(), 1 + successes);
  }
  // Equality, not just membership: both outcomes must occur in 60 attempts, and no third value
  // may.
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1}));
}

// An upgrade takes exactly one card of the target's artist, grade and level;
// an intensify takes at most the configured count of materials, each free,
// and refuses a price the balance does not cover for every material sent.
// Each refusal leaves the cards and the balance as they were.
TEST_F(CardOperationRows, UpgradeAndIntensifyRefuseMaterialsTheRulesDoNotAllow) {
  const PlayerRow me = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  Wallet wallet(server_.State().db());
  wallet.Set(me.objectId, "freeRhythmPoint", 5000);
  const std::string prefix = std::to_string(me.objectId) + ",\"" + me.accessToken + "\"";
  // Grade 0 at its maximum level 5, and equipped: being equipped rules a card out as a material
  // but not as the target, as the accepted upgrade further down shows.
  const int64_t target = cards.Add({0, me.objectId, 111, 0, 5, 20, 20, true, false, kNow}).objectId;
  auto add = [&](int32_t cardId, int32_t grade, int32_t level, bool equip = false, bool lock = false) {
    return cards.Add({0, me.objectId, cardId, grade, level, 20, 20, equip, lock, kNow}).objectId;
  };
  auto upgrade = [&](int64_t card, int64_t material) {
    return Post("[" + prefix + "," + std::to_string(card) + "," + std::to_string(material) + ",1.0]", "upgrade")["code"]
        .GetInt();
  };
  // Paired below with a material of the same grade and level 4, so the two match and the target's
  // level is what gets the call refused.
  const int64_t belowMax = add(111, 0, 4);
  struct Case {
    const char* what;
    int64_t card, material;
  };
  // The rows with card 112 have the target's artist and differ from the accepted material only in
  // grade, level, lock or equip flag, so each of them tests that one condition.
  const std::vector<Case> refused = {
      {"another artist", target, add(121, 0, 5)},
      {"another grade", target, add(112, 1, 5)},
      {"another level", target, add(112, 0, 4)},
      {"a material card", target, add(9001, 0, 5)},
      {"a locked material", target, add(112, 0, 5, false, true)},
      {"an equipped material", target, add(112, 0, 5, true)},
      {"the target itself", target, target},
      {"a target below its maximum level", belowMax, add(111, 0, 4)},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(upgrade(c.card, c.material), kCodeExcept) << c.what;
    EXPECT_TRUE(cards.Find(me.objectId, c.material)) << c.what;
  }
  EXPECT_EQ(cards.Find(me.objectId, target)->grade, 0);
  EXPECT_EQ(wallet.Get(me.objectId, "freeRhythmPoint"), 5000);

  // Another theme of the same artist at the same grade and level is the
  // matching material: it is consumed and its price taken, and the target
  // rises one grade at level 1, always (the inventory shows a certain
  // success).
  const int64_t match = add(112, 0, 5);
  ASSERT_EQ(upgrade(target, match), kCodeOk);
  EXPECT_FALSE(cards.Find(me.objectId, match));
  // The price of one grade 0 material with no event in force.
  EXPECT_EQ(wallet.Get(me.objectId, "freeRhythmPoint"), 5000 - 100);
  const auto raised = cards.Find(me.objectId, target);
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->grade, 1);
  EXPECT_EQ(raised->level, 1);
  // Eight more upgrades, each with a fresh pair, to tell a certain success from a lucky one. They
  // cost 800 and leave 4,100.
  for (int i = 0; i < 8; ++i) {
    const int64_t next = cards.Add({0, me.objectId, 111, 0, 5, 20, 20, false, false, kNow}).objectId;
    ASSERT_EQ(upgrade(next, add(112, 0, 5)), kCodeOk);
    EXPECT_EQ(cards.Find(me.objectId, next)->grade, 1) << "upgrade " << i;
  }

  // Six materials for at most five; then three materials whose prices the
  // balance covers only in part.
  const int64_t low = add(113, 0, 1);
  // `low` is read from the enclosing test, and both rates are 1.0 because no event is in force.
  auto intensify = [&](const std::vector<int64_t>& ids) {
    std::string list = "[";
    for (int64_t id : ids) list += (list.size() > 1 ? "," : "") + std::to_string(id);
    return Post("[" + prefix + "," + std::to_string(low) + ",\"" + list + "]\",1.0,1.0]", "intensify")["code"]
        .GetInt();
  };
  std::vector<int64_t> six;
  for (int i = 0; i < 6; ++i) six.push_back(add(121, 0, 1));
  // The balance of 4,100 would cover all six at 600, so it is the count that gets this call
  // refused.
  EXPECT_EQ(intensify(six), kCodeExcept);
  // 250 pays for two of the three materials. The call must fail as a whole with -6004 and not use
  // up the two that could be paid for.
  wallet.Set(me.objectId, "freeRhythmPoint", 250);
  EXPECT_EQ(intensify({six[0], six[1], six[2]}), -6004) << "three C materials cost 300";
  for (int64_t id : six) EXPECT_TRUE(cards.Find(me.objectId, id));
  EXPECT_EQ(cards.Find(me.objectId, low)->level, 1);
  EXPECT_EQ(wallet.Get(me.objectId, "freeRhythmPoint"), 250);
}

// With game-master events in force, an intensify must send the last
// success rate and price rate in force and an upgrade the price rate; the
// price is discounted by the rate. A switched-off or ended event counts
// for nothing, and a refused call changes nothing.
TEST_F(CardOperationRows, IntensifyAndUpgradeTakeTheRatesOfTheEventsInForce) {
  const PlayerRow me = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  Wallet wallet(server_.State().db());
  wallet.Set(me.objectId, "freeRhythmPoint", 5000);
  const std::string prefix = std::to_string(me.objectId) + ",\"" + me.accessToken + "\"";
  ASSERT_EQ(Post("[0]", "getGMEventInfo", "Promotion")["code"].GetInt(), kCodeOk);  // the event rows kept
  // Type 1 carries a success rate and type 2 a price rate. Of the type 1 rows, 10 and 11 are in
  // force and the later one wins with 150, while 14 ended long ago; of the type 2 rows only 12 is
  // switched on. The one accepted pair is therefore 150,20.
  sql::Exec(server_.State().db(),
            R"(INSERT INTO gm_event (code, row) VALUES
            (10, '{"code":10,"type":1,"isEnable":true,"value":120,"starAt":null,"endAt":null}'),
            (11, '{"code":11,"type":1,"isEnable":true,"value":150,"starAt":null,"endAt":null}'),
            (12, '{"code":12,"type":2,"isEnable":true,"value":20,"starAt":null,"endAt":null}'),
            (13, '{"code":13,"type":2,"isEnable":false,"value":40,"starAt":null,"endAt":null}'),
            (14, '{"code":14,"type":1,"isEnable":true,"value":300,"starAt":0,"endAt":1000}'))");
  const int64_t target = cards.Add({0, me.objectId, 113, 0, 1, 10, 10, false, false, kNow}).objectId;
  const int64_t material = cards.Add({0, me.objectId, 121, 0, 1, 10, 10, false, false, kNow}).objectId;
  auto intensify = [&](const std::string& rates) {
    return Post("[" + prefix + "," + std::to_string(target) + ",\"[" + std::to_string(material) + "]\"," + rates + "]",
                "intensify")["code"]
        .GetInt();
  };
  // In order: the rates for no event, the earlier of two success events, the switched-off price
  // event, the ended success event, and the right success rate without the price rate.
  for (const char* refused : {"1.0,1.0", "120,20", "150,40", "300,20", "150,1.0"}) {
    EXPECT_EQ(intensify(refused), -9014) << refused;
    EXPECT_TRUE(cards.Find(me.objectId, material)) << refused;
  }
  EXPECT_EQ(wallet.Get(me.objectId, "freeRhythmPoint"), 5000);
  ASSERT_EQ(intensify("150,20"), kCodeOk);
  EXPECT_FALSE(cards.Find(me.objectId, material));
  EXPECT_EQ(wallet.Get(me.objectId, "freeRhythmPoint"), 5000 - 80) << "a C material's 100 less 20 %";

  const int64_t top = cards.Add({0, me.objectId, 111, 0, 5, 20, 20, false, false, kNow}).objectId;
  const int64_t twin = cards.Add({0, me.objectId, 112, 0, 5, 20, 20, false, false, kNow}).objectId;
  auto upgrade = [&](const char* rate) {
    return Post("[" + prefix + "," + std::to_string(top) + "," + std::to_string(twin) + "," + rate + "]", "upgrade")
        ["code"]
            .GetInt();
  };
  // The upgrade sends just the price rate. Leaving the discount out is refused too, although the
  // player would then pay more.
  EXPECT_EQ(upgrade("1.0"), -9014);
  EXPECT_TRUE(cards.Find(me.objectId, twin));
  ASSERT_EQ(upgrade("20"), kCodeOk);
  EXPECT_EQ(cards.Find(me.objectId, top)->grade, 1);
  // The upgrade price of 100 gets the same 20 % off, which leaves 4,840.
  EXPECT_EQ(wallet.Get(me.objectId, "freeRhythmPoint"), 5000 - 80 - 80);

  // The success rate raises each attempt's chance as the client shows it:
  // at 1000 a C material's 5 % becomes 1 - 0.95^10, about 40 %, so 100
  // attempts succeed far more often than the 5 they would without it.
  sql::Exec(server_.State().db(),
            R"(UPDATE gm_event SET row = '{"code":11,"type":1,"isEnable":true,"value":1000,"starAt":null,"endAt":null}'
               WHERE code = 11)");
  // 100 attempts at the discounted 80 cost 8,000, so the balance cannot end the run early.
  wallet.Set(me.objectId, "freeRhythmPoint", 100'000);
  int successes = 0;
  for (int round = 0; round < 25; ++round) {
    // A new target each round: four successes bring it from level 1 to level 5, the maximum of
    // grade 0, so no attempt starts from a card that is already full.
    const int64_t low = cards.Add({0, me.objectId, 113, 0, 1, 10, 10, false, false, kNow}).objectId;
    std::string ids = "[";
    for (int i = 0; i < 4; ++i)
      ids += (i ? "," : "") + std::to_string(cards.Add({0, me.objectId, 121, 0, 1, 10, 10, false, false, kNow}).objectId);
    const rapidjson::Document answer =
        Post("[" + prefix + "," + std::to_string(low) + ",\"" + ids + "]\",1000,20]", "intensify");
    ASSERT_EQ(answer["code"].GetInt(), kCodeOk);
    for (const auto& r : answer["result"]["intensifyResult"].GetArray()) successes += r.GetInt() == 0 ? 1 : 0;
  }
  // About 40 successes are expected with a deviation near 4.9, so 20 lies some four deviations
  // below. Without the rate, 5 are expected with a deviation near 2.2, which leaves 20 well out of
  // reach.
  EXPECT_GE(successes, 20) << "of 100 attempts";
}

// A theme exchange draws another theme of the same artist among the cards
// with a theme share, keeps the grade, level, stats and flags and takes one
// ticket; without a ticket it is refused.
TEST_F(CardOperationRows, AThemeExchangeGivesAnotherThemeOfTheSameArtistForOneTicket) {
  const PlayerRow me = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  Wallet wallet(server_.State().db());
  const std::string prefix = std::to_string(me.objectId) + ",\"" + me.accessToken + "\"";
  auto exchange = [&](int64_t id) { return Post("[" + prefix + "," + std::to_string(id) + "]", "changeTheme"); };
  const int64_t first = cards.Add({0, me.objectId, 111, 2, 3, 33, 44, true, false, kNow}).objectId;
  // No ticket has been set yet; the refusal must leave the card in place.
  EXPECT_EQ(exchange(first)["code"].GetInt(), -6032);
  EXPECT_TRUE(cards.Find(me.objectId, first));
  // Exactly one ticket per round, so the balance of 0 after the loop proves that each exchange
  // took one.
  wallet.Set(me.objectId, "themeChanger", 20);
  std::set<int32_t> drawn;
  int64_t id = first;
  for (int round = 0; round < 20; ++round) {
    // Copied by value before the call, because the exchange removes the old card and stores the
    // new one under another object id.
    const CardRow before = *cards.Find(me.objectId, id);
    const rapidjson::Document answer = exchange(id);
    ASSERT_EQ(answer["code"].GetInt(), kCodeOk);
    const auto fresh = cards.Find(me.objectId, answer["result"]["card"]["objectID"].GetInt64());
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(cards.Find(me.objectId, id));
    EXPECT_NE(fresh->cardId, before.cardId) << "another theme";
    EXPECT_TRUE(fresh->cardId == 111 || fresh->cardId == 112 || fresh->cardId == 113) << fresh->cardId;
    // Score 33 and energy 44 differ, so swapped stats would not pass unnoticed.
    EXPECT_EQ(std::tie(fresh->grade, fresh->level, fresh->score, fresh->energy, fresh->isEquip),
              std::tie(before.grade, before.level, before.score, before.energy, before.isEquip));
    drawn.insert(fresh->cardId);
    // The next round exchanges the card just received, so the draws start from different themes
    // and the original 111 can come back.
    id = fresh->objectId;
  }
  EXPECT_EQ(drawn.size(), 3u) << "each theme comes";
  EXPECT_EQ(wallet.Get(me.objectId, "themeChanger"), 0);

  // Artist 13's third theme has no share: from 131 only 132 comes. The solo
  // artist 61 has no theme with a share: refused, the ticket kept.
  wallet.Set(me.objectId, "themeChanger", 11);
  id = cards.Add({0, me.objectId, 131, 0, 1, 1, 1, false, false, kNow}).objectId;
  for (int round = 0; round < 10; ++round) {
    const rapidjson::Document answer = exchange(id);
    ASSERT_EQ(answer["code"].GetInt(), kCodeOk);
    id = answer["result"]["card"]["objectID"].GetInt64();
    // With two themes to choose from, the result alternates: round 0 turns 131 into 132, round 1
    // turns it back.
    EXPECT_EQ(cards.Find(me.objectId, id)->cardId, round % 2 == 0 ? 132 : 131);
  }
  const int64_t solo = cards.Add({0, me.objectId, 611, 0, 1, 1, 1, false, false, kNow}).objectId;
  EXPECT_EQ(exchange(solo)["code"].GetInt(), -7013);
  EXPECT_EQ(cards.Find(me.objectId, solo)->cardId, 611);
  EXPECT_EQ(wallet.Get(me.objectId, "themeChanger"), 1);
}

// Cards that the player owns but that have no place in the book are skipped without failing the
// call, unlike a card of another player, which gets the whole list refused.
TEST_F(CardOperationRows, TheCardBookPassesOverMaterialAndUnknownCards) {
  const PlayerRow me = server_.State().CreatePlayer();
  CardModule& cards = server_.Cards();
  const int64_t low = cards.Add({0, me.objectId, 111, 0, 1, 1, 1, false, false, kNow}).objectId;
  const int64_t high = cards.Add({0, me.objectId, 111, 2, 1, 1, 1, false, false, kNow}).objectId;
  const int64_t material = cards.Add({0, me.objectId, 9001, 0, 1, 1, 1, false, false, kNow}).objectId;
  const int64_t unknown = cards.Add({0, me.objectId, 4321, 0, 1, 1, 1, false, false, kNow}).objectId;
  const auto text = [](std::initializer_list<int64_t> ids) {
    std::string out = "[";
    for (int64_t id : ids) out += (out.size() > 1 ? "," : "") + std::to_string(id);
    return out + "]";
  };
  // Card 111 enters at grade 0 here, in the same list as the two skipped cards; the next call
  // raises its row to grade 2 without adding another.
  EXPECT_EQ(Regist(me, text({low, material, unknown})), kCodeOk);
  EXPECT_EQ(Regist(me, text({high})), kCodeOk);
  const rapidjson::Document book = Book(me, me.objectId);
  ASSERT_EQ(book["result"].Size(), 1u);
  EXPECT_EQ(book["result"][0]["cardID"].GetInt(), 111);
  EXPECT_EQ(book["result"][0]["grade"].GetInt(), 2);
}

}  // namespace
}  // namespace gn::devserver
