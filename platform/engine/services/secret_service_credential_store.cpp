#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>

#include "engine/device/folders.h"
#include "engine/log/logger.h"
#include "engine/services/credential_store.h"

namespace engine {

namespace {

// Items are told apart by the entry's name and the data folder it belongs to,
// so that two data folders (a test run, another profile) never share one.
const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.glintnova.Credential";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

struct ErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
using Error = std::unique_ptr<GError, ErrorDeleter>;

void LogError(const std::string& text, const GError* error) {
  // The tag names the writer; the service's message never holds the secret.
  Logger::Log(LogType::Error, "SecretService", text + (error ? std::string(": ") + error->message : std::string()));
}

}  // namespace

bool SecretServiceCredentialStore::Available() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return false;
  GError* raw = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
  Error error(raw);
  if (service == nullptr) return false;
  g_object_unref(service);
  return true;
}

std::optional<std::string> SecretServiceCredentialStore::Read(const std::string& name) {
  if (!IsPlainName(name)) return std::nullopt;
  const std::string folder = Folders::DataPath();
  GError* raw = nullptr;
  SecretValue* value = secret_password_lookup_binary_sync(Schema(), nullptr, &raw, "entry", name.c_str(), "folder",
                                                          folder.c_str(), nullptr);
  Error error(raw);
  if (error) {
    LogError("cannot read the entry " + name, error.get());
    return std::nullopt;
  }
  if (value != nullptr) {
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string secret(bytes, length);
    secret_value_unref(value);
    return secret;
  }
  // Kept as a file before the keyring was there: moved into it, and the file
  // goes once the keyring holds it.
  std::optional<std::string> kept = files_.Read(name);
  if (kept && Write(name, *kept)) {
    files_.Delete(name);
    files_.ForgetKeyWhenEmpty();
  }
  return kept;
}

bool SecretServiceCredentialStore::Write(const std::string& name, const std::string& secret) {
  if (!IsPlainName(name)) {
    LogError("refused an entry name that is not a plain name", nullptr);
    return false;
  }
  const std::string folder = Folders::DataPath();
  const std::string label = "GlintNova " + name;
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream");
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                                            nullptr, &raw, "entry", name.c_str(), "folder",
                                                            folder.c_str(), nullptr);
  secret_value_unref(value);
  Error error(raw);
  if (!stored) {
    LogError("cannot write the entry " + name, error.get());
    return false;
  }
  return true;
}

void SecretServiceCredentialStore::Delete(const std::string& name) {
  if (!IsPlainName(name)) return;
  const std::string folder = Folders::DataPath();
  GError* raw = nullptr;
  secret_password_clear_sync(Schema(), nullptr, &raw, "entry", name.c_str(), "folder", folder.c_str(), nullptr);
  Error error(raw);
  if (error) LogError("cannot delete the entry " + name, error.get());
  files_.Delete(name);  // nor may an older copy of the entry come back
}

}  // namespace engine
