#pragma once
// The rows of social identities (sns_commands.cpp): their tokens verify under
// the test sign-in key shared with the game's test sign-in.

#include <string>

#include "devserver/command_table.h"

namespace gn::devserver {

inline constexpr const char* kSignInKeySetting = "GLINTNOVA_SIGN_IN_TEST_KEY";

// The key from the environment variable, else "GLINTNOVA_SIGN_IN_TEST_KEY=..."
// in settings.conf of the data folder; empty when neither holds one (then no
// social token verifies).
std::string ReadSignInKeySetting(const std::string& dataFolder);

void AddSnsCommands(CommandTable& table, const std::string& signInKey);

}  // namespace gn::devserver
