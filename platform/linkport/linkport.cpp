/*
 * Serves keyed values from one process-wide bridge guarded by a single mutex. A getter checks that
 * the bridge is open and the output pointer is usable, answers the host's own keys directly, and
 * passes other keys to the provider registered for that type. Providers run outside the lock, so
 * they may call back into the bridge. Binding and registering do not require an open bridge, but
 * reading values does. Failures found by the bridge's getters and by opening are kept as the last
 * error until replaced or cleared.
 */
#include "linkport/linkport.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// The mutex guards each field below. Closing resets only the opened flag, so host values and
// providers are still there after reopening.
struct Bridge {
  std::mutex mutex;
  bool opened = false;
  int32_t lastError = PORTLINK_OK;
  int64_t (*clockMicros)(void) = nullptr;
  std::string bundleIdentifier;
  std::string bundleVersion;
  int32_t bundleVersionCode = 0;
  PORTLINKgeti geti = nullptr;
  PORTLINKgetui getui = nullptr;
  PORTLINKgetl getl = nullptr;
  PORTLINKgetul getul = nullptr;
  PORTLINKgetf getf = nullptr;
  PORTLINKgetd getd = nullptr;
  PORTLINKcopys copys = nullptr;
};

Bridge& State() {
  static Bridge bridge;
  return bridge;
}

// The caller must already hold the mutex, because lastError is written here without taking it.
int32_t Fail(Bridge& b, int32_t code) {
  b.lastError = code;
  return code;
}

// Without a host clock the steady clock stands in, with its own starting point. The division drops
// the fraction: 5,250,999 microseconds give 5250. The getter calls this under the lock, so a host
// clock that called the bridge would block on its own mutex.
uint64_t MonotonicMillis(const Bridge& b) {
  if (b.clockMicros != nullptr) return static_cast<uint64_t>(b.clockMicros() / 1000);
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Shared shape of the typed getters: checks, then the provider of that type.
template <typename T, typename Provider>
int32_t Get(int32_t key, T* value, Provider Bridge::*provider) {
  Bridge& b = State();
  Provider p;
  {
    std::lock_guard lock(b.mutex);
    if (!b.opened) return Fail(b, PORTLINK_ERROR_OPEN_NOT_OPENED);
    if (value == nullptr) return Fail(b, PORTLINK_ERROR_GET_INVALID_PARAM);
    // The member pointer selects the slot. Taking a copy lets the provider run after the lock is
    // released, even if another thread registers a new one meanwhile.
    p = b.*provider;
  }
  if (p == nullptr) {
    std::lock_guard lock(b.mutex);
    return Fail(b, PORTLINK_ERROR_GET_NOTFOUND);
  }
  // The provider writes into a local cell, so one that writes and then answers a negative code
  // still leaves the caller's value alone. Its code is returned as it is and not recorded in
  // lastError.
  T cell{};
  int32_t r = p(key, &cell);
  if (r >= 0) *value = cell;
  return r;
}

// Needs a non-null buffer and a positive size, which lnkp_copys checks first. "2.4.1" takes 6
// bytes: size 4 answers 4 and an empty text, size 8 answers 5. A text that fits is at most size -
// 1 long, so an answer equal to size is unambiguous.
int32_t CopyText(const std::string& text, char* buffer, int32_t size) {
  if (static_cast<size_t>(size) < text.size() + 1) {
    buffer[0] = '\0';
    return size;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int32_t>(text.size());
}

// Replaces whatever was in the slot; registering null empties it, and lookups then answer
// NOTFOUND.
template <typename Provider>
int32_t Register(Provider Bridge::*slot, Provider provider) {
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  b.*slot = provider;
  return PORTLINK_OK;
}

}  // namespace

extern "C" {

int32_t lnkp_open(void) {
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  // Opens are not counted: a second open fails, and a single close shuts the bridge for all its
  // users.
  if (b.opened) return Fail(b, PORTLINK_ERROR_OPEN_ALREADY);
  b.opened = true;
  return PORTLINK_OK;
}

void lnkp_close(void) {
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  b.opened = false;
}

int32_t lnkp_is_opened(void) {
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  return b.opened ? 1 : 0;
}

int32_t lnkp_error(void) {
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  // Reading does not reset the code, nor does a later successful call; only lnkp_error_clear does.
  return b.lastError;
}

int32_t lnkp_error_clear(void) {
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  b.lastError = PORTLINK_OK;
  return PORTLINK_OK;
}

int32_t lnkp_geti(int32_t key, int32_t* value) {
  // Answered before the provider is consulted, so a registered provider cannot override this key.
  if (key == PORTLINK_KEY_BUNDLE_VERSION_CODE) {
    Bridge& b = State();
    std::lock_guard lock(b.mutex);
    if (!b.opened) return Fail(b, PORTLINK_ERROR_OPEN_NOT_OPENED);
    if (value == nullptr) return Fail(b, PORTLINK_ERROR_GET_INVALID_PARAM);
    *value = b.bundleVersionCode;
    return PORTLINK_OK;
  }
  return Get(key, value, &Bridge::geti);
}

int32_t lnkp_getui(int32_t key, uint32_t* value) { return Get(key, value, &Bridge::getui); }
int32_t lnkp_getl(int32_t key, int64_t* value) { return Get(key, value, &Bridge::getl); }

int32_t lnkp_getul(int32_t key, uint64_t* value) {
  if (key == PORTLINK_KEY_MONOTONIC_TIME) {
    Bridge& b = State();
    std::lock_guard lock(b.mutex);
    if (!b.opened) return Fail(b, PORTLINK_ERROR_OPEN_NOT_OPENED);
    if (value == nullptr) return Fail(b, PORTLINK_ERROR_GET_INVALID_PARAM);
    *value = MonotonicMillis(b);
    return PORTLINK_OK;
  }
  return Get(key, value, &Bridge::getul);
}

int32_t lnkp_getf(int32_t key, float* value) { return Get(key, value, &Bridge::getf); }
int32_t lnkp_getd(int32_t key, double* value) { return Get(key, value, &Bridge::getd); }

int32_t lnkp_copys(int32_t key, char* buffer, int32_t bufferSize) {
  Bridge& b = State();
  PORTLINKcopys provider;
  {
    std::lock_guard lock(b.mutex);
    if (!b.opened) return Fail(b, PORTLINK_ERROR_OPEN_NOT_OPENED);
    if (buffer == nullptr || bufferSize <= 0) return Fail(b, PORTLINK_ERROR_GET_INVALID_PARAM);
    // Both bundle texts are copied out under the lock, since a concurrent lnkp_gn_bind could
    // replace the strings midway.
    if (key == PORTLINK_KEY_BUNDLE_IDENTIFIER) return CopyText(b.bundleIdentifier, buffer, bufferSize);
    if (key == PORTLINK_KEY_BUNDLE_VERSION) return CopyText(b.bundleVersion, buffer, bufferSize);
    provider = b.copys;
    if (provider == nullptr) return Fail(b, PORTLINK_ERROR_GET_NOTFOUND);
  }
  // The provider is called without the lock: it may take its time (a file).
  return provider(key, buffer, bufferSize);
}

int32_t lnkp_regist_geti(PORTLINKgeti provider) { return Register(&Bridge::geti, provider); }
int32_t lnkp_regist_getui(PORTLINKgetui provider) { return Register(&Bridge::getui, provider); }
int32_t lnkp_regist_getl(PORTLINKgetl provider) { return Register(&Bridge::getl, provider); }
int32_t lnkp_regist_getul(PORTLINKgetul provider) { return Register(&Bridge::getul, provider); }
int32_t lnkp_regist_getf(PORTLINKgetf provider) { return Register(&Bridge::getf, provider); }
int32_t lnkp_regist_getd(PORTLINKgetd provider) { return Register(&Bridge::getd, provider); }
int32_t lnkp_regist_copys(PORTLINKcopys provider) { return Register(&Bridge::copys, provider); }

int32_t lnkp_gn_bind(const lnkp_gn_host* host) {
  if (host == nullptr) return PORTLINK_ERROR_GET_INVALID_PARAM;
  Bridge& b = State();
  std::lock_guard lock(b.mutex);
  b.clockMicros = host->clock_micros;
  // A std::string must not be assigned from a null pointer, so a missing text becomes empty and is
  // later answered with length 0.
  b.bundleIdentifier = host->bundle_identifier != nullptr ? host->bundle_identifier : "";
  b.bundleVersion = host->bundle_version != nullptr ? host->bundle_version : "";
  b.bundleVersionCode = host->bundle_version_code;
  return PORTLINK_OK;
}

}  // extern "C"
