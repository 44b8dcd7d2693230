// The work area on POSIX systems.

#include <sys/mman.h>

#include "platform/memory.h"

namespace platform {

void* take_work_memory(std::size_t size) {
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

}  // namespace platform
