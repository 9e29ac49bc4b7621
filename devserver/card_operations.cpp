// The card operations of the class "CardInventory" on the stand-in server.
// The client's values are not trusted: the user comes from the token, every
// object id must be one of that user's cards, the rates must be those of the
// intensify event in force (the game-master events' rates), and every price,
// sale value and outcome is computed here from the master data.

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"

namespace gn::devserver {
namespace {

constexpr int32_t kExcept = -1000;
constexpr int32_t kNotMatchEventValue = -9014;
constexpr int32_t kNotEnoughRhythmPoint = -6004;
constexpr int32_t kNotEnoughThemeChanger = -6032;
constexpr int32_t kNoMoreTheme = -7013;
constexpr int32_t kExceedCardSlot = -7002;
// The outcome of one attempt in an intensify answer, as the client reads it.
constexpr int32_t kAttemptSucceeded = 0, kAttemptFailed = 1;
constexpr size_t kMaxBundle = 100;
constexpr int32_t kGradeR = 4;
constexpr const char* kGradeLetters = "CBASR";

int64_t Field(const rapidjson::Value* row, const char* key, int64_t fallback = 0) {
  if (row == nullptr) return fallback;
  auto it = row->FindMember(key);
  return it != row->MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : fallback;
}

double Number(const rapidjson::Value* row, const std::string& key) {
  if (row == nullptr) return 0;
  auto it = row->FindMember(key.c_str());
  return it != row->MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0;
}

const rapidjson::Value& Param(const CommandCall& call, size_t index) {
  if (index >= call.params.Size()) throw CommandError(kExcept, "parameter missing");
  return call.params[static_cast<rapidjson::SizeType>(index)];
}

double Rate(const CommandCall& call, size_t index) {
  const rapidjson::Value& v = Param(call, index);
  if (!v.IsNumber()) throw CommandError(kExcept, "parameter is not a number");
  return v.GetDouble();
}

// A list of ids travels as the compact JSON text of the array.
std::vector<int64_t> Ids(const CommandCall& call, size_t index) {
  const std::string text = call.Text(index);
  rapidjson::Document v;
  v.Parse(text.c_str(), text.size());
  if (v.HasParseError() || !v.IsArray()) throw CommandError(kExcept, "parameter is not an array of ids");
  std::vector<int64_t> ids;
  for (const auto& id : v.GetArray()) {
    if (!id.IsInt64()) throw CommandError(kExcept, "an id is not an integer");
    ids.push_back(id.GetInt64());
  }
  return ids;
}

class Operations {
 public:
  Operations(CardModule& cards, const CommandCall& call)
      : cards_(cards), master_(cards.Master()), user_(call.User().objectId), wallet_(cards.State().db()) {}

  // The user's card, or -1000.
  CardRow Own(int64_t objectId) const {
    auto card = cards_.Find(user_, objectId);
    if (!card) throw CommandError(kExcept, "not the user's card");
    return *card;
  }
  // The user's cards, each once, or -1000.
  std::vector<CardRow> OwnAll(const std::vector<int64_t>& ids) const {
    std::set<int64_t> seen;
    std::vector<CardRow> rows;
    for (int64_t id : ids) {
      if (!seen.insert(id).second) throw CommandError(kExcept, "an id comes twice");
      rows.push_back(Own(id));
    }
    return rows;
  }
  const rapidjson::Value* Definition(const CardRow& card) const { return master_.Find("CardData", card.cardId); }
  bool IsMaterial(const CardRow& card) const { return Field(Definition(card), "material") == 1; }
  int64_t Artist(const CardRow& card) const { return Field(Definition(card), "artistID", -1); }

  void Equip(CardRow card) {
    if (IsMaterial(card) || Definition(card) == nullptr) throw CommandError(kExcept, "not an equippable card");
    // The deck of the card's group has a slot only for the group's own artists.
    if (Field(master_.Find("ArtistData", Artist(card)), "group", -1) != Field(Definition(card), "groupID", -2))
      throw CommandError(kExceedCardSlot, "the card's artist has no slot in its group's deck");
    // One slot per artist: the card held there leaves it.
    for (CardRow other : cards_.Cards(user_)) {
      if (other.isEquip && other.objectId != card.objectId && Artist(other) == Artist(card)) {
        other.isEquip = false;
        cards_.Update(other);
      }
    }
    card.isEquip = true;
    cards_.Update(card);
  }

  int32_t SalePrice(const CardRow& card) const {
    return static_cast<int32_t>(Field(master_.Find("CardSellData", card.grade), "price"));
  }
  void Sell(const CardRow& card) {
    if (card.isLock || card.isEquip) throw CommandError(kExcept, "a locked or equipped card is not sold");
    wallet_.Add(user_, "freeRhythmPoint", SalePrice(card));
    cards_.Remove(card.objectId);
  }

  int32_t MaxLevel(const CardRow& card) const {
    const int64_t key = card.grade == kGradeR ? 10102 : 10101;  // MAX_R_CARD_LEVEL, MAX_CARD_LEVEL
    return static_cast<int32_t>(Field(master_.Find("GameConfigData", key), "integerValue", card.grade == kGradeR ? 100 : 5));
  }
  static int32_t IntensifyCode(const CardRow& card) {
    if (card.grade < 0 || card.grade > kGradeR || card.level < 1) return -1;
    if (card.grade < kGradeR) return card.level <= 5 ? card.grade * 5 + card.level - 1 : -1;
    return card.level <= 100 ? 20 + card.level - 1 : -1;
  }
  static std::string Column(const CardRow& material) {
    return std::string(1, kGradeLetters[material.grade]) + std::to_string(material.level);
  }
  // The success chance (percent) and the price of feeding `material` to a
  // card of intensify code `targetCode`.
  std::pair<double, int32_t> Attempt(int32_t targetCode, const CardRow& material) const {
    if (IsMaterial(material)) return {Number(Definition(material), "intensifyPercentage"), 0};
    if (IntensifyCode(material) < 0) return {0, 0};
    const rapidjson::Value* row = master_.Find("CardIntensifyData", targetCode);
    const std::string column = Column(material);
    return {Number(row, column), static_cast<int32_t>(Number(row, column + "Price"))};
  }
  // The stats of a card that reached `card.level`: drawn within that grade
  // and level's range, never below what the card had.
  void RaiseStats(CardRow& card) {
    const rapidjson::Value* row = master_.Find("CardBalanceData", card.level + card.grade * 5 - 1);
    if (row == nullptr) return;
    const auto draw = [&](int32_t now, const char* low, const char* high) {
      const int32_t lo = static_cast<int32_t>(Field(row, low));
      const int32_t hi = std::max(lo, static_cast<int32_t>(Field(row, high)));
      return std::max(now, cards_.Random().Between(lo, hi));
    };
    card.score = draw(card.score, "minScore", "maxScore");
    card.energy = draw(card.energy, "minEnergy", "maxEnergy");
  }
  void Charge(int64_t cost) {
    if (!wallet_.Spend(user_, "freeRhythmPoint", "rhythmPoint", cost))
      throw CommandError(kNotEnoughRhythmPoint, "not enough rhythm points");
  }
  static int64_t Discounted(int32_t price, double priceRate) {
    const double factor = priceRate == 1.0 ? 0.0 : priceRate * 0.01;
    return static_cast<int64_t>(std::trunc(price - factor * price));
  }

  int32_t MaxMaterials() const {
    return static_cast<int32_t>(Field(master_.Find("GameConfigData", 11001), "integerValue", 5));  // MAX_MATERIAL_CARD
  }
  // Every material sent may be fed: not the target, not locked, not
  // equipped, and no more of them than the configured count.
  void CheckMaterials(const CardRow& card, const std::vector<CardRow>& materials) const {
    if (static_cast<int32_t>(materials.size()) > MaxMaterials()) throw CommandError(kExcept, "too many materials");
    for (const CardRow& material : materials)
      if (material.objectId == card.objectId || material.isLock || material.isEquip)
        throw CommandError(kExcept, "not a material");
  }
  // The free and paid rhythm points must cover the price of every material
  // sent, also of those the attempts do not reach.
  void CheckCovered(int32_t targetCode, const std::vector<CardRow>& materials, double priceRate) const {
    int64_t total = 0;
    for (const CardRow& material : materials) total += Discounted(Attempt(targetCode, material).second, priceRate);
    if (wallet_.Get(user_, "freeRhythmPoint") + wallet_.Get(user_, "rhythmPoint") < total)
      throw CommandError(kNotEnoughRhythmPoint, "not enough rhythm points");
  }

  // The chance (percent) of one attempt under the event's success rate, as
  // the client shows it: a material card's own percentage, whole; any other
  // card's rate raised by the event, 1 - (1 - rate / 100)^r with r the
  // success rate / 100 above 1 (else the rate itself), to two decimals.
  static float EventChance(bool isMaterial, double rate, double probabilityRate) {
    if (isMaterial) return static_cast<float>(static_cast<int32_t>(rate));
    const float r = probabilityRate > 1.0 ? static_cast<float>(probabilityRate * 0.01) : static_cast<float>(probabilityRate);
    const float raised = 1.0f - std::pow(1.0f - static_cast<float>(rate) / 100.0f, r);
    return static_cast<float>(static_cast<int32_t>(raised * 10000.0f)) / 100.0f;
  }

  // Attempts in order while the card is below its maximum level: one level
  // for each success. Answers the outcome of each attempt made (0 success,
  // 1 failure).
  std::vector<int32_t> Intensify(CardRow& card, const std::vector<CardRow>& materials, double probabilityRate,
                                 double priceRate) {
    if (card.level >= MaxLevel(card)) throw CommandError(kExcept, "the card is at its maximum level");
    CheckMaterials(card, materials);
    const int32_t targetCode = IntensifyCode(card);
    CheckCovered(targetCode, materials, priceRate);
    std::vector<int32_t> outcome;
    int64_t cost = 0;
    for (const CardRow& material : materials) {
      if (card.level >= MaxLevel(card)) break;
      const auto [rate, price] = Attempt(targetCode, material);
      cost += Discounted(price, priceRate);
      const float chance = EventChance(IsMaterial(material), rate, probabilityRate);
      const bool success = cards_.Random().Uniform(0, 100) < chance;
      outcome.push_back(success ? kAttemptSucceeded : kAttemptFailed);
      if (success) {
        ++card.level;
        RaiseStats(card);
      }
      cards_.Remove(material.objectId);
    }
    Charge(cost);
    cards_.Update(card);
    return outcome;
  }

  // A card at its maximum level rises one grade (level 1) with its matching
  // material: an upgrade is certain, as the inventory tells the player, and
  // its one attempt always answers a success.
  std::vector<int32_t> Upgrade(CardRow& card, const CardRow& material, double priceRate) {
    if (card.grade >= kGradeR || card.level < MaxLevel(card)) throw CommandError(kExcept, "the card cannot upgrade");
    CheckMaterials(card, {material});
    // The one material is a card of the target's artist, grade and level.
    if (IsMaterial(material) || Definition(material) == nullptr || Artist(material) != Artist(card) ||
        material.grade != card.grade || material.level != card.level)
      throw CommandError(kExcept, "not the upgrade's material");
    CheckCovered(IntensifyCode(card), {material}, priceRate);
    const int32_t price = Attempt(IntensifyCode(card), material).second;
    ++card.grade;
    card.level = 1;
    RaiseStats(card);
    cards_.Remove(material.objectId);
    Charge(Discounted(price, priceRate));
    cards_.Update(card);
    return {kAttemptSucceeded};
  }

  // Another catalogue card of the same artist and of another theme, drawn
  // by the cards' `themePercentage` (those without one never come); the
  // grade, level, stats and flags stay. Takes one ticket.
  CardRow ChangeTheme(const CardRow& card) {
    if (wallet_.Get(user_, "themeChanger") < 1) throw CommandError(kNotEnoughThemeChanger, "no ticket");
    const int64_t artist = Artist(card);
    const int64_t theme = Field(Definition(card), "theme", -1);
    std::vector<std::pair<int32_t, double>> others;
    double total = 0;
    for (const rapidjson::Value* row : master_.Rows("CardData")) {
      const double weight = Number(row, "themePercentage");
      if (Field(row, "artistID", -1) != artist || Field(row, "material") == 1 || Field(row, "theme", -2) == theme ||
          !(weight > 0))
        continue;
      others.emplace_back(static_cast<int32_t>(Field(row, "code")), weight);
      total += weight;
    }
    if (artist < 0 || Definition(card) == nullptr || others.empty()) throw CommandError(kNoMoreTheme, "no other theme");
    double draw = cards_.Random().Uniform(0, total);
    CardRow fresh = card;
    fresh.cardId = others.back().first;
    for (const auto& [code, weight] : others) {
      if (draw < weight) {
        fresh.cardId = code;
        break;
      }
      draw -= weight;
    }
    fresh.createdAt = cards_.NowMs();
    cards_.Remove(card.objectId);
    wallet_.Add(user_, "themeChanger", -1);
    return cards_.Add(fresh);
  }

 private:
  CardModule& cards_;
  const MasterData& master_;
  int64_t user_;
  Wallet wallet_;
};

// The client's rates must be those of the game-master events in force (an
// upgrade sends no success rate).
void CheckRates(const CommandCall& call, std::optional<double> probabilityRate, double priceRate) {
  const IntensifyRates rates = IntensifyEventRates(call);
  if ((probabilityRate && *probabilityRate != rates.probability) || priceRate != rates.price)
    throw CommandError(kNotMatchEventValue, "rates of another event");
}

std::string IntensifyAnswer(const std::vector<int32_t>& outcome, const CardRow& card) {
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("intensifyResult");
  w.StartArray();
  for (int32_t r : outcome) w.Int(r);
  w.EndArray();
  j.Key("card");
  const std::string record = CardModule::CardJson(card);
  w.RawValue(record.c_str(), record.size(), rapidjson::kObjectType);
  j.Key("provide");
  w.Null();
  w.EndObject();
  return j.Text();
}

template <class Body>
CommandAnswer Run(CardModule& cards, const CommandCall& call, size_t count, Body body) {
  call.ExpectCount(count);
  CommandAnswer answer;
  cards.InOneTransaction([&] {
    Operations ops(cards, call);
    body(ops, answer);
  });
  return answer;
}

}  // namespace

void AddCardOperationCommands(CommandTable& table, CardModule& cards) {
  table.Add("CardInventory", "equip", [&cards](const CommandCall& call) {
    return Run(cards, call, 3, [&](Operations& ops, CommandAnswer&) { ops.Equip(ops.Own(call.Int(2))); });
  });
  table.Add("CardInventory", "multiEquip", [&cards](const CommandCall& call) {
    return Run(cards, call, 3, [&](Operations& ops, CommandAnswer&) {
      const auto rows = ops.OwnAll(Ids(call, 2));
      if (rows.empty()) throw CommandError(kExcept, "no card");
      for (const CardRow& row : rows) ops.Equip(ops.Own(row.objectId));  // read again: an earlier one may change it
    });
  });
  table.Add("CardInventory", "unequip", [&cards](const CommandCall& call) {
    return Run(cards, call, 3, [&](Operations& ops, CommandAnswer&) {
      CardRow card = ops.Own(call.Int(2));
      card.isEquip = false;
      cards.Update(card);
    });
  });
  table.Add("CardInventory", "sell", [&cards](const CommandCall& call) {
    return Run(cards, call, 3, [&](Operations& ops, CommandAnswer&) { ops.Sell(ops.Own(call.Int(2))); });
  });
  table.Add("CardInventory", "sells", [&cards](const CommandCall& call) {
    return Run(cards, call, 3, [&](Operations& ops, CommandAnswer&) {
      const auto rows = ops.OwnAll(Ids(call, 2));
      if (rows.empty() || rows.size() > kMaxBundle) throw CommandError(kExcept, "bundle size");
      for (const CardRow& row : rows) ops.Sell(row);
    });
  });
  table.Add("CardInventory", "lock", [&cards](const CommandCall& call) {
    return Run(cards, call, 4, [&](Operations& ops, CommandAnswer&) {
      CardRow card = ops.Own(call.Int(2));
      card.isLock = call.Flag(3);
      cards.Update(card);
    });
  });
  table.Add("CardInventory", "intensify", [&cards](const CommandCall& call) {
    call.ExpectCount(6);
    // Before the transaction: the events are brought in line in one of their own.
    CheckRates(call, Rate(call, 4), Rate(call, 5));
    return Run(cards, call, 6, [&](Operations& ops, CommandAnswer& answer) {
      CardRow card = ops.Own(call.Int(2));
      const auto materials = ops.OwnAll(Ids(call, 3));
      if (materials.empty()) throw CommandError(kExcept, "no material");
      const auto outcome = ops.Intensify(card, materials, Rate(call, 4), Rate(call, 5));
      answer.resultJson = IntensifyAnswer(outcome, card);
    });
  });
  table.Add("CardInventory", "upgrade", [&cards](const CommandCall& call) {
    call.ExpectCount(5);
    CheckRates(call, std::nullopt, Rate(call, 4));
    return Run(cards, call, 5, [&](Operations& ops, CommandAnswer& answer) {
      CardRow card = ops.Own(call.Int(2));
      const CardRow material = ops.Own(call.Int(3));
      const auto outcome = ops.Upgrade(card, material, Rate(call, 4));
      answer.resultJson = IntensifyAnswer(outcome, card);
    });
  });
  table.Add("CardInventory", "changeTheme", [&cards](const CommandCall& call) {
    return Run(cards, call, 3, [&](Operations& ops, CommandAnswer& answer) {
      const CardRow fresh = ops.ChangeTheme(ops.Own(call.Int(2)));
      answer.resultJson = "{\"card\":" + CardModule::CardJson(fresh) + "}";
    });
  });
}

}  // namespace gn::devserver
