/*
 * Turns a table row plus parameters into one queued request, and turns the answer into parsed JSON
 * or a marked failure. A command looks up its row with FindRow, builds its parameters, often with
 * WithUser, and passes both to Send. Its answer handler later goes through ResultDocument, which
 * reports an unreadable result through ProtocolError. That failure is written into the shared
 * handle, so the reading has to come before the handler calls its caller back.
 */
#include "client/command/i_command.h"

#include <stdexcept>

#include "client/invoke_listeners.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "foundation/debug_x.h"

namespace gn {

// Walks the mask from the lowest bit up, so positions come out ascending: a mask of 3 gives 0 and
// 1, a mask of 0 gives an empty list.
std::vector<size_t> CommandRow::CredentialPositions() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < 32; ++i)
    if (credentials & Secret(i)) out.push_back(i);
  return out;
}

const CommandRow& FindRow(std::span<const CommandRow> table, std::string_view name) {
  for (const CommandRow& row : table)
    if (row.name == name) return row;
  throw std::logic_error("no command row " + std::string(name));
}

Client& ICommand::client() {
  InvokeListeners::RegistAll();
  return Client::instance();
}

ICommand::Handle ICommand::Send(const CommandRow& row, Client::Callback handler, ParamArray params,
                                std::optional<bool> ignoreAsset, bool front) {
  Client& c = client();
  const bool asset = ignoreAsset.value_or(row.ignoreAsset);
  SharedParams paramz = MakeParams(std::move(params));
  std::string clazz(row.clazz), method(row.method);
  Handle handle;
  // Both conditions must hold: asking for the front on a row marked Back queues at the back,
  // without an error.
  if (front && row.queue == QueuePosition::FrontWhenRenewing)
    handle = c.requestFront(std::move(handler), asset, std::move(clazz), std::move(method), std::move(paramz));
  else
    handle = c.request(std::move(handler), asset, std::move(clazz), std::move(method), std::move(paramz));
  handle->setCredentialParams(row.CredentialPositions());
  return handle;
}

ParamArray ICommand::WithUser(ParamArray values) {
  ParamArray out;
  out.reserve(values.size() + 2);
  out.emplace_back(Client::userObjectID());
  const std::string& token = Client::accessToken();
  // A missing token still takes its slot as null, so the call's own values start at index 2 and
  // kPrefixToken keeps pointing at the token.
  out.push_back(token.empty() ? ParamValue(nullptr) : ParamValue(token));
  for (ParamValue& v : values) out.push_back(std::move(v));
  return out;
}

ParamArray ICommand::WithUserIdOnly(ParamArray values) {
  ParamArray out;
  out.reserve(values.size() + 1);
  out.emplace_back(Client::userObjectID());
  for (ParamValue& v : values) out.push_back(std::move(v));
  return out;
}

namespace CommandAnswer {

void ProtocolError(const Client::Handle& handle, std::string_view why) {
  Ext::DebugX::LogError("CLIENT:PROTOCOL_ERROR:" + handle->request.clazz + "." + handle->request.method + ": " +
                        std::string(why));
  // A failed call keeps the server's code; only a success becomes a failure.
  if (!handle->isSucceed()) return;
  // A succeeded handle may hold no response, and the code set next needs one to live in.
  if (!handle->response) handle->response.emplace();
  handle->response->code = ResponseCode::EXCEPT;
  handle->status = Client::NetworkHandler::STATUS::FailedAPI;
}

namespace {

bool IsKind(const rapidjson::Value& v, Kind kind) {
  switch (kind) {
    case Kind::Object:
      return v.IsObject();
    case Kind::Array:
      return v.IsArray();
    case Kind::Integer:
      // Unsigned values above the signed 64-bit range pass only the second test; a number written
      // as 5.0 is a double and fails both.
      return v.IsInt64() || v.IsUint64();
    case Kind::String:
      return v.IsString();
    case Kind::Any:
      return true;
  }
  return false;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "an array";
    case Kind::Integer:
      return "an integer";
    case Kind::String:
      return "a string";
    case Kind::Any:
      return "a value";
  }
  return "a value";
}

}  // namespace

bool ResultDocument(const Client::Handle& handle, rapidjson::Document& doc, Kind kind, bool absentOk, bool anyOutcome) {
  if (!handle) return false;
  if (!anyOutcome && !handle->isSucceed()) return false;
  if (!handle->response || handle->response->result.empty()) {
    // With anyOutcome a failed call gets this far too, and its missing result is no protocol
    // error.
    if (!absentOk && handle->isSucceed()) ProtocolError(handle, "the answer carries no result");
    return false;
  }
  std::string error;
  if (!Json::ParseDocument(handle->response->result.text, doc, &error)) {
    ProtocolError(handle, "the result is not JSON: " + error);
    return false;
  }
  // The text null counts as an absent result. Tested after the kind, it would be reported as a
  // wrong type even where absentOk allows it.
  if (doc.IsNull()) {
    if (!absentOk && handle->isSucceed()) ProtocolError(handle, "the answer carries no result");
    return false;
  }
  if (!IsKind(doc, kind)) {
    ProtocolError(handle, std::string("the result is not ") + KindName(kind));
    return false;
  }
  return true;
}

}  // namespace CommandAnswer

}  // namespace gn
