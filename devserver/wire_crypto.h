#pragma once
// The game server's side of the wire cipher: Base64 text of AES-256-CBC with
// PKCS7 padding, under the 16-letter IV the client sends in its header.

#include <optional>
#include <string>
#include <string_view>

namespace gn::devserver {

// True for exactly 16 capital letters.
bool IsValidIv(std::string_view iv);

// Nothing when the key is not 32 bytes or the IV not 16.
std::optional<std::string> SealBody(std::string_view key, std::string_view iv, std::string_view plain);
// Nothing when the text is not Base64 or does not decipher under the key.
std::optional<std::string> OpenBody(std::string_view key, std::string_view iv, std::string_view base64);

// The page bridge's and the stored files' form: Base64 text of AES-256-ECB
// with PKCS7 padding, no IV. Nothing for a key that is not 32 bytes, a text
// that is not Base64 or does not decipher.
std::optional<std::string> SealText(std::string_view key, std::string_view plain);
std::optional<std::string> OpenText(std::string_view key, std::string_view base64);

// Text of `bytes` random bytes as lower-case hex, from the system's secure source.
std::string RandomHex(size_t bytes);

}  // namespace gn::devserver
