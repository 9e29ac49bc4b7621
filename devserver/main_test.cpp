// The executable: started with --port 0, it prints the port it serves on and
// answers the game endpoint there with the key of its key file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Runs the built server as a child process and speaks to it over real HTTP, unlike tests that call
// the server's classes directly.
TEST(DevServerExecutable, PrintsItsPortAndServes) {
  const auto folder = std::filesystem::temp_directory_path() / ("devserver_exe_" + RandomHex(4));
  std::filesystem::create_directories(folder);
  const std::string key = "0123456789abcdef0123456789ABCDEF";  // test key only
  const std::string keyFile = (folder / "key.txt").string();
  std::ofstream(keyFile) << key << "\n";

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    // Cleared in the child alone, so a value set in the shell that runs the tests does not reach
    // the server, which is given its key by --key-file.
    unsetenv("GLINTNOVA_CIPHER_KEY");
    execl(GN_DEVSERVER_EXE, GN_DEVSERVER_EXE, "--port", "0", "--data", folder.c_str(), "--key-file", keyFile.c_str(),
          "--test-clock", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
    // the stdio buffers copied from the test process.
    _exit(127);
  }
  // The parent must drop its copy of the write end. Otherwise a child that dies before printing
  // would never cause end of file, and the fscanf below would wait forever.
  close(out[1]);
  FILE* stream = fdopen(out[0], "r");
  int port = 0;
  // Blocks until the child has printed its port, so it also serves as the wait for start-up.
  ASSERT_EQ(std::fscanf(stream, "%d", &port), 1);
  EXPECT_GT(port, 0);

  httplib::Client http("127.0.0.1", port);
  const std::string iv = "ABCDEFGHIJKLMNOP";
  auto res = http.Post("/api", {{"X-GlintNova-AES-IV", iv}},
                       *SealBody(key, iv, R"({"class":"Account","method":"createAuthentication","params":[]})"),
                       "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  auto plain = OpenBody(key, iv, res->body);
  ASSERT_TRUE(plain);
  // rfind with position 0 tests for a prefix; the id that follows differs from run to run.
  EXPECT_EQ(plain->rfind(R"({"code":1000,"result":{"userObjectID":)", 0), 0u) << *plain;

  // With --test-clock the clock is set and moved over HTTP, and the game's
  // answers follow it.
  auto set = http.Post("/test/clock?set=1767193199000", "", "text/plain");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->body, "1767193199000");
  auto moved = http.Post("/test/clock?advance=1000", "", "text/plain");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->body, "1767193200000");
  auto bad = http.Post("/test/clock?set=soon", "", "text/plain");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  auto time = http.Post("/api", {{"X-GlintNova-AES-IV", iv}},
                        *SealBody(key, iv, R"({"class":"Platform","method":"getTimestamp","params":[]})"), "text/plain");
  ASSERT_TRUE(time);
  // The exact match needs a clock that stands still between requests: 1767193199000 + 1000 =
  // 1767193200000.
  EXPECT_EQ(OpenBody(key, iv, time->body), R"({"code":1000,"result":1767193200000})");

  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  // A process killed by the signal itself would make WIFEXITED false, so this demands that the
  // server handles SIGTERM and returns 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::fclose(stream);
  EXPECT_TRUE(std::filesystem::exists(folder / "devserver.db"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gn::devserver
