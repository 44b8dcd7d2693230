// textbale-lint's findings and how they are written: GNU style lines that
// editors and CI annotators jump to, or one JSON array.

#ifndef TEXTBALE_LINT_REPORT_H_
#define TEXTBALE_LINT_REPORT_H_

#include <cstddef>
#include <cstdio>

namespace lint {

enum class Severity { kError, kWarning };

// One finding in one file.
struct Finding {
  const char* file;   // the file as named on the command line
  long line;          // counted from 1
  Severity severity;  // an error is what textbale would refuse
  const char* name;   // a short stable name, as --ignore takes it
  char message[600];  // what is found, as a sentence without a full stop
};

// The names of the warnings, which --ignore takes, and of the errors.
bool is_warning_name(const char* name);
bool is_error_name(const char* name);

// The most names --ignore takes.
inline constexpr std::size_t kMaxIgnored = 32;

// Where findings go, and what they came to.
struct Report {
  std::FILE* out;                    // standard output
  bool json;                         // one JSON array instead of lines
  bool any_written;                  // a finding was written
  const char* ignored[kMaxIgnored];  // warnings not to report
  std::size_t ignored_count;         // how many
  long errors;                       // errors written
  long warnings;                     // warnings written
};

void start_report(Report* report, std::FILE* out, bool json);

// Writes a finding, unless it is a warning that --ignore names.
void add_finding(Report* report, const Finding& finding);

// Ends the output: the JSON array's close. Returns false when writing
// failed.
bool finish_report(Report* report);

// Appends text of length bytes to a message, in double quotes, with C
// escapes for what is not printable ASCII, and cut short past a few dozen
// bytes.
void append_quoted(char* message, std::size_t size, const char* text, std::size_t length);

}  // namespace lint

#endif  // TEXTBALE_LINT_REPORT_H_
