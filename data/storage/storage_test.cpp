/*
 * Exercises Storage through two tables, Music with 16-bit keys and Cards with 64-bit keys, and
 * checks contents, order, message texts and registrations. Tables are static and outlive a test,
 * so the fixture closes both and resets the DisposeMap after every case. A log listener collects
 * each line in lines_, which lets the tests check what Open reports about rows it skipped. Exact
 * message strings are compared, so a change of wording or JSON layout in the store shows up here.
 */
#include "data/storage/storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/logger.h"

namespace gn {
namespace {

// The bind order, code before name, is the order of the fields in the JSON texts expected below.
struct MusicData {
  int16_t code = 0;
  std::string name;
  GN_JSON_BIND(MusicData) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(name);
  }
};

struct CardData {
  int64_t code64 = 0;
  GN_JSON_BIND(CardData) { GN_JSON_FIELD(code64); }
};

using Music = Storage<int16_t, MusicData>;
using Cards = Storage<int64_t, CardData>;

std::shared_ptr<MusicData> Song(int16_t code, std::string name = "") {
  return std::make_shared<MusicData>(MusicData{code, std::move(name)});
}
int16_t MusicKey(const MusicData& m) { return m.code; }

struct LogLine {
  engine::LogType type;
  std::string text;
};

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    id_ = engine::Logger::AddListener(
        [this](const std::string& text, const std::string&, engine::LogType type) { lines_.push_back({type, text}); });
  }
  // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override {
    engine::Logger::RemoveListener(id_);
    Music::Close();
    Cards::Close();
    DisposeMap::Reset();
  }
  // Walks the linked list through Keys(), so it shows insertion order, which the hash map alone
  // could not give. A closed table gives an empty vector.
  std::vector<int16_t> Order() const {
    std::vector<int16_t> keys;
    for (int16_t k : Music::Keys()) keys.push_back(k);
    return keys;
  }
  std::vector<LogLine> lines_;
  engine::Logger::ListenerId id_ = 0;
};

TEST_F(StorageTest, ClosedTableAnswersEmptyAndThrowsOnMisuse) {
  EXPECT_FALSE(Music::IsOpened());
  EXPECT_EQ(Music::Count(), 0);
  EXPECT_EQ(Music::First(), nullptr);
  EXPECT_TRUE(Order().empty());
  EXPECT_FALSE(Music::GetEnumerator().has_value());
  // Close and Clear return quietly on a closed table, unlike the look-ups and changes listed
  // below.
  Music::Close();
  Music::Clear();

  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // AddArray checks for an open table before it looks at the rows, so null and empty rows throw as
  // well. Null rows leave the type text blank, while an empty vector still prints "MusicData[]".
  // The key 9000000000 does not fit in 32 bits and so proves that Cards keeps the full width.
  const std::vector<Case> cases = {
      {[] { Music::Find(1203); }, "Storage<Int16, MusicData>.Find(1203) FAILED: NOT OPENED"},
      {[] { Music::Contains(7); }, "Storage<Int16, MusicData>.Contains(7) FAILED: NOT OPENED"},
      {[] { Music::Remove(-3); }, "Storage<Int16, MusicData>.Remove(-3) FAILED: NOT OPENED"},
      {[] { Music::Add(4, Song(4, "a")); },
       "Storage<Int16, MusicData>.Add(4, {\n    \"code\": 4,\n    \"name\": \"a\"\n}) FAILED: NOT OPENED"},
      {[] { Music::AddArray(nullptr, MusicKey); },
       "Storage<Int16, MusicData>.AddArray(, GetKeyCallback) FAILED: NOT OPENED"},
      {[] { Music::AddArray(Music::Rows{}, MusicKey); },
       "Storage<Int16, MusicData>.AddArray(MusicData[], GetKeyCallback) FAILED: NOT OPENED"},
      {[] { Cards::Find(9000000000); }, "Storage<Int64, CardData>.Find(9000000000) FAILED: NOT OPENED"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no throw for " << c.message;
    } catch (const StorageError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST_F(StorageTest, DuplicateRowsAreLoggedAndSkippedInOrder) {
  // Of five rows, index 2 is null and index 3 repeats key 5, so three remain and the first record
  // with key 5 wins.
  Music::Open({Song(5, "first"), Song(7), nullptr, Song(5, "second"), Song(9)}, MusicKey, "Asset");
  EXPECT_EQ(Music::Count(), 3);
  EXPECT_EQ(Order(), (std::vector<int16_t>{5, 7, 9}));
  EXPECT_EQ(Music::Find(5)->name, "first");

  const std::string head = "VINTRE: Storage<Int16, MusicData>.AddArray(MusicData[], GetKeyCallback) FAILED: EXCEPTION, IDX:";
  // The null row logs a warning and an error. The duplicate logs the same pair and then a second
  // warning with the rejected record, which makes 2 + 3 = 5 lines.
  ASSERT_EQ(lines_.size(), 5u);
  EXPECT_EQ(lines_[0].type, engine::LogType::Warning);
  EXPECT_EQ(lines_[0].text, head + "2");
  EXPECT_EQ(lines_[1].type, engine::LogType::Error);
  EXPECT_EQ(lines_[2].text, head + "3");
  EXPECT_EQ(lines_[3].type, engine::LogType::Error);
  EXPECT_THAT(lines_[3].text, ::testing::HasSubstr("same key has already been added"));
  EXPECT_EQ(lines_[4].type, engine::LogType::Warning);
  EXPECT_EQ(lines_[4].text, "VINTRE: K:5, V:{\n    \"code\": 5,\n    \"name\": \"second\"\n}");
}

TEST_F(StorageTest, KeyFunctionFailureSkipsOnlyThatRow) {
  // The exception for the row at index 1 is caught inside the loop, so the row after it is still
  // added.
  Music::Open({Song(1), Song(-1), Song(2)},
              [](const MusicData& m) -> int16_t {
                if (m.code < 0) throw std::runtime_error("bad row");
                return m.code;
              },
              "Asset");
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 2}));
  ASSERT_GE(lines_.size(), 2u);
  EXPECT_THAT(lines_[0].text, ::testing::EndsWith("IDX:1"));
  EXPECT_EQ(lines_[1].text, "VINTRE: bad row");
}

TEST_F(StorageTest, AddRemoveClearKeepOrderAndState) {
  Music::Open(nullptr, MusicKey, "Asset");
  EXPECT_TRUE(Music::IsOpened());
  EXPECT_EQ(Music::Count(), 0);
  EXPECT_EQ(Music::First(), nullptr);
  // On an open table a missing key is an ordinary answer, null, and not an error.
  EXPECT_EQ(Music::Find(1), nullptr);

  for (int16_t k : {1, 2, 3, 4}) Music::Add(k, Song(k));
  EXPECT_FALSE(Music::Remove(10));
  EXPECT_TRUE(Music::Remove(2));
  EXPECT_TRUE(Music::Remove(4));
  // A key that was removed and added again goes to the end: 1, 3 becomes 1, 3, 2 and not 1, 2, 3.
  Music::Add(2, Song(2, "back"));
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 3, 2}));
  EXPECT_EQ(Music::Last()->Key, 2);
  EXPECT_EQ(Music::First()->Next()->Previous()->Key, 1);
  EXPECT_FALSE(Music::Contains(4));
  EXPECT_EQ(Music::Count(), 3);

  try {
    Music::Add(3, Song(3, "again"));
    ADD_FAILURE();
  } catch (const StorageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Storage<Int16, MusicData>.Add(3, {\n    \"code\": 3,\n    \"name\": \"again\"\n}) FAILED: DUPLICATE:{\n"
              "    \"Key\": 3,\n    \"Value\": {\n        \"code\": 3,\n        \"name\": \"\"\n    }\n}");
  }
  // The refused Add must leave the stored record and the count as they were.
  EXPECT_EQ(Music::Count(), 3);
  EXPECT_EQ(Music::Find(3)->name, "");

  Music::Clear();
  EXPECT_TRUE(Music::IsOpened());
  EXPECT_EQ(Music::Count(), 0);
  EXPECT_EQ(DisposeMap::CountOf("Asset"), 1);
  Music::Close();
  EXPECT_FALSE(Music::IsOpened());
  EXPECT_EQ(DisposeMap::CountOf("Asset"), 0);
}

TEST_F(StorageTest, EnumerationsLookAtTheTableWhenTheyStart) {
  // The sequence is made while the table is closed; it looks up the current table only when
  // begin() runs, so it sees the rows opened afterwards.
  auto values = Music::Values();
  Music::Open({Song(3, "c"), Song(1, "a")}, MusicKey, "Asset");
  std::vector<std::string> names;
  for (const auto& v : values) names.push_back(v->name);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "a"}));

  auto e = Music::GetEnumerator();
  ASSERT_TRUE(e.has_value());
  ASSERT_TRUE(e->MoveNext());
  EXPECT_EQ(e->Current().Key, 3);
  // Two rows bring the table's version to 2, which the enumerator remembers; this Add raises it to
  // 3, so the next step throws.
  Music::Add(8, Song(8));
  EXPECT_THROW(e->MoveNext(), Ext::Collection::InvalidOperationException);

  auto walk = Music::KeyValues();
  auto it = walk.begin();
  Music::Remove(3);
  // The iterator stands on the entry just erased. The version is compared before the node is read,
  // so the step throws without touching freed memory.
  EXPECT_THROW(++it, Ext::Collection::InvalidOperationException);
}

TEST_F(StorageTest, RecordsOutliveTheirTable) {
  Music::Open({Song(1, "kept")}, MusicKey, "Asset");
  std::shared_ptr<MusicData> taken = Music::Find(1);
  Music::Close();
  EXPECT_EQ(taken->name, "kept");
}

TEST_F(StorageTest, ReopeningMovesTheRegistration) {
  Music::Open({Song(1)}, MusicKey, "Asset");
  Cards::Open({std::make_shared<CardData>(CardData{77})}, [](const CardData& c) { return c.code64; }, "Asset");
  // Opening Music again first closes its old table, which takes it off "Asset" and leaves Cards as
  // the one object there.
  Music::Open({Song(2)}, MusicKey, "Account");
  EXPECT_EQ(Music::CurrentDisposeTag(), "Account");
  EXPECT_EQ(DisposeMap::CountOf("Asset"), 1);

  EXPECT_TRUE(DisposeMap::DisposeAllByTag("Asset"));
  EXPECT_FALSE(Cards::IsOpened());
  EXPECT_TRUE(Music::IsOpened());
  EXPECT_TRUE(DisposeMap::DisposeAllByTag("Account"));
  EXPECT_FALSE(Music::IsOpened());

  Music::Open(nullptr, MusicKey);
  EXPECT_EQ(Music::CurrentDisposeTag(), "Storage");
}

}  // namespace
}  // namespace gn
