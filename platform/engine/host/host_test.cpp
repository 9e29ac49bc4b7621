/*
 * Tests the host from the outside: flag parsing first, then whole runs through Start, Run and Stop
 * with real files, a child process and a local HTTP server. The run tests are headless, log
 * nothing to the console and keep their data in a temporary folder named after the process id, so
 * that test processes running side by side do not share files. Folders and host state are
 * process-wide, so the tests that start the host in this process stop it, restore the default
 * folders and then delete their own.
 */
#include "engine/host/host.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"

namespace engine {
namespace {

TEST(HostOptions, ParsesTheFlagsAndKeepsTheRest) {
  const char* argv[] = {"app", "--headless", "--frames", "12", "--data", "/tmp/x", "--manual-clock",
                        "--log-level", "error", "--size", "800x600", "--server", "local",
                        "--script-server", "http://127.0.0.1:9"};
  HostOptions options;
  // An empty optional means success, so the assertion is that no error text came back. 15 is the
  // length of argv.
  ASSERT_FALSE(ParseHostOptions(15, argv, options));
  EXPECT_EQ(options.scriptServer, "http://127.0.0.1:9");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 12);
  EXPECT_EQ(options.dataFolder, "/tmp/x");
  EXPECT_TRUE(options.manualClock);
  EXPECT_EQ(options.logLevel, 1);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  // "--server" is no flag of the host, although "--script-server" is: flags match by their full
  // text, and both unknown words are kept.
  EXPECT_EQ(options.extra, (std::vector<std::string>{"--server", "local"}));
}

TEST(HostOptions, RejectsMalformedValues) {
  struct Case {
    std::vector<const char*> argv;
  };
  // In order: a missing value, a word, a negative count, a size without 'x', an unknown level
  // name, two flags that exclude each other, and an empty path.
  const Case cases[] = {
      {{"app", "--frames"}},           {{"app", "--frames", "x"}},      {{"app", "--frames", "-3"}},
      {{"app", "--size", "10"}},        {{"app", "--log-level", "loud"}}, {{"app", "--headless", "--window"}},
      {{"app", "--data", ""}},
  };
  for (const auto& c : cases) {
    // Fresh options for every case, so that nothing set by one case, such as `headless`, can cause
    // the error expected of the next.
    HostOptions options;
    EXPECT_TRUE(ParseHostOptions(static_cast<int>(c.argv.size()), c.argv.data(), options)) << c.argv.back();
  }
}

// Records what reaches a component: `got` holds the last message as "method:value", and `updates`
// counts the frames that updated it.
class Receiver : public ComponentOf<Receiver> {
 public:
  std::string got;
  int updates = 0;
  bool OnMessage(std::string_view method, std::string_view value) override {
    got = std::string(method) + ":" + std::string(value);
    return true;
  }
  void Update() override { ++updates; }
};

TEST(Host, RunsTheFramesWiresMessagesAndSavesPreferences) {
  auto dir = std::filesystem::temp_directory_path() / ("gn_host_" + std::to_string(::getpid()));
  HostOptions options;
  options.headless = true;
  options.manualClock = true;
  options.frames = 5;
  options.dataFolder = dir.string();
  options.logLevel = -1;
  Receiver* receiver = nullptr;
  // Start calls boot before it returns, so `receiver` is set from the next line on and "Startup"
  // exists before the message is sent.
  Host::Start(options, [&] { receiver = GameObject::Create("Startup")->AddComponent<Receiver>(); });
  Application::SendNativeMessage("Startup", "OnNative", "x?onPause=true");
  Input::InjectKeyDown(KeyCode::Escape);
  Preferences::SetString("k", "v");
  Host::Run();
  EXPECT_EQ(Host::FramesRun(), 5);
  // The value arrives unchanged, with its '?' and '=' uninterpreted.
  EXPECT_EQ(receiver->got, "OnNative:x?onPause=true");
  // The component was there before the first frame, so it gets one update for each of the five.
  EXPECT_EQ(receiver->updates, 5);
  Host::Stop();

  // A second store opened on the file after Stop shows that the value reached the disk and not
  // just the memory of the running store.
  PreferenceStore reopened((dir / "preferences.db").string());
  EXPECT_EQ(reopened.GetString("k", ""), "v");
  Folders::UseDefaultFolders();
  std::filesystem::remove_all(dir);
}

// Under a file-size limit, a write past it fails and the game goes on: the
// started host ignores the signal that would otherwise end the process.
TEST(Host, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheGame) {
  auto dir = std::filesystem::temp_directory_path() / ("gn_host_fsize_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The size limit and the ignored signal apply to a whole process, so the run happens in a child
  // and leaves the test process as it was.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = 1;
    options.dataFolder = dir.string();
    options.logLevel = -1;
    Host::Start(options);
    // Set after Start, so the host starts without a limit; the 8192 bytes written below are twice
    // what it allows.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::ofstream out(dir / "big.bin", std::ios::binary);
    const std::string block(8192, 'x');
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    // The bytes may still sit in the stream's buffer after write(); flush pushes them to the file,
    // so that a failure shows in the stream's state.
    out.flush();
    // _exit ends the child without running the exit handlers and test framework code it inherited
    // from the parent.
    _exit(out ? 2 : 0);  // 0: the write failed and the process lived on
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Had the signal ended the child, WIFEXITED would be false and the message would give the
  // signal's number.
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::filesystem::remove_all(dir);
}

// A headless scripted run ends with its script, and tells why a script did
// not succeed: a command that failed, a run that ended first, a file that
// could not be read.
TEST(Host, AHeadlessScriptedRunEndsWithItsScriptAndNamesWhyOneDidNotSucceed) {
  auto dir = std::filesystem::temp_directory_path() / ("gn_host_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* what;
    const char* script;  // null: no file there
    int64_t frames;
    const char* failure;  // a part of the failure; "" for a success
    int64_t framesRun;    // -1: not checked
  };
  for (const Case& c : {
           // "frames 3" lets three frames pass and is finished on the fourth, whose frame still
           // runs: hence 4, far below the limit of 100.
           Case{"done before the frame limit", "frames 3\n", 100, "", 4},
           Case{"a tap on nothing", "tap Nowhere\n", 100, "Nowhere", -1},
           Case{"a tapif of nothing passes it by", "tapif Nowhere 3\nframes 2\n", 100, "", -1},
           Case{"a swipe on nothing", "swipe Nowhere -400 0\n", 100, "Nowhere", -1},
           Case{"a swipe without its distances", "swipe List 40\n", 100, "two distances", -1},
           Case{"a server line without a path", "server test/sql\n", 100, "starting with '/'", -1},
           Case{"the frames run out first", "frames 50\n", 5, "before the script's last command", 5},
           Case{"no such file", nullptr, 100, "could not be read", -1},
       }) {
    SCOPED_TRACE(c.what);
    const auto file = dir / "road.txt";
    // All cases share one file name, so the script of the case before must go, or "no such file"
    // would find it.
    std::filesystem::remove(file);
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before Start loads it.
    if (c.script) std::ofstream(file) << c.script;
    HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = c.frames;
    options.dataFolder = (dir / "data").string();
    options.logLevel = -1;
    options.script = file.string();
    Host::Start(options);
    Host::Run();
    const std::string failure = Host::ScriptFailure();
    // Success needs its own exact comparison, because find("") succeeds in any text and would hide
    // a failure.
    if (*c.failure == '\0') {
      EXPECT_EQ(failure, "");
    } else {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
    if (c.framesRun >= 0) {
      EXPECT_EQ(Host::FramesRun(), c.framesRun);
    }
    Host::Stop();
  }
  // Follows runs that had scripts, so it also shows that Start forgets the last one and its load
  // error.
  HostOptions plain;
  plain.headless = true;
  plain.frames = 1;
  plain.dataFolder = (dir / "data").string();
  plain.logLevel = -1;
  Host::Start(plain);
  Host::Run();
  EXPECT_EQ(Host::ScriptFailure(), "") << "a run without a script";
  Host::Stop();
  Folders::UseDefaultFolders();
  std::filesystem::remove_all(dir);
}

// A script's "server" commands post their bodies to the run's script server
// in order and wait for the answer; an answer other than 2xx, or a run
// without a script server, ends the script with the answer's text.
TEST(Host, AScriptsServerCommandsPostInOrderAndFailOnARefusal) {
  httplib::Server server;
  server.set_keep_alive_max_count(1);  // no idle connection for stop() to wait on
  std::vector<std::string> got;  // written on the server's thread, read after its answers
  // The handler runs on the server's thread. The script waits for each answer before it goes on,
  // so the bodies are in `got` in the order of the script's lines.
  server.Post("/test/echo", [&](const httplib::Request& req, httplib::Response& res) {
    got.push_back(req.body);
    res.set_content("ok", "text/plain");
  });
  server.Post("/test/refuse", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("no such table", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // listen_after_bind blocks until the server is stopped, so it gets a thread, and the loop below
  // holds the test until the server accepts requests.
  std::thread listening([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  auto dir = std::filesystem::temp_directory_path() / ("gn_host_server_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* what;
    const char* script;
    bool withServer;
    const char* failure;  // "" for a success
    std::vector<std::string> bodies;
  };
  // The last line of the first script has no body, which must arrive as an empty post. The
  // refusing handler records nothing, and the run without a server sends nothing, so both expect
  // no bodies.
  for (const Case& c : {
           Case{"two posts in order", "server /test/echo UPDATE a SET b = 1\nframes 1\nserver /test/echo\n", true, "",
                {"UPDATE a SET b = 1", ""}},
           Case{"a refusal", "server /test/refuse DROP x\nframes 1\n", true, "400: no such table", {}},
           Case{"no script server", "server /test/echo x\n", false, "no script server", {}},
       }) {
    SCOPED_TRACE(c.what);
    got.clear();
    const auto file = dir / "road.txt";
    std::ofstream(file) << c.script;
    HostOptions options;
    options.headless = true;
    options.manualClock = true;
    // Waiting for an answer costs as many frames as the server takes in real time, so the limit is
    // set far above what the script itself needs.
    options.frames = 100000;
    options.dataFolder = (dir / "data").string();
    options.logLevel = -1;
    options.script = file.string();
    if (c.withServer) options.scriptServer = "http://127.0.0.1:" + std::to_string(port);
    Host::Start(options);
    Host::Run();
    const std::string failure = Host::ScriptFailure();
    if (*c.failure == '\0') {
      EXPECT_EQ(failure, "");
    } else {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
    EXPECT_EQ(got, c.bodies);
    Host::Stop();
  }
  // stop() makes the listening call return; joining first would wait forever.
  server.stop();
  listening.join();
  Folders::UseDefaultFolders();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
