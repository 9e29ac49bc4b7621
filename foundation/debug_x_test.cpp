/*
 * Runs the tagged and untagged logging facades and compares what reaches the platform logger. A
 * collector gathers the records while a test logs, and Records reduces them to text and level for
 * comparison with a literal list. The main concern is that only a format call interprets braces,
 * and that absent values print as "Null".
 */
#include "foundation/debug_x.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/test_support.h"
#include "foundation/debug_k.h"

namespace gn::Ext {
namespace {

using engine::LogType;
using LogCapture = engine::test::LogCollector;
using Record = std::pair<std::string, LogType>;

// The text and level of every record collected.
std::vector<Record> Records(const LogCapture& log) {
  std::vector<Record> out;
  for (const auto& r : log.records) out.emplace_back(r.text, r.type);
  return out;
}

struct Named {
  std::string ToString() const { return "named"; }
};

TEST(DebugX, RecordsCarryTheTagAndTheFormattedText) {
  LogCapture log;
  const char* absent = nullptr;
  std::string outside = "50% {0} {1}";  // outside text: never a format
  DebugX::Log("info");
  DebugX::Log(std::string("text"));
  DebugX::Log(42);
  // Widened to double, this value would be 0.10000000149..., so the expected "0.1" also shows that
  // it is formatted as a float.
  DebugX::Log(0.1f);  // invariant culture, single precision
  DebugX::Log(Named{});
  DebugX::Log("{0}+{1}", 1, 2);
  DebugX::LogColor("x", "red");
  DebugX::LogWarning("{0} of {1}", 2, "three");
  // With a single argument the braces stay as they are. Further down the same text is passed as
  // the argument of "{0}" and must be inserted without being scanned for placeholders again.
  DebugX::LogWarning(outside);
  DebugX::LogWarning(std::optional<int>());
  DebugX::LogError("plain {0}");
  DebugX::LogError(absent);
  DebugX::LogError(nullptr);
  DebugX::LogError("{0}", outside);
  std::vector<Record> expected = {
      {"VINTRE: info", LogType::Log},
      {"VINTRE: text", LogType::Log},
      {"VINTRE: 42", LogType::Log},
      {"VINTRE: 0.1", LogType::Log},
      {"VINTRE: named", LogType::Log},
      {"VINTRE: 1+2", LogType::Log},
      {"VINTRE: <color=red>x</color>", LogType::Log},
      {"VINTRE: 2 of three", LogType::Warning},
      {"VINTRE: 50% {0} {1}", LogType::Warning},
      {"VINTRE: Null", LogType::Warning},
      {"VINTRE: plain {0}", LogType::Error},
      {"VINTRE: Null", LogType::Error},
      {"VINTRE: Null", LogType::Error},
      {"VINTRE: 50% {0} {1}", LogType::Error},
  };
  // Comparing whole lists also checks the order and catches any extra or missing record.
  EXPECT_EQ(Records(log), expected);
  EXPECT_FALSE(log.records.front().trace.empty());
}

TEST(DebugX, LogsWritesOneRecordPerElementInIndexOrder) {
  auto describe = [](int32_t index, const std::string& element) { return Format("{0}={1}", index, element); };
  struct Case {
    std::vector<std::string> list;
    // A std::function can be empty, unlike a lambda, which lets the second case below check that
    // Logs returns before the first element.
    std::function<std::string(int32_t, const std::string&)> func;
    std::vector<std::string> texts;
  };
  std::vector<Case> cases = {
      {{}, describe, {}},
      {{"a", "b", "c"}, nullptr, {}},
      {{"a", "b", "c"}, describe, {"VINTRE: 0=a", "VINTRE: 1=b", "VINTRE: 2=c"}},
  };
  for (const auto& c : cases) {
    // A new collector for each case keeps earlier records out of the comparison.
    LogCapture log;
    DebugX::Logs(c.list, c.func);
    std::vector<std::string> texts;
    for (const auto& r : log.records) {
      EXPECT_EQ(r.type, LogType::Log);
      texts.push_back(r.text);
    }
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(DebugX, LogsReadsTheCountBeforeEveryElement) {
  std::vector<int> list = {1, 2};
  LogCapture log;
  // The element is taken by value because push_back may move the vector's storage, which would
  // leave a reference dangling at the return. Adding 3 during the first call raises the count from
  // 2 to 3, so a third record follows.
  DebugX::Logs(list, [&](int32_t, int element) {
    if (element == 1) list.push_back(3);
    return element;
  });
  // Stops the test here if the count is wrong, since records[2] would then be out of bounds.
  ASSERT_EQ(log.records.size(), 3u);
  EXPECT_EQ(log.records[2].text, "VINTRE: 3");
}

TEST(KelmaDebug, RecordsCarryNoTag) {
  const engine::Object* context = nullptr;  // the text never depends on it
  LogCapture log;
  const char* absent = nullptr;
  std::string outside = "{0}%";
  int asked = 0;
  Kelma::DebugK::Log("m");
  Kelma::DebugK::Log(absent);
  Kelma::DebugK::Log("with context", context);
  Kelma::DebugK::Log([&] {
    ++asked;
    return std::string("lazy");
  });
  Kelma::DebugK::LogFormat("{0}-{1}", "a", 1);
  Kelma::DebugK::LogWarning(outside);
  Kelma::DebugK::LogWarning(3.5, context);
  Kelma::DebugK::LogWarningFormat("w{0}", outside);
  Kelma::DebugKU::LogError("e");
  Kelma::DebugKU::LogError("e2", context);
  Kelma::DebugKU::LogErrorFormat("{0}", true);
  // An empty function is invocable by type, but calling it would throw std::bad_function_call.
  // Text tests it as a bool first and logs "Null".
  Kelma::DebugKU::Log(std::function<std::string()>());
  // The message function must run exactly once, during the Log call itself.
  EXPECT_EQ(asked, 1);
  std::vector<Record> expected = {
      {"m", LogType::Log},   {"Null", LogType::Log},     {"with context", LogType::Log}, {"lazy", LogType::Log},
      {"a-1", LogType::Log}, {"{0}%", LogType::Warning}, {"3.5", LogType::Warning},      {"w{0}%", LogType::Warning},
      {"e", LogType::Error}, {"e2", LogType::Error},     {"True", LogType::Error},       {"Null", LogType::Log},
  };
  EXPECT_EQ(Records(log), expected);
}

}  // namespace
}  // namespace gn::Ext
