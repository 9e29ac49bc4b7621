#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "client/cipher_simple.h"
#include "client/crypto_error.h"
#include "client/test_support.h"

namespace gn {
namespace {

using Signal = Ext::Async::CancellableSignal;

struct Outcome {
  std::atomic<int> calls{0};
  std::optional<std::string> result;
  std::exception_ptr error;
  CipherSimple::AsyncCallback Callback() {
    return [this](const std::optional<std::string>& r, std::exception_ptr e) {
      result = r;
      error = e;
      ++calls;
    };
  }
};

class CipherSimpleAsyncTest : public ::testing::Test {
 protected:
  void SetUp() override { test::UseTestKey(); }
};

TEST_F(CipherSimpleAsyncTest, RoundTripOnWorkers) {
  Outcome enciphered;
  auto a = CipherSimple::encryptAsync(nullptr, "table rows", enciphered.Callback());
  a->Thread.join();
  EXPECT_EQ(a->Progress, 1.0f);
  ASSERT_EQ(enciphered.calls, 1);
  EXPECT_FALSE(enciphered.error);
  EXPECT_EQ(enciphered.result, CipherSimple::encrypt("table rows"));

  Outcome deciphered;
  auto b = CipherSimple::decryptAsync(Signal::Create(), *enciphered.result, deciphered.Callback());
  b->Thread.join();
  ASSERT_EQ(deciphered.calls, 1);
  EXPECT_EQ(deciphered.result, "table rows");
  EXPECT_EQ(b->Result, "table rows");
}

TEST_F(CipherSimpleAsyncTest, FailuresCallBackWithTheError) {
  struct Case {
    const char* what;
    std::string input;
  };
  const Case cases[] = {
      {"another key", CipherSimple::encrypt("x", std::vector<uint8_t>(32, 'k'))},
      {"not Base64", "%%%%"},
  };
  for (const Case& c : cases) {
    Outcome o;
    auto a = CipherSimple::decryptAsync(nullptr, c.input, o.Callback());
    a->Thread.join();
    EXPECT_EQ(a->Progress, 1.0f) << c.what;
    ASSERT_EQ(o.calls, 1) << c.what;
    EXPECT_FALSE(o.result) << c.what;
    EXPECT_TRUE(o.error) << c.what;
    EXPECT_TRUE(a->Except) << c.what;
  }
  setenv("GLINTNOVA_CIPHER_KEY", "short", 1);
  CipherSimple::open();
  Outcome noKey;
  auto a = CipherSimple::encryptAsync(nullptr, "x", noKey.Callback());
  a->Thread.join();
  EXPECT_EQ(noKey.calls, 1);
  EXPECT_TRUE(noKey.error);
  test::UseTestKey();
}

TEST_F(CipherSimpleAsyncTest, ACancelledSignalEndsWithoutACallback) {
  auto cancelled = Signal::Create();
  Signal::Cancel(cancelled);
  auto byPredicate = Signal::Create([] { return true; });
  for (const auto& signal : {cancelled, byPredicate}) {
    Outcome e, d;
    auto a = CipherSimple::encryptAsync(signal, "x", e.Callback());
    auto b = CipherSimple::decryptAsync(signal, CipherSimple::encrypt("x"), d.Callback());
    a->Thread.join();
    b->Thread.join();
    EXPECT_EQ(a->Progress, 1.0f);
    EXPECT_EQ(b->Progress, 1.0f);
    EXPECT_EQ(e.calls + d.calls, 0);
  }
}

}  // namespace
}  // namespace gn
