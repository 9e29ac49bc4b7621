#pragma once
// The game server's commands: one handler per (class, method). Each area of
// the game adds its rows in a file of its own (see command_rows.cpp), and a
// test may add rows to the table of a server it runs in-process.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

namespace gn::devserver {

class Cdn;
class MasterData;
class PlayerState;
struct PlayerRow;

// One pushed invocation: its name and the compact JSON text of its parameter array.
struct Invocation {
  std::string method;
  std::string paramsJson = "[]";
};

// What a handler answers: the result code, the result as compact JSON text and
// the invocations pushed with it.
struct CommandAnswer {
  int32_t code = 1000;
  std::string resultJson = "null";
  std::vector<Invocation> invoke;
};

// What a handler gets. The parameter array has been checked to be an array.
struct CommandCall {
  const std::string& clazz;
  const std::string& method;
  const rapidjson::Value& params;
  PlayerState& state;
  const Cdn* content = nullptr;  // the CDN's files (the asset list among them)
  const MasterData* master = nullptr;  // the source tables (empty when not configured)

  // Typed parameters; a missing or mistyped one throws CommandError(-1000).
  int64_t Int(size_t index) const;
  std::string Text(size_t index) const;
  bool Flag(size_t index) const;
  // The user of the usual prefix (user object id, access token at 0 and 1):
  // an unknown user answers NOT_EXIST_USER, a token that is not this user's
  // token in force ACCESSTOKEN_UNVALIDATE, an expired one ACCESSTOKEN_EXPIRED.
  PlayerRow User() const;
  // A parameter array of another length throws CommandError(-1000).
  void ExpectCount(size_t count) const;
};

// Thrown by a handler to answer a failure code.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(int32_t code, const std::string& why = "command refused")
      : std::runtime_error(why), code_(code) {}
  int32_t code() const { return code_; }

 private:
  int32_t code_;
};

class CommandTable {
 public:
  using Handler = std::function<CommandAnswer(const CommandCall&)>;

  // A later row for the same (class, method) replaces the earlier one.
  void Add(std::string clazz, std::string method, Handler handler);
  // Null when there is no row.
  const Handler* Find(const std::string& clazz, const std::string& method) const;
  size_t size() const { return rows_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, Handler> rows_;
};

// Every row the server knows (command_rows.cpp).
void AddAllCommands(CommandTable& table);

// Codes the server answers on its own.
inline constexpr int32_t kCodeOk = 1000;
inline constexpr int32_t kCodeExcept = -1000;
inline constexpr int32_t kCodeRequiredUpdateAssetData = -2002;
inline constexpr int32_t kCodeRequiredUpdateClient = -2003;
inline constexpr int32_t kCodeAccessTokenExpired = -3000;
inline constexpr int32_t kCodeNotExistAuthInfo = -3001;
inline constexpr int32_t kCodeAuthProviderFail = -3002;
inline constexpr int32_t kCodeAlreadyUsedAuthInfo = -3006;
inline constexpr int32_t kCodeInvalidEmailExpression = -3008;
// The account kinds of the wire: 0 guest, 1 e-mail member.
inline constexpr int32_t kProviderGuest = 0;
inline constexpr int32_t kProviderMembership = 1;
inline constexpr int32_t kCodeAccessTokenUnvalidate = -3009;
inline constexpr int32_t kCodeBadNickname = -5001;
inline constexpr int32_t kCodeNotExistUser = -5002;

}  // namespace gn::devserver
