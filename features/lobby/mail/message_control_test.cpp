// The mail store over the account's mail table: reading a mail's texts, the
// display list (unexpired, highest id first), the new mark against the seen
// ids in the player's preferences, the inventory-full flag of Open, the JSON
// body of a description and the select-ticket cap.

#include "features/lobby/mail/message_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/shell/time_control.h"
#include "client/command/account_tables.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;

// With the defaults a mail is unlimited and has no sender, so it stays on the display list
// whatever its expiry. A test that needs expiry must set both limited and expiredAt.
Message Mail(int64_t id, std::string subject = "Hello", bool limited = false, int64_t expiredAt = 0) {
  Message m;
  m.objectID = id;
  m.subject = std::move(subject);
  m.isLimited = limited;
  m.expiredAt = expiredAt;
  return m;
}

class MessageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    engine::Folders::SetFolders(folder_.File("data"));
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    UserControl::Open(test::PlayerInDisplayLanguage());
  }
  void TearDown() override {
    // The mail box keeps its state in statics, so it is closed after each test. The inventory-full
    // test needs its first Fetched to be a true first opening.
    MessageControl::Close();
    UserControl::Close();
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
    engine_.reset();
  }
  // Replaces the account's mail table before opening the box, because Open takes its mails from
  // there. Calling it again within one test, with no Close between, plays a later fetch on a box
  // that is already open.
  static void Fetched(std::vector<Message> mails, bool pushed = false) {
    AccountTables::Messages().Open(std::move(mails));
    MessageControl::Open(pushed);
  }
  // Gives the ids in display order, so one comparison checks both which mails are shown and how
  // they are sorted.
  static std::vector<int64_t> Shown() {
    std::vector<int64_t> ids;
    for (const auto& mail : MessageControl::DisplayList()) ids.push_back(mail.ObjectID());
    return ids;
  }
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::devtest::TempFolder folder_;
};

TEST_F(MessageControlTest, ReadsLocaleReferencesOnlyAtTheStartOfATextAndKeepsEverythingElseWhole) {
  struct Row {
    std::string subject, description;
    std::string wantSubject, wantDescription;
    bool isLocale, isGift, isInvenFull;
  };
  // "Locale@90" is the near miss for the gift subject "Locale@9": it is a reference with code 90,
  // but the gift check compares the whole raw subject. "Hi Locale@5" has the marker inside the
  // text, so nothing is cut off. One reference in either text is enough for isLocale, as the
  // "Title" row shows.
  const Row rows[] = {
      {"Locale@9", "Thanks <b>!</b>", "9", "Thanks <b>!</b>", true, true, false},
      {"Locale@90", "", "90", "", true, false, false},
      {"Locale@1", "Locale@2", "1", "2", true, false, true},
      {"Hi Locale@5", "plain", "Hi Locale@5", "plain", false, false, false},
      {"Title", "Locale@7", "Title", "7", true, false, false},
  };
  for (const Row& row : rows) {
    auto raw = std::make_shared<Message>(Mail(1, row.subject));
    raw->description = row.description;
    MessageControl::Data data(raw);
    EXPECT_EQ(data.Subject(), row.wantSubject) << row.subject;
    EXPECT_EQ(data.Description(), row.wantDescription) << row.subject;
    EXPECT_EQ(data.IsLocale(), row.isLocale) << row.subject;
    EXPECT_EQ(data.IsGiftMsg(), row.isGift) << row.subject;
    EXPECT_EQ(data.IsInvenFullMsg(), row.isInvenFull) << row.subject;
  }
  auto operatorMail = std::make_shared<Message>(Mail(2));
  EXPECT_TRUE(MessageControl::Data(operatorMail).IsManagerSend());
  operatorMail->sender = "";
  EXPECT_FALSE(MessageControl::Data(operatorMail).IsManagerSend());  // an empty sender is still a sender
}

TEST_F(MessageControlTest, TheDisplayListDropsExpiredLimitedMailsAndPutsTheHighestIdFirst) {
  // An id above 32 bits: cut to 32 bits, 2^40 would become 0 and sort last instead of first.
  const int64_t big = int64_t{1} << 40;
  Fetched({Mail(5), Mail(1), Mail(big), Mail(9, "x", true, kNow), Mail(7, "x", true, kNow + 1), Mail(3, "x", false, 1)});
  // 9 expired exactly now; 3 is not limited, so its past expiry counts for nothing.
  EXPECT_EQ(Shown(), (std::vector<int64_t>{big, 7, 5, 3, 1}));
  ASSERT_NE(MessageControl::Find(9), nullptr);  // still in the map
  EXPECT_EQ(MessageControl::Find(2), nullptr);
}

// The first Fetched finds no saved ids, so all three mails count as new. After the save the same
// three give no mark, and then mail 4 alone brings it back although mail 1 was seen.
TEST_F(MessageControlTest, TheNewMarkFollowsTheSeenIdsKeptPerPlayer) {
  Fetched({Mail(1), Mail(2), Mail(3)});
  EXPECT_TRUE(MessageControl::IsNewMark());  // nothing seen yet
  MessageControl::MessageListSaveForClient();
  EXPECT_EQ(MessageControl::MessageCount(), 3);
  Fetched({Mail(1), Mail(2), Mail(3)});
  EXPECT_FALSE(MessageControl::IsNewMark());
  Fetched({Mail(1), Mail(4)});
  EXPECT_TRUE(MessageControl::IsNewMark());
  MessageControl::MessageListSaveForClient();  // a shorter list deletes the keys left over
  EXPECT_EQ(MessageControl::MessageCount(), 2);
  // The saved ids follow table order here, 1 and then 4. In the display list's order, highest
  // first, index 1 would hold 1.
  EXPECT_EQ(MessageControl::GetMessageID(1), 4);
  EXPECT_EQ(MessageControl::GetMessageID(2), std::nullopt);
  // An empty box has no unseen mail, so the mark is off even though ids 1 and 4 are still saved.
  Fetched({});
  EXPECT_FALSE(MessageControl::IsNewMark());
}

// Four openings in a row. The first takes the flag from the push; the second ignores the same
// push, as mail 1 is no inventory-full mail. The third raises it for the newly arrived mail 2
// without a push. The fourth drops it: mail 2 was already in the box and "Locale@10" is not the
// exact subject "Locale@1". No seen ids are saved in between, so the result does not depend on
// MessageListSaveForClient.
TEST_F(MessageControlTest, TheInventoryFullFlagComesFromThePushOnlyOnTheFirstOpening) {
  Fetched({Mail(1)}, true);
  EXPECT_TRUE(MessageControl::IsNewInventoryFullMessage());  // even without such a mail
  Fetched({Mail(1)}, true);
  EXPECT_FALSE(MessageControl::IsNewInventoryFullMessage());
  Fetched({Mail(1), Mail(2, "Locale@1")}, false);
  EXPECT_TRUE(MessageControl::IsNewInventoryFullMessage());
  Fetched({Mail(1), Mail(2, "Locale@1"), Mail(3, "Locale@10")}, true);
  EXPECT_FALSE(MessageControl::IsNewInventoryFullMessage());
}

TEST_F(MessageControlTest, ADescriptionBodyGivesPictureLinkAndTextAndAnythingElseIsTheBody) {
  auto body = MessageControl::ConvertDescription(
      42, R"({"image":"http://cdn.test/m.png","href":"gn://store?type=diamond","text":"Sale"})");
  ASSERT_TRUE(body.imageDownloadPath);
  // The mail's id, not the picture's address, names the stored file. A missing path becomes an
  // empty string and fails the check instead of being read.
  EXPECT_EQ(body.imageDownloadPath->UnsafeAccess_FilePath().value_or("").ends_with("message/42.i.bytes"), true);
  ASSERT_TRUE(body.imageLink);
  EXPECT_EQ(body.imageLink->Host(), "store");
  EXPECT_EQ(body.bodyText, "Sale");

  // Members may be left out: without an image there is no download path, and the text is still
  // used.
  EXPECT_EQ(MessageControl::ConvertDescription(1, R"({"text":"only text"})").bodyText, "only text");
  EXPECT_FALSE(MessageControl::ConvertDescription(1, R"({"text":"only text"})").imageDownloadPath);
  EXPECT_EQ(MessageControl::ConvertDescription(1, "not json {").bodyText, "not json {");
  // A link that cannot be read rejects the body as a whole: the raw JSON is shown, not its
  // readable text "t".
  const std::string badLink = R"({"href":"no link","text":"t"})";
  EXPECT_EQ(MessageControl::ConvertDescription(1, badLink).bodyText, badLink);
  // Members of the wrong types: the body is the text as it came, no picture.
  const std::string wrongTypes = R"({"image":5,"href":["gn://store"],"text":{"a":1}})";
  EXPECT_EQ(MessageControl::ConvertDescription(1, wrongTypes).bodyText, wrongTypes);
  EXPECT_FALSE(MessageControl::ConvertDescription(1, wrongTypes).imageDownloadPath);
}

TEST_F(MessageControlTest, ASelectTicketMailIsFullWhenTheHeldCountWouldPass999) {
  struct Row {
    PaymentCategory kind;
    std::string grade;
    int64_t held;
    bool full;
  };
  // With a quantity of 2, 998 held makes 1000 and is full, while 997 makes 999 and still fits. The
  // grade "C" falls into the catch-all grade 4. The diamond row also puts 998 under a group
  // ticket, to show that the attachment's own kind decides whether the cap applies.
  const Row rows[] = {{PaymentCategory::SELECT_GROUP, "S", 998, true},
                      {PaymentCategory::SELECT_GROUP, "S", 997, false},
                      {PaymentCategory::SELECT_ARTIST, "C", 998, true},
                      {PaymentCategory::DIAMOND, "S", 998, false}};
  for (const Row& row : rows) {
    // Starts each row from empty counts, so a number held in an earlier row cannot fill a later
    // one.
    UserControl::Item() = PlayerItem{};
    const int32_t grade = MessageControl::Data::ConverterGrade(row.grade);
    auto& counts = row.kind == PaymentCategory::SELECT_ARTIST ? UserControl::Item().selectArtistCard
                                                              : UserControl::Item().selectGroupCard;
    counts[grade] = ConsumableItemCount(row.kind, grade, row.held);
    auto raw = std::make_shared<Message>(Mail(1));
    raw->provideItem = row.kind;
    raw->quantity = 2;
    raw->provideItemSub = row.grade;
    EXPECT_EQ(MessageControl::Data(raw).CheckSelectCardFull(), row.full) << row.grade << row.held;
  }
  const std::pair<const char*, int32_t> grades[] = {{"R", 0}, {"S", 1}, {"A", 2}, {"B", 3}, {"C", 4}, {"", 4}};
  for (const auto& [letter, grade] : grades) EXPECT_EQ(MessageControl::Data::ConverterGrade(letter), grade);
}

// The mail box counts card kinds as the store does, so that a card
// attachment meets the room check before any take.
TEST_F(MessageControlTest, ACardAttachmentIsOneOfTheStoresCardKinds) {
  // SELECT_ARTIST is a ticket kind under the select-ticket cap above, yet not a card kind; the two
  // checks cover different sets.
  const std::pair<PaymentCategory, bool> rows[] = {
      {PaymentCategory::CARD_PACK_NORMAL, true},        {PaymentCategory::CARD_PACK_PREMIUM, true},
      {PaymentCategory::SELECT_CARD, true},             {PaymentCategory::JUMPUP_TICKET, true},
      {PaymentCategory::CARD_PACK_YEAR_2030, true},     {PaymentCategory::SELECT_GROUP_CARD_SELECTED, true},
      {PaymentCategory::LIMITED_CARD_SELECT, true},     {PaymentCategory::LIMITED_CARD_SELECT_USE, true},
      {PaymentCategory::DIAMOND, false},                {PaymentCategory::FREE_RHYTHM_POINT, false},
      {PaymentCategory::SELECT_ARTIST, false},          {PaymentCategory::THEME_CHANGER, false}};
  for (const auto& [kind, card] : rows) {
    auto raw = std::make_shared<Message>(Mail(1));
    // The quantity stays unset on purpose: the kind alone decides, although such a mail would not
    // count as a receipt.
    raw->provideItem = kind;
    EXPECT_EQ(MessageControl::Data(raw).IsCardProvideItem(), card) << static_cast<int32_t>(kind);
  }
  // A mail with no attachment has no kind at all and must answer false.
  EXPECT_FALSE(MessageControl::Data(std::make_shared<Message>(Mail(2))).IsCardProvideItem());
}

}  // namespace
}  // namespace gn
