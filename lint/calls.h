// textbale-lint --calls: the gettext calls of a program's C and C++ files
// held against the original its catalog serves them from. A call by text
// is no compile error when its text is no string of the original, as a
// name is: the lint reports each such call at its line.

#ifndef TEXTBALE_LINT_CALLS_H_
#define TEXTBALE_LINT_CALLS_H_

#include <cstddef>

#include "lint/calls_original.h"
#include "lint/calls_scan.h"
#include "lint/report.h"

namespace lint {

// Bytes of a file read at once.
inline constexpr std::size_t kCallsReadBytes = 64 * 1024;

// The fixed memory of a check of calls, whatever the files' sizes.
struct CallsWork {
  OriginalIndex original;     // the original's strings, by context and text
  const char* original_path;  // as named on the command line
  Scan scan;                  // the file's calls
  const char* path;           // of the file being read
  Report* report;             // where findings go
  unsigned char buffer[kCallsReadBytes];
};

enum class CallsRead {
  kRead,     // the file was read through
  kRefused,  // it is no regular file: *why is EISDIR for a folder, else 0
  kFailed,   // it cannot be opened or read: *why holds the system's reason
};

// Reports each gettext call of the C or C++ file at path (C++ by its name,
// as xgettext tells them) whose texts are no string of the indexed
// original. A FIFO, a device or a folder is refused without waiting for it.
CallsRead check_calls(const char* path, CallsWork* work, Report* report, int* why);

}  // namespace lint

#endif  // TEXTBALE_LINT_CALLS_H_
