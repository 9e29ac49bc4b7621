/*
 * Checks a command's parameters as its handler reads them and keeps the handlers by class and
 * method name. Anything that does not fit is thrown as a CommandError, so handlers can use the
 * values without further type checks.
 */
#include "devserver/command_table.h"

#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

const rapidjson::Value& At(const rapidjson::Value& params, size_t index) {
  if (index >= params.Size()) throw CommandError(kCodeExcept, "missing parameter");
  return params[static_cast<rapidjson::SizeType>(index)];
}

}  // namespace

int64_t CommandCall::Int(size_t index) const {
  const rapidjson::Value& v = At(params, index);
  if (!v.IsInt64()) throw CommandError(kCodeExcept, "parameter is not an integer");
  return v.GetInt64();
}

std::string CommandCall::Text(size_t index) const {
  const rapidjson::Value& v = At(params, index);
  if (!v.IsString()) throw CommandError(kCodeExcept, "parameter is not a text");
  return std::string(v.GetString(), v.GetStringLength());
}

bool CommandCall::Flag(size_t index) const {
  const rapidjson::Value& v = At(params, index);
  if (!v.IsBool()) throw CommandError(kCodeExcept, "parameter is not a flag");
  return v.GetBool();
}

// Takes the object id from parameter 0 and the token from parameter 1, and looks up the player
// before the token.
PlayerRow CommandCall::User() const {
  const int64_t objectId = Int(0);
  const std::string token = Text(1);
  auto row = state.Find(objectId);
  if (!row) throw CommandError(kCodeNotExistUser, "unknown user");
  switch (state.CheckAccessToken(objectId, token)) {
    case TokenCheck::Ok:
      return *row;
    case TokenCheck::Expired:
      throw CommandError(kCodeAccessTokenExpired, "token expired");
    case TokenCheck::Unknown:
      break;
  }
  // Reached only for a token that is unknown; an expired one has its own code.
  throw CommandError(kCodeAccessTokenUnvalidate, "token not in force");
}

void CommandCall::ExpectCount(size_t count) const {
  if (params.Size() != count) throw CommandError(kCodeExcept, "wrong number of parameters");
}

void CommandTable::Add(std::string clazz, std::string method, Handler handler) {
  // Assigning replaces a handler already kept under the same names, so the later Add wins and the
  // order of registration matters.
  rows_[{std::move(clazz), std::move(method)}] = std::move(handler);
}

const CommandTable::Handler* CommandTable::Find(const std::string& clazz, const std::string& method) const {
  auto it = rows_.find({clazz, method});
  return it == rows_.end() ? nullptr : &it->second;
}

}  // namespace gn::devserver
