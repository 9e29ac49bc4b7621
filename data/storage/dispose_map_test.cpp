/*
 * Exercises the registry with two kinds of object: probes that log their disposal, and real
 * Storage tables that register themselves under the tag they are opened with. The probes show
 * order, identity and what an object sees while its group is being disposed; the tables show that
 * disposing a tag really closes them.
 */
#include "data/storage/dispose_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"

namespace gn {
namespace {

struct LocaleRow {
  int32_t code32 = 0;
};
struct LanguageRow {
  int16_t code = 0;
};
using Locales = Storage<int32_t, LocaleRow>;
using Languages = Storage<int16_t, LanguageRow>;

// Records the order of its disposal and unregisters itself while disposed,
// the way a table does.
class Probe : public IDisposable, public std::enable_shared_from_this<Probe> {
 public:
  // The log is held by reference and must outlive every disposal, so the tests declare it before
  // their probes.
  Probe(std::string tag, std::string name, std::vector<std::string>& log) : tag_(std::move(tag)), name_(std::move(name)), log_(log) {}
  void Dispose() override {
    log_.push_back(name_);
    removed_ = DisposeMap::RemoveObject(tag_, this);
  }
  // Starts true, so it turns false only when Dispose ran and its removal found nothing.
  bool removed_ = true;

 private:
  std::string tag_, name_;
  std::vector<std::string>& log_;
};

class DisposeMapTest : public ::testing::Test {
 protected:
  // Tables and registry are static and would carry over to the next test. Reset forgets remaining
  // probes without disposing them, which matters because the test's local log is already gone
  // here.
  void TearDown() override {
    Locales::Close();
    Languages::Close();
    DisposeMap::Reset();
  }
};

TEST_F(DisposeMapTest, DisposesAGroupInRegistrationOrderWhileItsObjectsUnregister) {
  std::vector<std::string> log;
  auto a = std::make_shared<Probe>("Asset", "a", log);
  auto b = std::make_shared<Probe>("Asset", "b", log);
  DisposeMap::AddObject("Asset", a);
  DisposeMap::AddObject("Asset", b);
  // Registered a second time, so it must also be disposed a second time: a, b, a.
  DisposeMap::AddObject("Asset", a);
  EXPECT_TRUE(DisposeMap::DisposeAllByTag("Asset"));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_FALSE(a->removed_);  // the group left the map before its objects were disposed
  // The list left the map with the first call, so the tag now answers like one never used.
  EXPECT_FALSE(DisposeMap::DisposeAllByTag("Asset"));
  EXPECT_FALSE(DisposeMap::DisposeAllByTag("Never"));
}

TEST_F(DisposeMapTest, RemoveAnswersWhetherTheVeryObjectWasThere) {
  std::vector<std::string> log;
  auto a = std::make_shared<Probe>("Asset", "a", log);
  auto other = std::make_shared<Probe>("Asset", "a", log);
  EXPECT_FALSE(DisposeMap::RemoveObject("Asset", a.get()));
  DisposeMap::AddObject("Asset", a);
  // Same tag and same name but another address, so it does not match.
  EXPECT_FALSE(DisposeMap::RemoveObject("Asset", other.get()));
  EXPECT_TRUE(DisposeMap::RemoveObject("Asset", a.get()));
  // The emptied list stays: disposing the tag answers true and disposes nothing.
  EXPECT_EQ(DisposeMap::CountOf("Asset"), 0);
  EXPECT_TRUE(DisposeMap::DisposeAllByTag("Asset"));
  EXPECT_TRUE(log.empty());
}

TEST_F(DisposeMapTest, DisposingAssetClosesEveryTableOfTheTagAndANewGroupStartsAfter) {
  Locales::Open({std::make_shared<LocaleRow>(LocaleRow{1})}, [](const LocaleRow& r) { return r.code32; }, "Asset");
  Languages::Open({std::make_shared<LanguageRow>(LanguageRow{0})}, [](const LanguageRow& r) { return r.code; }, "Asset");
  EXPECT_EQ(DisposeMap::CountOf("Asset"), 2);
  EXPECT_TRUE(DisposeMap::DisposeAllByTag("Asset"));
  EXPECT_FALSE(Locales::IsOpened());
  EXPECT_FALSE(Languages::IsOpened());

  // A null row list still registers the table. The count is 1 and not 3, because the earlier group
  // was detached.
  Locales::Open(nullptr, [](const LocaleRow& r) { return r.code32; }, "Asset");
  EXPECT_EQ(DisposeMap::CountOf("Asset"), 1);
  EXPECT_TRUE(DisposeMap::DisposeAllByTag("Asset"));
  EXPECT_FALSE(Locales::IsOpened());
}

TEST_F(DisposeMapTest, DisposeAllEmptiesTheRegistryFirst) {
  std::vector<std::string> log;
  DisposeMap::AddObject("Asset", std::make_shared<Probe>("Asset", "a", log));
  DisposeMap::AddObject("Account", std::make_shared<Probe>("Account", "b", log));
  DisposeMap::DisposeAll();
  // Account sorts before Asset, so "b" is logged first; the test checks the number of disposals
  // and leaves the order open.
  EXPECT_EQ(log.size(), 2u);
  // -1 shows that the list itself is gone; an emptied one would count 0.
  EXPECT_EQ(DisposeMap::CountOf("Asset"), -1);
  EXPECT_EQ(DisposeMap::CountOf("Account"), -1);
}

}  // namespace
}  // namespace gn
