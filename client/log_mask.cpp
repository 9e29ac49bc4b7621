#include "client/log_mask.h"

#include <algorithm>
#include <cctype>

#include "foundation/ascii.h"
#include "foundation/json/json.h"

namespace gn {

bool IsSecretMemberName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  // Passwords (the guest credential), access tokens of the game and of a
  // membership's sign-in, identity and pushed tokens, and credentials.
  return lower.find("password") != std::string::npos || lower.find("accesstoken") != std::string::npos ||
         lower.ends_with("token") || lower.find("credential") != std::string::npos;
}

void MaskSecretMembers(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator) {
  if (value.IsObject()) {
    for (auto& member : value.GetObject()) {
      if (IsSecretMemberName(std::string_view(member.name.GetString(), member.name.GetStringLength())))
        member.value.SetString(kMaskText.data(), static_cast<rapidjson::SizeType>(kMaskText.size()), allocator);
      else
        MaskSecretMembers(member.value, allocator);
    }
  } else if (value.IsArray()) {
    for (auto& element : value.GetArray()) MaskSecretMembers(element, allocator);
  } else if (value.IsString()) {
    // A string holding a JSON object (some invocations carry one) is masked inside.
    std::string_view text(value.GetString(), value.GetStringLength());
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
      std::string masked = MaskSecretMembers(text);
      value.SetString(masked.c_str(), static_cast<rapidjson::SizeType>(masked.size()), allocator);
    }
  }
}

std::string MaskSecretMembers(std::string_view json) {
  rapidjson::Document doc;
  if (!Json::ParseDocument(json, doc)) return std::string(kMaskText);
  MaskSecretMembers(doc, doc.GetAllocator());
  std::string out;
  if (!Json::ToCompactText(doc, out)) return std::string(kMaskText);
  return out;
}

bool IsSecretInvocation(std::string_view method) { return method == "refreshAccessToken"; }

}  // namespace gn
