#include "client/response.h"

#include <exception>

#include "client/cipher.h"
#include "client/log_mask.h"

namespace gn {

std::string Response::ToString() const {
  rapidjson::Document doc;
  doc.SetObject();
  auto& a = doc.GetAllocator();
  doc.AddMember("code", code, a);
  rapidjson::Document result(&a);
  if (this->result.empty() || !Json::ParseDocument(this->result.text, result)) result.SetNull();
  MaskSecretMembers(result, a);
  doc.AddMember("result", rapidjson::Value(result, a), a);
  if (invoke) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const Invoke& inv : *invoke) {
      rapidjson::Value item(rapidjson::kObjectType);
      item.AddMember("method", rapidjson::Value(inv.method.c_str(), a), a);
      rapidjson::Document params(&a);
      if (!Json::ParseDocument(inv.paramz.text, params)) params.SetArray();
      if (IsSecretInvocation(inv.method) && params.IsArray()) {
        for (auto& p : params.GetArray()) p.SetString(kMaskText.data(), static_cast<rapidjson::SizeType>(kMaskText.size()), a);
      }
      MaskSecretMembers(params, a);
      item.AddMember("params", rapidjson::Value(params, a), a);
      list.PushBack(item, a);
    }
    doc.AddMember("invoke", list, a);
  }
  std::string compact;
  Json::ToCompactText(doc, compact);
  return Json::Indent(compact);
}

namespace {

DecodedAnswer Unreadable(std::string why) {
  DecodedAnswer out;
  out.kind = DecodedAnswer::Kind::Unreadable;
  out.response.code = -2003;  // ResponseCode::REQUIRED_UPDATE_CLIENT
  out.error = std::move(why);
  return out;
}

DecodedAnswer NotResponse(std::string why) {
  DecodedAnswer out;
  out.kind = DecodedAnswer::Kind::NotResponse;
  out.error = std::move(why);
  return out;
}

}  // namespace

DecodedAnswer AnswerDecoder::Decode(std::span<const uint8_t> body, std::span<const uint8_t> iv, bool decipher) {
  std::string text(body.begin(), body.end());
  std::string why;
  if (decipher) {
    try {
      std::optional<std::string> plain = Cipher::decrypt(iv, text);
      text = plain ? std::move(*plain) : std::string();
      if (!plain) why = "the answer does not decipher";
    } catch (const std::exception& e) {
      text.clear();
      why = e.what();
    }
  }
  if (text.empty()) return Unreadable(why.empty() ? "the answer is empty" : why);

  rapidjson::Document doc;
  std::string error;
  if (!Json::ParseDocument(text, doc, &error)) return NotResponse("the answer is not JSON: " + error);
  if (!doc.IsObject()) return NotResponse("the answer is not a JSON object");
  auto code = doc.FindMember("code");
  if (code == doc.MemberEnd()) return NotResponse("the answer has no code");
  DecodedAnswer out;
  if (!Json::TryReadValue(doc, out.response, &error)) return NotResponse("the answer is not a response: " + error);
  if (out.response.invoke) {
    for (Invoke& inv : *out.response.invoke) {
      if (inv.paramz.text.empty()) inv.paramz.text = "[]";
      if (inv.paramz.text.front() != '[') return NotResponse("an invocation's params is not an array");
    }
  }
  out.kind = DecodedAnswer::Kind::Parsed;
  return out;
}

}  // namespace gn
