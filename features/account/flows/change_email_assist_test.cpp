#include "features/account/flows/change_email_assist.h"

#include <gtest/gtest.h>

#include <string>

namespace gn {
namespace {

// The address first (its header red), then the password's length (its
// header red); markup in the address fails the address test.
TEST(ChangeEmailCheck, TheAddressThenThePasswordEachWithItsRedHeader) {
  using C = ChangeEmailAssist::Check;
  const std::string mail = "mina@example.com";
  const struct {
    const char* name;
    std::string email, password;
    C expected;
  } cases[] = {
      {"nothing", "", "secret12", {0, false, false, false}},
      {"no at sign", "mina.example.com", "", {111703002, true, false, false}},
      {"markup", "<b>mina</b>@example.com", "secret12", {111703002, true, false, false}},
      {"no password", mail, "", {0, false, false, false}},
      {"five", mail, "abcde", {111703004, false, true, false}},
      {"twenty-one", mail, std::string(21, 'a'), {111703004, false, true, false}},
      {"valid", mail, "secret12", {0, false, false, true}},
  };
  for (const auto& c : cases) {
    const C got = ChangeEmailAssist::CheckEntry(c.email, c.password);
    EXPECT_EQ(got.hint, c.expected.hint) << c.name;
    EXPECT_EQ(got.redNewEmail, c.expected.redNewEmail) << c.name;
    EXPECT_EQ(got.redPassword, c.expected.redPassword) << c.name;
    EXPECT_EQ(got.valid, c.expected.valid) << c.name;
  }
}

}  // namespace
}  // namespace gn
