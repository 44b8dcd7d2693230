// Output files: what a name given for an output is, the place it leads
// to, found once, and a file written whole under another name and then put
// in that place, so that a stopped or failed run leaves the old file as it
// was.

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

// For a look before any place is found: an output's place says what is
// there when it is written.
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

// Where an output goes, found once from the name given for it, so that the
// file held against a command's inputs is the very one written: a link
// changed later, or a folder renamed, cannot move the output elsewhere.
// On POSIX systems the folder is held open and the file is named in it; on
// Windows the file's final path is held, its folder open so that it keeps
// that path.
struct OutputPlace {
  OutputKind kind;            // what is there
  File folder;                // the folder that holds it, open; kNoFile where none is held
  char name[kMaxOutputPath];  // the file in folder, no link but one that leads nowhere
  bool found;                 // status says where the file is
  bool exists;                // status is the file's own; else its folder's, and name is new
  FileStatus status;          // the file's identity, or its folder's
  int system_error;           // why the place is not known (an errno value), or 0
};

// Finds where path leads, following its links: to standard output, where
// it is the file standard output is; to a new name, or one of a link that
// leads nowhere, which the output takes; to the file at its end otherwise.
// A place that cannot be found has found unset and system_error set, which
// the output reports when it is written. release_output_place frees it.
void find_output_place(const char* path, OutputPlace* place);

// The place of standard output, which no name gives.
void standard_output_place(OutputPlace* place);

void release_output_place(OutputPlace* place);

// Opens the character device found at place as a stream for writing, in
// place. Returns nullptr, and fills *system_error, when it cannot, or when
// the file there is no longer the one found.
std::FILE* open_placed_device(const OutputPlace& place, int* system_error);

// Opens the regular file found at place as a stream for reading, never
// through a link made there since. Returns nullptr when it cannot.
std::FILE* open_placed_for_reading(const OutputPlace& place);

// A new file on its way to the place of another.
struct Replacement {
  File file;                       // the new file, open for writing
  const OutputPlace* place;        // where it goes
  char temporary[kMaxOutputPath];  // the name it has meanwhile, or "" while it has none
};

// Makes the new file beside the one at place: with no name where the
// system can make such a file, else under a random name, never one that
// another run may take. A file that exists gives its mode to the new one; a
// new name gets 0666 masked by the umask. place must last until the
// replacement is finished or abandoned. Fills *system_error on failure.
bool begin_replacement(const OutputPlace& place, Replacement* replacement, int* system_error);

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
