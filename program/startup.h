// What every program of the tool set does first and says alike: the
// standard streams made safe to write, a file that outgrows the size limit
// reported as a failed write, and --help and --version written with the
// write checked, so that a full disk is a failure that each program
// reports in the same words with its own trouble status.

#ifndef TEXTBALE_PROGRAM_STARTUP_H_
#define TEXTBALE_PROGRAM_STARTUP_H_

#include <cstdio>

namespace program {

// A program, as its start-up and its help need it.
struct Program {
  const char* name;    // as it reports itself: "textbale-lint"
  int trouble_status;  // the exit status of a run that could not be done
};

// Opens the null device on any standard stream the program was started
// without, so that no file it opens takes that stream's place; has a write
// past the file size limit fail instead of ending the process; and sets
// standard output and error to binary. Returns false when the streams
// cannot be had, and nothing can be reported.
bool start(const Program& program);

// Has print write the help to standard output, and flushes it. Returns 0,
// or, when the write failed (a full disk, a closed pipe), the program's
// trouble status with "PROGRAM: standard output: cannot be written:
// REASON" on standard error.
int write_help(const Program& program, void (*print)(std::FILE* out));

// The version line, "PROGRAM VERSION", written as write_help writes.
int write_version(const Program& program, const char* version);

// Flushes what was written to standard output, and returns as write_help
// does: 0, or the trouble status with the failure reported.
int finish_standard_output(const Program& program);

// Whether what was written to standard output since the last check went
// out; sets *why to the system's reason when it did not.
bool written(std::FILE* out, int* why);

}  // namespace program

#endif  // TEXTBALE_PROGRAM_STARTUP_H_
