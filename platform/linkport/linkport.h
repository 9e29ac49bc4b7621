#ifndef LINKPORT_LINKPORT_H
#define LINKPORT_LINKPORT_H
/* The system bridge: keyed system values (a monotonic clock, the bundle
 * identifier, version name and version code) and keyed texts that providers
 * registered by the host answer. */

#include <stdint.h>

#if defined(__GNUC__)
#define LNKP_API __attribute__((visibility("default")))
#else
#define LNKP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define PORTLINK_VERSION "1.0.0"

enum {
  PORTLINK_OK = 0,
  PORTLINK_WARNING = 100000,
  PORTLINK_INVALID = -1,
  PORTLINK_FAILED = -1,
  PORTLINK_ERROR_OPEN_NOT_OPENED = -101,
  PORTLINK_ERROR_OPEN_ALREADY = -102,
  PORTLINK_ERROR_GET_NOTFOUND = -201,
  PORTLINK_ERROR_GET_INVALID_PARAM = -202,
};

enum {
  PORTLINK_KEY_MONOTONIC_TIME = 0,      /* uint64, milliseconds of the host's clock */
  PORTLINK_KEY_BUNDLE_IDENTIFIER = 1,   /* text */
  PORTLINK_KEY_BUNDLE_VERSION = 2,      /* text */
  PORTLINK_KEY_BUNDLE_VERSION_CODE = 3, /* int32 */
};

typedef int32_t (*PORTLINKgeti)(int32_t key, int32_t* value);
typedef int32_t (*PORTLINKgetui)(int32_t key, uint32_t* value);
typedef int32_t (*PORTLINKgetl)(int32_t key, int64_t* value);
typedef int32_t (*PORTLINKgetul)(int32_t key, uint64_t* value);
typedef int32_t (*PORTLINKgetf)(int32_t key, float* value);
typedef int32_t (*PORTLINKgetd)(int32_t key, double* value);
typedef int32_t (*PORTLINKcopys)(int32_t key, char* buffer, int32_t bufferSize);

LNKP_API int32_t lnkp_open(void);
LNKP_API void lnkp_close(void);
LNKP_API int32_t lnkp_is_opened(void);
LNKP_API int32_t lnkp_error(void);
LNKP_API int32_t lnkp_error_clear(void);

/* Each fills *value and answers 0 or more, or answers a negative code and
 * leaves *value alone. Keys the bridge does not hold itself go to the
 * provider registered for that type. */
LNKP_API int32_t lnkp_geti(int32_t key, int32_t* value);
LNKP_API int32_t lnkp_getui(int32_t key, uint32_t* value);
LNKP_API int32_t lnkp_getl(int32_t key, int64_t* value);
LNKP_API int32_t lnkp_getul(int32_t key, uint64_t* value);
LNKP_API int32_t lnkp_getf(int32_t key, float* value);
LNKP_API int32_t lnkp_getd(int32_t key, double* value);

/* Copies the text of a key and a zero byte into buffer. Answers the text's
 * length, bufferSize when it did not fit (nothing but an empty text is
 * written then), or a negative code. */
LNKP_API int32_t lnkp_copys(int32_t key, char* buffer, int32_t bufferSize);

LNKP_API int32_t lnkp_regist_geti(PORTLINKgeti provider);
LNKP_API int32_t lnkp_regist_getui(PORTLINKgetui provider);
LNKP_API int32_t lnkp_regist_getl(PORTLINKgetl provider);
LNKP_API int32_t lnkp_regist_getul(PORTLINKgetul provider);
LNKP_API int32_t lnkp_regist_getf(PORTLINKgetf provider);
LNKP_API int32_t lnkp_regist_getd(PORTLINKgetd provider);
LNKP_API int32_t lnkp_regist_copys(PORTLINKcopys provider);

/* Host binding, called once by the engine at start-up (the game never calls
 * it): the clock in microseconds and the bundle values. The texts are copied. */
typedef struct lnkp_gn_host {
  int64_t (*clock_micros)(void);
  const char* bundle_identifier;
  const char* bundle_version;
  int32_t bundle_version_code;
} lnkp_gn_host;

LNKP_API int32_t lnkp_gn_bind(const lnkp_gn_host* host);

#ifdef __cplusplus
}
#endif

#endif
