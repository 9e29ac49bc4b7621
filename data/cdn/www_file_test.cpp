/*
 * Drives WWWFile loads from end to end against the fixture's own server and folders, and checks
 * which source answers, who shares a load, and what is left on disk and in the RAM cache. A load
 * hands back a handle whose data() is the load's state; loads under one key share that state, and
 * the cache counts their handles. A load may end inside the Load call; otherwise it moves on as
 * frames run, which the tests do through RunUntil and RunUntilDone. The worker rotation, the cache
 * and the built-in version are static, so the order of calls within a test matters.
 */
#include "data/cdn/www_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "data/cdn/cdn_test_support.h"
#include "devserver/cdn.h"
#include "engine/render/texture.h"

namespace gn {
namespace {

using cdntest::CdnTest;
using W = WWWFile;

// Serve, Keep, Url, Local, Requests, the RunUntil helpers, server_ and frame_ come from CdnTest.
class WWWFileTest : public CdnTest {
 protected:
  // A load with nothing to load from: it ends on its first step, but still
  // takes its turn in the worker rotation.
  static void Filler() { W::LoadFrom_Location(W::TYPE::Bytes, std::nullopt, 0, W::ORDER::Default, nullptr); }
  // The log fills in the order the loads end, not the order they were queued. It is captured by
  // reference and must outlive the load, while the name is copied.
  W::ResultPtr Named(const std::string& name, W::ORDER order, std::vector<std::string>& log) {
    return W::LoadFrom_Location(W::TYPE::Bytes, W::LocationList{W::Location::CreateNet(Url(name), true)}, 0, order,
                                [&log, name](const W::ResultPtr&) { log.push_back(name); });
  }
};

TEST_F(WWWFileTest, QueuedLoadsRotateOverFourWorkersAndAnEmptyLoadFailsAtOnce) {
  std::vector<int32_t> workers;
  std::vector<W::ResultPtr> results;
  int called = 0;
  for (int i = 0; i < 5; ++i) {
    results.push_back(W::LoadFrom_Location(W::TYPE::Bytes, std::nullopt, 0, W::ORDER::Default,
                                           [&](const W::ResultPtr&) { ++called; }));
    // Read straight after the Load, the counter gives the worker which that load was handed to.
    workers.push_back(W::LoadSlotCounter());
  }
  EXPECT_EQ(workers, (std::vector<int32_t>{0, 1, 2, 3, 0}));
  // An idle worker runs the load's first step inside Load: nothing to load
  // from, so it has already failed, with no exception and no error text. The
  // worker goes idle again at once, so the fifth load, back on worker 0, has
  // run too.
  EXPECT_EQ(called, 5);
  EXPECT_TRUE(results[0]->data()->IsDone);
  EXPECT_FALSE(results[0]->data()->IsSucceed);
  EXPECT_FALSE(results[0]->data()->Except.has_value());
  EXPECT_FALSE(results[0]->data()->Error.has_value());

  // The fifth load took worker 0, so a sixth would go to worker 1. Reading 0 after the filler
  // shows that StopTasks also restarts the rotation.
  W::StopTasks();
  EXPECT_EQ(W::GetLoadWaitCount(), 0);
  Filler();
  EXPECT_EQ(W::LoadSlotCounter(), 0);
}

// Queues six loads on one worker and reads the order from their callbacks. A Foremost load goes
// ahead of what is pending but does not interrupt the running one, so x still ends first; f2,
// queued after f1, goes in front of it, while the Default loads keep their order.
TEST_F(WWWFileTest, ForemostLoadsRunNewestFirstBeforePendingDefaults) {
  for (const char* name : {"x", "a", "b", "c", "f1", "f2"}) Serve(name, name);
  std::vector<std::string> log;
  // Every fourth queued load lands on worker 0.
  auto onWorker0 = [&](const std::string& name, W::ORDER order) {
    auto r = Named(name, order, log);
    // One named load and three fillers make a full turn of four. With another number of fillers
    // the named loads would spread over several workers and their order would prove nothing.
    for (int i = 0; i < 3; ++i) Filler();
    return r;
  };
  std::vector<W::ResultPtr> keep;
  keep.push_back(onWorker0("x", W::ORDER::Default));  // busy with its transfer
  keep.push_back(onWorker0("a", W::ORDER::Default));
  keep.push_back(onWorker0("b", W::ORDER::Default));
  keep.push_back(onWorker0("c", W::ORDER::Default));
  keep.push_back(onWorker0("f1", W::ORDER::Foremost));
  keep.push_back(onWorker0("f2", W::ORDER::Foremost));
  ASSERT_TRUE(RunUntil([&] { return log.size() == 6; }));
  EXPECT_EQ(log, (std::vector<std::string>{"x", "f2", "f1", "a", "b", "c"}));
}

TEST_F(WWWFileTest, KeyedLoadsOfOneUrlShareOneTransfer) {
  Serve("shared.bin", "payload");
  const W::LocationList locs{W::Location::CreateNet(Url("shared.bin"), true)};
  int firstFrame = -1, secondFrame = -1;
  auto first = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "k", locs, 0, W::ORDER::Default,
                                           [&](const W::ResultPtr&) { firstFrame = frame_; });
  auto second = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "k", locs, 0, W::ORDER::Default,
                                            [&](const W::ResultPtr&) { secondFrame = frame_; });
  // The second load joined the entry of the first: one state object with two connections, and so
  // one request on the server further down.
  EXPECT_EQ(first->data(), second->data());
  EXPECT_EQ(first->data()->ConnectionCount, 2);
  EXPECT_EQ(W::GetRamCacheRefCount("k"), 2);
  // Waits for the second callback because it is the later one: the load's end calls the first
  // holder, and the joined holder is told one frame after.
  ASSERT_TRUE(RunUntil([&] { return secondFrame >= 0; }));
  EXPECT_EQ(secondFrame, firstFrame + 1);  // the first Update after the end
  EXPECT_EQ(Requests("shared.bin"), 1);
  EXPECT_EQ(BytesOf(second), "payload");
  // "payload" is 7 bytes, weighed once although two handles hold it.
  EXPECT_EQ(W::RamCacheMap()->WeightCurrent(), 7);

  // A keyed load of a finished entry calls back inside Load.
  bool atOnce = false;
  W::LoadFrom_Ram("k", [&](const W::ResultPtr& r) { atOnce = r->data()->IsSucceed; });
  EXPECT_TRUE(atOnce);
}

// A RAM-only load has nowhere else to look, so a miss ends inside Load. The failure is itself
// stored under the key, and a later load of that key gets it back even when it could use
// locations.
TEST_F(WWWFileTest, RamOnlyMissFailsAtOnceAndKeepsTheFailedEntry) {
  W::ResultPtr seen;
  auto r = W::LoadFrom_Ram("nowhere", [&](const W::ResultPtr& got) { seen = got; });
  // The callback has already run and was given the very handle that Load returned.
  ASSERT_EQ(seen, r);
  EXPECT_TRUE(r->data()->IsDone);
  EXPECT_FALSE(r->data()->IsSucceed);
  EXPECT_EQ(r->data()->Except, "WWWFILE_RAMCACHE_NOT_FOUND");
  EXPECT_EQ(W::GetRamCacheRefCount("nowhere"), 1);
  // The failed entry is answered as it stands while it is cached.
  auto again = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "nowhere", W::LocationList{}, 0, W::ORDER::Default, nullptr);
  // The same state object means that the key was found and no new load was made for it.
  EXPECT_EQ(again->data(), r->data());
}

// Misses are enough to fill the cache, since a failed entry takes up a place like any other. Both
// entries are held by a and b, so neither can be dropped to make room, and the third key throws.
TEST_F(WWWFileTest, AFullCacheOfHeldEntriesRefusesANewKey) {
  // Has to come before the first keyed load here, as a cache that is already live does not take up
  // a new limit.
  W::SetCapacity(2);
  auto a = W::LoadFrom_Ram("a", nullptr);
  auto b = W::LoadFrom_Ram("b", nullptr);
  W::SetCapacity(256);  // a live cache keeps the limits it was made with
  EXPECT_THROW(W::LoadFrom_Ram("c", nullptr), Ext::Collection::OverflowException);
  b->Cancel();  // the last holder: the key leaves the cache
  EXPECT_NO_THROW(W::LoadFrom_Ram("c", nullptr));
  EXPECT_EQ(W::RamCacheMap()->Capacity(), 2);
}

TEST_F(WWWFileTest, CancellingTheLastHolderFailsTheLoadAndDropsTheKey) {
  // One mebibyte, so that the transfer is still under way when the handles are cancelled below.
  Serve("slow.bin", std::string(1 << 20, 's'));
  const W::LocationList locs{W::Location::CreateNet(Url("slow.bin"), true)};
  int callbacks = 0;
  auto first = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "c", locs, W::OPTION_PROGRESS, W::ORDER::Default,
                                           [&](const W::ResultPtr&) { ++callbacks; });
  auto second = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "c", locs, 0, W::ORDER::Default, nullptr);
  first->Cancel();
  EXPECT_FALSE(first->IsNotCanceled());
  EXPECT_FALSE(first->data()->IsDone);  // the other holder still waits for it
  // Two connections less the cancelled one. The load is failed only when this count reaches 0.
  EXPECT_EQ(first->data()->ConnectionCount, 1);
  second->Cancel();
  EXPECT_TRUE(second->data()->IsDone);
  EXPECT_FALSE(second->data()->IsSucceed);
  EXPECT_EQ(second->data()->Error, "Canceled");
  // The second load did not ask for progress, but it shares the entry that the first one made with
  // OPTION_PROGRESS, so the end sets it to 1.
  EXPECT_EQ(second->data()->Progress, 1.0f);
  // -1 stands for a key that is not in the cache; a cached key without holders reads 0.
  EXPECT_EQ(W::GetRamCacheRefCount("c"), -1);
  second->Cancel();  // harmless
  // Lets the worker get rid of the abandoned load first. Its late end must neither call the
  // cancelled holder nor overwrite the error, which the two checks after this confirm.
  EXPECT_TRUE(RunUntil([] { return W::GetLoadWaitCount() == 0; }));
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(second->data()->Error, "Canceled");
}

TEST_F(WWWFileTest, AValidLocalCopyIsServedWithoutTheNetwork) {
  // The local and remote bodies differ on purpose, so that the bytes alone tell which source
  // answered.
  Keep("image/a.i.bytes", "local", "7");
  Serve("a.i.bytes", "remote", "7");
  auto r = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("image/a.i.bytes"), "7",
                                        W::LocationList{{Url("a.i.bytes"), false, false, 0}},
                                        W::OPTION_GET_FILE_SIZE, W::ORDER::Default, nullptr);
  ASSERT_TRUE(RunUntilDone(r));
  EXPECT_TRUE(r->data()->IsSucceed);
  EXPECT_EQ(BytesOf(r), "local");
  // A location's index starts at 0, so -1 marks the local file as the source.
  EXPECT_EQ(r->data()->SucceedLocation, -1);
  EXPECT_EQ(r->data()->FileSize, 5);
  EXPECT_EQ(Requests("a.i.bytes"), 0);
  // The version asked for matches the local one, so not even the remote side file is fetched.
  EXPECT_EQ(Requests("a.i.bytes.ver"), 0);

  // Only making sure of the file: no read at all, done inside Load.
  auto saved = W::LoadFrom_File(W::TYPE::Bytes, Local("image/a.i.bytes"), "7", W::OPTION_SAVE_ONLY, W::ORDER::Solo, nullptr);
  EXPECT_TRUE(saved->data()->IsSucceed);
  // A save-only load succeeds once the file is known to be there, so success does not mean that
  // there are bytes to read.
  EXPECT_FALSE(saved->data()->IsLoaded());
  EXPECT_EQ(saved->data()->SucceedLocation, -1);
}

// The local copy has version 1 and the load asks for 12, so the copy cannot be used. Body and side
// file must go together: a side file left alone would vouch for whatever body came next.
TEST_F(WWWFileTest, AStaleCopyIsDeletedWithItsSideFileAndDownloadedAgain) {
  Keep("image/b.i.bytes", "old", "1");
  Serve("b.i.bytes", "new body", "12");
  auto r = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("image/b.i.bytes"), "12",
                                        W::LocationList{{Url("b.i.bytes"), false, false, 0}}, 0, W::ORDER::Default,
                                        nullptr);
  // The first step ran inside Load: the stale copy is already gone.
  EXPECT_FALSE(Exists(Local("image/b.i.bytes")));
  EXPECT_FALSE(Exists(Local("image/b.i.bytes.ver")));
  ASSERT_TRUE(RunUntilDone(r));
  EXPECT_TRUE(r->data()->IsSucceed);
  // Index 0 is the download; the local copy would have given -1.
  EXPECT_EQ(r->data()->SucceedLocation, 0);
  EXPECT_EQ(Read(Local("image/b.i.bytes")), "new body");
  EXPECT_EQ(Read(Local("image/b.i.bytes.ver")), "12");  // exactly the two characters
  EXPECT_FALSE(Exists(Local("image/b.i.bytes.bak")));
  EXPECT_FALSE(Exists(Local("image/b.i.bytes.ver.bak")));
}

// A side file that cannot take its place (a folder stands there, as a full
// or read-only folder refuses it): the load still delivers from memory unless
// it only has to store the file, and no backup is left behind either way.
TEST_F(WWWFileTest, AFailedWriteLeavesNoBackupAndFailsOnlyASaveOnlyLoad) {
  Serve("w.bin", "body", "4");
  for (const uint32_t options : {0u, W::OPTION_SAVE_ONLY}) {
    SCOPED_TRACE(options);
    // The folder has a child, so it can neither be replaced by a file nor removed as an empty
    // folder. The second round finds it still there, which create_directories accepts.
    std::filesystem::create_directories(Local("w.bin.ver/taken"));
    auto r = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("w.bin"), "4",
                                          W::LocationList{{Url("w.bin"), false, false, 0}}, options,
                                          W::ORDER::Solo, nullptr);
    ASSERT_TRUE(RunUntilDone(r));
    // Without options the bytes in memory are enough; with OPTION_SAVE_ONLY the stored file is the
    // whole result, so the failed write fails the load.
    EXPECT_EQ(r->data()->IsSucceed, options == 0);
    // Without its side file the body does not count as a copy of version 4, so the second round
    // cannot be answered by what the first one left.
    EXPECT_FALSE(W::FileExists(Local("w.bin"), "4"));
    EXPECT_FALSE(Exists(Local("w.bin.bak")));
    EXPECT_FALSE(Exists(Local("w.bin.ver.bak")));
  }
}

// Each transfer keeps no more than what it is may weigh: a body of a known
// size stops at that size, a version side file at a few kilobytes.
TEST_F(WWWFileTest, ATransferStopsAtTheBoundOfWhatItIs) {
  Serve("big.bin", std::string(1 << 20, 'b'), std::string(64 * 1024, '7'));
  // Two ways to bound a body of 1048576 bytes: the size it should have, here 1000, and a plain
  // upper limit, here 2000.
  W::Location sized = W::Location::CreateNet(Url("big.bin"), true);
  sized.size = 1000;
  W::Location bounded = W::Location::CreateNet(Url("big.bin"), true);
  bounded.maxBytes = 2000;
  for (const W::Location& location : {sized, bounded}) {
    auto r = W::LoadFrom_Location(W::TYPE::Bytes, W::LocationList{location}, 0, W::ORDER::Solo, nullptr);
    ASSERT_TRUE(RunUntilDone(r));
    EXPECT_FALSE(r->data()->IsSucceed);
    EXPECT_THAT(r->data()->Error.value_or(""), ::testing::HasSubstr("larger than"));
  }
  // The side file's text passes its bound: the location is passed over.
  auto checked = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("big.bin"), "7",
                                              W::LocationList{{Url("big.bin"), false, false, 0}}, 0, W::ORDER::Solo,
                                              nullptr);
  ASSERT_TRUE(RunUntilDone(checked));
  EXPECT_FALSE(checked->data()->IsSucceed);
  // Both requests come from the loop above. The third load stopped at the side file and never
  // asked for the body.
  EXPECT_EQ(Requests("big.bin"), 2);
  // A size of 0 gets the floor. Above it the time grows with the size: 100 seconds' worth of bytes
  // at the slowest accepted pace gets 100 seconds.
  EXPECT_EQ(W::TransferTimeoutSeconds(0), W::kTransferFloorSeconds);
  EXPECT_EQ(W::TransferTimeoutSeconds(W::kSlowestBytesPerSecond * 100), 100);
}

// A host that trickles a file (faster than the low-speed limit, so that it
// never trips) is ended by the transfer's overall time-out, the floor for a
// small file, and the load fails as any download failure does.
TEST_F(WWWFileTest, ATricklingHostIsEndedByTheTransfersTimeOut) {
  Serve("slow.bin", std::string(4096, 's'));
  server_->Content().Truncate("slow.bin", 64, devserver::Cdn::Cut::Trickle);
  W::Location location = W::Location::CreateNet(Url("slow.bin"), true);
  location.size = 4096;  // 64 s at the host's pace
  const auto start = std::chrono::steady_clock::now();
  auto r = W::LoadFrom_Location(W::TYPE::Bytes, W::LocationList{location}, 0, W::ORDER::Solo, nullptr);
  // Measured in real time, since the time-out is. The limit of 50 s lies below the 64 s that the
  // whole body would need, so a load that is done in time was ended by the time-out and not by its
  // last byte.
  while (!r->data()->IsDone && std::chrono::steady_clock::now() - start < std::chrono::seconds(50)) {
    engine::Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(r->data()->IsDone) << "the transfer was not ended";
  const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_FALSE(r->data()->IsSucceed);
  // The cast cuts off fractions of a second, so one second of slack is allowed.
  EXPECT_GE(took.count(), W::kTransferFloorSeconds - 1);
  EXPECT_THAT(r->data()->Error.value_or(""), ::testing::HasSubstr("timeout"));
}

// The first location offers version 1 where 2 is wanted, so it is passed over after its side file
// alone, and the body is never fetched. The load goes on to index 1.
TEST_F(WWWFileTest, ARemoteVersionMismatchMovesToTheNextLocation) {
  Serve("old/c.bin", "old", "1");
  Serve("new/c.bin", "current");
  auto r = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("c.bin"), "2",
                                        W::Location::CreateSimple({Url("old/c.bin"), Url("new/c.bin")}), 0,
                                        W::ORDER::Default, nullptr);
  ASSERT_TRUE(RunUntilDone(r));
  EXPECT_TRUE(r->data()->IsSucceed);
  EXPECT_EQ(r->data()->SucceedLocation, 1);
  EXPECT_EQ(r->data()->Url(), Url("new/c.bin"));
  EXPECT_EQ(Requests("old/c.bin.ver"), 1);
  EXPECT_EQ(Requests("old/c.bin"), 0);
  // The new location was served without a version, so this 2 is the one the load asked for.
  EXPECT_EQ(Read(Local("c.bin.ver")), "2");
}

// Both bodies have 4096 bytes, of which 1000 arrive. The first case gives no size, so the cut has
// to be noticed from the transfer itself; the second gives 4096, which the received length can be
// held against.
TEST_F(WWWFileTest, AShortDownloadNeverLeavesAVersionBehind) {
  struct Case {
    const char* name;
    devserver::Cdn::Cut cut;
    int64_t size;  // as the URL table gives it
  };
  for (const Case& c : {Case{"closed.bin", devserver::Cdn::Cut::CloseEarly, 0},
                        Case{"chunked.bin", devserver::Cdn::Cut::ShortChunked, 4096}}) {
    SCOPED_TRACE(c.name);
    Serve(c.name, std::string(4096, 'z'));
    server_->Content().Truncate(c.name, 1000, c.cut);
    W::Location location = W::Location::CreateNet(Url(c.name), false);
    location.size = c.size;
    auto r = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local(c.name), "3", W::LocationList{location}, 0,
                                          W::ORDER::Solo, nullptr);
    ASSERT_TRUE(RunUntilDone(r));
    EXPECT_FALSE(r->data()->IsSucceed);
    EXPECT_TRUE(r->data()->Error.has_value());
    // A short body stored next to a version would pass for a valid copy on the next load, so
    // neither file may exist.
    EXPECT_FALSE(Exists(Local(c.name)));
    EXPECT_FALSE(Exists(Local(std::string(c.name) + ".ver")));
  }
}

TEST_F(WWWFileTest, AHandleDestroyedOnAnotherThreadOnlyQueuesAGarbageRecord) {
  Serve("g.bin", "garbage");
  auto r = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "g", W::LocationList{W::Location::CreateNet(Url("g.bin"), true)},
                                       0, W::ORDER::Default, nullptr);
  ASSERT_TRUE(RunUntilDone(r));
  RunUntil([] { return W::GetLoadWaitCount() == 0; });
  // Keeps the state readable after the handle is gone. It is not a handle, so the cache still
  // counts one holder.
  W::DataPtr data = r->data();
  ASSERT_EQ(W::GetRamCacheRefCount("g"), 1);
  // Moving the handle into the thread leaves none here, so the last release happens over there.
  // The join makes sure that it is over before the checks.
  std::thread([handle = std::move(r)]() mutable { handle.reset(); }).join();
  EXPECT_EQ(data->ConnectionCount, 0);
  EXPECT_EQ(W::GetRamCacheRefCount("g"), 1);  // the cache itself is untouched
  // The cache's own count is changed only by Update, which works off this record; until then the
  // key still looks held.
  EXPECT_EQ(W::RamCacheMap()->InternalGarbageBin()->Size(), 1u);
  W::Update();
  EXPECT_EQ(W::GetRamCacheRefCount("g"), 0);  // released, still cached
  W::RemoveUnusedRamCacheAll();
  EXPECT_EQ(W::GetRamCacheRefCount("g"), -1);
}

// Terminating keeps an emptied cache only while a handle still points at it:
// the kept caches do not pile up.
TEST_F(WWWFileTest, RetiredCachesGoWithTheirLastHandle) {
  Serve("t.bin", "kept");
  for (int i = 0; i < 3; ++i) {
    auto r = W::LoadFrom_Ram_or_Location(W::TYPE::Bytes, "t", W::LocationList{W::Location::CreateNet(Url("t.bin"), true)},
                                         0, W::ORDER::Default, nullptr);
    ASSERT_TRUE(RunUntilDone(r));
    // The handle is still held here, so the cache has to outlive Terminate until the reset below
    // lets go of it.
    W::Terminate();
    r.reset();
    W::Update();
    EXPECT_EQ(W::RetiredRamCacheCount(), 0u);
  }
  W::Terminate();
  W::Terminate();
  EXPECT_EQ(W::RetiredRamCacheCount(), 0u);
}

// A reader may take 1 to mean finished, so a running load must stay at 0.99 or below. Without
// OPTION_PROGRESS the value is 0 even at the end.
TEST_F(WWWFileTest, ProgressStaysBelowOneUntilTheEnd) {
  Serve("p.bin", std::string(256 * 1024, 'p'));
  for (uint32_t options : {W::OPTION_PROGRESS, 0u}) {
    auto r = W::LoadFrom_Location(W::TYPE::Bytes, W::LocationList{W::Location::CreateNet(Url("p.bin"), true)}, options,
                                  W::ORDER::Solo, nullptr);
    float highest = 0;
    ASSERT_TRUE(RunUntil([&] {
      // Sampled only while the load runs, because the final 1 would break the bound.
      if (!r->data()->IsDone) highest = std::max(highest, r->data()->Progress);
      return r->data()->IsDone;
    }));
    EXPECT_LE(highest, 0.99f);
    EXPECT_EQ(r->data()->Progress, options != 0 ? 1.0f : 0.0f);
  }
}

TEST_F(WWWFileTest, TexturesWeighFourBytesAPixel) {
  engine::Texture picture(8, 4);
  const std::vector<uint8_t> png = picture.EncodeToPNG();
  Serve("t.i.bytes", std::string(png.begin(), png.end()));
  // Arrives without trouble but cannot be decoded, which has to fail a texture load.
  Serve("broken.i.bytes", "not a picture");
  auto r = W::LoadFrom_Ram_or_Location(W::TYPE::Texture, "t", W::LocationList{W::Location::CreateNet(Url("t.i.bytes"), true)},
                                       0, W::ORDER::Default, nullptr);
  auto broken = W::LoadFrom_Location(W::TYPE::Texture, W::LocationList{W::Location::CreateNet(Url("broken.i.bytes"), true)},
                                     0, W::ORDER::Default, nullptr);
  ASSERT_TRUE(RunUntilDone(r));
  ASSERT_TRUE(RunUntilDone(broken));
  ASSERT_NE(r->data()->Texture(), nullptr);
  // 8 by 4 pixels at 4 bytes each give 128, whatever the length of the PNG. The broken load has no
  // key and adds nothing to the cache's weight.
  EXPECT_EQ(r->data()->MemorySize(), 8 * 4 * 4);
  EXPECT_EQ(W::RamCacheMap()->WeightCurrent(), 128);
  EXPECT_FALSE(broken->data()->IsSucceed);
}

// Starts with no bytes, which read as no text at all rather than as an empty one.
TEST_F(WWWFileTest, DataReadsItsBytesAsText) {
  W::Data data(W::TYPE::Bytes, "", std::nullopt, 0);
  EXPECT_FALSE(data.Utf8().has_value());
  EXPECT_EQ(data.MemorySize(), 0);
  data.Raw = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 'h', 'i'});
  EXPECT_EQ(data.Utf8WithoutBom(), "hi");
  // The three bytes of the UTF-8 mark lie outside ASCII, and each becomes a question mark.
  EXPECT_EQ(data.Ascii(), "???hi");
  EXPECT_EQ(data.MemorySize(), 5);
  data.Raw = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xFF, 0xFE, 'o', 0, 0xAC, 0x20});
  // FF FE marks little-endian UTF-16. The pair AC 20 is then U+20AC, the euro sign, which takes
  // three bytes in UTF-8.
  EXPECT_EQ(data.Utf16WithoutBom(), "o\xE2\x82\xAC");
}

TEST_F(WWWFileTest, OnlySafeAddressesAreRequested) {
  struct Case {
    std::string url;
    bool allowed;
  };
  // https and file addresses pass, with the scheme in any case, but plain http only for the
  // machine itself. In two of the refused ones a loopback address merely begins the text: before
  // an @ it is user information, and followed by more labels it is part of a longer host name, so
  // comparing prefixes would not do.
  const std::vector<Case> cases = {
      {"https://cdn.example.com/a.bin", true},  {"HTTPS://cdn.example.com/a.bin", true},
      {"file:///tmp/a.bin", true},              {"http://127.0.0.1:8080/cdn/a", true},
      {"http://localhost/a", true},             {"http://[::1]:80/a", true},
      {"http://cdn.example.com/a.bin", false},  {"http://127.0.0.1@evil.example/a", false},
      {"http://127.0.0.1.evil.example/a", false}, {"ftp://cdn.example.com/a.bin", false},
      {"cdn.example.com/a.bin", false},
  };
  for (const Case& c : cases) EXPECT_EQ(W::IsAllowedUrl(c.url), c.allowed) << c.url;

  auto r = W::LoadFrom_Location(W::TYPE::Bytes, W::LocationList{W::Location::CreateNet("ftp://127.0.0.1/a", true)}, 0,
                                W::ORDER::Solo, nullptr);
  // Refused inside Load, before any frame has run.
  EXPECT_TRUE(r->data()->IsDone);
  EXPECT_EQ(r->data()->Except, "WWWFILE_URL_NOT_ALLOWED");
}

// With built-in version 5, b=3 is covered by the package and gives its copy, which need not be
// saved, while b=7 is newer and goes to the network. A version without the b= prefix never points
// at the package, and neither does one whose number cannot be read; the latter is also logged.
TEST_F(WWWFileTest, BuiltInVersionsPointAtThePackageCopy) {
  engine::devtest::LogRecorder log;
  W::Location::SetBuiltInVersion(5);
  const std::string file = Local("image/x.i.bytes");
  EXPECT_EQ(W::Location::CreateAuto(file, "https://cdn/x", "b=3").url,
            "file://" + engine::Folders::BuiltInPath() + "/gn/image/x.i.bytes");
  EXPECT_TRUE(W::Location::CreateAuto(file, "https://cdn/x", "b=3").noSave);
  EXPECT_EQ(W::Location::CreateAuto(file, "https://cdn/x", "b=7").url, "https://cdn/x");
  EXPECT_EQ(W::Location::CreateAuto(file, "https://cdn/x", "3").url, "https://cdn/x");
  EXPECT_TRUE(W::Location::CreateAuto(file, "https://cdn/x", std::nullopt).noSave);
  EXPECT_TRUE(log.texts.empty());
  EXPECT_EQ(W::Location::CreateAuto(file, "https://cdn/x", "b=q").url, "https://cdn/x");
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_EQ(log.texts[1], "VINTRE: WWWFILE_LOCATION_INVALID_BUILTIN_VERSION:b=q");
  // The built-in version is static and would otherwise carry over into later tests.
  W::Location::SetBuiltInVersion(0);
}

}  // namespace
}  // namespace gn
