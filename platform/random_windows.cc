// The random source on Windows: the system's preferred generator.

#include <windows.h>
// bcrypt.h needs the types that windows.h declares.
#include <bcrypt.h>

#include <cerrno>

#include "platform/random.h"

namespace platform {

bool random_bytes(void* bytes, std::size_t size, int* system_error) {
  if (BCryptGenRandom(nullptr, static_cast<PUCHAR>(bytes), static_cast<ULONG>(size),
                      BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    *system_error = EIO;
    return false;
  }
  return true;
}

}  // namespace platform
