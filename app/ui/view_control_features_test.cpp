/*
 * Drives the feature popups through the public facade and checks the parameters they open with,
 * the handlers they call and the order of those calls. The fixture replaces the locale lookup with
 * one that prints the code, so an expected text such as "#60401001" names the code that was used.
 * It also registers bare templates, and each test then assigns the static hooks it needs. Those
 * hooks are shared by the whole process, so they have to be cleared again before the next test, in
 * TearDown or at the end of the test. The last test stands outside the fixture and checks the
 * start-up settings.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/ui/popup_test_support.h"
#include "data/asset/asset_control.h"
#include "app/ui/view_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using F = ViewControl::Features;

// The popup tests share this set-up. The store detail template is not registered in it, so
// OpenStoreDetailPopup takes its fallback to the plain notice.
class FeaturePopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    // Making the text out of the code lets a test see which code went into which field without any
    // locale data.
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
    for (const char* name : {"Custom/Popup_Store_Buy", "Custom/Popup_Refund", "Custom/Popup_Info_Membership", "Custom/Popup_CardBook_GradeUp",
                             "Custom/Popup_Inventory_Full"})
      engine::Resources::RegisterTemplate(std::string(Popup::basePath) + name, [](engine::GameObject& root) {
        ui::SetPlace(root, ui::Place::Fill());
        // A bare popup with a base object and an OK button is enough here, as the tests look at
        // parameters and callbacks and not at the layout.
        auto* pop = root.AddComponent<Popup>();
        pop->popupBase = &root;
        pop->btnOk = ButtonCache(
            MakePopupButton(root, "BtnOk", ui::Place::Center({100, 50}), ui::Look::Of(engine::Color::white())));
      });
  }
  void TearDown() override {
    // The hooks are static and many of them hold lambdas that refer to locals of the finished
    // test, so they are emptied here. DeliverRewards, OpenMailBox, MembershipBought and
    // SetEmblemInstallPaths are not in this list; the tests that set them clear them.
    ViewControl::LocaleText = nullptr;
    ViewControl::Reset = nullptr;
    ViewControl::FindPopupText = nullptr;
    F::MembershipRewards = nullptr;
    F::FindCardPackYear = nullptr;
    F::AccountCode = nullptr;
    F::LocalPaidDiamond = nullptr;
    F::GetMembership = nullptr;
    F::CardBookGroups = nullptr;
    F::ClearGradeUpMark = nullptr;
    F::PreloadEmblems = nullptr;
    F::BuildGradeUpRow = nullptr;
    F::IsDateOfBirth = nullptr;
    F::OpenDateOfBirth = nullptr;
    PersistentUiTest::TearDown();
  }
  // Code 0 stands for no text, so it maps to an empty string and not to "#0".
  static std::string T(int32_t code) { return code ? "#" + std::to_string(code) : ""; }
  void CloseAll() {
    for (Popup* p : Popup::Opened()) p->Close();
  }
};

TEST_F(FeaturePopupTest, EachNoticeOpensItsTemplateAndCodes) {
  // The except-failure notice is opened without a handler below, and closing it calls Reset.
  ViewControl::Reset = [] {};
  const std::map<std::string_view, std::function<Popup*()>> openers = {
      {"OpenDiamondShortagePopup", [] { return ViewControl::OpenDiamondShortagePopup(); }},
      {"OpenRhythmPointShortagePopup", [] { return ViewControl::OpenRhythmPointShortagePopup(); }},
      {"OpenVintreCoinShortagePopup", [] { return ViewControl::OpenVintreCoinShortagePopup(); }},
      {"OpenHeadphoneShortagePopup", [] { return ViewControl::OpenHeadphoneShortagePopup(); }},
      {"OpenDiamondShortagePopup2", [] { return ViewControl::OpenDiamondShortagePopup2(); }},
      {"OpenRhythmPointShortagePopup2", [] { return ViewControl::OpenRhythmPointShortagePopup2(); }},
      {"OpenBuyFailedByInvenFullPopup", [] { return ViewControl::OpenBuyFailedByInvenFullPopup(); }},
      {"OpenBuyFailedByMaxCardInvenExpandPopup", [] { return ViewControl::OpenBuyFailedByMaxCardInvenExpandPopup(); }},
      {"OpenDisableSendGift", [] { return ViewControl::OpenDisableSendGift(); }},
      {"OpenItemUpdatePopup", [] { return ViewControl::OpenItemUpdatePopup(); }},
      {"OpenBuySucceedPopup", [] { return ViewControl::OpenBuySucceedPopup(); }},
      {"OpenSucceedBuyProfilePopup", [] { return ViewControl::OpenSucceedBuyProfilePopup(); }},
      {"OpenCannotBuyProfilePopup", [] { return ViewControl::OpenCannotBuyProfilePopup(); }},
      {"OpenStoreDetailPopup", [] { return ViewControl::OpenStoreDetailPopup("given"); }},
      {"OpenBuyFailedByExceptPopup", [] { return ViewControl::OpenBuyFailedByExceptPopup(); }},
      {"OpenArenaEndCalculatingPopup", [] { return ViewControl::OpenArenaEndCalculatingPopup(); }},
      {"OpenPointRewardItemDetail", [] { return ViewControl::OpenPointRewardItemDetail(555); }},
  };
  // Equal sizes together with the lookup by name in the loop tie openers and rows one to one; a
  // row added to the table without an opener here fails the test.
  ASSERT_EQ(openers.size(), ViewControl::FeatureNoticeTable().size());
  for (const FeatureNoticeRow& row : ViewControl::FeatureNoticeTable()) {
    SCOPED_TRACE(std::string(row.operation));
    // at() throws for a row that has no opener, where operator[] would not even compile on a const
    // map.
    Popup* pop = openers.at(row.operation)();
    ASSERT_NE(pop, nullptr);
    // The cancel code decides the expected template: 60204002 in the two shortage rows means two
    // buttons, 0 means one.
    EXPECT_EQ(pop->gameObject()->name(), row.cancel ? ViewControl::kNotice2Btn : ViewControl::kNotice1Btn);
    const Popup::Params& p = *pop->GetParam();
    EXPECT_EQ(p.icon, T(row.icon));
    EXPECT_EQ(p.title, T(row.title));
    EXPECT_EQ(p.btnOkText, T(row.ok));
    EXPECT_EQ(p.btnCancelText, T(row.cancel));
    // Two rows have no message of their own, so the expected text is what their openers were
    // given: "given" as it stands, and 555 looked up as "#555".
    const std::string message = row.operation == "OpenStoreDetailPopup"        ? "given"
                                : row.operation == "OpenPointRewardItemDetail" ? "#555"
                                                                               : T(row.message);
    EXPECT_EQ(p.message, message);
    Frame();
    pop->Close();
  }
}

// The first popup has no handler, so OK raises resets to 1. The second has one, so calls becomes 1
// and resets must stay at 1.
TEST_F(FeaturePopupTest, BuyFailedByExceptRestartsOnlyWithoutAHandler) {
  int resets = 0, calls = 0;
  ViewControl::Reset = [&] { ++resets; };
  Popup* pop = ViewControl::OpenBuyFailedByExceptPopup();
  Frame();
  pop->OnOk();
  EXPECT_EQ(resets, 1);
  pop = ViewControl::OpenBuyFailedByExceptPopup([&] { ++calls; });
  Frame();
  pop->OnOk();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(FeaturePopupTest, ShortageWithTwoButtonsHandsOnTheResult) {
  std::vector<bool> oks;
  Popup* pop = ViewControl::OpenDiamondShortagePopup2([&](Popup::Result& r) { oks.push_back(r.isOk); });
  Frame();
  // Clicks the real cancel button, so the path from the button to the Result is covered too. One
  // entry, false, also shows that the handler ran once.
  pop->btnCancel.button->onClick().Invoke();
  EXPECT_EQ(oks, std::vector<bool>{false});
}

TEST_F(FeaturePopupTest, RefundHidesOkWithoutPaidDiamonds) {
  ViewControl::LocaleText = [](int32_t code) {
    // The mark appears twice to show that every occurrence is replaced, not just the first.
    if (code == 50000001) return std::string("code XXXUSERCODEXXX / XXXUSERCODEXXX");
    if (code == 50000002) return std::string("paid XXXPAIDDIAMONDXXX");
    return "#" + std::to_string(code);
  };
  struct Row {
    std::string account;
    int64_t paid;
    std::vector<std::string> lines;
    bool okVisible;
  } rows[] = {
      {"", 0, {"code #50000003 / #50000003", "paid 0"}, false},
      {"AB12", 120, {"code AB12 / AB12", "paid 120"}, true},
  };
  for (const Row& row : rows) {
    F::AccountCode = [&] { return row.account; };
    F::LocalPaidDiamond = [&] { return row.paid; };
    Popup* pop = ViewControl::OpenRefundPopup();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->GetParam()->title, "#50000000");
    EXPECT_EQ(pop->GetParam()->messageList, row.lines);
    EXPECT_EQ(pop->GetParam()->btnOkVisible, row.okVisible);
    Frame();
    pop->Close();
  }
}

TEST_F(FeaturePopupTest, MembershipListShowsTheRemainingDays) {
  ViewControl::LocaleText = [](int32_t code) {
    return code == 70001005 ? std::string("{0} days") : "#" + std::to_string(code);
  };
  F::MembershipRewards = [] {
    // Both rewards total 30. The first is at 30, so 30 - 30 + 1 leaves 1 day; the second is at 1,
    // so 30 - 1 + 1 leaves 30.
    return std::vector<MembershipRewardInfo>{{"7", "30", "30"}, {"8", "30", "1"}};
  };
  F::FindCardPackYear = [](int32_t code) -> std::optional<CardPackYearInfo> {
    if (code == 7) return CardPackYearInfo{"900", "pack7.png"};
    // This pack exists but its name cannot be read as a code, so the name entry must come out
    // empty while the icon path is kept.
    return CardPackYearInfo{"not a number", "pack8.png"};
  };
  Popup* pop = ViewControl::OpenMembershipPopup();
  ASSERT_NE(pop, nullptr);
  const auto lists = std::any_cast<std::vector<std::vector<std::string>>>(pop->GetParam()->extraData);
  // The second entry is an empty string and not left out, which keeps the three lists the same
  // length.
  EXPECT_EQ(lists.at(0), (std::vector<std::string>{"#900", ""}));
  EXPECT_EQ(lists.at(1), (std::vector<std::string>{"1 days", "30 days"}));
  EXPECT_EQ(lists.at(2), (std::vector<std::string>{"pack7.png", "pack8.png"}));
}

TEST_F(FeaturePopupTest, MembershipCompleteWithANameThatIsNotANumberCallsBackTrue) {
  ViewControl::FindPopupText = [](int32_t) { return std::optional<PopupTextRecord>(PopupTextRecord{1, 2, {3}, {4}}); };
  F::FindCardPackYear = [](int32_t) { return std::optional<CardPackYearInfo>(CardPackYearInfo{"x9", ""}); };
  // Answers with 1000 inside the call, so the flow gets past the result check and its outcome can
  // be tested without waiting for frames.
  F::GetMembership = [](std::function<void(int32_t)> answer) { answer(1000); };
  std::vector<bool> answers;
  // The store popup may be null, as nothing in this path reads it.
  ViewControl::OpenMembershipCompletePopup(nullptr, 7, [&](bool v) { answers.push_back(v); });
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The unusable name has to end the flow before any notice opens.
  EXPECT_EQ(Popup::OpenCount(), 0);
}

TEST_F(FeaturePopupTest, MembershipCompleteRefreshesTheStoreAfterTheNoticeEitherWay) {
  ViewControl::FindPopupText = [](int32_t) { return std::optional<PopupTextRecord>(PopupTextRecord{1, 2, {3}, {4}}); };
  F::FindCardPackYear = [](int32_t) { return std::optional<CardPackYearInfo>(CardPackYearInfo{"900", ""}); };
  F::GetMembership = [](std::function<void(int32_t)> answer) { answer(1000); };
  std::vector<std::string> events;
  ViewControl::PlainCallback closeMailBox;
  // Keeps the callback and does not call it, which makes the time between opening and closing the
  // mail box visible to the test.
  F::OpenMailBox = [&](ViewControl::PlainCallback done) {
    events.push_back("mail box");
    closeMailBox = std::move(done);
  };
  engine::GameObject* storeObject = engine::GameObject::Create("Store");
  Popup* store = storeObject->AddComponent<Popup>();
  F::MembershipBought = [&](Popup* popup, int32_t product) {
    // Comparing with the store pointer shows that the popup handed in at the start comes back out
    // after the notice.
    events.push_back("bought " + std::to_string(product) + (popup == store ? " in the store" : ""));
  };
  const auto answer = [&](bool v) { events.push_back(v ? "true" : "false"); };
  const auto notice = [] {
    // Looks the notice up by its template name, so another open popup cannot be taken for it.
    for (Popup* p : Popup::Opened())
      if (p->gameObject()->name() == ViewControl::kNotice1Btn) return p;
    return static_cast<Popup*>(nullptr);
  };

  ViewControl::OpenMembershipCompletePopup(store, 7, answer);
  Frame();
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(notice()->GetParam()->message, "#3");
  // The X button ends the notice without OK, so no mail box opens and the caller's true comes
  // before the purchase event.
  notice()->btnX.button->onClick().Invoke();  // declined
  EXPECT_EQ(events, (std::vector<std::string>{"true", "bought 7 in the store"}));

  events.clear();
  ViewControl::OpenMembershipCompletePopup(store, 8, answer);
  Frame();
  ASSERT_NE(notice(), nullptr);
  notice()->OnOk();
  // The caller has no answer yet, because the mail box is still open, but the store has already
  // been told.
  EXPECT_EQ(events, (std::vector<std::string>{"mail box", "bought 8 in the store"}));
  closeMailBox();
  // Closing the mail box releases the answer that was held back.
  EXPECT_EQ(events.back(), "true");
  F::OpenMailBox = nullptr;
  F::MembershipBought = nullptr;
}

TEST_F(FeaturePopupTest, PurchaseDoneWithoutAListAnswersFalse) {
  std::vector<bool> answers;
  // The answer is given inside the call, so it can be checked on the next line.
  ViewControl::PlayPurchaseDonePopup(nullptr, [&](bool v) { answers.push_back(v); });
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(FeaturePopupTest, PurchaseDoneHandsTheRewardPopupTextsOfItsKind) {
  struct Row {
    bool isCard;
    int32_t type;
    // The title lies 1000 and the OK text 3000 above the icon code, for the card base as well as
    // for the other one.
    std::string icon, title, ok;
  } rows[] = {{true, 1, "#120101001", "#120102001", "#120104001"}, {false, 14, "#60201001", "#60202001", "#60204001"}};
  for (const Row& row : rows) {
    ViewControl::PurchaseDoneParam seen;
    size_t grants = 0;
    // Stands in for the delivery, records what it was handed and answers at once, which also
    // proves that the caller's callback was passed along.
    F::DeliverRewards = [&](const std::vector<std::any>& list, const ViewControl::PurchaseDoneParam& p,
                            ViewControl::FlagCallback done) {
      grants = list.size();
      seen = p;
      done(true);
    };
    // Two empty values will do: the facade forwards the list without looking inside, and the count
    // of 2 shows that it arrived.
    const std::vector<std::any> list(2);
    std::vector<bool> answers;
    ViewControl::PlayPurchaseDonePopup(&list, [&](bool v) { answers.push_back(v); }, row.isCard, true, true, 5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(grants, 2u);
    EXPECT_EQ(seen.type, row.type);
    EXPECT_EQ(seen.icon, row.icon);
    EXPECT_EQ(seen.title, row.title);
    EXPECT_EQ(seen.okText, row.ok);
    EXPECT_TRUE(seen.isStore && seen.gradeUp);
    EXPECT_EQ(seen.storeType, 5);
  }
  // The hook refers to locals of the loop above and is not among those TearDown clears.
  F::DeliverRewards = nullptr;
}

TEST_F(FeaturePopupTest, GradeUpAnnouncement) {
  std::vector<int32_t> cleared, preloaded;
  int calls = 0;
  F::ClearGradeUpMark = [&](int32_t code) { cleared.push_back(code); };
  F::PreloadEmblems = [&](std::vector<int32_t> codes, ViewControl::PlainCallback done) {
    preloaded = codes;
    // The indicator must already be up when the preload starts, since this hook finishes before it
    // returns.
    EXPECT_TRUE(LoadingIndicator::IsOne());
    done();
  };
  // Nothing marked: the handler at once, no indicator.
  F::CardBookGroups = [] { return std::vector<GradeUpGroupInfo>{{1, false, {}}}; };
  ViewControl::OpenCardBookGradeupPopup([&] { ++calls; }, true);
  EXPECT_EQ(calls, 1);
  // The early exit must skip the preload as well as the popup.
  EXPECT_TRUE(preloaded.empty());

  // Sub-groups before their group, in walk order.
  F::CardBookGroups = [] {
    // Sub-group 12 is unmarked and has to drop out, and 11 has to come ahead of its parent 1,
    // giving 11, 1, 2.
    return std::vector<GradeUpGroupInfo>{{1, true, {{11, true, {}}, {12, false, {}}}}, {2, true, {}}};
  };
  // With the announcement turned off the codes are still preloaded and cleared and the handler
  // still runs, but no popup may remain and the indicator must be down again.
  ViewControl::OpenCardBookGradeupPopup([&] { ++calls; }, false);
  EXPECT_EQ(preloaded, (std::vector<int32_t>{11, 1, 2}));
  EXPECT_EQ(cleared, (std::vector<int32_t>{11, 1, 2}));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_FALSE(LoadingIndicator::IsOne());

  cleared.clear();
  ViewControl::OpenCardBookGradeupPopup([&] { ++calls; }, true);
  ASSERT_EQ(Popup::OpenCount(), 1);
  // The popup is open and the preload is over, yet the marks must survive until the popup is
  // closed; the OK below then clears them and brings calls to 3.
  EXPECT_TRUE(cleared.empty());
  Popup* pop = Popup::Opened().front();
  EXPECT_EQ(pop->GetParam()->title, "#180302001");
  Frame();
  pop->OnOk();
  EXPECT_EQ(cleared, (std::vector<int32_t>{11, 1, 2}));
  EXPECT_EQ(calls, 3);

  EXPECT_EQ(ViewControl::GradeUpValueName("R", 3), "R3");
  EXPECT_EQ(ViewControl::GradeUpValueName("S", 3), "S");
}

TEST_F(FeaturePopupTest, StoreBuyMessageHeightByProductKind) {
  struct Row {
    bool isBasic;
    float height;
  } rows[] = {{true, 148}, {false, 178}};
  for (const Row& row : rows) {
    Popup* pop = ViewControl::OpenStoreBuyPopup(3, "p.png", "i.png", row.isBasic,
                                                [](ViewControl::StoreBuyParams& p) { p.btnCancelText = "filled"; });
    ASSERT_NE(pop, nullptr);
    // The cast succeeds only if the popup kept the derived object, with its height and gift text,
    // and not a copy cut down to the base.
    auto* p = dynamic_cast<ViewControl::StoreBuyParams*>(pop->GetParam());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->messageHeight, row.height);
    EXPECT_EQ(p->btnGiftText, "#61404002");
    EXPECT_EQ(p->btnCancelText, "filled");
    Frame();
    pop->Close();
  }
}

TEST_F(FeaturePopupTest, RecordNoticesAndLocalePopupsCallThePlainHandler) {
  ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
    // Records exist for 86 and 78 alone, so 82 covers the missing case. The second message and
    // button, 33 and 44, must not turn up in the notice.
    if (code == 86 || code == 78) return PopupTextRecord{1, 2, {3, 33}, {4, 44}};
    return std::nullopt;
  };
  Popup* pop = ViewControl::OpenMonthlyAchievementPopup();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetParam()->message, "#3");
  EXPECT_EQ(pop->GetParam()->btnOkText, "#4");
  Frame();
  pop->Close();
  int calls = 0;
  // Without a record there is no popup to return, but the handler must still be called or the
  // caller would wait forever.
  EXPECT_EQ(ViewControl::OpenArenaIsNotProgress("msg", [&] { ++calls; }), nullptr);  // no record 82
  EXPECT_EQ(calls, 1);
  pop = ViewControl::OpenArenaEnterEndTimePopup([&] { ++calls; });
  ASSERT_NE(pop, nullptr);
  Frame();
  // Leaving by X also reaches the plain handler, which is not told how the notice was closed.
  pop->OnX();
  EXPECT_EQ(calls, 2);
}

TEST_F(FeaturePopupTest, BirthDateAsksOnlyWhenUnknown) {
  std::vector<std::string> events;
  F::IsDateOfBirth = [] { return true; };
  // Records that the question was asked and then declines it, both within the one call.
  F::OpenDateOfBirth = [&](ViewControl::FlagCallback done) { events.push_back("asked"), done(false); };
  ViewControl::OpenDateOfBirthPopup([&] { events.push_back("ok"); }, [&] { events.push_back("cancel"); });
  F::IsDateOfBirth = [] { return false; };
  ViewControl::OpenDateOfBirthPopup([&] { events.push_back("ok"); }, [&] { events.push_back("cancel"); });
  ViewControl::OpenDateOfBirthPopup([&] { events.push_back("ok"); });
  // The known date gives "ok" without asking. The unknown one gives "asked" and "cancel", and the
  // last call, which has no cancel handler, adds just "asked".
  EXPECT_EQ(events, (std::vector<std::string>{"ok", "asked", "cancel", "asked"}));
}

// Uses no fixture, so the hooks set here have to be cleared by hand at the end. All of them write
// to one list, which fixes the order of the calls as well as their values.
TEST(InnerOpen, SixtyFramesTheDesignScreenAndOneFinger) {
  std::vector<std::string> set;
  ViewControl::SetTargetFrameRate = [&](int32_t fps) { set.push_back("fps " + std::to_string(fps)); };
  ViewControl::SetDesignScreen = [&](int32_t w, int32_t h) { set.push_back(std::to_string(w) + "x" + std::to_string(h)); };
  ViewControl::SetMultiTouch = [&](bool on) { set.push_back(on ? "multi" : "single"); };
  // Pushes the two paths as separate entries, so swapped arguments would show up.
  ViewControl::Features::SetEmblemInstallPaths = [&](std::string folder, std::string csv) {
    set.push_back(folder);
    set.push_back(csv);
  };
  ViewControl::InnerOpen();
  // Outside an expansion file the list file lies in the emblem folder.
  EXPECT_EQ(set, (std::vector<std::string>{"fps 60", "1136x640", "single", AssetControl::PATH_FOLDER_IMAGE_EMBLEM(),
                                           AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + "loading.csv"}));
  // These lambdas refer to the local list, so leaving them in place would let a later call write
  // to a destroyed object.
  ViewControl::Features::SetEmblemInstallPaths = nullptr;
  ViewControl::SetTargetFrameRate = nullptr;
  ViewControl::SetDesignScreen = nullptr;
  ViewControl::SetMultiTouch = nullptr;
}

}  // namespace
}  // namespace gn
