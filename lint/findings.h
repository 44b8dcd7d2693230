// Findings as the lint's checks make them: one at a line, worded with
// printf-style formats of the lint's own, the builder's faults in the
// builder's words, and the findings of lines 1 and 2 held until they can
// be written in line order.

#ifndef TEXTBALE_LINT_FINDINGS_H_
#define TEXTBALE_LINT_FINDINGS_H_

#include <cstddef>

#include "lint/report.h"
#include "source/source_faults.h"

namespace lint {

// A finding at line of file, with no message yet.
Finding finding_at(const char* file, long line, Severity severity, const char* name);

// Words a finding's message; a long one is cut at the message's end.
void say(Finding* finding, const char* format, ...);

// The error for a fault, worded as textbale words it.
Finding fault_finding(const char* file, const source::Failure& failure, const source::Head& head);

// Findings on lines 1 and 2 wait here, to be written in line order once
// the table file, a fault of line 1, has been checked after line 2.
struct HeadFindings {
  Finding findings[12];  // in the order found
  std::size_t count;     // how many
};

void hold(HeadFindings* held, const Finding& finding);

// Writes the held findings in line order, and empties held.
void write_held(HeadFindings* held, Report* report);

}  // namespace lint

#endif  // TEXTBALE_LINT_FINDINGS_H_
