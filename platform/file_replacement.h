// Output files: what a name given for an output is, and a file written
// whole under another name and then put in the place of the one it
// replaces, so that a stopped or failed run leaves the old file as it was.

#ifndef TEXTBALE_PLATFORM_FILE_REPLACEMENT_H_
#define TEXTBALE_PLATFORM_FILE_REPLACEMENT_H_

#include <cstddef>
#include <cstdio>

#include "platform/file.h"

namespace platform {

// What a name given for an output names, its links followed.
enum class OutputKind {
  kNew,             // nothing: a file is made
  kRegular,         // a regular file: replaced whole, keeping its mode
  kDevice,          // a character device (the null device, a terminal): written in place
  kStandardOutput,  // the file standard output is (/dev/stdout): written through it
  kFifo,            // refused: a FIFO, which has no place to put a file in
  kSocket,          // refused
  kBlockDevice,     // refused: replacing it would take a device node away
  kFolder,          // refused
};

OutputKind output_kind(const char* path);

// Whether file is a character device (a terminal, the null device), where
// output is written in place, as it comes: a failed run leaves no half
// file there for anyone to take as whole.
bool is_character_device(File file);

// For a kind that no output is written to, what it is ("a FIFO"); nullptr
// for one that takes output.
inline const char* refused_output(OutputKind kind) {
  switch (kind) {
    case OutputKind::kFifo:
      return "a FIFO";
    case OutputKind::kSocket:
      return "a socket";
    case OutputKind::kBlockDevice:
      return "a block device";
    case OutputKind::kFolder:
      return "a folder";
    default:
      return nullptr;
  }
}

inline constexpr std::size_t kMaxOutputPath = 4096;

// A new file on its way to the place of another.
struct Replacement {
  File file;                       // the new file, open for writing
  char path[kMaxOutputPath];       // where it goes: the name given, its links followed
  char temporary[kMaxOutputPath];  // the name it has meanwhile, or "" while it has none
};

// Makes the new file beside the one at path: with no name where the system
// can make such a file, else under a random name, never one that another
// run may take. A file that exists gives its mode to the new one; a new
// name gets 0666 masked by the umask. Fills *system_error on failure.
bool begin_replacement(const char* path, Replacement* replacement, int* system_error);

// A stream that writes to the new file through a descriptor of its own, so
// that closing it, and learning whether its writes went out, leaves the new
// file open for finish_replacement. Returns nullptr on failure.
std::FILE* open_replacement_stream(Replacement* replacement);

// Closes the new file and puts it in the place of the old one, in one step.
// Fills *system_error on failure, when nothing is left of the new file.
bool finish_replacement(Replacement* replacement, int* system_error);

// Closes and removes the new file.
void abandon_replacement(Replacement* replacement);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_FILE_REPLACEMENT_H_
