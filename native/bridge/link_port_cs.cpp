/*
 * Reads typed values and texts by key from the native bridge library and opens and closes it
 * together with its Java side. Calls go through one shared table of entries, so an overridden
 * entry affects every caller. The numeric getters share one template with a fallback value, and
 * texts, including the cipher key, come through a growing buffer that is wiped after use.
 */
#include "native/bridge/link_port_cs.h"

#include <openssl/crypto.h>

#include <cstring>
#include <vector>

#include "client/cipher_key_source.h"
#include "engine/device/android_bridge.h"
#include "native/bridge/android_env.h"

namespace gn {
namespace {

LinkPortCS::Native& P() { return LinkPortCS::Plug(); }

// A negative status means no value and gives the default. With a default of 7, status -1 answers
// 7, while status 0 answers the cell, even if that is 0.
template <typename T, typename Entry>
T GetManaged(Entry& entry, int32_t key, T defaultValue) {
  T cell{};
  return entry(key, &cell) >= 0 ? cell : defaultValue;
}

}  // namespace

LinkPortCS::Native::Native(engine::NativeLibrary& lib)
    : lnkp_open(lib, "lnkp_open"),
      lnkp_close(lib, "lnkp_close"),
      lnkp_is_opened(lib, "lnkp_is_opened"),
      lnkp_error(lib, "lnkp_error"),
      lnkp_error_clear(lib, "lnkp_error_clear"),
      lnkp_geti(lib, "lnkp_geti"),
      lnkp_getui(lib, "lnkp_getui"),
      lnkp_getl(lib, "lnkp_getl"),
      lnkp_getul(lib, "lnkp_getul"),
      lnkp_getf(lib, "lnkp_getf"),
      lnkp_getd(lib, "lnkp_getd"),
      lnkp_copys(lib, "lnkp_copys"),
      lnkp_regist_geti(lib, "lnkp_regist_geti"),
      lnkp_regist_getui(lib, "lnkp_regist_getui"),
      lnkp_regist_getl(lib, "lnkp_regist_getl"),
      lnkp_regist_getul(lib, "lnkp_regist_getul"),
      lnkp_regist_getf(lib, "lnkp_regist_getf"),
      lnkp_regist_getd(lib, "lnkp_regist_getd"),
      lnkp_regist_copys(lib, "lnkp_regist_copys") {}

void LinkPortCS::Native::RestoreAll() {
  auto all = [](auto&... entry) { (entry.Restore(), ...); };
  all(lnkp_open, lnkp_close, lnkp_is_opened, lnkp_error, lnkp_error_clear, lnkp_geti, lnkp_getui, lnkp_getl,
      lnkp_getul, lnkp_getf, lnkp_getd, lnkp_copys, lnkp_regist_geti, lnkp_regist_getui, lnkp_regist_getl,
      lnkp_regist_getul, lnkp_regist_getf, lnkp_regist_getd, lnkp_regist_copys);
}

// The library is declared before the table that is built from it, so it is constructed first and
// destroyed last.
LinkPortCS::Native& LinkPortCS::Plug() {
  static engine::NativeLibrary library(PlugName);
  static Native native(library);
  return native;
}

// Does nothing when already open, so repeated calls are harmless. The native side opens before the
// Java side.
void LinkPortCS::Open() {
  if (P().lnkp_is_opened() != 0) return;
  P().lnkp_open();
  OpenJni(engine::AndroidBridge::kPlayerClass);
}

void LinkPortCS::OpenJni(const std::string& activityClassPath) {
  engine::AndroidBridge::CallStatic("com.linkport.env", "open", AndroidEnv::CurrentActivity(activityClassPath));
}

void LinkPortCS::Close() {
  if (P().lnkp_is_opened() == 0) return;
  P().lnkp_close();
  CloseJni();
}

void LinkPortCS::CloseJni() { engine::AndroidBridge::CallStatic("com.linkport.env", "close"); }

int32_t LinkPortCS::GetIntManaged(int32_t key, int32_t defaultValue) {
  return GetManaged(P().lnkp_geti, key, defaultValue);
}
uint32_t LinkPortCS::GetUIntManaged(int32_t key, uint32_t defaultValue) {
  return GetManaged(P().lnkp_getui, key, defaultValue);
}
int64_t LinkPortCS::GetLongManaged(int32_t key, int64_t defaultValue) {
  return GetManaged(P().lnkp_getl, key, defaultValue);
}
uint64_t LinkPortCS::GetULongManaged(int32_t key, uint64_t defaultValue) {
  return GetManaged(P().lnkp_getul, key, defaultValue);
}
float LinkPortCS::GetFloatManaged(int32_t key, float defaultValue) {
  return GetManaged(P().lnkp_getf, key, defaultValue);
}
double LinkPortCS::GetDoubleManaged(int32_t key, double defaultValue) {
  return GetManaged(P().lnkp_getd, key, defaultValue);
}

// An answer equal to the buffer size may be a cut text, so the read is repeated with double the
// room: from 64, an answer of 64 leads to a try with 128. A negative answer, or a size past
// COPY_STRING_MAX_SIZE, gives an empty string.
std::string LinkPortCS::CopyStringManaged(int32_t key, int32_t startSize) {
  // At least 1, because doubling 0 would never end the loop.
  int32_t size = startSize < 1 ? 1 : startSize;
  while (size <= COPY_STRING_MAX_SIZE) {
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    // The texts include the cipher key: no copy of one is freed unwiped.
    struct Wipe {
      // The guard is declared after the buffer, so it runs while the bytes still exist, on each
      // retry and each return, once the result has been copied out.
      std::vector<char>& bytes;
      ~Wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    } wipe{buffer};
    int32_t r = P().lnkp_copys(key, buffer.data(), size);
    if (r < 0) return std::string();
    // The text ends at the first zero byte; strnlen keeps the search inside the buffer when there
    // is none.
    if (r != size) return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    size *= 2;
  }
  return std::string();
}

uint64_t LinkPortCS::MonotonicTime() { return GetULongManaged(PORTLINK_KEY_MONOTONIC_TIME, 0); }
std::string LinkPortCS::BundleIdentifier() { return CopyStringManaged(PORTLINK_KEY_BUNDLE_IDENTIFIER, 256); }
std::string LinkPortCS::BundleVersion() { return CopyStringManaged(PORTLINK_KEY_BUNDLE_VERSION, 128); }
int32_t LinkPortCS::BundleVersionCode() { return GetIntManaged(PORTLINK_KEY_BUNDLE_VERSION_CODE, 0); }
void LinkPortCS::HandleError(int32_t, int32_t, const std::string&) {}

// Answers only a key that passes KeyProblem. Otherwise it throws CipherKeyError, with the
// setting's own problem if there is one and the KeyProblem text if not.
std::string LinkPortCS::CipherKey() {
  std::string key = CopyStringManaged(CipherKeySource::kKeyId, 64);
  if (auto problem = CipherKeySource::KeyProblem(key)) {
    OPENSSL_cleanse(key.data(), key.size());
    // The provider answers nothing for a wrong-sized key: the setting itself says why.
    throw CipherKeyError(CipherKeySource::Problem().value_or(*problem));
  }
  return key;
}

}  // namespace gn
