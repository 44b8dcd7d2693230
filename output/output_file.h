// Where a program writes, so that a failed run leaves nothing half written:
// a file given with -o is written whole under another name and put in the
// place of the one it replaces; standard output, unless it is a terminal
// or the null device, receives the output only once it is whole; a
// character device given with -o is written in place. An output may also
// leave a file that already holds its bytes untouched, so that what
// depends on the file is not built again. Each output is written to the
// place found for it once, before the command read anything (see apart.h).

#ifndef TEXTBALE_OUTPUT_OUTPUT_FILE_H_
#define TEXTBALE_OUTPUT_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdio>

#include "platform/file_replacement.h"

namespace output {

struct OutputFile {
  const char* program;                 // the program that writes, for its messages
  const char* path;                    // -o FILE, or nullptr for standard output
  const platform::OutputPlace* place;  // where it goes, found once
  platform::OutputKind kind;           // what is there
  platform::Replacement replacement;   // the new file, for a file made or replaced
  bool held;                           // stream holds the output until it goes to standard output
  bool if_changed;                     // stream holds the output until it is compared with path's
  std::FILE* stream;                   // where the bytes go
};

// What -o names, and whether output may go there: a usage error for a
// FIFO, a socket, a block device or a folder, which the caller reports
// with the words returned; nullptr when it may.
const char* refused_output(const char* path);

// Reports, in the words of program, an output that -o cannot take, and
// returns false; true when it can.
bool check_output_path(const char* program, const char* path);

// Reports, as check_output_path does, that path is what refused says (a
// FIFO), and returns false.
bool report_refused_output(const char* program, const char* path, const char* refused);

// The file found at place, open for reading, where it is one that a
// translation written before may be read from: a regular file, never a
// device, a FIFO or standard output. nullptr otherwise.
std::FILE* open_written_before(const platform::OutputPlace& place);

// Opens the output found at place for writing, named path in messages
// (nullptr for standard output). Reports, in the words of program, and
// returns false when the file cannot be made. place must last until the
// output is closed.
bool open_output(OutputFile* output, const char* program, const char* path,
                 const platform::OutputPlace& place);

// The file that -o names: nullptr, standard output, for "-", as in
// gettext's tools; a file named - is ./-.
inline const char* output_path(const char* value) {
  return value[0] == '-' && value[1] == 0 ? nullptr : value;
}

// Opens the output as open_output does, but a regular file that holds the
// very bytes written is left as it is, its time included.
bool open_output_if_changed(OutputFile* output, const char* program, const char* path,
                            const platform::OutputPlace& place);

// Closes the output: when written is set, puts the file in its place or
// passes what was held to standard output; otherwise removes the new file
// and drops what was held. Reports and returns false when writing fails.
bool close_output(OutputFile* output, bool written);

}  // namespace output

#endif  // TEXTBALE_OUTPUT_OUTPUT_FILE_H_
