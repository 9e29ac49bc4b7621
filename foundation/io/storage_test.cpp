/*
 * Runs the facade on real files and checks result codes, bytes on disk and failure lines.
 * StorageTest gives each test its own folder; P builds paths in it, while Put and Slurp touch
 * files with plain streams, so the facade is not only checked against itself. Most calls are
 * synchronous, which lets callbacks write to locals that are checked right after; the asynchronous
 * test waits on promises instead. Codes start at 99, which no operation delivers, so a callback
 * that never ran shows up. CaptureLines installs a process-wide hook that TearDown has to clear.
 */
#include "foundation/io/storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "engine/core/test_support.h"

namespace gn::Ext::IO {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A fresh folder per test, removed afterwards; the logger hook is reset too.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("gn_storage_" + std::to_string(::getpid()) + "_" + info->name());
    // Clears what an earlier run may have left under the same name; a missing folder is no error
    // for remove_all.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // The captured hook holds `this`, so it must be gone before the fixture is destroyed.
    Storage::SetLogger(nullptr);
    fs::remove_all(root_);
  }
  std::string P(const std::string& relative) const { return (root_ / relative).string(); }
  // A file that cannot be opened reads as an empty string, so compare with non-empty content to
  // prove that it exists.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream closes at the end of the statement, so the content is on disk when this
  // returns. Parent folders must exist already.
  static void Put(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // Collects the failure lines the facade sends to its hook.
  std::vector<std::string>& CaptureLines() {
    // The list has no lock, so this suits failures reported on the test's own thread. The returned
    // reference stays live and shows later lines too.
    Storage::SetLogger([this](const std::string& line) { lines_.push_back(line); });
    return lines_;
  }

  fs::path root_;
  std::vector<std::string> lines_;
};

TEST_F(StorageTest, WritesCreateMissingFoldersAndCallBackBeforeReturning) {
  struct Case {
    const char* name;
    std::function<void(const std::string&, Storage::ResultCallback)> write;
    std::string expected;
  };
  // The first expected value needs its explicit length of 3, because a plain literal would end at
  // the zero byte. In the "lines" case the last line gets its '\n' as well.
  const std::vector<Case> cases = {
      {"bytes", [](auto& p, auto cb) { Storage::WriteAllBytes(p, {'a', 0, 'b'}, cb, true); }, std::string("a\0b", 3)},
      {"text", [](auto& p, auto cb) { Storage::WriteAllText(p, "h\xC3\xA9llo", cb, true); }, "h\xC3\xA9llo"},
      {"lines", [](auto& p, auto cb) { Storage::WriteAllLines(p, {"one", "two"}, cb, true); }, "one\ntwo\n"},
      {"text with mark",
       [](auto& p, auto cb) { Storage::WriteAllText(p, "x", TextEncoding::Utf8WithBom, cb, true); },
       "\xEF\xBB\xBFx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = P(std::string("new/") + c.name + "/deep/file.dat");
    // The count catches a callback that runs twice, which the code alone would not show.
    int calls = 0;
    int32_t code = 99;
    c.write(path, [&](int32_t result) {
      ++calls;
      code = result;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, Storage::OK);
    EXPECT_EQ(Slurp(path), c.expected);
  }
}

TEST_F(StorageTest, WritesReplaceAnExistingFile) {
  // The old content is longer than the new, so a write without truncation would leave a visible
  // tail. The null callback also shows that one is optional.
  Put(P("f.txt"), "a much longer old content");
  Storage::WriteAllText(P("f.txt"), "new", nullptr, true);
  EXPECT_EQ(Slurp(P("f.txt")), "new");
}

TEST_F(StorageTest, AsynchronousCallRunsItsCallbackOnceOnAnotherThread) {
  std::atomic<int> calls{0};
  std::promise<std::pair<int32_t, std::thread::id>> done;
  Storage::WriteAllText(
      P("async/out.txt"), "payload",
      [&](int32_t code) {
        // Only the first call sets the promise, since a second set_value would throw; a repeated
        // call still raises the count.
        if (calls.fetch_add(1) == 0) done.set_value({code, std::this_thread::get_id()});
      },
      false);
  // Blocks until the callback has run. The lambda refers to locals of this test, so they must not
  // go out of scope earlier.
  auto result = done.get_future().get();
  EXPECT_EQ(result.first, Storage::OK);
  EXPECT_NE(result.second, std::this_thread::get_id());
  EXPECT_EQ(calls.load(), 1);
  // The callback follows the close of the file, so the content is complete by now.
  EXPECT_EQ(Slurp(P("async/out.txt")), "payload");

  std::promise<std::optional<std::string>> read;
  Storage::ReadAllText(P("async/out.txt"), [&](int32_t, std::optional<std::string> text) { read.set_value(text); },
                       false);
  EXPECT_EQ(read.get_future().get(), "payload");
}

TEST_F(StorageTest, FailedFolderStepCallsBackOnTheCallingThreadAndWritesNothing) {
  // A regular file in the place of a parent folder makes folder creation fail.
  Put(P("blocker"), "a file where a folder should be");
  auto& lines = CaptureLines();
  // The asynchronous round needs no waiting: the folder step fails before a thread is started, so
  // the callback has run when the call returns.
  for (bool sync : {true, false}) {
    std::thread::id where;
    int32_t code = 99;
    Storage::WriteAllText(
        P("blocker/sub/file.txt"), "x", TextEncoding::Utf16LE,
        [&](int32_t result) {
          code = result;
          where = std::this_thread::get_id();
        },
        sync);
    EXPECT_EQ(code, Storage::ERROR_UNKNOWN);
    EXPECT_EQ(where, std::this_thread::get_id());
  }
  EXPECT_EQ(Slurp(P("blocker")), "a file where a folder should be");
  // One line for each round of the loop.
  ASSERT_EQ(lines.size(), 2u);
  // Only the part after the error text is compared, because the text itself comes from the system.
  EXPECT_THAT(lines[0], ::testing::HasSubstr(", RET:-1, COMMENT:WriteAllText(__internal__checkDir)_enc:utf-16, PATH_1:" +
                                             P("blocker/sub/file.txt") + ", PATH_2:null"));
}

TEST_F(StorageTest, FailureLinesNameTheCommentAndBothPaths) {
  Put(P("exists.txt"), "x");
  struct Case {
    const char* name;
    std::function<void(Storage::ResultCallback)> run;
    std::string tail;  // the line from ", RET:" on
  };
  // The read cases wrap `cb` because their callbacks take a second argument, the data, which does
  // not matter here.
  const std::vector<Case> cases = {
      {"delete in a missing folder", [&](auto cb) { Storage::Delete(P("nowhere/f.txt"), cb, true); },
       ", RET:-1, COMMENT:Delete, PATH_1:" + P("nowhere/f.txt") + ", PATH_2:null"},
      {"read of a missing file",
       [&](auto cb) { Storage::ReadAllBytes(P("missing.bin"), [cb](int32_t c, auto) { cb(c); }, true); },
       ", RET:-1, COMMENT:ReadAllBytes, PATH_1:" + P("missing.bin") + ", PATH_2:null"},
      {"read with an encoding",
       [&](auto cb) {
         Storage::ReadAllLines(P("missing.txt"), TextEncoding::Utf16BE, [cb](int32_t c, auto) { cb(c); }, true);
       },
       ", RET:-1, COMMENT:ReadAllLines_enc:utf-16BE, PATH_1:" + P("missing.txt") + ", PATH_2:null"},
      {"copy onto an existing file", [&](auto cb) { Storage::Copy(P("exists.txt"), P("exists.txt"), false, cb, true); },
       ", RET:-1, COMMENT:Copy_overwrite:False, PATH_1:" + P("exists.txt") + ", PATH_2:" + P("exists.txt")},
      {"move of a missing file", [&](auto cb) { Storage::Move(P("gone.txt"), P("to.txt"), cb, true); },
       ", RET:-1, COMMENT:Move, PATH_1:" + P("gone.txt") + ", PATH_2:" + P("to.txt")},
  };
  auto& lines = CaptureLines();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // `lines` refers to the fixture's list, so clearing it makes the count below belong to this
    // case alone.
    lines.clear();
    int32_t code = 99;
    c.run([&](int32_t result) { code = result; });
    EXPECT_EQ(code, Storage::ERROR_UNKNOWN);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("STORAGE_EXCEPTION:"));
    // The tail starts at ", RET:", which leaves the error text before it free to vary.
    EXPECT_THAT(lines[0], ::testing::EndsWith(c.tail));
  }
}

TEST_F(StorageTest, WithoutALoggerAFailureWritesNoLogLineAnywhere) {
  // With no hook installed, ReportFailure returns at once and the result code is the only sign of
  // the failure.
  engine::test::LogCollector log;
  int32_t code = 99;
  Storage::Delete(P("nowhere/f.txt"), [&](int32_t c) { code = c; }, true);
  EXPECT_EQ(code, Storage::ERROR_UNKNOWN);
  EXPECT_TRUE(log.records.empty());
}

TEST_F(StorageTest, ReadingAMissingFileGivesNoResult) {
  int32_t code = 99;
  // Starts out filled, so the check below fails unless the callback really delivers an absent
  // result.
  std::optional<Storage::Bytes> bytes = Storage::Bytes{1};
  Storage::ReadAllBytes(P("missing.bin"), [&](int32_t c, std::optional<Storage::Bytes> b) {
    code = c;
    bytes = std::move(b);
  }, true);
  EXPECT_EQ(code, Storage::ERROR_UNKNOWN);
  EXPECT_FALSE(bytes.has_value());
  // A folder is no file either.
  std::optional<std::string> text = "x";
  // P("") names the test folder itself, which ReadFile refuses before it opens anything.
  Storage::ReadAllText(P(""), [&](int32_t c, std::optional<std::string> t) {
    code = c;
    text = std::move(t);
  }, true);
  EXPECT_EQ(code, Storage::ERROR_UNKNOWN);
  EXPECT_FALSE(text.has_value());
}

TEST_F(StorageTest, CopyAndMoveRefuseAnExistingDestinationUnlessOverwriting) {
  Put(P("src.txt"), "source");
  Put(P("dst.txt"), "kept");
  // Runs one operation and returns its code. It only works with sync true, since the callback
  // writes to a local of this lambda.
  auto code = [](auto run) {
    int32_t result = 99;
    run([&](int32_t c) { result = c; });
    return result;
  };
  EXPECT_EQ(code([&](auto cb) { Storage::Copy(P("src.txt"), P("dst.txt"), cb, true); }), Storage::ERROR_UNKNOWN);
  EXPECT_EQ(code([&](auto cb) { Storage::Move(P("src.txt"), P("dst.txt"), cb, true); }), Storage::ERROR_UNKNOWN);
  // Both files are compared after the two refusals, to show that neither was touched.
  EXPECT_EQ(Slurp(P("dst.txt")), "kept");
  EXPECT_EQ(Slurp(P("src.txt")), "source");

  EXPECT_EQ(code([&](auto cb) { Storage::Copy(P("src.txt"), P("dst.txt"), true, cb, true); }), Storage::OK);
  EXPECT_EQ(Slurp(P("dst.txt")), "source");

  // The copy has to come before the move, which takes src.txt away.
  EXPECT_EQ(code([&](auto cb) { Storage::Copy(P("src.txt"), P("copy.txt"), cb, true); }), Storage::OK);
  EXPECT_EQ(code([&](auto cb) { Storage::Move(P("src.txt"), P("moved.txt"), cb, true); }), Storage::OK);
  EXPECT_FALSE(Storage::Exists(P("src.txt")));
  EXPECT_EQ(Slurp(P("moved.txt")), "source");
  EXPECT_EQ(Slurp(P("copy.txt")), "source");
}

TEST_F(StorageTest, DeleteOfAMissingFileIsNoFailureButAMissingFolderIs) {
  Put(P("present.txt"), "x");
  fs::create_directories(P("folder"));
  struct Case {
    std::string path;
    int32_t expected;
  };
  // An absent file in an existing folder is fine, while a missing folder and a path that names a
  // folder are failures.
  const std::vector<Case> cases = {
      {P("present.txt"), Storage::OK},
      {P("absent.txt"), Storage::OK},
      {P("no/such/folder/absent.txt"), Storage::ERROR_UNKNOWN},
      {P("folder"), Storage::ERROR_UNKNOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int32_t code = 99;
    Storage::Delete(c.path, [&](int32_t result) { code = result; }, true);
    EXPECT_EQ(code, c.expected);
  }
  EXPECT_FALSE(Storage::Exists(P("present.txt")));
  EXPECT_TRUE(Storage::DirectoryExists(P("folder")));
}

TEST_F(StorageTest, TextReadsHonourAByteOrderMark) {
  // Covers UTF-8 sequences of one, two and four bytes.
  const std::string text = "A\xC3\xA9\xF0\x9F\x8E\xB5z";  // A, e acute, a musical note (a surrogate pair in UTF-16), z
  for (auto encoding : {TextEncoding::Utf8, TextEncoding::Utf8WithBom, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    SCOPED_TRACE(std::string(ToString(encoding)));
    const std::string path = P("enc.txt");
    Storage::WriteAllText(path, text, encoding, nullptr, true);
    std::optional<std::string> read;
    // Reads without naming an encoding, so the UTF-16 files come back right only if their mark is
    // honoured over the UTF-8 default.
    Storage::ReadAllText(path, [&](int32_t, std::optional<std::string> t) { read = std::move(t); }, true);
    EXPECT_EQ(read, text);
  }
  // Without a mark the given encoding decides.
  Put(P("le.txt"), std::string("h\0i\0", 4));
  std::optional<std::string> read;
  Storage::ReadAllText(P("le.txt"), TextEncoding::Utf16LE, [&](int32_t, auto t) { read = std::move(t); }, true);
  EXPECT_EQ(read, "hi");
  // The same four bytes read as UTF-8 come back unchanged, zero bytes included.
  Storage::ReadAllText(P("le.txt"), [&](int32_t, auto t) { read = std::move(t); }, true);
  EXPECT_EQ(read, std::string("h\0i\0", 4));
}

TEST_F(StorageTest, LinesSplitOnEveryLineEnd) {
  // The literal is split after the mark because the 'a' would otherwise be taken as a further hex
  // digit of \xBF.
  Put(P("lines.txt"), "\xEF\xBB\xBF" "a\r\nb\nc\rd\n\ne");
  std::optional<Storage::Lines> lines;
  Storage::ReadAllLines(P("lines.txt"), [&](int32_t, auto l) { lines = std::move(l); }, true);
  ASSERT_TRUE(lines.has_value());
  // The "\n\n" gives the empty fifth line, and the "e" counts although no line end follows it.
  EXPECT_THAT(*lines, ElementsAre("a", "b", "c", "d", "", "e"));
}

TEST_F(StorageTest, FolderListingSizesAndTimes) {
  fs::create_directories(P("dir/sub"));
  Put(P("dir/a.bin"), "12345");
  Put(P("dir/sub/b.bin"), "1");
  EXPECT_THAT(Storage::ListFiles(P("dir"), false).value(), ElementsAre(P("dir/a.bin")));
  EXPECT_THAT(Storage::ListFiles(P("dir"), true).value(), ElementsAre(P("dir/a.bin"), P("dir/sub/b.bin")));
  EXPECT_EQ(Storage::GetLength(P("dir/a.bin")), 5);

  // The last three digits are milliseconds, so the check below also shows that the part under a
  // second survives the round trip.
  const int64_t stamp = 1'700'000'000'123;
  EXPECT_EQ(Storage::SetLastWriteTime(P("dir/a.bin"), stamp), Storage::OK);
  EXPECT_EQ(Storage::GetLastWriteTime(P("dir/a.bin")), stamp);

  // Captured from here on, so the count of 3 below covers exactly the next three failing calls.
  auto& lines = CaptureLines();
  EXPECT_FALSE(Storage::ListFiles(P("none"), false).has_value());
  // A folder exists at this path but has no length to report.
  EXPECT_FALSE(Storage::GetLength(P("dir/sub")).has_value());
  EXPECT_EQ(Storage::SetLastWriteTime(P("none.bin"), stamp), Storage::ERROR_UNKNOWN);
  EXPECT_EQ(lines.size(), 3u);

  // A path that names a file is refused, and the file stays for the next step to remove with its
  // folder.
  EXPECT_EQ(Storage::DeleteDirectory(P("dir/a.bin")), Storage::ERROR_UNKNOWN);
  EXPECT_EQ(Storage::DeleteDirectory(P("dir")), Storage::OK);
  EXPECT_FALSE(Storage::DirectoryExists(P("dir")));
  // Deleting the folder a second time succeeds, as a missing folder is no failure.
  EXPECT_EQ(Storage::DeleteDirectory(P("dir")), Storage::OK);
}

// Needs no fixture, since the check works on names and touches no files.
TEST(StorageRoot, IsWithinRootResolvesDotsByName) {
  struct Case {
    const char* root;
    const char* path;
    bool within;
  };
  // "/data/gn/../gnx/a.png" resolves to "/data/gnx/a.png", which shares the characters of the root
  // but not its last component. "x/../" stays inside, the root itself does not count, and an empty
  // root contains nothing.
  const Case cases[] = {
      {"/data/gn", "/data/gn/image/a.png", true},
      {"/data/gn/", "/data/gn/a.png", true},
      {"/data/gn", "/data/gn/x/../a.png", true},
      {"/data/gn", "/data/gn", false},
      {"/data/gn", "/data/gn/", false},
      {"/data/gn", "/data/gn/../gnx/a.png", false},
      {"/data/gn", "/data/gnx/a.png", false},
      {"/data/gn", "/data/gn/../../etc/passwd", false},
      {"/data/gn", "/etc/passwd", false},
      {"", "/data/gn/a.png", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Storage::IsWithinRoot(c.root, c.path), c.within) << c.root << " | " << c.path;
  }
}

}  // namespace
}  // namespace gn::Ext::IO
