// The rows of the store's seven tabs, built from the catalogues' display
// lists, the player's state and the store counts. The builders only read,
// apart from the special store's large-row positions they record once.

#include "app/shell/time_control.h"
#include "data/config_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "features/store/catalogue/store_catalogues.h"
#include "features/store/store_assist.h"
#include "features/store/store_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "foundation/term.h"

namespace gn {
namespace {

std::string Commas(int64_t v) { return Ext::String::StringExtension::ToCommaSeparatedStringL(v, 3); }

// Accepts text only when the whole of it is a number: "12" gives 12, but "12a" gives 0 because
// stoll stops after two characters. Empty or out-of-range text makes stoll throw and also gives 0.
int64_t Whole(const std::string& text) {
  try {
    size_t used = 0;
    const int64_t v = std::stoll(text, &used);
    return used == text.size() ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// "#RRGGBB" or "RRGGBB[AA]"; white when unreadable.
engine::Color32 ColorOf(std::string text) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  engine::Color32 c{255, 255, 255, 255};
  if (text.size() != 6 && text.size() != 8) return c;
  uint8_t* parts[] = {&c.r, &c.g, &c.b, &c.a};
  // Each pair of digits fills one channel, so "FF8000" gives 255, 128, 0 and alpha keeps its
  // starting 255. A bad digit returns a fresh white instead of c, whose earlier channels may
  // already be overwritten.
  for (size_t i = 0; i * 2 < text.size(); ++i) {
    unsigned v = 0;
    for (char ch : text.substr(i * 2, 2)) {
      v <<= 4;
      if (ch >= '0' && ch <= '9') v |= static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') v |= static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') v |= static_cast<unsigned>(ch - 'A' + 10);
      else return {255, 255, 255, 255};
    }
    *parts[i] = static_cast<uint8_t>(v);
  }
  return c;
}

// The point reward with this code when it is shown now.
const PointRewardControl::Data* ShownPointReward(int16_t code) {
  // Read once, so that all entries are judged at the same moment. The first entry with the code
  // and an open term wins; null means there is none.
  const DateTime now = TimeControl::CurrentTime();
  for (const auto& d : PointRewardControl::List())
    if (d.model && d.model->code == code && Term(d.model->timeStartAt, d.model->timeEndAt).Contains(now)) return &d;
  return nullptr;
}

}  // namespace

std::vector<std::shared_ptr<RecommendStoreItem::Param>> StoreAssist::GetRecommendParams() {
  std::vector<std::shared_ptr<RecommendStoreItem::Param>> out;
  for (const auto& row : RecommendStoreControl::DisplayList()) {
    if (!row) continue;
    auto p = std::make_shared<RecommendStoreItem::Param>();
    p->productPath = row->ProductImagePath();
    // The price as the amount taken, in the row's currency.
    p->price = Commas(static_cast<int64_t>(StoreControl::RecommendPrice(row->Price())));
    p->currency = StoreControl::RecommendCurrency(*row);
    // A row with a buy count of zero or less has no limit: it gets no count text and is not marked
    // sold out here.
    if (row->BuyCount() > 0) {
      const bool membership = row->PaymentCat() == PaymentCategory::MEMBERSHIP;
      // Membership rows still get their count text below, but the flag to show it stays off.
      p->isCount = !membership;
      // Sell type 1 shows what is left of the row's total, while the other types measure the
      // purchases found for the row against its buy count.
      if (row->SellType() != 1) {
        const int64_t bought = StoreControl::FindCount(row->Code());
        // With a buy count of 5 and 2 bought, the text receives 3 and 5; the fifth purchase marks
        // the row sold out.
        p->count = Format(LocaleControl::GetString(60403007), row->BuyCount() - bought, row->BuyCount());
        if (bought >= row->BuyCount()) {
          p->isSoldout = true;
          if (membership)
            if (const MembershipReward* reward = UserControl::FindMembershipReward(row->ProductCode())) {
              // Both ends count: a total of 30 with code 30 leaves 1 day, and with code 1 leaves
              // 30. Code 31 gives 0, which leaves the text empty.
              const int64_t days = Whole(reward->totalCount) - Whole(reward->code) + 1;
              p->remainDays = days >= 1 ? Format(LocaleControl::GetString(70001005), days) : std::string();
            }
        }
      } else {
        const int64_t left = StoreControl::FindLimitedCount(row->Code());
        p->count = Format(LocaleControl::GetString(60403008), left, row->TotalBuyCount());
        p->isSoldout = left <= 0;
      }
    }
    p->isTimeLimit = row->IsTimeLimit();
    p->timeLimitHeader = LocaleControl::GetString(62503010);
    p->pointRewardValue = Format(LocaleControl::GetString(181470006), row->GetPoint());
    // A row whose reward is not shown now keeps the default state and colour, though its point
    // text is already filled in.
    if (const auto* reward = ShownPointReward(row->PointRewardCode())) {
      p->pointState = true;
      p->pointRewardColor = ColorOf(reward->model->pointColor);
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::shared_ptr<SpecialStoreItem::Param>> StoreAssist::GetSpecialParams() {
  std::vector<std::shared_ptr<SpecialStoreItem::Param>> out;
  const auto& list = SpecialStoreControl::DisplayList();
  for (size_t position = 0; position < list.size(); ++position) {
    const auto& row = list[position];
    if (!row) continue;
    auto p = std::make_shared<SpecialStoreItem::Param>();
    p->productPath = row->ProductImagePath();
    // Price and payment are optional separately, and a missing one leaves the param's default in
    // place.
    if (row->Price1()) p->price = Commas(static_cast<int64_t>(*row->Price1()));
    if (row->Payment1()) p->currency = StoreControl::GetCashType(*row->Payment1());
    p->isTimeLimit = row->IsTimeLimit();
    p->timeLimitHeader = LocaleControl::GetString(62503010);
    const PaymentCategory kind = row->PaymentCat();
    // The kind decides where the owned count comes from and which flags go with it. Theme
    // changers, material packs and jump-up tickets set isUse only when the player holds at least
    // one.
    switch (kind) {
      case PaymentCategory::THEME_CHANGER:
        p->count = UserControl::ThemeChanger();
        p->isUse = p->count > 0;
        p->isInventory = true;
        break;
      case PaymentCategory::CARD_PACK_MATERIAL:
        p->count = InventoryControl::GetMaterialCardCount(static_cast<int16_t>(row->ItemDetailCode()));
        p->isUse = p->count > 0;
        p->isInventory = true;
        break;
      case PaymentCategory::SELECT_CARD:
        p->count = UserControl::FindSelectCardCount(kind, row->ItemDetailCode());
        // Unlike the kinds above, this one sets isUse even when the count is 0.
        p->isUse = true;
        p->isInventory = true;
        break;
      case PaymentCategory::JUMPUP_TICKET:
        p->count = UserControl::FindJumpUpTicketCount();
        p->isUse = p->count > 0;
        p->isBuy2 = true;
        p->isInventory = true;
        break;
      case PaymentCategory::SELECT_ARTIST:
      case PaymentCategory::SELECT_GROUP:
        p->count = UserControl::FindSelectCardCount(kind, row->ItemDetailCode());
        p->isUse2 = true;
        p->isInventory = true;
        // This is a configured number for the kind and code, separate from the owned count.
        p->usedCount = SelectCardUseCount(kind, row->ItemDetailCode());
        break;
      case PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE:
      case PaymentCategory::SELECT_CARD_SELECTED_GROUP_LARGE:
      case PaymentCategory::SELECT_CARD_SELECTED_CARD_LARGE: {
        p->largeButton = true;
        p->category = kind;
        // The title and the index below are chosen by the same tests. The last branch of each can
        // only be the card kind, because the case labels admit just these three.
        const int32_t title = kind == PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE  ? 21704020
                              : kind == PaymentCategory::SELECT_CARD_SELECTED_GROUP_LARGE ? 21704021
                                                                                          : 21704022;
        p->largeTitle = LocaleControl::GetString(title);
        int32_t& large = kind == PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE  ? largeArtistIndex
                         : kind == PaymentCategory::SELECT_CARD_SELECTED_GROUP_LARGE ? largeGroupIndex
                                                                                     : largeSelectIndex;
        // Recorded as a position starting from 1, with a negative value meaning not yet recorded:
        // a first match at position 4 stores 5. Later rows of the kind and later calls leave it
        // alone. The position is that of the display list, so null rows before it count too.
        if (large < 0) large = static_cast<int32_t>(position) + 1;
        break;
      }
      default:
        p->isBuy2 = true;
        break;
    }
    // The flag needs both a second payment and a second price, whereas the text needs the price
    // alone, so the text can be filled while the flag is false.
    p->isSecondPrice = IsSecondPrice(*row);
    p->secondprice = row->Price2() ? Commas(static_cast<int64_t>(*row->Price2())) : std::string();
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::shared_ptr<StoreItem::Param>> StoreAssist::GetDiamondParams() {
  std::vector<std::shared_ptr<StoreItem::Param>> out;
  // One reading of the clock serves the whole list, so the event check on a row and on its events
  // agree on the time.
  const DateTime now = TimeControl::CurrentTime();
  for (const auto& row : DiamondStoreControl::DisplayList()) {
    if (!row) continue;
    auto p = std::make_shared<StoreItem::Param>();
    p->productPath = row->ProductImagePath();
    if (row->IsEvent(now) && row->Events())
      for (const auto& e : *row->Events())
        if (e && e->IsValid(now)) {
          // The first valid event settles the picture, since the loop ends either way. If its path
          // is missing or empty, the row's own image stays and later events are not tried.
          if (auto path = e->ProductImagePath(); path && !path->UnsafeAccess_Url().empty()) p->productPath = path;
          break;
        }
    out.push_back(std::move(p));
  }
  return out;
}

namespace {
// A template because the two catalogues are separate types; it needs only rows that can be tested
// for null and that offer an image path and a price.
template <class List>
std::vector<std::shared_ptr<StoreItem::Param>> PricedRows(const List& list) {
  std::vector<std::shared_ptr<StoreItem::Param>> out;
  for (const auto& row : list) {
    if (!row) continue;
    auto p = std::make_shared<StoreItem::Param>();
    p->productPath = row->ProductImagePath();
    p->price = Commas(static_cast<int64_t>(row->Price()));
    p->currency = StoreItem::Currency::Diamond;  // both stores sell for diamonds
    out.push_back(std::move(p));
  }
  return out;
}
}  // namespace

std::vector<std::shared_ptr<StoreItem::Param>> StoreAssist::GetRhythmPointParams() {
  return PricedRows(RhythmPointStoreControl::DisplayList());
}

std::vector<std::shared_ptr<StoreItem::Param>> StoreAssist::GetHeadphoneParams() {
  return PricedRows(HeadphoneStoreControl::DisplayList());
}

std::vector<std::shared_ptr<CardPackStoreItem::Param>> StoreAssist::GetCardPackParams() {
  using Card = PaymentCategoryControl::PaymentCard;
  std::vector<std::shared_ptr<CardPackStoreItem::Param>> out;
  for (const auto& row : CardStoreControl::DisplayList()) {
    if (!row) continue;
    auto p = std::make_shared<CardPackStoreItem::Param>();
    p->productPath = row->ProductImagePath();
    p->price = Commas(static_cast<int64_t>(row->Price()));
    p->currency = StoreControl::CardPackCurrency(*row);
    p->iconPath = row->IconPath();
    const PaymentCategory kind = row->PaymentCat();
    // Normal and material packs are marked normal, premium and year packs get the reflection, and
    // other kinds get neither flag.
    if (kind == PaymentCategory::CARD_PACK_NORMAL || kind == PaymentCategory::CARD_PACK_MATERIAL) {
      p->isNormal = true;
    } else if (Card::IsCardPackPremium(kind) || Card::IsCardPackYear(kind)) {
      p->isReflection = true;
      // Year packs share the reflection with premium ones, but they alone carry the years flag and
      // the preview path.
      if (Card::IsCardPackYear(kind)) {
        p->isYears = true;
        p->previewPath = CardStoreControl::PreviewPath();
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

int32_t StoreAssist::MaxExtendedInvenCount() {
  // The steps not yet bought, each adding its quantity and bonus.
  int64_t reachable = UserControl::CardInvenMaxCount();
  // A step's expand count is the number of expansions bought before it, so steps at or above the
  // player's count are still open. With room for 100, 2 expansions bought and open steps 2, 3 and
  // 4 adding 10 + 5 each, the result is 145.
  for (const auto& step : CardInvenExpandStoreControl::Map())
    if (step && step->CurrentExpandCount() >= UserControl::CardInvenExpandCount())
      reachable += step->Quantity() + step->BonusQuantity();
  return static_cast<int32_t>(reachable);
}

std::shared_ptr<InvenExpandStoreItem::Param> StoreAssist::GetInvenExpandParam() {
  // Null means there is no expansion row to show, so callers must check the result before using
  // it.
  if (CardInvenExpandStoreControl::DisplayCount() < 1) return nullptr;
  auto p = std::make_shared<InvenExpandStoreItem::Param>();
  // The expansions already bought are the key of the next step. Finding none is taken as the
  // maximum: the first step lends its picture and a text replaces the price.
  if (const auto* next = CardInvenExpandStoreControl::Find(UserControl::CardInvenExpandCount())) {
    p->productPath = next->ProductImagePath();
    p->price = Commas(static_cast<int64_t>(next->Price()));
    if (next->PaymentCat() == PaymentCategory::CARD_INVENTORY_EXPAND) p->currency = StoreItem::Currency::Diamond;
  } else {
    if (const auto* first = CardInvenExpandStoreControl::First()) p->productPath = first->ProductImagePath();
    p->isPriceMax = true;
    p->priceMax = LocaleControl::GetString(60103001);
  }
  // Shows the present room and the most that can be reached; once no steps are open, the two
  // numbers are equal.
  p->currentQuantity = Format(LocaleControl::GetString(127223102), Commas(static_cast<int64_t>(UserControl::CardInvenMaxCount())),
                              Commas(static_cast<int64_t>(MaxExtendedInvenCount())));
  return p;
}

std::string StoreAssist::SelectCardUseCount(PaymentCategory category, int32_t code) {
  // Codes 1 to 4 have their own config keys, counted up from 200 for artists and 205 for groups:
  // artist 3 reads 203 and group 3 reads 208. Other codes fall back to the base key of their kind,
  // and other categories read 200.
  int32_t key = 200;
  if (category == PaymentCategory::SELECT_GROUP) key = code >= 1 && code <= 4 ? 205 + code : 205;
  else if (category == PaymentCategory::SELECT_ARTIST) key = code >= 1 && code <= 4 ? 200 + code : 200;
  return std::to_string(ConfigControl::GetSafe(int32_t{0}, static_cast<GameConfig>(key)));
}

bool StoreAssist::IsSecondPrice(const SpecialStoreControl::Data& data) {
  return data.Payment2().has_value() && data.Price2().has_value();
}

}  // namespace gn
