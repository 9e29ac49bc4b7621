/*
 * Checks the signal by itself, then the signals that SingleTaskHelper hands out per key. The first
 * two tests follow the forced mark and the predicate on one thread, then the mark across two. The
 * fixture's tests run on a manual clock, because starts under one key are told apart by their time
 * stamp: the clock must be advanced between two starts for the newer to cancel the older.
 */
#include "foundation/cancellable_signal.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/time/clock.h"
#include "foundation/single_task_helper.h"

namespace gn::Ext::Async {
namespace {

TEST(CancellableSignal, ForcedAndByPredicate) {
  std::shared_ptr<CancellableSignal> absent;
  EXPECT_FALSE(CancellableSignal::IsCanceled(absent));
  CancellableSignal::Cancel(absent);  // nothing happens
  CancellableSignal::Reset(absent);
  EXPECT_FALSE(CancellableSignal::IsCanceled(absent));

  auto plain = CancellableSignal::Create();
  EXPECT_EQ(plain->ToString(), "");
  EXPECT_FALSE(CancellableSignal::IsCanceled(plain));
  CancellableSignal::Cancel(plain);
  EXPECT_TRUE(CancellableSignal::IsCanceled(plain));
  CancellableSignal::Reset(plain);
  EXPECT_FALSE(CancellableSignal::IsCanceled(plain));

  bool ownerGone = true;
  // Counts the predicate's runs. The three tests before the forced Cancel run it once each, giving
  // 3; the fourth returns on the mark before reaching the predicate.
  int asked = 0;
  auto owned = CancellableSignal::Create(
      [&] {
        ++asked;
        return ownerGone;
      },
      "popup");
  EXPECT_EQ(owned->ToString(), "popup");
  EXPECT_TRUE(CancellableSignal::IsCanceled(owned));
  CancellableSignal::Reset(owned);  // cannot undo the predicate
  EXPECT_TRUE(CancellableSignal::IsCanceled(owned));
  ownerGone = false;
  EXPECT_FALSE(CancellableSignal::IsCanceled(owned));
  EXPECT_EQ(asked, 3);  // asked anew at every test
  CancellableSignal::Cancel(owned);
  EXPECT_TRUE(CancellableSignal::IsCanceled(owned));
  EXPECT_EQ(asked, 3);  // the forced mark answers first
}

TEST(CancellableSignal, AWorkerSeesTheForcedMark) {
  auto signal = CancellableSignal::Create();
  // The capture copies the shared_ptr, so the worker keeps its own share of the signal. Cancel may
  // land before or after the worker's first test: the mark stays set until a Reset, so it cannot
  // be missed.
  std::thread worker([signal] {
    while (!CancellableSignal::IsCanceled(signal)) std::this_thread::yield();
  });
  CancellableSignal::Cancel(signal);
  worker.join();  // returns only once the worker has seen the mark
  EXPECT_TRUE(CancellableSignal::IsCanceled(signal));
}

class SingleTaskHelperTest : public ::testing::Test {
 protected:
  // Starts are held per key outside the fixture, so they are cancelled at both ends to keep one
  // test's keys out of the next.
  void SetUp() override {
    engine::Clock::UseManual(true);
    SingleTaskHelper::CancelAll();
  }
  void TearDown() override {
    SingleTaskHelper::CancelAll();
    engine::Clock::UseManual(false);
  }
};

TEST_F(SingleTaskHelperTest, ANewerStartCancelsTheOlder) {
  auto first = SingleTaskHelper::GenerateSignal("ranking");
  engine::Clock::AdvanceSeconds(0.5);
  auto second = SingleTaskHelper::GenerateSignal("ranking");
  auto other = SingleTaskHelper::GenerateSignal("asset");
  EXPECT_TRUE(CancellableSignal::IsCanceled(first));
  EXPECT_FALSE(CancellableSignal::IsCanceled(second));
  EXPECT_FALSE(CancellableSignal::IsCanceled(other));
  EXPECT_EQ(second->ToString(), "");

  EXPECT_TRUE(SingleTaskHelper::Cancel("ranking"));
  // The key has no current start left after the first Cancel, so the second answers false.
  EXPECT_FALSE(SingleTaskHelper::Cancel("ranking"));
  EXPECT_TRUE(CancellableSignal::IsCanceled(second));
  EXPECT_FALSE(CancellableSignal::IsCanceled(other));

  engine::Clock::AdvanceSeconds(0.5);
  auto third = SingleTaskHelper::GenerateSignal("ranking");
  EXPECT_FALSE(CancellableSignal::IsCanceled(third));
  EXPECT_TRUE(CancellableSignal::IsCanceled(first));  // older ones stay cancelled
  SingleTaskHelper::CancelAll();
  EXPECT_TRUE(CancellableSignal::IsCanceled(third));
  EXPECT_TRUE(CancellableSignal::IsCanceled(other));
}

TEST_F(SingleTaskHelperTest, StartsWithTheSameStampAreOneAndTheExtraPredicateCounts) {
  bool closed = false;
  // The predicate belongs to this start's signal alone: setting closed cancels a and leaves b
  // running, although both share one key and stamp.
  auto a = SingleTaskHelper::GenerateSignal("popup", [&] { return closed; });
  auto b = SingleTaskHelper::GenerateSignal("popup");  // the clock has not moved
  EXPECT_FALSE(CancellableSignal::IsCanceled(a));
  EXPECT_FALSE(CancellableSignal::IsCanceled(b));
  closed = true;
  EXPECT_TRUE(CancellableSignal::IsCanceled(a));
  EXPECT_FALSE(CancellableSignal::IsCanceled(b));
}

}  // namespace
}  // namespace gn::Ext::Async
