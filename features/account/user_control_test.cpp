/*
 * Fills account tables and checks that both Close and Open empty them.
 */
#include "features/account/user_control.h"

#include <gtest/gtest.h>

#include "client/command/account_tables.h"

namespace gn {
namespace {

TEST(UserControl, AccountTablesGoWithThePlayer) {
  AccountTables::Cards().Open({Card{}});
  AccountTables::Messages().Open({Message{}});
  AccountTables::Records().Open({Record{}});
  // No Open came before: Close has to empty the tables even when no player was opened.
  UserControl::Close();
  EXPECT_EQ(AccountTables::Cards().Count(), 0u);
  EXPECT_EQ(AccountTables::Messages().Count(), 0u);
  EXPECT_EQ(AccountTables::Records().Count(), 0u);

  AccountTables::Cards().Open({Card{}});
  UserControl::Open();
  EXPECT_EQ(AccountTables::Cards().Count(), 0u) << "a new player starts with empty tables";
  UserControl::Close();
}

}  // namespace
}  // namespace gn
