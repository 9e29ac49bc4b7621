#pragma once
// Masks credentials in free log text (warnings, errors, failure messages)
// before it is written anywhere that lasts, such as the error-log file. It
// uses the client's rule of which names hold credentials and the same mask
// text as the client's log forms:
// - a secret name followed by ':' or '=' (JSON members, escaped JSON inside a
//   string, query parameters, "name: value" texts) has its value masked;
// - every occurrence of a known secret value (the access tokens the client
//   holds) is masked wherever it stands.

#include <span>
#include <string>
#include <string_view>

namespace gn {

// Known secret values shorter than this are not searched for: they would
// mask ordinary words and numbers.
inline constexpr size_t kMinKnownSecretLength = 8;

std::string MaskSecretsInText(std::string_view text, std::span<const std::string_view> knownSecrets = {});

}  // namespace gn
