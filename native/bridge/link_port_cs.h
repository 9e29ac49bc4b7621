#pragma once
// The system bridge "linkport": keyed system values (a monotonic clock, the
// bundle identifier, version name and code, and the ciphers' key text) read
// with defaults and a growing text buffer. Entry points are bound by name at
// the first call, not-supported when missing. Main thread only.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "client/cipher_key_source.h"
#include "native/bridge/plug_entry.h"

namespace gn {

// The ciphers cannot open without a key of the right size.
class CipherKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LinkPortCS {
 public:
  LinkPortCS() = delete;

  static constexpr const char* PlugName = "linkport";
  static constexpr const char* PORTLINK_VERSION = "1.0.0";
  static constexpr int32_t PORTLINK_OK = 0;
  static constexpr int32_t PORTLINK_WARNING = 100000;
  static constexpr int32_t PORTLINK_INVALID = -1;
  static constexpr int32_t PORTLINK_FAILED = -1;
  static constexpr int32_t PORTLINK_ERROR_OPEN_NOT_OPENED = -101;
  static constexpr int32_t PORTLINK_ERROR_OPEN_ALREADY = -102;
  static constexpr int32_t PORTLINK_ERROR_GET_NOTFOUND = -201;
  static constexpr int32_t PORTLINK_ERROR_GET_INVALID_PARAM = -202;
  static constexpr int32_t PORTLINK_KEY_MONOTONIC_TIME = 0;
  static constexpr int32_t PORTLINK_KEY_BUNDLE_IDENTIFIER = 1;
  static constexpr int32_t PORTLINK_KEY_BUNDLE_VERSION = 2;
  static constexpr int32_t PORTLINK_KEY_BUNDLE_VERSION_CODE = 3;

  // The largest text buffer CopyStringManaged grows to; a longer value fails.
  static constexpr int32_t COPY_STRING_MAX_SIZE = 64 * 1024;
  // The ciphers' key: AES-256, so exactly this many bytes of UTF-8.
  static constexpr size_t CIPHER_KEY_SIZE = CipherKeySource::kKeySize;

  static constexpr bool lnkp_is_ok(int32_t id) { return id >= 0; }
  static constexpr bool lnkp_is_error(int32_t id) { return id < 0; }
  static constexpr bool lnkp_is_warning(int32_t id) { return id > PORTLINK_WARNING; }

  using PORTLINKgeti = int32_t (*)(int32_t key, int32_t* value);
  using PORTLINKgetui = int32_t (*)(int32_t key, uint32_t* value);
  using PORTLINKgetl = int32_t (*)(int32_t key, int64_t* value);
  using PORTLINKgetul = int32_t (*)(int32_t key, uint64_t* value);
  using PORTLINKgetf = int32_t (*)(int32_t key, float* value);
  using PORTLINKgetd = int32_t (*)(int32_t key, double* value);
  using PORTLINKcopys = int32_t (*)(int32_t key, char* buffer, int32_t bufferSize);

  // The library's entry points. Each can be overridden for a test.
  struct Native {
    explicit Native(engine::NativeLibrary& lib);
    PlugEntry<int32_t()> lnkp_open;
    PlugEntry<void()> lnkp_close;
    PlugEntry<int32_t()> lnkp_is_opened;
    PlugEntry<int32_t()> lnkp_error;
    PlugEntry<int32_t()> lnkp_error_clear;
    PlugEntry<int32_t(int32_t, int32_t*)> lnkp_geti;
    PlugEntry<int32_t(int32_t, uint32_t*)> lnkp_getui;
    PlugEntry<int32_t(int32_t, int64_t*)> lnkp_getl;
    PlugEntry<int32_t(int32_t, uint64_t*)> lnkp_getul;
    PlugEntry<int32_t(int32_t, float*)> lnkp_getf;
    PlugEntry<int32_t(int32_t, double*)> lnkp_getd;
    PlugEntry<int32_t(int32_t, char*, int32_t)> lnkp_copys;
    PlugEntry<int32_t(PORTLINKgeti)> lnkp_regist_geti;
    PlugEntry<int32_t(PORTLINKgetui)> lnkp_regist_getui;
    PlugEntry<int32_t(PORTLINKgetl)> lnkp_regist_getl;
    PlugEntry<int32_t(PORTLINKgetul)> lnkp_regist_getul;
    PlugEntry<int32_t(PORTLINKgetf)> lnkp_regist_getf;
    PlugEntry<int32_t(PORTLINKgetd)> lnkp_regist_getd;
    PlugEntry<int32_t(PORTLINKcopys)> lnkp_regist_copys;

    void RestoreAll();
  };
  static Native& Plug();

  static void Open();
  static void OpenJni(const std::string& activityClassPath);
  static void Close();
  static void CloseJni();

  static int32_t GetIntManaged(int32_t key, int32_t defaultValue);
  static uint32_t GetUIntManaged(int32_t key, uint32_t defaultValue);
  static int64_t GetLongManaged(int32_t key, int64_t defaultValue);
  static uint64_t GetULongManaged(int32_t key, uint64_t defaultValue);
  static float GetFloatManaged(int32_t key, float defaultValue);
  static double GetDoubleManaged(int32_t key, double defaultValue);
  // The text of a key, "" when the bridge has none (or it is longer than
  // COPY_STRING_MAX_SIZE). The buffer starts at startSize and doubles while
  // the value does not fit.
  static std::string CopyStringManaged(int32_t key, int32_t startSize);

  static uint64_t MonotonicTime();
  static std::string BundleIdentifier();
  static std::string BundleVersion();
  static int32_t BundleVersionCode();
  static void HandleError(int32_t ret, int32_t key, const std::string& at);

  // The ciphers' key text (key 3549345, read with start size 64): the setting
  // the client's key source reads, through the native key provider. Throws
  // CipherKeyError with the key source's KeyProblem text unless it is exactly
  // 32 bytes; the message names the setting, never the value.
  static std::string CipherKey();
};

}  // namespace gn
