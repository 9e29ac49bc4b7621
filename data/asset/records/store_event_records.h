/*
 * Plain structs take their values from the JSON rows of their tables, each through a GN_JSON_BIND
 * block that pairs members with keys. GN_JSON_FIELD reads the key spelt like the member and
 * GN_JSON_KEY reads another, so tables that name their terms differently still fill the same
 * timeStartAt and timeEndAt. GN_JSON_BASE hands over to the base's block, so one row is gathered
 * up the whole inheritance chain. A new column therefore needs both a member and a line in the
 * block. An optional member tells a missing value from a real zero. Runs of numbered fields are
 * written with short-lived macros.
 */
#pragma once
// Master-data records of the store, events, missions, attendance, leagues and
// record rewards, with the store bases their products share; and four types
// that the client defines but no table carries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/asset_base.h"

namespace gn {

// ---- store bases

// A store product: what it gives and its sale term.
struct IStoreAsset : IAsset, ITimingOf<IStoreAsset> {
  int32_t quantity = 0;
  int32_t bonusQuantity = 0;
  // Either end of the term may be missing on its own. ITimingOf is given IStoreAsset and not the
  // product type, so the products derived from it share one instantiation, and these two members
  // belong at this level.
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(IStoreAsset) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(bonusQuantity);
    // Store tables spell the term sellStartAt and sellEndAt; tables further down use startAt,
    // eventStartAt or saveStartAt for the same two members.
    GN_JSON_KEY(timeStartAt, "sellStartAt");
    GN_JSON_KEY(timeEndAt, "sellEndAt");
  }
};

// Adds the position read from "orderIndex". ISortedOf is given this struct, so game-money and
// real-money products are sorted through the same type.
struct IOrderedStoreAsset : IStoreAsset, ISortedOf<IOrderedStoreAsset> {
  int16_t index = 0;
  GN_JSON_BIND(IOrderedStoreAsset) {
    GN_JSON_BASE(IStoreAsset);
    GN_JSON_KEY(index, "orderIndex");
  }
};

// Sold for an in-game currency.
struct IOrderedStoreGameMoneyAsset : IOrderedStoreAsset {
  int32_t price = 0;
  GN_JSON_BIND(IOrderedStoreGameMoneyAsset) {
    GN_JSON_BASE(IOrderedStoreAsset);
    GN_JSON_FIELD(price);
  }
};

// Sold for money on one channel's platform store.
struct IOrderedStoreRealMoneyAsset : IOrderedStoreAsset {
  std::string sku;
  // Empty when the row names no channel, so test it before comparing. A filter for one channel
  // also has to let Channel::COMMON through, or rows meant for all channels are lost.
  std::optional<Channel> targetDevice;
  // A double, where the game-money branch has a whole-number price, because real prices have
  // fractions. A value such as 4.99 is not exact in binary, so do not compare it for equality. The
  // common base has no price: code that handles both branches must know which one it holds.
  double price = 0;
  // Separate from price, and empty when the row gives none; nothing in this record falls back to
  // price.
  std::optional<double> analyticsPrice;
  GN_JSON_BIND(IOrderedStoreRealMoneyAsset) {
    GN_JSON_BASE(IOrderedStoreAsset);
    GN_JSON_FIELD(sku);
    GN_JSON_FIELD(targetDevice);
    GN_JSON_FIELD(price);
    GN_JSON_FIELD(analyticsPrice);
  }
};

// ---- store products

struct CardStoreData : IOrderedStoreGameMoneyAsset {
  // Filled from "product", a key that RecommendStoreData binds to a wider, optional member of that
  // name.
  int16_t cardPackCode = 0;
  PaymentCategory paymentCategory{};
  std::vector<std::string> productImage;
  int16_t iconImage = 0;
  // A number and not the text itself, as are the description members of the other store records.
  int32_t description = 0;
  std::string eventCode;
  std::string analyticsData;
  GN_JSON_BIND(CardStoreData) {
    GN_JSON_BASE(IOrderedStoreGameMoneyAsset);
    GN_JSON_KEY(cardPackCode, "product");
    GN_JSON_FIELD(paymentCategory);
    GN_JSON_FIELD(productImage);
    // This key is lower case throughout, unlike its camel-case neighbours. JSON keys are
    // case-sensitive, so keep the spelling.
    GN_JSON_KEY(iconImage, "cardpackimage");
    GN_JSON_FIELD(description);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(analyticsData);
  }
};

// A row pairs currentExpandCount with its own inherited price and quantity, so the price can
// differ from one count to the next. The table is still keyed by code: finding the row for a given
// count means going through the list.
struct CardInvenExpandStoreData : IOrderedStoreGameMoneyAsset {
  int32_t currentExpandCount = 0;
  PaymentCategory paymentCategory{};
  std::vector<std::string> productImage;
  std::vector<std::string> productSmallImage;
  std::string eventCode;
  std::string analyticsData;
  GN_JSON_BIND(CardInvenExpandStoreData) {
    GN_JSON_BASE(IOrderedStoreGameMoneyAsset);
    GN_JSON_FIELD(currentExpandCount);
    GN_JSON_FIELD(paymentCategory);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(productSmallImage);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(analyticsData);
  }
};

// itemCategory is a bare int16_t here, while SpecialStoreData reads the key of the same spelling
// into a PaymentCategory.
struct HeadphoneStoreData : IOrderedStoreGameMoneyAsset {
  std::vector<std::string> productImage;
  std::string eventCode;
  std::string analyticsData;
  int16_t itemCategory = 0;
  GN_JSON_BIND(HeadphoneStoreData) {
    GN_JSON_BASE(IOrderedStoreGameMoneyAsset);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(itemCategory);
  }
};

// Names no item of its own: the amounts it gives are the inherited quantity and bonusQuantity.
struct RhythmPointStoreData : IOrderedStoreGameMoneyAsset {
  std::vector<std::string> productImage;
  std::string eventCode;
  std::string analyticsData;
  GN_JSON_BIND(RhythmPointStoreData) {
    GN_JSON_BASE(IOrderedStoreGameMoneyAsset);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(analyticsData);
  }
};

// The inherited price is a bare number, so currencyCode has to travel with it for the price to
// mean anything.
struct DiamondStoreData : IOrderedStoreRealMoneyAsset {
  std::vector<std::string> productImage;
  std::string currencyCode;
  std::string analyticsData;
  GN_JSON_BIND(DiamondStoreData) {
    GN_JSON_BASE(IOrderedStoreRealMoneyAsset);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(currencyCode);
    GN_JSON_FIELD(analyticsData);
  }
};

// One table holds rows for several channels, told apart by the inherited targetDevice. With
// ANDROID set, a control that keeps its own channel and COMMON turns codes 3 (Android), 1 (iOS), 2
// (COMMON) and 4 (none named) into 3 and 2, still in table order.
struct PopupStoreData : IOrderedStoreRealMoneyAsset {
  std::vector<std::string> productImage;
  int32_t subject = 0;
  int32_t description = 0;
  int32_t detailDescription = 0;
  PrintSight printSight{};
  ActionType actionType{};
  int16_t actionCount = 0;
  int16_t dayCount = 0;
  std::string analyticsData;
  std::string currencyCode;
  int16_t buyCount = 0;
  GN_JSON_BIND(PopupStoreData) {
    GN_JSON_BASE(IOrderedStoreRealMoneyAsset);
    GN_JSON_FIELD(productImage);
    GN_JSON_KEY(subject, "popupSubject");
    // Names cross here: the member description reads "popupMessage", while the key "description"
    // goes to detailDescription. Binding description under its own name would show the detail
    // text's number in place of the message's.
    GN_JSON_KEY(description, "popupMessage");
    GN_JSON_KEY(detailDescription, "description");
    GN_JSON_FIELD(printSight);
    GN_JSON_FIELD(actionType);
    GN_JSON_FIELD(actionCount);
    GN_JSON_FIELD(dayCount);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(currencyCode);
    GN_JSON_FIELD(buyCount);
  }
};

// Unlike in the card products, product and paymentCategory are optional here, so a row may name
// neither; test both before use.
struct RecommendStoreData : IOrderedStoreRealMoneyAsset {
  int32_t description = 0;
  std::vector<std::string> productImage;
  std::vector<std::string> productSmallImage;
  std::string analyticsData;
  std::optional<int32_t> product;
  std::optional<PaymentCategory> paymentCategory;
  int32_t paymentType = 0;
  int16_t sellType = 0;
  int16_t buyCount = 0;
  // Empty means that the row gives no total, which is not the same as a total of 0. buyCount
  // beside it is plain and cannot tell the two apart.
  std::optional<int16_t> totalBuyCount;
  std::string linkData;
  std::string currencyCode;
  std::optional<int16_t> pointReward;
  std::optional<int32_t> getPoint;
  GN_JSON_BIND(RecommendStoreData) {
    GN_JSON_BASE(IOrderedStoreRealMoneyAsset);
    GN_JSON_FIELD(description);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(productSmallImage);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(product);
    GN_JSON_FIELD(paymentCategory);
    GN_JSON_FIELD(paymentType);
    GN_JSON_FIELD(sellType);
    GN_JSON_FIELD(buyCount);
    GN_JSON_FIELD(totalBuyCount);
    GN_JSON_FIELD(linkData);
    GN_JSON_FIELD(currencyCode);
    GN_JSON_FIELD(pointReward);
    GN_JSON_FIELD(getPoint);
  }
};

// Derives from IAsset directly and not from the store bases, because its quantities are optional
// and narrower and it has two prices. It therefore declares its own index and sale term, under the
// same member names and keys as the bases, and code written for IStoreAsset does not accept it.
struct SpecialStoreData : IAsset, ISortedOf<SpecialStoreData>, ITimingOf<SpecialStoreData> {
  PaymentCategory paymentCategory{};
  std::optional<int32_t> itemDetailCode;
  int16_t index = 0;
  std::optional<int32_t> description;
  // Payment and price go in pairs by number: payment1 with price1, payment2 with price2. Each of
  // the four may be missing by itself, so check both halves of a pair.
  std::optional<int16_t> payment1;
  std::optional<int16_t> payment2;
  std::optional<int32_t> price1;
  std::optional<int32_t> price2;
  std::optional<int16_t> quantity;
  std::optional<int16_t> bonusQuantity;
  std::vector<std::string> productImage;
  std::vector<std::string> productSmallImage;
  std::string analyticsData;
  bool inventory = false;
  std::optional<int16_t> parentsID;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(SpecialStoreData) {
    GN_JSON_BASE(IAsset);
    // The key is "itemCategory", although the member has the name that other store records bind as
    // "paymentCategory".
    GN_JSON_KEY(paymentCategory, "itemCategory");
    GN_JSON_FIELD(itemDetailCode);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_FIELD(description);
    GN_JSON_FIELD(payment1);
    GN_JSON_FIELD(payment2);
    GN_JSON_FIELD(price1);
    GN_JSON_FIELD(price2);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(bonusQuantity);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(productSmallImage);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(inventory);
    GN_JSON_FIELD(parentsID);
    GN_JSON_KEY(timeStartAt, "sellStartAt");
    GN_JSON_KEY(timeEndAt, "sellEndAt");
  }
};

// Not a store product: it has no price, and its term comes from "startAt" and "endAt" instead of
// the sale keys. diamondStoreCode has the same width as the key of the DiamondStoreData table.
struct CashPurchaseEventData : IAsset, ITimingOf<CashPurchaseEventData> {
  std::vector<std::string> productImage;
  PaymentCategory paymentCategory{};
  int16_t diamondStoreCode = 0;
  int16_t buyCount = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(CashPurchaseEventData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(productImage);
    GN_JSON_FIELD(paymentCategory);
    GN_JSON_FIELD(diamondStoreCode);
    GN_JSON_FIELD(buyCount);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// ---- events, missions and attendance

struct EventManagementData : IAsset, ITimingOf<EventManagementData>, ISortedOf<EventManagementData> {
  EventManagementType eventType{};
  int64_t eventNameLocale = 0;
  int64_t helpDescLocale = 0;
  // A column apart from the record's own code, which is the table's key. A look-up by code
  // therefore does not find a row by its eventCode.
  int16_t eventCode = 0;
  std::optional<int16_t> groupCode;
  std::vector<std::string> eventImageMain;
  std::vector<std::string> eventImageHead;
  std::vector<std::string> eventImageTail;
  std::vector<std::string> eventImageTailbg;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  // A second end time beside timeEndAt, and one that may be missing. It keeps its own name, so
  // code that reads only timeStartAt and timeEndAt does not take it into account.
  std::optional<int64_t> eventItemEndAt;
  int16_t index = 0;
  GN_JSON_BIND(EventManagementData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(eventType);
    GN_JSON_FIELD(eventNameLocale);
    GN_JSON_FIELD(helpDescLocale);
    GN_JSON_FIELD(eventCode);
    // Read from "eventGroupCode" and optional, whereas EventMissionData reads a plain groupCode
    // under its own name.
    GN_JSON_KEY(groupCode, "eventGroupCode");
    GN_JSON_FIELD(eventImageMain);
    GN_JSON_FIELD(eventImageHead);
    GN_JSON_FIELD(eventImageTail);
    GN_JSON_FIELD(eventImageTailbg);
    GN_JSON_KEY(timeStartAt, "eventStartAt");
    GN_JSON_KEY(timeEndAt, "eventEndAt");
    GN_JSON_FIELD(eventItemEndAt);
    GN_JSON_KEY(index, "orderIndex");
  }
};

// Many rows can share one eventCode and groupCode, since neither is the key. Collecting the
// missions of an event means going through the list, with index for their order.
struct EventMissionData : IAsset, ISortedOf<EventMissionData> {
  int16_t eventCode = 0;
  int16_t groupCode = 0;
  std::optional<int64_t> tabTitleLocale;
  std::optional<int64_t> missionDescLocale;
  std::string backgroundImage;
  int64_t titleLocale = 0;
  std::optional<int64_t> descLocale;
  int16_t conditionCode = 0;
  int64_t value = 0;
  // A number despite its name, and 64 bits wide like the locale members here; do not narrow it to
  // the int32_t that the store records use for descriptions.
  int64_t itemName = 0;
  int16_t itemIcon = 0;
  int32_t rewardQuantity = 0;
  std::string uri;
  int16_t index = 0;
  GN_JSON_BIND(EventMissionData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(groupCode);
    GN_JSON_FIELD(tabTitleLocale);
    GN_JSON_FIELD(missionDescLocale);
    GN_JSON_FIELD(backgroundImage);
    GN_JSON_FIELD(titleLocale);
    GN_JSON_FIELD(descLocale);
    GN_JSON_FIELD(conditionCode);
    GN_JSON_FIELD(value);
    GN_JSON_FIELD(itemName);
    GN_JSON_FIELD(itemIcon);
    GN_JSON_FIELD(rewardQuantity);
    GN_JSON_FIELD(uri);
    GN_JSON_KEY(index, "orderIndex");
  }
};

// Has the same condition, value and reward columns as EventMissionData but no event or group, and
// both its locale members are plain, so a missing one cannot be told from 0.
struct MissionData : IAsset, ISortedOf<MissionData> {
  int64_t titleLocale = 0;
  int64_t descLocale = 0;
  int16_t conditionCode = 0;
  int64_t value = 0;
  int16_t index = 0;
  int64_t itemName = 0;
  int32_t rewardQuantity = 0;
  int16_t itemIcon = 0;
  std::string uri;
  GN_JSON_BIND(MissionData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(titleLocale);
    GN_JSON_FIELD(descLocale);
    GN_JSON_FIELD(conditionCode);
    GN_JSON_FIELD(value);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_FIELD(itemName);
    GN_JSON_FIELD(rewardQuantity);
    GN_JSON_FIELD(itemIcon);
    GN_JSON_FIELD(uri);
  }
};

// conditionScript is kept as the text of the row; nothing in this record parses or checks it, so a
// malformed script shows up only where it is used.
struct MissionDetailData : IAsset {
  MissionType type{};
  std::string conditionScript;
  GN_JSON_BIND(MissionDetailData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(type);
    GN_JSON_FIELD(conditionScript);
  }
};

// The one record here on IAsset64: AssetKey gives int64_t for it and AssetCode reads code64. A
// Storage or TableType for it must use the 64-bit key, where the other records use int16_t.
struct CollectEventData : IAsset64 {
  int64_t itemLocale = 0;
  int64_t eventDescLocale = 0;
  int64_t titleLocale = 0;
  int64_t descLocale1 = 0;
  int64_t descLocale2 = 0;
  int32_t openItemValue1 = 0;
  int16_t openItemCooltime1 = 0;
  int32_t openItemValue2 = 0;
  int16_t openItemCooltime2 = 0;
  int32_t openItemMaxcount = 0;
  std::string eventItemImage;
  std::string eventBgImage;
  // The third value has no cooltime beside it, unlike the first two, so code that walks value and
  // cooltime together must stop at 2.
  int32_t openItemValue3 = 0;
  int32_t paymentItem = 0;
  GN_JSON_BIND(CollectEventData) {
    GN_JSON_BASE(IAsset64);
    GN_JSON_FIELD(itemLocale);
    GN_JSON_FIELD(eventDescLocale);
    GN_JSON_FIELD(titleLocale);
    GN_JSON_FIELD(descLocale1);
    GN_JSON_FIELD(descLocale2);
    GN_JSON_FIELD(openItemValue1);
    GN_JSON_FIELD(openItemCooltime1);
    GN_JSON_FIELD(openItemValue2);
    GN_JSON_FIELD(openItemCooltime2);
    GN_JSON_FIELD(openItemMaxcount);
    GN_JSON_FIELD(eventItemImage);
    GN_JSON_FIELD(eventBgImage);
    GN_JSON_FIELD(openItemValue3);
    GN_JSON_FIELD(paymentItem);
  }
};

// Numbered fields of the attendance records: FIELD(n) for n = 1..7 or 1..8.
#define GN_ATTEND_1_7(M) M(1) M(2) M(3) M(4) M(5) M(6) M(7)
// Extends the list of seven, so both run in rising order. The lists put no separator between
// entries: whatever M expands to has to end with its own semicolon.
#define GN_ATTEND_1_8(M) GN_ATTEND_1_7(M) M(8)

// Holds up to eight numbered rewards in one row. Their members are optional, so a row that fills
// fewer leaves the rest empty.
struct AttendanceData : IAsset {
#define GN_ATTEND_DECLARE(n)             \
  std::optional<int16_t> iconType##n;    \
  std::optional<int16_t> icon##n;        \
  std::optional<int32_t> quantity##n;
  std::optional<int16_t> headerIconType;
  GN_ATTEND_1_8(GN_ATTEND_DECLARE)
  std::optional<int16_t> birthday;
  int16_t years = 0;
  int16_t months = 0;
  int16_t days = 0;
  // A list of numbers, not a text, despite its name.
  std::vector<int16_t> birthdayName;
#undef GN_ATTEND_DECLARE
// The three macros mention members only by name, so they fit any struct that declares those
// members. They stay defined after this one because ComebackAttendanceData binds with them too,
// and are dropped after that.
#define GN_ATTEND_ICON_TYPE(n) GN_JSON_FIELD(iconType##n);
#define GN_ATTEND_ICON(n) GN_JSON_FIELD(icon##n);
#define GN_ATTEND_QUANTITY(n) GN_JSON_FIELD(quantity##n);
  GN_JSON_BIND(AttendanceData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(headerIconType);
    // The paste is done before GN_JSON_FIELD expands, so the key is the finished name: n = 3 reads
    // "iconType3". The members are bound kind by kind, though they are declared number by number.
    GN_ATTEND_1_8(GN_ATTEND_ICON_TYPE)
    GN_ATTEND_1_8(GN_ATTEND_ICON)
    GN_JSON_FIELD(birthday);
    GN_JSON_FIELD(years);
    GN_JSON_FIELD(months);
    GN_JSON_FIELD(days);
    GN_ATTEND_1_8(GN_ATTEND_QUANTITY)
    GN_JSON_FIELD(birthdayName);
  }
};

// One reward to a row instead of numbered columns, so further rewards are further rows. months and
// consecutive are plain columns, not the key.
struct AttendanceConsecutiveData : IAsset {
  int16_t iconType = 0;
  int16_t icon = 0;
  int16_t months = 0;
  int16_t consecutive = 0;
  int32_t quantity = 0;
  GN_JSON_BIND(AttendanceConsecutiveData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(iconType);
    GN_JSON_FIELD(icon);
    GN_JSON_FIELD(months);
    GN_JSON_FIELD(consecutive);
    GN_JSON_FIELD(quantity);
  }
};

// Seven numbered rewards, each with a localeName that AttendanceData lacks. The members are plain
// and start at 0, so an unfilled entry looks the same as one whose values are 0.
struct ComebackAttendanceData : IAsset {
#define GN_COMEBACK_DECLARE(n) \
  int16_t iconType##n = 0;     \
  int16_t icon##n = 0;         \
  int32_t localeName##n = 0;   \
  int32_t quantity##n = 0;
  // Expands to 28 members, four for each of the seven numbers. Going to eight means changing this
  // list and all four in the bind block together; a bind line for an undeclared number does not
  // compile.
  GN_ATTEND_1_7(GN_COMEBACK_DECLARE)
#undef GN_COMEBACK_DECLARE
#define GN_COMEBACK_LOCALE_NAME(n) GN_JSON_FIELD(localeName##n);
  GN_JSON_BIND(ComebackAttendanceData) {
    GN_JSON_BASE(IAsset);
    GN_ATTEND_1_7(GN_ATTEND_ICON_TYPE)
    GN_ATTEND_1_7(GN_ATTEND_ICON)
    GN_ATTEND_1_7(GN_COMEBACK_LOCALE_NAME)
    GN_ATTEND_1_7(GN_ATTEND_QUANTITY)
  }
#undef GN_COMEBACK_LOCALE_NAME
};

#undef GN_ATTEND_ICON_TYPE
#undef GN_ATTEND_ICON
#undef GN_ATTEND_QUANTITY
#undef GN_ATTEND_1_8
#undef GN_ATTEND_1_7

// description and rewardName are numbers, not texts; pointColor is a text. The term is read from
// "saveStartAt" and "saveEndAt".
struct PointRewardData : IAsset, ITimingOf<PointRewardData> {
  int32_t pointMaximum = 0;
  int32_t description = 0;
  int32_t quantity = 0;
  int32_t rewardName = 0;
  std::string pointColor;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(PointRewardData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(pointMaximum);
    GN_JSON_FIELD(description);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(rewardName);
    GN_JSON_FIELD(pointColor);
    GN_JSON_KEY(timeStartAt, "saveStartAt");
    GN_JSON_KEY(timeEndAt, "saveEndAt");
  }
};

// subject and description are the texts themselves, unlike the numeric members of those names in
// PopupStoreData. One row therefore serves one targetLanguage, and a notice in several languages
// takes several rows.
struct UpdateNoticeData : IAsset, ISortedOf<UpdateNoticeData>, ITimingOf<UpdateNoticeData> {
  Language targetLanguage{};
  std::optional<int16_t> showLimit;
  std::string subject;
  std::string description;
  std::string image;
  int16_t index = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(UpdateNoticeData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(targetLanguage);
    GN_JSON_FIELD(showLimit);
    GN_JSON_FIELD(subject);
    GN_JSON_FIELD(description);
    GN_JSON_FIELD(image);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// ---- leagues and record rewards

struct LeagueWeeklyInfoData : IAsset {
  // Holds a number, although its name suggests a text.
  int32_t className = 0;
  std::string classColor;
  std::string tipImage;
  int16_t degrade = 0;
  int16_t promote = 0;
  // Read from the shorter key "rate"; rateLocale is a separate column with its own key.
  double scoreRate = 0;
  int32_t rateLocale = 0;
  int32_t bonusLocale = 0;
  GN_JSON_BIND(LeagueWeeklyInfoData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(className);
    GN_JSON_FIELD(classColor);
    GN_JSON_FIELD(tipImage);
    GN_JSON_FIELD(degrade);
    GN_JSON_FIELD(promote);
    GN_JSON_KEY(scoreRate, "rate");
    GN_JSON_FIELD(rateLocale);
    GN_JSON_FIELD(bonusLocale);
  }
};

// leagueClass and grade are ordinary columns and code is the key, so the rewards of one class and
// grade are found by going through the rows. Several rows may match.
struct LeagueWeeklyRewardData : IAsset, ITimingOf<LeagueWeeklyRewardData> {
  PaymentCategory paymentCategory{};
  LeagueWeeklyClass leagueClass{};
  int32_t grade = 0;
  int32_t itemType = 0;
  int32_t quantity = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(LeagueWeeklyRewardData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(paymentCategory);
    GN_JSON_FIELD(leagueClass);
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(itemType);
    GN_JSON_FIELD(quantity);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// Numbered fields 1..5 of the reward records.
#define GN_REWARD_1_5(M) M(1) M(2) M(3) M(4) M(5)

struct VintreStageRewardData : IAsset {
  // Each of the four bounds may be missing on its own, so test a bound before comparing with it;
  // reading an empty optional as 0 would change the range.
  std::optional<int32_t> gradeMin;
  std::optional<int32_t> gradeMax;
  std::optional<int32_t> rangeMin;
  std::optional<int32_t> rangeMax;
  std::string rewardItem;
  int32_t localeName = 0;
// The same macro name is defined, used and dropped twice, so the five iconCode members are
// declared first and the five wider itemValue members after them.
#define GN_VINTRE_DECLARE(n) std::optional<int16_t> iconCode##n;
  GN_REWARD_1_5(GN_VINTRE_DECLARE)
#undef GN_VINTRE_DECLARE
#define GN_VINTRE_DECLARE(n) std::optional<int32_t> itemValue##n;
  GN_REWARD_1_5(GN_VINTRE_DECLARE)
#undef GN_VINTRE_DECLARE
#define GN_VINTRE_ICON(n) GN_JSON_KEY(iconCode##n, "icon" #n);
#define GN_VINTRE_VALUE(n) GN_JSON_KEY(itemValue##n, "rewardName" #n);
  GN_JSON_BIND(VintreStageRewardData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(gradeMin);
    GN_JSON_FIELD(gradeMax);
    GN_JSON_FIELD(rangeMin);
    GN_JSON_FIELD(rangeMax);
    GN_JSON_FIELD(rewardItem);
    GN_JSON_FIELD(localeName);
    // Here the keys differ from the members, so #n turns the number into a literal that joins the
    // one before it: "icon" "3" becomes "icon3". Thus iconCode3 reads "icon3" and itemValue3 reads
    // "rewardName3".
    GN_REWARD_1_5(GN_VINTRE_ICON)
    GN_REWARD_1_5(GN_VINTRE_VALUE)
  }
#undef GN_VINTRE_ICON
#undef GN_VINTRE_VALUE
};

// Shared by the two record types below, which is why it is dropped only after both. Each number
// gives an icon and a quantity, either of which may be empty.
#define GN_REWARD_DECLARE(n)         \
  std::optional<int16_t> icon##n;    \
  std::optional<int32_t> quantity##n;
// Must cover the same names as the declaring macro above: a member added there but not here
// compiles and stays unfilled.
#define GN_REWARD_BIND(n)  \
  GN_JSON_FIELD(icon##n);  \
  GN_JSON_FIELD(quantity##n);

// A row adds the bounds clearMusicMin and clearMusicMax to the five rewards. Both are plain, so an
// open end cannot be marked by leaving one out.
struct MyRecordData : IAsset, ITimingOf<MyRecordData> {
  int16_t clearMusicMin = 0;
  int16_t clearMusicMax = 0;
  GN_REWARD_1_5(GN_REWARD_DECLARE)
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(MyRecordData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(clearMusicMin);
    GN_JSON_FIELD(clearMusicMax);
    GN_REWARD_1_5(GN_REWARD_BIND)
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// The same rewards and term as MyRecordData but without bounds: the row itself does not say which
// result earns it.
struct WorldRecordData : IAsset, ITimingOf<WorldRecordData> {
  GN_REWARD_1_5(GN_REWARD_DECLARE)
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(WorldRecordData) {
    GN_JSON_BASE(IAsset);
    GN_REWARD_1_5(GN_REWARD_BIND)
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

#undef GN_REWARD_BIND
#undef GN_REWARD_DECLARE
#undef GN_REWARD_1_5

// ---- defined, but no table carries them

struct ArenaInfoData : IAsset {
  int16_t entryLeague = 0;
  int16_t averageRankingMin = 0;
  int16_t averageRankingMax = 0;
  int32_t arenaLocale = 0;
  int16_t arenaIcon = 0;
  // Fees and rewards come in two numbered sets. Each fee set has item, value, icon and payment;
  // the reward sets have no payment, so the two kinds cannot be read by the same code unchanged.
  int16_t entryFeeItem1 = 0;
  int32_t entryFeeValue1 = 0;
  int16_t entryFeeIcon1 = 0;
  int16_t payment1 = 0;
  int16_t entryFeeItem2 = 0;
  int32_t entryFeeValue2 = 0;
  int16_t entryFeeIcon2 = 0;
  int16_t payment2 = 0;
  int16_t entryRewardItem1 = 0;
  int32_t entryRewardValue1 = 0;
  int16_t entryRewardIcon1 = 0;
  int16_t entryRewardItem2 = 0;
  int32_t entryRewardValue2 = 0;
  int16_t entryRewardIcon2 = 0;
  int16_t dailyRewardItem = 0;
  int16_t dailyRewardValue = 0;
  int32_t helpLocale1 = 0;
  int32_t helpLocale2 = 0;
  int32_t helpLocale3 = 0;
  int32_t helpLocale4 = 0;
  int32_t helpLocale5 = 0;
  int32_t helpLocale6 = 0;
  // A 16-bit number, despite the name; it cannot hold an address.
  int16_t backgroundURL = 0;
  // This record does not derive from ITimingOf and names its times differently, so code written
  // for timeStartAt and timeEndAt does not fit it, although the keys are the usual "startAt" and
  // "endAt".
  std::optional<int64_t> arenaStartTime;
  std::optional<int64_t> arenaEndTime;
  GN_JSON_BIND(ArenaInfoData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(entryLeague);
    GN_JSON_FIELD(averageRankingMin);
    GN_JSON_FIELD(averageRankingMax);
    GN_JSON_FIELD(arenaLocale);
    GN_JSON_FIELD(arenaIcon);
    GN_JSON_FIELD(entryFeeItem1);
    GN_JSON_FIELD(entryFeeValue1);
    GN_JSON_FIELD(entryFeeIcon1);
    GN_JSON_FIELD(payment1);
    GN_JSON_FIELD(entryFeeItem2);
    GN_JSON_FIELD(entryFeeValue2);
    GN_JSON_FIELD(entryFeeIcon2);
    GN_JSON_FIELD(payment2);
    GN_JSON_FIELD(entryRewardItem1);
    GN_JSON_FIELD(entryRewardValue1);
    GN_JSON_FIELD(entryRewardIcon1);
    GN_JSON_FIELD(entryRewardItem2);
    GN_JSON_FIELD(entryRewardValue2);
    GN_JSON_FIELD(entryRewardIcon2);
    GN_JSON_FIELD(dailyRewardItem);
    GN_JSON_FIELD(dailyRewardValue);
    GN_JSON_FIELD(helpLocale1);
    GN_JSON_FIELD(helpLocale2);
    GN_JSON_FIELD(helpLocale3);
    GN_JSON_FIELD(helpLocale4);
    GN_JSON_FIELD(helpLocale5);
    GN_JSON_FIELD(helpLocale6);
    GN_JSON_FIELD(backgroundURL);
    GN_JSON_KEY(arenaStartTime, "startAt");
    GN_JSON_KEY(arenaEndTime, "endAt");
  }
};

struct ArenaRewardData : IAsset {
  int32_t gradeMin = 0;
  // Only the upper bound is optional, so a row may give gradeMin alone. Test this before
  // comparing.
  std::optional<int32_t> gradeMax;
  int16_t itemCategory = 0;
  int32_t rewardItem = 0;
  int32_t rewardValue = 0;
  int32_t rankingLocale = 0;
  GN_JSON_BIND(ArenaRewardData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(gradeMin);
    GN_JSON_FIELD(gradeMax);
    GN_JSON_FIELD(itemCategory);
    GN_JSON_FIELD(rewardItem);
    GN_JSON_FIELD(rewardValue);
    GN_JSON_FIELD(rankingLocale);
  }
};

// One image and uri for one targetLanguage; there is no index, so the record itself gives no order
// among several rows.
struct ExtraNewsData : IAsset, ITimingOf<ExtraNewsData> {
  Language targetLanguage{};
  std::string image;
  std::string uri;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(ExtraNewsData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(targetLanguage);
    GN_JSON_FIELD(image);
    GN_JSON_FIELD(uri);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// Both rates start at 0 and not at 1, so a rate that was left out reads as 0 and not as
// "unchanged".
struct IntensifyEventData : IAsset, ITimingOf<IntensifyEventData> {
  double probabilityRate = 0;
  double priceRate = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(IntensifyEventData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(probabilityRate);
    GN_JSON_FIELD(priceRate);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

}  // namespace gn
