#pragma once
// The players' cards on the stand-in server: the card table in SQLite (object
// ids from one rising sequence, every statement binding its values), the
// card-pack draw that every grant of a card-pack kind uses, and the rows of
// the class "CardInventory". The draw reads the card catalogue and the
// stat-range rows from the server's master data, and the grade table of each
// pack kind from the reward settings the content tool writes beside the
// table files ("master/card_pack_rewards.json" of the content folder).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace gn::devserver {

class Cdn;
class CommandTable;
class MasterData;
class PlayerState;
class ServerClock;

struct CardRow {
  int64_t objectId = 0;
  int64_t owner = 0;
  int32_t cardId = 0;
  int32_t grade = 0;
  int32_t level = 1;
  int32_t score = 0;
  int32_t energy = 0;
  bool isEquip = false;
  bool isLock = false;
  int64_t createdAt = 0;  // Unix ms
};

// The master data a draw needs.
struct CardMaster {
  struct Card {
    int32_t code = 0;
    double percentage = 0;
    bool material = false;
    std::optional<int64_t> sellStartAt, sellEndAt;
  };
  struct Balance {
    int32_t minScore = 0, maxScore = 0, minEnergy = 0, maxEnergy = 0;
  };
  std::vector<Card> cards;
  std::map<int32_t, Balance> balance;  // by level + grade x 5 - 1
  // Pack kind ("normal", "premium", "material") to the weights of grades C to R.
  std::map<std::string, std::vector<double>> packGrades;
};

// The card rows of the master data and the reward settings of a content
// folder; none, with the reason, when either is missing or unreadable.
std::optional<CardMaster> ReadCardMaster(const MasterData& master, const std::string& contentFolder,
                                         std::string* error = nullptr);

// The cards drawn from a pack kind: a card among the catalogue cards with a
// percentage above 0 whose sale window holds `nowMs` (material packs among
// the material cards, the others among the rest), weighted by percentage; its
// grade from the pack's grade table; level 1; score and energy uniform within
// the stat-range row of that grade and level.
class CardPackDraw {
 public:
  explicit CardPackDraw(std::optional<uint64_t> seed);
  // Throws std::runtime_error for an unknown pack kind or an empty pool.
  std::vector<CardRow> Draw(const CardMaster& master, const std::string& packKind, int32_t count, int64_t nowMs);
  // A uniform number in [low, high).
  double Uniform(double low, double high);
  // A uniform integer in [low, high].
  int32_t Between(int32_t low, int32_t high);

 private:
  std::mt19937_64 random_;
};

class CardModule {
 public:
  // The tag of the tutorial's grant of step 1.
  static constexpr const char* kTutorialTag = "tutorialNormalCardPack30";

  CardModule(PlayerState& state, const MasterData& master, const Cdn& content, const ServerClock& clock,
             std::optional<uint64_t> seed);

  // The owner's cards in object-id order.
  std::vector<CardRow> Cards(int64_t owner) const;
  // Stores a card under the next object id of the sequence; answers it stored.
  CardRow Add(CardRow card);
  // The sequence goes on from `next` (when it is above what it would give).
  void SetNextObjectId(int64_t next);
  // Draws `count` cards of a pack kind into the owner's cards, at the
  // server clock's now.
  std::vector<CardRow> GrantCardPack(int64_t owner, const std::string& packKind, int32_t count);
  // The tutorial's card pack of step 1: a normal pack of 30 drawn once per
  // player, answered as one grant (RecentProvide JSON); none when the player
  // had it already.
  std::optional<std::string> GrantTutorialCardPack(int64_t owner);

  // One of the owner's cards; none when the id is not the owner's.
  std::optional<CardRow> Find(int64_t owner, int64_t objectId) const;
  // Rewrites a stored card (grade, level, stats, flags).
  void Update(const CardRow& card);
  void Remove(int64_t objectId);
  // Runs `body` in one transaction: every change or none.
  void InOneTransaction(const std::function<void()>& body);

  PlayerState& State() { return state_; }
  const MasterData& Master() const { return master_; }
  int64_t NowMs() const;
  CardPackDraw& Random() { return draw_; }

  // The Card record the client reads.
  static std::string CardJson(const CardRow& card);
  static std::string CardListJson(const std::vector<CardRow>& cards);

 private:
  std::vector<CardRow> DrawInto(int64_t owner, const std::string& packKind, int32_t count);

  PlayerState& state_;
  const MasterData& master_;
  const Cdn& content_;
  const ServerClock& clock_;
  CardPackDraw draw_;
};

// The rows of "CardInventory" that the server answers: the card list and the
// operations that change cards (card_operations.cpp).
void AddCardCommands(CommandTable& table, CardModule& cards);
void AddCardOperationCommands(CommandTable& table, CardModule& cards);

}  // namespace gn::devserver
