#ifndef LINKPORT_GNNATIVE_H
#define LINKPORT_GNNATIVE_H
/* The game's keyed-text provider. It holds the cipher key text (key 3549345),
 * which it reads at each call from a setting, never from program text:
 *   1. the environment variable GLINTNOVA_CIPHER_KEY, else
 *   2. the line "GLINTNOVA_CIPHER_KEY=<text>" of the file "settings.conf" in
 *      the data folder bound by the host (lines "name=value", '#' comments).
 * The text must be 32 bytes (an AES-256 key); an absent, empty or
 * wrong-sized key answers PORTLINK_ERROR_GET_NOTFOUND, never an empty key. */

#include <stdint.h>

#if defined(__GNUC__)
#define GNNATIVE_API __attribute__((visibility("default")))
#else
#define GNNATIVE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define GNNATIVE_VERSION "1.0.1"
#define GNNATIVE_KEY_CIPHER 3549345
#define GNNATIVE_CIPHER_KEY_SIZE 32
#define GNNATIVE_CIPHER_KEY_SETTING "GLINTNOVA_CIPHER_KEY"
#define GNNATIVE_SETTINGS_FILE "settings.conf"

/* Same contract as lnkp_copys. */
GNNATIVE_API int32_t gnnative_copys(int32_t key, char* buffer, int32_t bufferSize);

/* Host binding (the game never calls it): the data folder holding the
 * settings file; null or "" means no settings file. The text is copied. */
GNNATIVE_API int32_t gnnative_gn_bind_data_folder(const char* folder);

#ifdef __cplusplus
}
#endif

#endif
