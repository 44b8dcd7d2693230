// The work area on Windows.

#include <windows.h>

#include "platform/memory.h"

namespace platform {

void* take_work_memory(std::size_t size) {
  return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

}  // namespace platform
