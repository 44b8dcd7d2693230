// The lint's checks of a source on its own: the traps of its lines 1 and
// 2, its table file as textbale meets it, and each string line.

#ifndef TEXTBALE_LINT_SOURCE_CHECKS_H_
#define TEXTBALE_LINT_SOURCE_CHECKS_H_

#include <cstddef>
#include <cstdint>

#include "lint/findings.h"
#include "lint/lint.h"
#include "lint/report.h"
#include "source/source_faults.h"
#include "source/source_reader.h"

namespace lint {

// What the first run finds: how the string lines end.
struct LineEnds {
  long lf_alone;        // string lines that end in LF with no CR before it
  long cr_lf;           // string lines that end in CR LF
  long first_lf_alone;  // the line number of the first that ends in LF alone
};

bool ends_in_cr_lf(source::Line line);
bool ends_in_lf_alone(source::Line line);

// A count that is not plain decimal: octal, hexadecimal, signed, or with
// text behind it, as take_string_count found its form. Fills finding and
// returns true when there is one.
bool check_count_form(source::Line line, std::int32_t count, const source::CountForm& form,
                      Finding* finding);

// Text behind the target name on line 1, which textbale ignores. Fills
// finding and returns true when there is some.
bool check_target_tail(source::Line line, Finding* finding);

// The table file's faults, as textbale meets them, and whether it is where
// the source's author likely meant it; the findings are held for line 1.
void check_table_file(const char* path, const Opened& opened, const source::Head& head,
                      HeadFindings* held);

// Reads lines 1 and 2 from reader and holds their findings: the builder's
// faults, the traps, the table file, and against original_head, when it
// is not nullptr, the count. Returns whether string lines follow, the
// head being sound.
bool check_head_lines(const char* path, const Opened& opened, const Options& options,
                      const source::Head* original_head, source::Reader* reader, source::Head* head,
                      HeadFindings* held);

// A string line's own findings; string is the line's string, as
// source::take_string cuts it. A string of a source in escapes comes with
// no line (its bytes nullptr): its line ends are not its own.
void check_string_line(const char* path, long line_number, source::Line line, source::Line string,
                       const LineEnds& ends, const Options& options, Report* report);

}  // namespace lint

#endif  // TEXTBALE_LINT_SOURCE_CHECKS_H_
