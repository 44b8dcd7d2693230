// A re-readable input: an input that a program reads front to back once
// and then again. A regular file is read again where it lies; anything else
// (a pipe, a FIFO, a device) is copied into an unnamed temporary file as it
// is read, and the copy is read again. The copy holds what the first
// reading read and no more, so a reader that stops at a fault stops the
// copy there, and it is bounded: an endless input ends at the bound, never
// at a full disk.

#ifndef TEXTBALE_PLATFORM_INPUT_H_
#define TEXTBALE_PLATFORM_INPUT_H_

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace platform {

struct Input {
  File file;             // what the first reading reads
  File copy;             // the copy, or kNoFile when file can be read again
  std::uint64_t start;   // where the first reading began in file
  std::uint64_t copied;  // bytes the copy holds
  std::uint64_t limit;   // the most bytes the copy may hold
};

// read_input's result past the bound.
inline constexpr std::int64_t kInputTooLong = -2;

// Starts an input on file, open for reading at its present position, which
// is copied unless it is a regular file; a copy holds at most limit bytes.
// Returns false when the copy cannot be made.
bool start_input(Input* input, File file, std::uint64_t limit);

// Reads up to size bytes into buffer, copying them when the input needs it.
// Returns the bytes read, 0 at the end, -1 when reading or copying fails,
// kInputTooLong when the copy would pass its bound.
std::int64_t read_input(Input* input, void* buffer, std::size_t size);

// The file to read the input again from, at the start of what the first
// reading read: the copy, or the file itself. Returns kNoFile on failure.
File reread_input(Input* input);

// Closes the copy; the file stays the caller's.
void close_input(Input* input);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_INPUT_H_
