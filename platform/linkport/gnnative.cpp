/*
 * Answers one keyed text, the cipher key, by looking it up afresh on each request. A request
 * passes the argument and key checks, then tries the environment variable, then the settings file
 * in the bound folder, and the result must have the exact size before it is copied out. The folder
 * is the one piece of lasting state; it sits behind a mutex and may be rebound at any time. The
 * key text passes through stack buffers that are cleared on scope exit.
 */
#include "linkport/gnnative.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "linkport/linkport.h"

namespace {

struct Provider {
  std::mutex mutex;
  std::string dataFolder;
};

// Built on first use, so binding a folder during another file's static initialisation still finds
// a constructed mutex.
Provider& State() {
  static Provider provider;
  return provider;
}

// A fixed buffer for secret text, wiped when it goes out of scope.
struct SecretBuffer {
  char bytes[512];
  size_t size = 0;
  SecretBuffer() { std::memset(bytes, 0, sizeof bytes); }
  // explicit_bzero, unlike a plain memset of a dying object, is not dropped by the optimiser.
  ~SecretBuffer() { explicit_bzero(bytes, sizeof bytes); }
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;
  bool Set(const char* text, size_t length) {
    // The longest text accepted is 511 bytes, since the closing zero needs the last one.
    if (length >= sizeof bytes) return false;
    std::memcpy(bytes, text, length);
    bytes[length] = '\0';
    size = length;
    return true;
  }
};

// Reads "name=value" of the settings file into out; true when found.
bool ReadSettingsFile(const std::string& folder, const char* name, SecretBuffer& out) {
  if (folder.empty()) return false;
  std::string path = folder + "/" + GNNATIVE_SETTINGS_FILE;
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  SecretBuffer line;
  const size_t nameLength = std::strlen(name);
  bool found = false;
  while (std::fgets(line.bytes, sizeof line.bytes, file) != nullptr) {
    size_t length = std::strcspn(line.bytes, "\r\n");
    line.bytes[length] = '\0';
    const char* p = line.bytes;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '#' || std::strncmp(p, name, nameLength) != 0) continue;
    p += nameLength;
    while (*p == ' ' || *p == '\t') ++p;
    // The comparison above matches a prefix only; requiring '=' here rejects a longer name that
    // merely starts with the wanted one.
    if (*p != '=') continue;
    ++p;
    while (*p == ' ' || *p == '\t') ++p;
    size_t valueLength = std::strlen(p);
    while (valueLength > 0 && (p[valueLength - 1] == ' ' || p[valueLength - 1] == '\t')) --valueLength;
    // Reading goes on after a match, so when a name appears twice the last line counts.
    found = out.Set(p, valueLength);
  }
  std::fclose(file);
  return found;
}

bool ReadCipherKey(SecretBuffer& out) {
  // An empty variable falls through to the file, but a non-empty one of the wrong size does not:
  // the request then fails.
  if (const char* env = std::getenv(GNNATIVE_CIPHER_KEY_SETTING); env != nullptr && *env != '\0')
    return out.Set(env, std::strlen(env));
  std::string folder;
  {
    Provider& p = State();
    std::lock_guard lock(p.mutex);
    // Copying the folder lets the file be read without holding the lock.
    folder = p.dataFolder;
  }
  return ReadSettingsFile(folder, GNNATIVE_CIPHER_KEY_SETTING, out);
}

}  // namespace

extern "C" {

int32_t gnnative_copys(int32_t key, char* buffer, int32_t bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return PORTLINK_ERROR_GET_INVALID_PARAM;
  if (key != GNNATIVE_KEY_CIPHER) return PORTLINK_ERROR_GET_NOTFOUND;
  SecretBuffer secret;
  if (!ReadCipherKey(secret) || secret.size != GNNATIVE_CIPHER_KEY_SIZE) return PORTLINK_ERROR_GET_NOTFOUND;
  // The key's 32 bytes need a buffer of 33. A buffer of 32 answers 32, which the caller must read
  // as "did not fit" because the answer equals bufferSize.
  if (static_cast<size_t>(bufferSize) < secret.size + 1) {
    buffer[0] = '\0';
    return bufferSize;
  }
  std::memcpy(buffer, secret.bytes, secret.size + 1);
  return static_cast<int32_t>(secret.size);
}

int32_t gnnative_gn_bind_data_folder(const char* folder) {
  Provider& p = State();
  std::lock_guard lock(p.mutex);
  p.dataFolder = folder != nullptr ? folder : "";
  return PORTLINK_OK;
}

}  // extern "C"
