/*
 * Drives the application's static interface as a backend, a native sender and the game would, and
 * checks what listeners, sink and log receive. All state is process-wide, so the fixture resets it
 * before and after each test; the second reset also drops listeners and sinks that refer to a
 * finished test's local variables.
 */
#include "engine/device/application.h"

#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }
};

// The throwing listener is added first, so the later ones are reached only if its failure is
// contained.
TEST_F(ApplicationTest, PauseAndFocusReachEveryListenerEvenPastAFailingOne) {
  std::vector<std::string> seen;
  devtest::LogRecorder log;
  Application::AddPauseListener([](bool) { throw std::runtime_error("listener broke"); });
  auto removed = Application::AddPauseListener([&](bool) { seen.push_back("removed"); });
  Application::AddPauseListener([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
  Application::AddFocusListener([&](bool focused) { seen.push_back(focused ? "focus" : "blur"); });
  Application::RemoveListener(removed);

  Application::NotifyPause(true);
  EXPECT_TRUE(Application::IsPaused());
  Application::NotifyFocus(false);
  Application::NotifyPause(false);

  EXPECT_THAT(seen, ElementsAre("pause", "blur", "resume"));
  // Two entries, because the broken listener runs for both pause notices, true and false; the
  // focus notice does not reach it.
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_THAT(log.texts[0], HasSubstr("listener broke"));
}

TEST_F(ApplicationTest, QuitIsARequestAndQuittingTellsTheListeners) {
  int quits = 0;
  Application::AddQuitListener([&] { ++quits; });
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  // Quit() only sets the flag; the listeners hear nothing until NotifyQuitting().
  EXPECT_EQ(quits, 0);
  Application::NotifyQuitting();
  EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationTest, NativeMessagesWaitForTheSinkAndArriveInOrderOncePerDelivery) {
  std::vector<std::string> seen;
  Application::SendNativeMessage("Startup", "OnMessage", "x?onPause=true");
  std::thread other([] { Application::SendNativeMessage("Startup", "OnMessage", "x?onPause=false"); });
  // Joining before delivery fixes the order: the message from the other thread is surely second in
  // the queue.
  other.join();
  Application::DeliverNativeMessages();  // no sink yet: nothing lost
  EXPECT_EQ(Application::PendingNativeMessages(), 2u);

  Application::SetMessageSink([&](const NativeMessage& m) {
    seen.push_back(m.objectName + "." + m.methodName + ":" + m.text);
    // Posting from inside the sink covers two rules at once: it must not deadlock on the queue's
    // lock, and the new message must not join the round in progress.
    if (m.text == "x?onPause=true") Application::SendNativeMessage("Startup", "OnMessage", "later");
  });
  Application::DeliverNativeMessages();
  EXPECT_THAT(seen, ElementsAre("Startup.OnMessage:x?onPause=true", "Startup.OnMessage:x?onPause=false"));
  // The two delivered messages have left the queue, so only "later" is counted.
  EXPECT_EQ(Application::PendingNativeMessages(), 1u);  // posted during delivery: next frame
  Application::DeliverNativeMessages();
  EXPECT_EQ(seen.back(), "Startup.OnMessage:later");
  EXPECT_EQ(Application::PendingNativeMessages(), 0u);
}

TEST_F(ApplicationTest, AFailingMessageIsLoggedAndTheRestAreDelivered) {
  std::vector<std::string> seen;
  devtest::LogRecorder log;
  Application::SetMessageSink([&](const NativeMessage& m) {
    if (m.text == "bad") throw std::runtime_error("no such object");
    seen.push_back(m.text);
  });
  // The failing message goes first, so the arrival of "good" shows that delivery carried on after
  // the exception.
  Application::SendNativeMessage("Gone", "OnMessage", "bad");
  Application::SendNativeMessage("Startup", "OnMessage", "good");
  Application::DeliverNativeMessages();
  EXPECT_THAT(seen, ElementsAre("good"));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_THAT(log.texts[0], HasSubstr("no such object"));
}

TEST_F(ApplicationTest, OpenURLRecordsTheAddressAndLogsItWithoutItsQuery) {
  std::vector<std::string> logged;
  // Listens to the logger directly so that lines of every type are seen, including the plain one
  // OpenURL writes.
  auto id = Logger::AddListener([&](const std::string& text, const std::string&, LogType) { logged.push_back(text); });
  Application::OpenURL("https://example.test/page?token=secret#top");
  Application::OpenURL("mailto:help@example.test?subject=Hi");
  Logger::RemoveListener(id);

  // The record keeps the query and fragment that the log leaves out, so callers can still check
  // the exact address.
  EXPECT_THAT(Application::OpenedURLs(),
              ElementsAre("https://example.test/page?token=secret#top", "mailto:help@example.test?subject=Hi"));
  for (const auto& text : logged) EXPECT_THAT(text, ::testing::Not(HasSubstr("secret")));
}

TEST_F(ApplicationTest, ExternalLaunchingRefusesSchemesOtherThanWebAndMail) {
  Application::SetLaunchExternal(true);
  // Every entry must be one the scheme check refuses: with launching on, an allowed address would
  // really start the system browser on the machine running the test.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "gn://selectmusic?music=1"}) {
    SCOPED_TRACE(url);
    devtest::LogRecorder log;
    Application::OpenURL(url);
    // A refused address produces a plain "OpenURL" line and then a warning; the count of one
    // expects the recorder to hold just the warning.
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_THAT(log.texts[0], HasSubstr("not launched"));
  }
}

}  // namespace
}  // namespace engine
