#pragma once
// Masks credentials in the text forms written to logs: members of answers
// that hold passwords or tokens, the parameters a command names as
// credentials, and the parameters of a pushed token.

#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace gn {

inline constexpr std::string_view kMaskText = "****";

// True for the member names whose values are credentials ("localPassword",
// "password", "accessToken", "idToken", "credential" and their like, in any case).
bool IsSecretMemberName(std::string_view name);
// Replaces the values of secret members, at any depth, by kMaskText.
void MaskSecretMembers(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator);
// The compact JSON text with secret members masked; invalid JSON gives kMaskText.
std::string MaskSecretMembers(std::string_view json);
// Invocations whose parameters are credentials.
bool IsSecretInvocation(std::string_view method);

}  // namespace gn
