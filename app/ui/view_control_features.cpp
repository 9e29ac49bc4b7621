// The ready-made feature popups of the facade: shortages, store notices,
// inventory limits, membership, refund, reward delivery and the card-book
// grade-up announcement.
#include <charconv>
#include <stdexcept>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_rows.h"
#include "app/ui/view_control.h"
#include "engine/scene/resources.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

// The first string is the lookup key and has to equal the method name letter for letter, because
// GN_NOTICE makes its key out of that name. A last code of 0 means no cancel button, so the two
// rows ending in 60204002 are the two-button notices. The store detail and point reward rows carry
// 0 as their message, since their openers pass the text in.
const std::vector<FeatureNoticeRow> kFeatureNotices = {
    {"OpenDiamondShortagePopup", 60401001, 60402001, 60403001, 60404001, 0},
    {"OpenRhythmPointShortagePopup", 60401001, 60402001, 60403002, 60404001, 0},
    {"OpenVintreCoinShortagePopup", 60401001, 60402001, 21600002, 60404001, 0},
    {"OpenHeadphoneShortagePopup", 60401001, 60402001, 60403003, 60404001, 0},
    {"OpenDiamondShortagePopup2", 60401001, 60402001, 60403001, 60404001, 60204002},
    {"OpenRhythmPointShortagePopup2", 60401001, 60402001, 60403002, 60404001, 60204002},
    {"OpenBuyFailedByInvenFullPopup", 60401001, 60402001, 60403004, 60404001, 0},
    {"OpenBuyFailedByMaxCardInvenExpandPopup", 60401001, 60402001, 60403005, 60404001, 0},
    {"OpenDisableSendGift", 60401001, 60402001, 60403006, 60404001, 0},
    {"OpenItemUpdatePopup", 60401001, 60402001, 21700020, 60404001, 0},
    {"OpenBuySucceedPopup", 60301001, 60302001, 60303001, 60304001, 0},
    {"OpenSucceedBuyProfilePopup", 60301001, 60302001, 40504005, 60304001, 0},
    {"OpenCannotBuyProfilePopup", 150001001, 60702001, 40504006, 60304001, 0},
    {"OpenStoreDetailPopup", 63201001, 63202001, 0, 63204001, 0},
    {"OpenBuyFailedByExceptPopup", 62301001, 62302001, 62303001, 62304001, 0},
    {"OpenArenaEndCalculatingPopup", 60601001, 60602001, 60603003, 60604001, 0},
    {"OpenPointRewardItemDetail", 40701001, 181470002, 0, 21600000, 0},
};

using popup_rows::ParamsOf;
using popup_rows::Plain;

// FindFeatureNotice gives null for an unknown name, so the lookup goes through Require together
// with the name that was asked for. The reference points into the constant table, so callers may
// keep it without copying the row.
const FeatureNoticeRow& Row(std::string_view operation) {
  return popup_rows::Require(ViewControl::FindFeatureNotice(operation), "feature notice", operation);
}

// A whole decimal number, or nullopt.
std::optional<int64_t> ParseNumber(std::string_view text) {
  // Parsing has to use up the entire text: "30" gives 30 and "-5" gives -5, while "x9", "12a", "
  // 7" and "+7" give nullopt.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A number too large for int64_t comes back as an error in ec, and trailing characters leave ptr
  // short of the end; both count as not a number.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Appends the codes of marked groups, the sub-groups ahead of the group that holds them. With
// group 1 marked, its sub-group 11 marked and 12 not, followed by a marked group 2, the result is
// 11, 1, 2. The walk goes one level down, and a marked sub-group is added even if its parent is
// unmarked.
void CollectGradeUps(const std::vector<GradeUpGroupInfo>& groups, std::vector<int32_t>& out) {
  for (const GradeUpGroupInfo& g : groups) {
    for (const GradeUpGroupInfo& sub : g.subGroups)
      if (sub.IsGradeup) out.push_back(sub.code);
    if (g.IsGradeup) out.push_back(g.code);
  }
}

// Without the hook the marks stay as they are, and the caller still goes on to its own callback.
void ClearMarks(const std::vector<int32_t>& codes) {
  if (!ViewControl::Features::ClearGradeUpMark) return;
  for (int32_t code : codes) ViewControl::Features::ClearGradeUpMark(code);
}
}  // namespace

using F = ViewControl::Features;
// These hooks are empty until the game assigns them. The functions below test a hook before
// calling it and fall back to an empty value or an early answer, so a new use needs the same test:
// calling an empty std::function throws std::bad_function_call.
std::function<std::vector<MembershipRewardInfo>()> F::MembershipRewards;
std::function<std::optional<CardPackYearInfo>(int32_t)> F::FindCardPackYear;
std::function<std::string()> F::AccountCode;
std::function<int64_t()> F::LocalPaidDiamond;
// The hook answers through its argument, possibly much later, with a result code;
// OpenMembershipCompletePopup goes on to its notice when that code is 1000.
std::function<void(std::function<void(int32_t)>)> F::GetMembership;
// The hook has to call what it is given, because the purchase flow reports back to its own caller
// from there.
std::function<void(ViewControl::PlainCallback)> F::OpenMailBox;
std::function<void(Popup*, int32_t)> F::MembershipBought;
std::function<void(const std::vector<std::any>&, const ViewControl::PurchaseDoneParam&, ViewControl::FlagCallback)>
    F::DeliverRewards;
std::function<std::vector<GradeUpGroupInfo>()> F::CardBookGroups;
std::function<void(int32_t)> F::ClearGradeUpMark;
// The hook has to call its second argument when it is done: the loading indicator is taken down in
// that callback and nowhere else in the grade-up flow.
std::function<void(std::vector<int32_t>, ViewControl::PlainCallback)> F::PreloadEmblems;
// The arguments are the group code, the index of the row and the object to fill, in that order.
std::function<void(int32_t, int32_t, engine::GameObject*)> F::BuildGradeUpRow;
std::function<bool()> F::IsDateOfBirth;
std::function<void(ViewControl::FlagCallback)> F::OpenDateOfBirth;
std::function<void(std::string, std::string)> F::SetEmblemInstallPaths;

const std::vector<FeatureNoticeRow>& ViewControl::FeatureNoticeTable() { return kFeatureNotices; }

// Compares whole names in table order, so with a duplicate key the earlier row would win. An
// unknown name gives null.
const FeatureNoticeRow* ViewControl::FindFeatureNotice(std::string_view operation) {
  for (const FeatureNoticeRow& row : kFeatureNotices)
    if (row.operation == operation) return &row;
  return nullptr;
}

Popup* ViewControl::OpenFeatureNotice(const FeatureNoticeRow& row, PlainCallback callback, std::string_view message) {
  auto p = ParamsOf(row, message);
  // The template follows the resolved cancel text and not the code, so a cancel code whose text is
  // empty also gets the one-button notice. The name has to be chosen before the next line moves p
  // away.
  const std::string_view name = p->btnCancelText.empty() ? kNotice1Btn : kNotice2Btn;
  return OpenPopup(name, std::move(p), Plain(std::move(callback)));
}

// The method name is both the member being defined and, through #NAME, the key of its table row. A
// name without a row still compiles and shows up when the method is called.
#define GN_NOTICE(NAME)                                                                                   \
  Popup* ViewControl::NAME(PlainCallback callback) { return OpenFeatureNotice(Row(#NAME), std::move(callback)); }
GN_NOTICE(OpenDiamondShortagePopup)
GN_NOTICE(OpenRhythmPointShortagePopup)
GN_NOTICE(OpenVintreCoinShortagePopup)
GN_NOTICE(OpenHeadphoneShortagePopup)
GN_NOTICE(OpenBuyFailedByInvenFullPopup)
GN_NOTICE(OpenBuyFailedByMaxCardInvenExpandPopup)
GN_NOTICE(OpenDisableSendGift)
GN_NOTICE(OpenItemUpdatePopup)
GN_NOTICE(OpenBuySucceedPopup)
GN_NOTICE(OpenSucceedBuyProfilePopup)
GN_NOTICE(OpenCannotBuyProfilePopup)
GN_NOTICE(OpenArenaEndCalculatingPopup)
#undef GN_NOTICE

// The two-button shortages hand the closing result itself on.
static Popup* OpenShortage2(std::string_view operation, std::function<void(Popup::Result&)> callback) {
  // The template is fixed to two buttons here, where OpenFeatureNotice would derive it from the
  // texts. The caller's handler gets the Result and can tell OK from cancel by isOk, which a
  // PlainCallback could not pass on.
  return ViewControl::OpenPopup(ViewControl::kNotice2Btn, ParamsOf(Row(operation), {}),
                                [cb = std::move(callback)](Popup*, Popup::Result& r) {
                                  if (cb) cb(r);
                                });
}

Popup* ViewControl::OpenDiamondShortagePopup2(std::function<void(Popup::Result&)> callback) {
  return OpenShortage2("OpenDiamondShortagePopup2", std::move(callback));
}

Popup* ViewControl::OpenRhythmPointShortagePopup2(std::function<void(Popup::Result&)> callback) {
  return OpenShortage2("OpenRhythmPointShortagePopup2", std::move(callback));
}

// The store's detail notice, whose sheet grows with the text, once the
// game has registered it; the plain one-button notice otherwise.
Popup* ViewControl::OpenStoreDetailPopup(std::string_view detail, PlainCallback callback) {
  constexpr std::string_view kStoreDetail = "Custom/Popup_Store_Detail";
  // The registry is asked with the full path including basePath, whereas OpenPopup takes the short
  // name. Both branches use the same table row and put detail in place of its message code of 0.
  if (!engine::Resources::HasTemplate(std::string(Popup::basePath) + std::string(kStoreDetail)))
    return OpenFeatureNotice(Row("OpenStoreDetailPopup"), std::move(callback), detail);
  return OpenPopup(kStoreDetail, ParamsOf(Row("OpenStoreDetailPopup"), detail), Plain(std::move(callback)));
}

// The code is turned into text first because OpenFeatureNotice takes a message as text; the row
// itself has no message.
Popup* ViewControl::OpenPointRewardItemDetail(int32_t messageCode, PlainCallback callback) {
  return OpenFeatureNotice(Row("OpenPointRewardItemDetail"), std::move(callback), Text(messageCode));
}

// Without a handler, closing this notice runs Reset. A handler given by the caller replaces that,
// so it has to bring about any restart itself.
Popup* ViewControl::OpenBuyFailedByExceptPopup(PlainCallback callback) {
  if (!callback)
    callback = [] {
      // Reset is looked up when the notice closes, so one assigned or cleared while it is open
      // counts.
      if (Reset) Reset();
    };
  return OpenFeatureNotice(Row("OpenBuyFailedByExceptPopup"), std::move(callback));
}

Popup* ViewControl::OpenMicShortagePopup(PlainCallback callback) {
  return OpenPopup(kNotice1Btn, std::make_shared<Popup::Params>(), Plain(std::move(callback)));
}
Popup* ViewControl::OpenNotEnteredArenaTimePopup(PlainCallback callback) {
  return OpenPopup(kNotice1Btn, std::make_shared<Popup::Params>(), Plain(std::move(callback)));
}

Popup* ViewControl::OpenFailedEntryArenaConditionPopup(int32_t /*arenaClass*/, PlainCallback callback) {
  return OpenMicShortagePopup(std::move(callback));
}
Popup* ViewControl::OpenSucceedRecieveFreeMicPopup(int32_t /*micCount*/, PlainCallback callback) {
  return OpenMicShortagePopup(std::move(callback));
}
Popup* ViewControl::OpenNotATimeReceiveFreeMICPopup(PlainCallback callback) {
  return OpenMicShortagePopup(std::move(callback));
}
Popup* ViewControl::OpenAlreadyReceivedFreeDailyMICPopup(PlainCallback callback) {
  return OpenMicShortagePopup(std::move(callback));
}

// Icon, title, first message and first button of a record; null: no record.
static std::shared_ptr<Popup::Params> RecordNotice(int32_t code) {
  const auto record = ViewControl::FindPopupText ? ViewControl::FindPopupText(code) : std::nullopt;
  auto p = std::make_shared<Popup::Params>();
  // A missing record yields default parameters and not a null pointer, so the notices for 86 and
  // 89 still open.
  if (!record) return p;
  p->icon = ViewControl::Text(record->icon);
  p->title = ViewControl::Text(record->title);
  // A record may have no messages or no buttons, and indexing an empty vector is undefined, so
  // both are tested before element 0 is read.
  p->message = record->messages.empty() ? std::string() : ViewControl::Text(record->messages[0]);
  p->btnOkText = record->buttons.empty() ? std::string() : ViewControl::Text(record->buttons[0]);
  return p;
}

Popup* ViewControl::OpenMonthlyAchievementPopup(PlainCallback callback) {
  return OpenPopup(kNotice1Btn, RecordNotice(86), Plain(std::move(callback)));
}
Popup* ViewControl::OpenGetRecordErrorPopup(PlainCallback callback) {
  return OpenPopup(kNotice1Btn, RecordNotice(89), Plain(std::move(callback)));
}
void ViewControl::OpenUnAvailableCard(FlagCallback callback) { OpenNoticePopup(RecordNotice(100), std::move(callback)); }
// The plain handler runs whatever the flag says, so callers cannot tell how the notice ended.
// OpenLocalePopup also calls back when record 82 is missing and no popup opens.
Popup* ViewControl::OpenArenaIsNotProgress(std::string_view message, PlainCallback callback) {
  return OpenLocalePopup(82, message, [cb = std::move(callback)](bool) {
    if (cb) cb();
  });
}
Popup* ViewControl::OpenArenaEnterEndTimePopup(PlainCallback callback) {
  return OpenLocalePopup(78, [cb = std::move(callback)](bool) {
    if (cb) cb();
  });
}

Popup* ViewControl::OpenStoreBuyPopup(int32_t type, std::string productPath, std::string iconPath, bool isBasic,
                                      std::function<void(StoreBuyParams&)> extraParams,
                                      Popup::OnResultCallback callback) {
  auto p = std::make_shared<StoreBuyParams>();
  p->icon = Text(62701001);
  p->title = Text(62702001);
  p->message = Text(62703001);
  p->btnOkText = Text(61404001);
  p->btnGiftText = Text(61404002);
  // The basic kind gets the lower message area, 148 against 178.
  p->messageHeight = isBasic ? 148 : 178;
  p->type = type;
  p->productPath = std::move(productPath);
  p->iconPath = std::move(iconPath);
  // Runs last, after the defaults are filled in, so the caller can override any of them or set
  // fields left alone here, such as btnCancelText.
  if (extraParams) extraParams(*p);
  // The parameters travel as the base type but remain a StoreBuyParams object, which the popup
  // gets back with a dynamic cast.
  return OpenPopup("Custom/Popup_Store_Buy", std::move(p), std::move(callback));
}

void ViewControl::OpenDateOfBirthPopup(PlainCallback callback, PlainCallback cancelCallback) {
  // Goes straight on when the date is already known, and also when there is no dialog to ask with,
  // so a missing hook does not block the caller.
  if ((Features::IsDateOfBirth && Features::IsDateOfBirth()) || !Features::OpenDateOfBirth) {
    if (callback) callback();
    return;
  }
  Features::OpenDateOfBirth([callback, cancelCallback](bool ok) {
    // The inner test is nested on purpose: an accepted answer without a callback does nothing and
    // does not fall through to cancelCallback.
    if (ok) {
      if (callback) callback();
    } else if (cancelCallback) {
      cancelCallback();
    }
  });
}

// The inventory limits share their icon, title and OK texts.
static void OpenInventoryLimit(std::string_view name, int32_t message, ViewControl::PlainCallback callback) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = ViewControl::Text(100601001);
  p->title = ViewControl::Text(100602001);
  p->message = ViewControl::Text(message);
  p->btnOkText = ViewControl::Text(100604001);
  ViewControl::OpenPopup(name, std::move(p), Plain(std::move(callback)));
}

void ViewControl::OpenInventoryFullPopup(PlainCallback callback) {
  OpenInventoryLimit("Custom/Popup_Inventory_Full", 100603001, std::move(callback));
}

void ViewControl::OpenSelectCardFullPopup(PlainCallback callback) {
  OpenInventoryLimit(kException1Btn, 21704023, std::move(callback));
}

Popup* ViewControl::OpenMembershipPopup(PlainCallback callback) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(70001003);
  p->title = Text(70001004);
  std::vector<std::string> names, remainDays, iconPath;
  const auto rewards = Features::MembershipRewards ? Features::MembershipRewards() : std::vector<MembershipRewardInfo>{};
  // The three lists are read by index, so each reward has to add exactly one entry to each list,
  // an empty string where nothing was found.
  for (const MembershipRewardInfo& reward : rewards) {
    const auto product = ParseNumber(reward.product);
    std::optional<CardPackYearInfo> pack;
    if (product && Features::FindCardPackYear) pack = Features::FindCardPackYear(static_cast<int32_t>(*product));
    // The pack's Name holds a text code written as a string. A name that is not a number leaves
    // the entry blank but keeps the icon path of the pack.
    const auto nameCode = pack ? ParseNumber(pack->Name) : std::nullopt;
    names.push_back(nameCode ? Text(static_cast<int32_t>(*nameCode)) : std::string());
    // Both ends count, hence the + 1: a totalCount of 30 with code 1 gives 30 days, and with code
    // 30 gives 1 day. A value that is not a number counts as 0.
    const int64_t days = ParseNumber(reward.totalCount).value_or(0) - ParseNumber(reward.code).value_or(0) + 1;
    remainDays.push_back(Format(Text(70001005), days));
    iconPath.push_back(pack ? pack->iconPath : std::string());
  }
  // The membership popup reads the three lists from the extra data.
  p->messageList = remainDays;
  // The reader must cast to exactly this nested vector type, and finds names, remaining days and
  // icon paths in that order.
  p->extraData = std::vector<std::vector<std::string>>{std::move(names), std::move(remainDays), std::move(iconPath)};
  return OpenPopup("Custom/Popup_Info_Membership", std::move(p), Plain(std::move(callback)));
}

Popup* ViewControl::OpenRefundPopup(PlainCallback callback) {
  std::string account = Features::AccountCode ? Features::AccountCode() : std::string();
  // An unset hook and an empty account code both end in the same substitute text.
  if (account.empty()) account = Text(50000003);
  const int64_t paid = Features::LocalPaidDiamond ? Features::LocalPaidDiamond() : 0;
  // The search resumes behind the inserted value, so a value that contains the mark itself cannot
  // loop forever.
  auto replaceAll = [](std::string text, std::string_view mark, std::string_view value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
    return text;
  };
  auto p = std::make_shared<Popup::Params>();
  p->title = Text(50000000);
  p->messageList = {replaceAll(Text(50000001), "XXXUSERCODEXXX", account),
                    replaceAll(Text(50000002), "XXXPAIDDIAMONDXXX", std::to_string(paid))};
  p->btnOkText = Text(50000004);
  // The OK button shows when there is a paid balance; a missing LocalPaidDiamond hook counts as 0
  // and hides it.
  p->btnOkVisible = paid != 0;
  return OpenPopup("Custom/Popup_Refund", std::move(p), Plain(std::move(callback)));
}

void ViewControl::PlayPurchaseDonePopup(const std::vector<std::any>* provideList, FlagCallback callback, bool isCard,
                                        bool isStore, bool gradeUp, int32_t storeType) {
  // A null list or a missing hook answers false at once. An empty list is not null and goes on to
  // DeliverRewards.
  if (!provideList || !Features::DeliverRewards) {
    if (callback) callback(false);
    return;
  }
  // The texts sit at fixed distances from the icon code: for a card the icon is 120101001, the
  // title 120102001 and the OK text 120104001. A new base must keep this spacing.
  const int32_t base = isCard ? 120101001 : 60201001;
  PurchaseDoneParam param;
  param.type = isCard ? 1 : 14;
  param.icon = Text(base);
  param.title = Text(base + 1000);
  param.okText = Text(base + 3000);
  param.isStore = isStore;
  param.gradeUp = gradeUp;
  param.storeType = storeType;
  // From here on the hook owns the callback and decides when it is called and with which flag.
  Features::DeliverRewards(*provideList, param, std::move(callback));
}

// The level is shown for grade "R" alone: "R" with 3 gives "R3", while "S" with 3 stays "S".
std::string ViewControl::GradeUpValueName(std::string_view gradeName, int32_t level) {
  if (gradeName == "R") return Format("{0}{1}", gradeName, level);
  return std::string(gradeName);
}

void ViewControl::OpenCardBookGradeupPopup(PlainCallback callback, bool showGradeUp) {
  std::vector<int32_t> codes;
  if (Features::CardBookGroups) CollectGradeUps(Features::CardBookGroups(), codes);
  // With nothing marked the callback runs before the loading indicator is switched on, so there is
  // nothing to take down.
  if (codes.empty()) {
    if (callback) callback();
    return;
  }
  // The marks are cleared before the callback, so a caller that reads the groups again there finds
  // them cleared. The captures are copies because this may run long after the function has
  // returned.
  auto finish = [codes, callback] {
    ClearMarks(codes);
    if (callback) callback();
  };
  auto afterPreload = [codes, finish, showGradeUp] {
    // Balances the Active call made before the preload, and comes first so that both the silent
    // path and the popup path take the indicator down.
    LoadingIndicator::Complete();
    // Without the announcement the marks are still cleared and the callback still runs, just with
    // no popup in between.
    if (!showGradeUp) {
      finish();
      return;
    }
    auto p = std::make_shared<Popup::Params>();
    p->icon = Text(180301001);
    p->title = Text(180302001);
    p->message = Text(180303001);
    p->btnOkText = Text(180304001);
    // The grade-up popup calls the row builder for each of its rows.
    using RowBuilder = std::function<void(int32_t, engine::GameObject*)>;
    // The extra data is read back by its exact type, a pair of int32_t and RowBuilder, so the
    // lambda has to be wrapped; bare, it would be stored under its own type. The builder holds its
    // own copy of the codes, since it is called while the popup is open.
    p->extraData = std::make_pair(static_cast<int32_t>(codes.size()), RowBuilder([codes](int32_t i, engine::GameObject* row) {
                                    if (i < 0 || static_cast<size_t>(i) >= codes.size()) return;
                                    if (Features::BuildGradeUpRow) Features::BuildGradeUpRow(codes[static_cast<size_t>(i)], i, row);
                                  }));
    // The marks stay set while the popup is open and are cleared when it closes, however that
    // happens.
    OpenPopup("Custom/Popup_CardBook_GradeUp", std::move(p), [finish](Popup*, Popup::Result&) { finish(); }, {}, true);
  };
  // Must precede the preload, which may call afterPreload before it returns; the Complete call
  // would otherwise run ahead of this one.
  LoadingIndicator::Active();
  if (Features::PreloadEmblems)
    Features::PreloadEmblems(codes, afterPreload);
  else
    afterPreload();
}

// Asks for the membership, shows a notice naming the card pack and offers the mail box. The
// callback gets true on every path, failures included, so it signals that the flow has ended and
// says nothing about success.
void ViewControl::OpenMembershipCompletePopup(Popup* popup, int32_t product, FlagCallback callback) {
  auto done = [callback](bool v) {
    if (callback) callback(v);
  };
  if (!Features::GetMembership) {
    done(true);
    return;
  }
  // The store popup may close while the server answers.
  engine::Ref<Popup> storePopup(popup);
  Features::GetMembership([storePopup, product, done](int32_t code) {
    // Any answer other than 1000 leaves pack empty and takes the same early exit as an unknown
    // product.
    const auto pack = code == 1000 && Features::FindCardPackYear ? Features::FindCardPackYear(product) : std::nullopt;
    const auto record = FindPopupText ? FindPopupText(19) : std::nullopt;
    // A name that is not a number is a missing record, not an error that
    // would stall the store flow.
    const auto nameCode = pack ? ParseNumber(pack->Name) : std::nullopt;
    if (!pack || !record || !nameCode) {
      // The warning is kept for a pack that was found with an unusable name such as "x9"; the
      // other misses end without a log line.
      if (pack && !nameCode) Ext::DebugX::LogWarning("card pack {0}: name is not a code", product);
      done(true);
      return;
    }
    auto p = std::make_shared<Popup::Params>();
    p->icon = Text(record->icon);
    p->title = Text(record->title);
    p->btnOkText = record->buttons.empty() ? std::string() : Text(record->buttons[0]);
    p->message = Format(record->messages.empty() ? std::string() : Text(record->messages[0]),
                        Text(static_cast<int32_t>(*nameCode)));
    OpenNoticePopup(std::move(p), [storePopup, product, done](bool ok) {
      // After OK the callback waits until the mail box reports back. When the notice is declined,
      // or there is no mail box hook, it runs at once.
      if (ok && Features::OpenMailBox)
        Features::OpenMailBox([done] { done(true); });
      else
        done(true);
      // Runs for OK and for decline alike. It does not wait for the mail box, so after OK it
      // normally comes before the callback, and after a decline it comes behind it. The popup is
      // read from the reference at this point, not when the request was sent.
      if (Features::MembershipBought) Features::MembershipBought(storePopup.get(), product);
    });
  });
}

}  // namespace gn
