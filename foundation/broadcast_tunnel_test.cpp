#include "foundation/broadcast_tunnel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/broadcast_keys.h"

namespace gn {
namespace {

std::vector<std::string> calls;

// A listening screen: its name goes to `calls` when a notice reaches it.
struct Screen {
  explicit Screen(std::string n) : name(std::move(n)) {}
  std::string name;
  std::function<void()> also;  // extra work done inside the receiver
  void OnRefresh(const BroadcastArray&) {
    calls.push_back(name);
    if (also) also();
  }
  void OnOther(const BroadcastArray&) { calls.push_back(name + ".other"); }
  void OnLock(bool on) { calls.push_back(name + (on ? ".on" : ".off")); }
};

using Bus = StringArrayTunnel;

Bus::Receiver Refresh(Screen& s) { return Bus::Receiver::Of<&Screen::OnRefresh>(&s); }
Bus::Receiver Other(Screen& s) { return Bus::Receiver::Of<&Screen::OnOther>(&s); }

class BroadcastTunnelTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    calls.clear();
    StringArrayTunnel::RemoveAll();
    StringBoolTunnel::RemoveAll();
    IntBoolTunnel::RemoveAll();
  }
  static std::vector<std::string> Send(std::string_view key) {
    calls.clear();
    Bus::Notify(key, nullptr);
    return calls;
  }
  using Names = std::vector<std::string>;
};

TEST_F(BroadcastTunnelTest, ReceiversAreCalledInOrderAndRemovedEarliestFirst) {
  Screen a{"a"}, b{"b"};
  const auto key = BroadcastKey::kEventRefresh;
  EXPECT_EQ(Send(key), Names{});  // before any Add
  Bus::Add(key, Refresh(a));
  Bus::Add(key, Refresh(b));
  Bus::Add(key, Refresh(a));
  EXPECT_EQ(Send(key), (Names{"a", "b", "a"}));

  EXPECT_FALSE(Bus::Remove(key, Other(a)));  // same object, other method
  Screen stranger{"a"};
  EXPECT_FALSE(Bus::Remove(key, Refresh(stranger)));  // same method, other object
  EXPECT_EQ(Send(key), (Names{"a", "b", "a"}));

  EXPECT_TRUE(Bus::Remove(key, Refresh(a)));  // a receiver built afresh
  EXPECT_EQ(Send(key), (Names{"b", "a"}));
  EXPECT_TRUE(Bus::Remove(key, Refresh(a)));
  EXPECT_TRUE(Bus::Remove(key, Refresh(b)));
  EXPECT_FALSE(Bus::Remove(key, Refresh(b)));
  EXPECT_EQ(Send(key), Names{});

  Bus::Add(key, Refresh(b));  // the emptied key starts again
  EXPECT_EQ(Send(key), Names{"b"});
}

TEST_F(BroadcastTunnelTest, KeysAreCaseSensitiveAndBusesSeparate) {
  Screen a{"a"};
  Bus::Add("com.vintrebask.news.update", Refresh(a));
  EXPECT_EQ(Send("com.vintrebask.NEWS.update"), Names{});
  EXPECT_FALSE(Bus::Remove("com.vintrebask.News.update", Refresh(a)));
  EXPECT_FALSE(Bus::RemoveAllByKey("com.vintrebask.News.update"));
  StringBoolTunnel::Notify("com.vintrebask.news.update", false);  // same key, other bus
  EXPECT_EQ(calls, Names{});
  EXPECT_EQ(Send(BroadcastKey::kNewsUpdate), Names{"a"});
}

TEST_F(BroadcastTunnelTest, AddsAndRemoveAllByKey) {
  Screen a{"a"}, b{"b"};
  Bus::Receiver both[] = {Refresh(a), Other(b)};
  Bus::Adds(BroadcastKey::kInventoryCardGet, both);
  Bus::Add(BroadcastKey::kInventoryCardCount, Refresh(b));
  EXPECT_EQ(Send(BroadcastKey::kInventoryCardGet), (Names{"a", "b.other"}));
  EXPECT_TRUE(Bus::RemoveAllByKey(BroadcastKey::kInventoryCardGet));
  EXPECT_FALSE(Bus::RemoveAllByKey(BroadcastKey::kInventoryCardGet));
  EXPECT_EQ(Send(BroadcastKey::kInventoryCardGet), Names{});
  EXPECT_EQ(Send(BroadcastKey::kInventoryCardCount), Names{"b"});
}

TEST_F(BroadcastTunnelTest, RemoveAllDropsOnlyTheStringArrayReceivers) {
  Screen top{"top"}, book{"book"};
  Bus::Add(BroadcastKey::kAccountUserDiamond, Refresh(top));
  Bus::Add(BroadcastKey::kAccountUserNickname, Refresh(top));
  StringBoolTunnel::Add(BroadcastKey::kCardBookCardNew, StringBoolTunnel::Receiver::Of<&Screen::OnLock>(&book));
  for (int32_t key : BroadcastKey::kScreenLockKeys) {
    IntBoolTunnel::Add(key, IntBoolTunnel::Receiver::Of<&Screen::OnLock>(&top));
  }

  Bus::RemoveAll();
  EXPECT_EQ(Send(BroadcastKey::kAccountUserDiamond), Names{});
  EXPECT_EQ(Send(BroadcastKey::kAccountUserNickname), Names{});
  StringBoolTunnel::Notify(BroadcastKey::kCardBookCardNew, false);
  IntBoolTunnel::Notify(BroadcastKey::kScreenLockFade, true);
  IntBoolTunnel::Notify(BroadcastKey::kScreenLockSceneControl, false);
  EXPECT_EQ(calls, (Names{"book.off", "top.on", "top.off"}));
}

TEST_F(BroadcastTunnelTest, ChangesDuringANotice) {
  const auto key = BroadcastKey::kSelectMusicTouched;
  Screen late{"late"}, victim{"victim"}, self{"self"}, adder{"adder"}, remover{"remover"}, nested{"nested"};
  adder.also = [&] { Bus::Add(key, Refresh(late)); };
  remover.also = [&] { Bus::Remove(key, Refresh(victim)); };
  self.also = [&] { Bus::Remove(key, Refresh(self)); };
  nested.also = [&] { Bus::Notify(BroadcastKey::kNewsUpdate, nullptr); };
  Screen news{"news"};
  Bus::Add(BroadcastKey::kNewsUpdate, Refresh(news));
  for (Screen* s : {&adder, &self, &remover, &victim, &nested}) Bus::Add(key, Refresh(*s));

  // The added receiver waits for the next notice; the removed one is skipped;
  // the nested notice runs to its end inside the outer one.
  EXPECT_EQ(Send(key), (Names{"adder", "self", "remover", "nested", "news"}));
  adder.also = nullptr;
  EXPECT_EQ(Send(key), (Names{"adder", "remover", "nested", "news", "late"}));

  // Everything removed during a notice: the key is gone afterwards.
  remover.also = [&] { Bus::RemoveAll(); };
  EXPECT_EQ(Send(key), (Names{"adder", "remover"}));
  EXPECT_EQ(Send(key), Names{});
  EXPECT_FALSE(Bus::RemoveAllByKey(key));
}

TEST_F(BroadcastTunnelTest, AThrowingReceiverStopsTheNoticeOnly) {
  const auto key = BroadcastKey::kUpdateBluetooth;
  Screen a{"a"}, thrower{"thrower"}, b{"b"};
  bool fail = true;
  thrower.also = [&] {
    if (fail) throw std::runtime_error("receiver failed");
  };
  for (Screen* s : {&a, &thrower, &b}) Bus::Add(key, Refresh(*s));
  EXPECT_THROW(Bus::Notify(key, nullptr), std::runtime_error);
  EXPECT_EQ(calls, (Names{"a", "thrower"}));
  fail = false;
  EXPECT_EQ(Send(key), (Names{"a", "thrower", "b"}));
}

TEST_F(BroadcastTunnelTest, TheKeysOfTheGame) {
  std::set<std::string_view> keys(std::begin(BroadcastKey::kStringArrayKeys), std::end(BroadcastKey::kStringArrayKeys));
  keys.insert(BroadcastKey::kCardBookCardNew);
  EXPECT_EQ(keys.size(), 25u);
  for (auto key : keys) EXPECT_TRUE(key.starts_with("com.vintrebask.")) << key;
  EXPECT_EQ(std::vector<int32_t>(std::begin(BroadcastKey::kScreenLockKeys), std::end(BroadcastKey::kScreenLockKeys)),
            (std::vector<int32_t>{7771, 7772, 7773, 7774, 7775}));
}

void FreeReceiver(const bool& value) { calls.push_back(value ? "free.true" : "free.false"); }

TEST(EventTunnel, OneReceiverPerKey) {
  using Tunnel = EventTunnel<std::string, bool>;
  calls.clear();
  Screen s{"s"};
  Tunnel::Send("k", true);  // nobody registered
  Tunnel::Regist("k", Tunnel::Receiver::Of<&FreeReceiver>());
  EXPECT_THROW(Tunnel::Regist("k", Tunnel::Receiver::Of<&Screen::OnLock>(&s)), DuplicateKeyError);
  Tunnel::Send("k", true);
  Tunnel::Send("K", true);
  EXPECT_TRUE(Tunnel::Unregist("k"));
  EXPECT_FALSE(Tunnel::Unregist("k"));
  Tunnel::Regist("k", Tunnel::Receiver::Of<&Screen::OnLock>(&s));
  Tunnel::Send("k", false);
  Tunnel::UnregistAll();
  Tunnel::Send("k", false);
  EXPECT_EQ(calls, (std::vector<std::string>{"free.true", "s.off"}));
}

}  // namespace
}  // namespace gn
