/*
 * Sorts reward grants into one record per tag and hands part of them straight on to the inventory
 * and the player. AddRewards passes a list to AddReward, which turns away what is closed, foreign
 * to the tag or already gathered, then picks a helper by the kind number. The helpers fetch their
 * record through RecordOf, read the grant's context and store what the popups need later.
 * Everything lives in the one static ProvideState behind S(), so Open must have run before
 * anything is gathered, and Clear or Close empties the records again.
 */
#include "features/reward/provide_control.h"

#include <set>
#include <utility>

#include "data/extra_resource_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card_book/card_pack_year_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "features/reward/provide_state.h"
#include "foundation/debug_x.h"

namespace gn {

namespace reward_detail {
// Built on the first call, so it does not depend on the order in which static objects are
// initialised. The reference itself stays good, but Clear and Close empty what it holds, so record
// pointers must not be kept across them.
ProvideState& S() {
  static ProvideState state;
  return state;
}
}  // namespace reward_detail

using reward_detail::S;

namespace {

using Card_ = PaymentCategoryControl::PaymentCard;

const std::string kAll = "all";
// Answers a reference to the argument or to kAll, so the tag must outlive the result. Grants
// gathered with an empty tag and grants gathered with the literal tag "all" share one record.
const std::string& KeyOf(const std::string& tag) { return tag.empty() ? kAll : tag; }

// The data is stored only when the record is made. Later grants under the same key leave
// Provide::Data at the first one, which AddResultRhythmPoint reads.
ProvideControl::Provide& RecordOf(const std::string& tag, const ProvideControl::Data& data) {
  auto& map = S().provideList;
  const std::string& key = KeyOf(tag);
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, ProvideControl::Provide(data)).first;
  return it->second;
}

void LogUnread(const ProvideControl::Data& data, const std::string& error) {
  Ext::DebugX::LogWarning("ProvideControl.AddReward: the context of kind " +
                          std::to_string(static_cast<int32_t>(data.PaymentCat())) + " under tag \"" + data.Tag() +
                          "\" does not read: " + error);
}

ProvideControl::PathPtr PackIcon(bool premium, int32_t quantity) {
  // Quantity 5 takes the base, 10 the next code, and any other quantity the third: a normal pack
  // of 10 gives 801, a premium pack of 30 gives 805.
  const int16_t base = premium ? 803 : 800;
  const int16_t code = quantity == 5 ? base : quantity == 10 ? static_cast<int16_t>(base + 1) : static_cast<int16_t>(base + 2);
  return ExtraResourceControl::FindPath(code);
}

// A sheet keeps one entry: later cards join the first entry's cards.
void ExtractCardSheet(std::vector<ProvideControl::CardRaw>& sheet, ProvideControl::CardRaw entry) {
  if (sheet.empty()) {
    sheet.push_back(std::move(entry));
    return;
  }
  // Only the cards are taken over; the kind stays that of the first entry. A pack of kind 2 with
  // three cards followed by one of kind 17 with one card leaves a single entry of kind 2 with four
  // cards.
  auto& cards = sheet.front().CardItems;
  cards.insert(cards.end(), entry.CardItems.begin(), entry.CardItems.end());
}

enum class PackKind { Normal, Premium, Year, Special };

// The record is made before the cards are read, so a pack without readable cards still leaves a
// record, with nothing added to its sheets. After the cards are in the inventory, the icon decides
// the place: with a path the pack gets its own CardPack entry, without one it joins the sheet of
// its sort.
void AddCardPack(const ProvideControl::Data& data, const std::string& tag, PackKind kind) {
  ProvideControl::Provide& record = RecordOf(tag, data);
  std::vector<ProvideControl::CardPtr> cards = ProvideControl::CollectCards(data);
  if (cards.empty()) return;
  InventoryControl::AddCardList(&cards);
  ProvideControl::CardRaw entry{cards, data.PaymentCat(), nullptr};
  switch (kind) {
    case PackKind::Normal: entry.iconPath = PackIcon(false, data.Quantity()); break;
    case PackKind::Premium: entry.iconPath = PackIcon(true, data.Quantity()); break;
    case PackKind::Year:
      entry.iconPath = CardPackYearControl::FindCategoryIconPath(data.PaymentCat(), data.Quantity());
      break;
    // No icon is looked up, so special packs always end in SpecialCardSheet.
    case PackKind::Special: break;
  }
  if (entry.iconPath) {
    record.CardPack.push_back(std::move(entry));
    return;
  }
  switch (kind) {
    case PackKind::Normal: ExtractCardSheet(record.NormalCardSheet, std::move(entry)); break;
    case PackKind::Premium:
    case PackKind::Year: ExtractCardSheet(record.PremiumCardSheet, std::move(entry)); break;
    case PackKind::Special: ExtractCardSheet(record.SpecialCardSheet, std::move(entry)); break;
  }
}

// The first card's code stands for the whole grant. A new code gets an info entry and a sheet
// entry; a known code only has its count raised, while its cards still go to the inventory.
// Quantities 3 and 2 of one code give one sheet entry and a count of 5.
void AddMaterialCard(const ProvideControl::Data& data, const std::string& tag) {
  ProvideControl::Provide& record = RecordOf(tag, data);
  record.MaterialCard = data.Quantity();
  std::vector<ProvideControl::CardPtr> cards = ProvideControl::CollectCards(data);
  if (cards.empty()) return;
  InventoryControl::AddCardList(&cards);
  const ProvideControl::CardPtr& first = cards.front();
  const int16_t code = first->CardID();
  auto info = record.MaterialCardInfoSheet.find(code);
  if (info != record.MaterialCardInfoSheet.end()) {
    info->second.count += data.Quantity();
    return;
  }
  ProvideControl::PathPtr path = first->Card() ? first->Card()->LargeImagePath() : nullptr;
  record.MaterialCardInfoSheet.emplace(code, ProvideControl::MaterialCardInfo{data.Quantity(), path});
  record.MaterialCardSheet.push_back({cards, first->CardID()});
  // Counts codes new to their record. Clear drops the records but not this number, so the same
  // code gathered after a Clear counts again.
  ++S().materialTypeCount;
}

void AddSelectCard(const ProvideControl::Data& data, const std::string& tag) {
  ProvideControl::Provide& record = RecordOf(tag, data);
  // Added before the context is read, so a grant whose context gives no items is still counted.
  record.SelectCardCount += data.Quantity();
  std::string error;
  const auto items = data.ToConsumableItem(&error);
  if (!error.empty()) LogUnread(data, error);
  if (!items) return;
  // The item is a copy because its own count is overwritten with the grant's quantity. Two codes
  // in a grant of quantity 2 give two entries of 2 each, while SelectCardCount rises by 2 only.
  for (ConsumableItemCount item : *items) {
    item.count = data.Quantity();
    record.SelectCardSheet.push_back(item);
    UserControl::AddSelectCardCount(data.PaymentCat(), item.code, data.Quantity());
  }
}

void AddJumpUpTicket(const ProvideControl::Data& data, const std::string& tag) {
  ProvideControl::Provide& record = RecordOf(tag, data);
  record.JumpUpTicketCount += data.Quantity();
  std::string error;
  const auto items = data.ToConsumableItem(&error);
  if (!error.empty()) LogUnread(data, error);
  if (!items) return;
  record.JumpUpTicketSheet = *items;
  // front() needs a non-empty list; ToConsumableItem answers none for an empty context, and that
  // case has returned above.
  UserControl::AddJumpUpTicketCount(items->front().code, data.Quantity());
}

void AddProfile(const ProvideControl::Data& data, const std::string& tag) {
  ProvideControl::Provide& record = RecordOf(tag, data);
  record.ProfileCount += data.Quantity();
  std::string error;
  const auto profiles = data.ToProfile(&error);
  if (!error.empty()) LogUnread(data, error);
  if (!profiles) return;
  // Each grant adds one inner list, so the profiles of separate grants stay apart in the sheet.
  record.ProfileSheet.push_back(*profiles);
  UserControl::AddProfile(*profiles);
}

void AddPointRewardSelect(const ProvideControl::Data& data, const std::string& tag) {
  ProvideControl::Provide& record = RecordOf(tag, data);
  std::string error;
  const auto choices = data.ToPointRewardSelect(&error);
  if (!error.empty()) LogUnread(data, error);
  if (!choices) return;
  for (const PointRewardSelectContext& c : *choices) {
    // Only the grade and the themes are carried over; the other fields keep their defaults.
    // Nothing is applied to the player here.
    PointRewardSelectContext entry;
    entry.grade = c.grade;
    entry.themeList = c.themeList;
    record.PointRewardSelect.push_back(std::move(entry));
  }
}

// The counter of the record that a counted kind adds to; none for the
// kinds that are not counted.
int32_t* CounterOf(ProvideControl::Provide& r, int32_t kind) {
  // For kinds 4 to 6 the free counterpart lies five higher (4 and 9, 5 and 10, 6 and 11), but the
  // coins sit side by side at 12 and 13, so the mapping is spelled out. The pointer leads into the
  // record and lives no longer than it.
  switch (kind) {
    case 3: return &r.CardInventoryExpand;
    case 4: return &r.PaidDiamond;
    case 9: return &r.FreeDiamond;
    case 5: return &r.PaidRhythmPoint;
    case 10: return &r.FreeRhythmPoint;
    case 6: return &r.PaidHeadphone;
    case 11: return &r.FreeHeadphone;
    case 7: return &r.NicknameChanger;
    case 12: return &r.PaidVintreCoin;
    case 13: return &r.FreeVintreCoin;
    case 14: return &r.ThemeChanger;
    default: return nullptr;
  }
}

// The context is compared as text, so the same JSON with other spacing counts as a different
// grant.
bool SameGrant(const RecentProvide& a, const RecentProvide& b) {
  return a.tag == b.tag && a.item == b.item && a.quantity == b.quantity && a.context.text == b.context.text;
}

// Must name exactly the kinds for which CounterOf has a counter, as AddReward dereferences that
// pointer without a check. Kind 8 is left out because it is a special pack.
bool IsCounted(int32_t kind) { return (kind >= 3 && kind <= 7) || (kind >= 9 && kind <= 14); }

}  // namespace

// ---- Data

std::optional<std::vector<Card>> ProvideControl::Data::ToCard(std::string* error) const {
  return Account->ContextCards(error);
}
std::optional<std::vector<ConsumableItemCount>> ProvideControl::Data::ToConsumableItem(std::string* error) const {
  return Account->ContextConsumableItems(error);
}
std::optional<std::vector<ProfileContext>> ProvideControl::Data::ToProfile(std::string* error) const {
  return Account->ContextProfiles(error);
}
std::optional<std::vector<PointRewardSelectContext>> ProvideControl::Data::ToPointRewardSelect(
    std::string* error) const {
  return Account->ContextPointRewardSelects(error);
}
std::string ProvideControl::Data::ToString() const { return Json::WriteIndented(*Account); }

// ---- life cycle

void ProvideControl::Open() {
  // Close comes first because it replaces the whole state, the opened flag included; set earlier,
  // the flag would be lost.
  Close();
  S().opened = true;
}

void ProvideControl::Close() {
  // A chain still waiting for its popups is completed before its state goes.
  // The card-reveal opener is installed once at start-up and outlives every
  // player's delivery state: a login opens delivery again, and the reveals
  // after it must still show. The generation keeps rising, so that a step of
  // a chain from before never takes a later chain for its own.
  auto pending = std::move(S().callback);
  auto opener = std::move(S().cardReveal);
  const int64_t generation = S().generation + 1;
  S() = reward_detail::ProvideState{};
  S().cardReveal = std::move(opener);
  S().generation = generation;
  // Called last, when the state is already fresh and the opener is back in place, so a callback
  // that calls into ProvideControl does not have its changes wiped.
  if (pending) pending(false);
}

bool ProvideControl::IsOpened() { return S().opened; }

void ProvideControl::Clear() {
  // While delivery is closed this does nothing.
  if (!S().opened) return;
  S().provideList.clear();
  S().queue.clear();
  S().gathered.clear();
  S().wrapped.clear();
  S().grants.clear();
}

int32_t ProvideControl::MaterialTypeCount() { return S().materialTypeCount; }

// ---- gathering

std::vector<ProvideControl::Data> ProvideControl::CreateList(const std::vector<RecentProvide>& list) {
  std::vector<Data> out;
  out.reserve(list.size());
  for (const RecentProvide& grant : list) out.emplace_back(grant);
  return out;
}

std::vector<ProvideControl::Data> ProvideControl::CreateMeaageList(const std::vector<RecentProvide>& list) {
  std::vector<Data> out;
  for (const RecentProvide& grant : list)
    if (grant.IsTakeAttachment()) out.emplace_back(grant);
  return out;
}

// Looks the tag up as given: what was gathered with an empty tag is found under "all". The answer
// is null when nothing made a record.
ProvideControl::Provide* ProvideControl::FindProvide(const std::string& tag) {
  auto it = S().provideList.find(tag);
  return it == S().provideList.end() ? nullptr : &it->second;
}

void ProvideControl::AddRewards(const std::vector<Data>& list, const std::string& tag, int32_t storeType) {
  for (const Data& data : list) {
    if (!tag.empty() && data.Tag() != tag) continue;
    // A grown set shows that AddReward accepted the grant; closed delivery and repeats leave it as
    // it was. Kinds that deliver nothing are accepted too and so appear in Grants.
    const size_t before = S().gathered.size();
    AddReward(data, tag);
    // The stored copy shares the grant and keeps it alive, so its address cannot pass to another
    // grant while the gathered set remembers it.
    if (S().gathered.size() != before) S().grants.push_back({data.Tag(), storeType, data});
  }
}

const std::vector<ProvideControl::Grant>& ProvideControl::Grants() { return S().grants; }

void ProvideControl::AddRewards(const std::vector<std::any>& list, const std::string& tag, int32_t storeType) {
  std::vector<Data> typed;
  typed.reserve(list.size());
  for (const std::any& item : list) {
    if (const auto* data = std::any_cast<Data>(&item)) {
      typed.push_back(*data);
    } else if (const auto* grant = std::any_cast<RecentProvide>(&item)) {
      // The same list handed twice is gathered once: the grant is known by
      // the caller's element.
      auto& known = S().wrapped[grant];
      // An element's address may be reused by a later list, so the contents are compared as well.
      // A difference makes a new Data, which then counts as not yet gathered.
      if (!known || !SameGrant(*known->Account, *grant)) known = std::make_shared<Data>(*grant);
      typed.push_back(*known);
    } else {
      Ext::DebugX::LogWarning("ProvideControl.AddRewards: an element that is no grant is skipped");
    }
  }
  AddRewards(typed, tag, storeType);
}

void ProvideControl::AddReward(const Data& data, const std::string& tag) {
  if (!S().opened) {
    Ext::DebugX::LogWarning("ProvideControl.AddReward: delivery is closed; the grant of kind " +
                            std::to_string(static_cast<int32_t>(data.PaymentCat())) + " is not gathered");
    return;
  }
  // Tested before the grant is marked as gathered, so a list can be handed once per tag and each
  // pass takes its own grants.
  if (!tag.empty() && data.Tag() != tag) return;
  // The key is the address of the shared grant, not its content: copies of one Data count once,
  // but two equal grants in a list both count, and so does a list built anew by CreateList.
  if (!S().gathered.insert(data.Account.get()).second) {
    Ext::DebugX::LogWarning("ProvideControl.AddReward: the grant was gathered already: " + data.Tag());
    return;
  }
  const int32_t kind = static_cast<int32_t>(data.PaymentCat());
  switch (kind) {
    case 0: return AddCardPack(data, tag, PackKind::Normal);
    case 2: case 8: case 17: case 54: case 55: case 63: return AddCardPack(data, tag, PackKind::Special);
    case 15: return AddMaterialCard(data, tag);
    case 16: case 32: case 33: return AddSelectCard(data, tag);
    case 25: return AddJumpUpTicket(data, tag);
    case 27: return AddProfile(data, tag);
    case 62: return AddPointRewardSelect(data, tag);
    default: break;
  }
  if (IsCounted(kind)) {
    ProvideControl::Provide& record = RecordOf(tag, data);
    *CounterOf(record, kind) += data.Quantity();
    return;
  }
  // Premium and year packs are told by predicate and reached only by kinds that the numbers above
  // did not claim.
  if (Card_::IsCardPackPremium(data.PaymentCat())) return AddCardPack(data, tag, PackKind::Premium);
  if (Card_::IsCardPackYear(data.PaymentCat())) return AddCardPack(data, tag, PackKind::Year);
  // Memberships, random boxes, mics, arena coins and packs, the large
  // selectable offers and unknown numbers are not delivered here.
}

// Answers an empty list for kinds that are not card packs and for contexts without cards. Each
// call builds new CardItem objects, marked new.
std::vector<InventoryControl::CardPtr> ProvideControl::CollectCards(const RecentProvide& grant) {
  std::vector<InventoryControl::CardPtr> out;
  if (!Card_::IsPaymentTypeCardPack(grant.item)) return out;
  std::string error;
  const std::optional<std::vector<Card>> cards = grant.ContextCards(&error);
  if (!error.empty())
    Ext::DebugX::LogWarning("ProvideControl.CollectCards: the cards of kind " +
                            std::to_string(static_cast<int32_t>(grant.item)) + " under tag \"" + grant.tag +
                            "\" do not read: " + error);
  if (!cards) return out;
  out.reserve(cards->size());
  for (const Card& record : *cards) {
    auto card = std::make_shared<InventoryControl::CardItem>(record);
    card->isNew = true;
    out.push_back(std::move(card));
  }
  return out;
}

// Both records must exist, otherwise nothing changes and 0 is returned. The bonus field of the
// target rises, its FreeRhythmPoint does not, and the source is left as it is, so a second call
// adds the bonus again. A burningTime grant of 20 folded into a clearReward of 100 returns 20 and
// leaves the 100 alone.
int32_t ProvideControl::AddResultRhythmPoint(const std::string& srcTag, const std::string& dstTag) {
  Provide* src = FindProvide(srcTag);
  Provide* dst = FindProvide(dstTag);
  if (!src || !dst) return 0;
  const int32_t answer = src->FreeRhythmPoint;
  const int32_t quantity = src->Data.Quantity();
  if (srcTag == "burningTime") dst->BurningTimeBonusRhythmPoint += quantity;
  else if (srcTag == "combackBonus") dst->ComebackBonusRhythmPoint += quantity;
  else if (srcTag == "leagueBonus") dst->LeagueBonusRhythmPoint += quantity;
  return answer;
}

}  // namespace gn
