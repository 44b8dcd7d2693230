// Bytes from the system's random source, for the keys that make the
// programs' hashes of texts unknown to whoever writes their input.

#ifndef TEXTBALE_PLATFORM_RANDOM_H_
#define TEXTBALE_PLATFORM_RANDOM_H_

#include <cstddef>

namespace platform {

// Fills size bytes with bytes from the system's random source. Returns
// false, with *system_error set, when the source cannot give them; there
// is then no fallback, since a key anyone can guess is no key.
bool random_bytes(void* bytes, std::size_t size, int* system_error);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_RANDOM_H_
