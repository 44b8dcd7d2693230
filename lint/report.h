// textbale-lint's findings and how they are written: GNU style lines that
// editors jump to, one JSON array, one SARIF log for code scanning
// services, or GitHub Actions annotations; and, in place of findings, the
// statistics of each translation.

#ifndef TEXTBALE_LINT_REPORT_H_
#define TEXTBALE_LINT_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace lint {

enum class Severity { kError, kWarning };

// One finding in one file.
struct Finding {
  const char* file;   // the file as named on the command line
  long line;          // counted from 1
  Severity severity;  // an error is what textbale would refuse, or a fault of a translation
  const char* name;   // a short stable name, as --ignore takes it
  char message[600];  // what is found, as a sentence without a full stop
};

// The names of the warnings, which --ignore takes, and of the errors.
bool is_warning_name(const char* name);
bool is_error_name(const char* name);

// The most names --ignore takes.
inline constexpr std::size_t kMaxIgnored = 32;

enum class Style {
  kLines,   // FILE:LINE: severity: message [name]
  kJson,    // one JSON array of objects
  kSarif,   // one SARIF 2.1.0 log
  kGithub,  // ::error file=FILE,line=LINE,title=NAME::message
};

// What a translation comes to against its original.
struct Statistics {
  std::int32_t strings;        // string lines read
  std::int32_t translated;     // not empty, and other than the original's
  std::int32_t identical;      // the same as the original's
  std::int32_t empty;          // empty where the original's is not
  std::int32_t with_findings;  // strings with a finding
  std::int32_t string_count;   // the count of line 2, -1 where it cannot be read
};

// Where findings go, and what they came to.
struct Report {
  std::FILE* out;                    // standard output
  Style style;                       // how findings are written
  bool statistics;                   // statistics are written in place of findings
  bool any_written;                  // a finding or statistics were written
  const char* ignored[kMaxIgnored];  // warnings not to report
  std::size_t ignored_count;         // how many
  long errors;                       // errors found
  long warnings;                     // warnings found
};

void start_report(Report* report, std::FILE* out, Style style, bool statistics);

// Writes a finding, unless it is a warning that --ignore names; counts it
// either way, and writes nothing when statistics are asked for.
void add_finding(Report* report, const Finding& finding);

// Writes the statistics of the translation file.
void add_statistics(Report* report, const char* file, const Statistics& statistics);

// Ends the output: the close of a JSON array or a SARIF log. Returns false
// when writing failed.
bool finish_report(Report* report);

// Appends text of length bytes to a message, in double quotes, escaped as
// textbale-dump's listing writes a string, and cut short past a few dozen
// bytes.
void append_quoted(char* message, std::size_t size, const char* text, std::size_t length);

}  // namespace lint

#endif  // TEXTBALE_LINT_REPORT_H_
