#pragma once
// The form every server command shares. A command class (Account, Game,
// Store...) holds no state: each of its commands is a class-level method that
// boxes its arguments into the parameter array, queues one request and
// returns the handle at once. The answer handler made for that one call reads
// the result, applies the command's side effects and calls the caller back
// with the handle first.
//
// What a command fixes about its request is one row of its class's table:
// the server class and method, the ignore-asset flag, the queue position and
// the parameter positions that hold credentials (masked in every log form).
// The typed methods send through their row, and the tests walk the tables.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "client/client.h"
#include "foundation/csharp_math.h"
#include "foundation/json/json.h"

namespace gn {

// How the answer handler of a command treats the answer.
enum class AnswerPattern {
  Pass,      // calls back with the handle alone
  Parse,     // on success converts the result; empty results otherwise
  ParseAny,  // converts a present result whatever the outcome
  Refill,    // on success refills an account table
  Client,    // on success also writes a client-wide value
  Notice,    // price check: a notice and a restart on two codes
  None,      // calls back with empty results whatever the answer holds
};

enum class QueuePosition {
  Back,               // Client::request
  FrontWhenRenewing,  // Client::requestFront when the call renews the access token
};

struct CommandRow {
  std::string_view name;  // the command method (overloads carry a suffix)
  std::string_view clazz;
  std::string_view method;
  bool ignoreAsset = false;
  uint32_t credentials = 0;  // bit i set: paramz[i] is a credential
  AnswerPattern pattern = AnswerPattern::Pass;
  QueuePosition queue = QueuePosition::Back;

  std::vector<size_t> CredentialPositions() const;
};

// The row of `name` in a class's table; a missing row is a programming error
// (std::logic_error).
const CommandRow& FindRow(std::span<const CommandRow> table, std::string_view name);

// Credential masks: the access token of the user prefix sits at position 1.
constexpr uint32_t Secret(size_t position) { return uint32_t{1} << position; }
inline constexpr uint32_t kPrefixToken = Secret(1);

class ICommand {
 public:
  using Handle = Client::Handle;

  // The one client; the first use registers the listeners of the pushed
  // invocations.
  static Client& client();

  // Queues the row's request. `ignoreAsset` overrides the row's flag (the
  // commands whose caller decides it); `front` asks for the front of the
  // queue, honoured only by a row that may go there.
  static Handle Send(const CommandRow& row, Client::Callback handler, ParamArray params,
                     std::optional<bool> ignoreAsset = std::nullopt, bool front = false);

  // The user prefix: the user's object id and the access token held now
  // (JSON null before any token was received), then the call's own values.
  static ParamArray WithUser(ParamArray values = {});
  // The user's object id alone, then the call's own values (no token).
  static ParamArray WithUserIdOnly(ParamArray values = {});

  // Values of a fixed width: the low bits of the value, read as signed.
  static ParamValue I16(int64_t value) { return int64_t{CSharp::WrapCast<int16_t>(value)}; }
  static ParamValue I32(int64_t value) { return int64_t{CSharp::WrapCast<int32_t>(value)}; }
  static ParamValue I64(int64_t value) { return value; }
  static ParamValue Text(std::string value) { return value; }
  static ParamValue Text(std::optional<std::string> value) {
    return value ? ParamValue(std::move(*value)) : ParamValue(nullptr);
  }
  // A list of numbers travels as the compact JSON text of the array.
  template <class T>
  static ParamValue List(const std::vector<T>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text += ',';
      text += std::to_string(values[i]);
    }
    text += ']';
    return text;
  }
};

// Reading answers. Every helper leaves the outcome in the handle: a result
// that cannot be read as the command expects is logged as a protocol error
// and turns the handle's outcome into a failure with ResponseCode::EXCEPT,
// so the caller, called back with empty results, sees a failure code.
namespace CommandAnswer {

enum class Kind { Object, Array, Integer, String, Any };

// Logs a protocol error and marks a succeeded handle as failed (EXCEPT); a
// failed handle keeps its code.
void ProtocolError(const Client::Handle& handle, std::string_view why);

// Parses the result into `doc`. False when there is nothing to read: the
// call failed (unless `anyOutcome`), or the result is absent (a protocol
// error unless `absentOk`), or it is not JSON of `kind` (a protocol error).
bool ResultDocument(const Client::Handle& handle, rapidjson::Document& doc, Kind kind, bool absentOk,
                    bool anyOutcome = false);

// Reads `value` (a member or the whole result) into `out`; a value of the
// wrong type is a protocol error and leaves `out` as it was.
template <class T>
bool ReadValue(const Client::Handle& handle, const rapidjson::Value& value, T& out, std::string_view what) {
  std::string error;
  T read{};
  if (!Json::TryReadValue(value, read, &error)) {
    ProtocolError(handle, std::string(what) + ": " + error);
    return false;
  }
  out = std::move(read);
  return true;
}

// Reads the named member of an object result; an absent member is a
// protocol error.
template <class T>
bool ReadMember(const Client::Handle& handle, const rapidjson::Value& object, const char* name, T& out) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd()) {
    ProtocolError(handle, std::string("the member \"") + name + "\" is missing");
    return false;
  }
  return ReadValue(handle, it->value, out, name);
}

// The whole result as a record or list `T`, for the parse patterns.
template <class T>
std::optional<T> Read(const Client::Handle& handle, Kind kind, bool absentOk, bool anyOutcome = false) {
  rapidjson::Document doc;
  if (!ResultDocument(handle, doc, kind, absentOk, anyOutcome)) return std::nullopt;
  T out{};
  if (!ReadValue(handle, doc, out, "result")) return std::nullopt;
  return out;
}

// The answer handler of the parse pattern: the result read as `T` (a record
// or a list) on success, none otherwise; then the callback.
template <class T>
Client::Callback ParseTo(std::function<void(const Client::Handle&, const std::optional<T>&)> callback, Kind kind,
                         bool absentOk) {
  return [callback = std::move(callback), kind, absentOk](const Client::Handle& h) {
    auto value = Read<T>(h, kind, absentOk);
    if (callback) callback(h, value);
  };
}

// The answer handler of the pass pattern.
inline Client::Callback PassOn(std::function<void(const Client::Handle&)> callback) {
  return [callback = std::move(callback)](const Client::Handle& h) {
    if (callback) callback(h);
  };
}

}  // namespace CommandAnswer

}  // namespace gn
