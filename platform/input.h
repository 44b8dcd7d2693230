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

// read_input's results past the bound, and when writing the copy fails.
inline constexpr std::int64_t kInputTooLong = -2;
inline constexpr std::int64_t kInputCopyFailed = -3;

// Starts an input on file, open for reading at its present position, which
// is copied unless it is a regular file; a copy holds at most limit bytes.
// Returns false when the copy cannot be made.
bool start_input(Input* input, File file, std::uint64_t limit);

// Starts an input on a file that is read once more and never copied: the
// copy, or a regular file, being read again.
void start_plain_input(Input* input, File file);

// Why open_input failed.
struct InputFailure {
  int system_error;  // the system's reason: EISDIR for a folder
  bool copying;      // the copy could not be made; else the file could not be opened
};

// Opens path and starts an input on it, as start_input; status receives
// what the file is. Returns false, with failure filled, when it cannot be
// opened, is a folder, or cannot be copied; nothing then stays open.
bool open_input(const char* path, std::uint64_t limit, Input* input, FileStatus* status,
                InputFailure* failure);

// Reads up to size bytes into buffer, copying them when the input needs it.
// Returns the bytes read, 0 at the end, -1 when reading fails,
// kInputCopyFailed when writing the copy does, kInputTooLong when the copy
// would pass its bound.
std::int64_t read_input(Input* input, void* buffer, std::size_t size);

// Whether the input is read again from its copy, not from the file.
inline bool is_copied(const Input& input) { return input.copy != kNoFile; }

// The file to read the input again from, at offset bytes behind the start
// of what the first reading read: the copy, or the file itself. Returns
// kNoFile on failure.
File reread_input(const Input* input, std::uint64_t offset = 0);

// Closes the copy; the file stays the caller's.
void close_input(Input* input);

// Closes the copy and the file, for an input that open_input opened.
void close_opened_input(Input* input);

// Holds an input that open_input opened and closes it on every way out of
// the scope that holds it.
struct OpenedInput {
  Input input{kNoFile, kNoFile, 0, 0, 0};  // closed with the holder
  OpenedInput() = default;
  OpenedInput(const OpenedInput&) = delete;
  OpenedInput& operator=(const OpenedInput&) = delete;
  ~OpenedInput() { close_opened_input(&input); }
};

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_INPUT_H_
