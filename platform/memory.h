// A program's fixed work area, taken from the system once at its start
// rather than laid out in the program file: a system that cannot give it
// then lets the program say so, where a program file too large to load
// ends before its first instruction.

#ifndef TEXTBALE_PLATFORM_MEMORY_H_
#define TEXTBALE_PLATFORM_MEMORY_H_

#include <cstddef>

namespace platform {

// Returns size bytes of zeroed memory, aligned to a page, held until the
// process ends; nullptr when the system has none to give.
void* take_work_memory(std::size_t size);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_MEMORY_H_
