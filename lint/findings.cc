/*
 * Builds findings and hands them to the report. finding_at fixes a finding's place, severity and
 * name, say then words it, and fault_finding does both for a failure. Findings of the head lines
 * pass through hold, and write_held must run before later lines add theirs, to keep line order.
 */
#include "lint/findings.h"

#include <cstdarg>
#include <cstdio>

namespace lint {

namespace {

using source::Failure;
using source::Fault;
using source::Head;

// The name of the error that a fault makes.
const char* fault_name(Fault fault) {
  switch (fault) {
    case Fault::kNoTargetName:
    case Fault::kTargetNameTooLong:
      return "target-name";
    case Fault::kNoStringCount:
    case Fault::kStringCountOutOfRange:
      return "string-count";
    case Fault::kLineTooLong:
      return "line-length";
    case Fault::kUnknownEscape:
    case Fault::kNulInString:
    case Fault::kBreakInString:
      return "escape";
    case Fault::kStringTooLong:
      return "string-length";
    case Fault::kFileEndsEarly:
      return "file-ends";
    case Fault::kTargetNotOpened:
      return "table-file";
    case Fault::kTargetIsSource:
      return "same-file";
    // kReadFailed and kCopyFailed have no case of their own and end here.
    default:
      return "read";
  }
}

}  // namespace

Finding finding_at(const char* file, long line, Severity severity, const char* name) {
  Finding finding;
  finding.file = file;
  finding.line = line;
  finding.severity = severity;
  finding.name = name;
  finding.message[0] = 0;
  return finding;
}

void say(Finding* finding, const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(finding->message, sizeof finding->message, format, values);
  va_end(values);
}

Finding fault_finding(const char* file, const Failure& failure, const Head& head) {
  source::FaultMessage message;
  source::describe_fault(failure, file, head, &message);
  Finding finding = finding_at(file, failure.line > 0 ? failure.line : 1, Severity::kError,
                               fault_name(failure.fault));
  // Goes in as an argument, since a percent sign in the text would be read as a conversion if it
  // were the format.
  say(&finding, "%s", message.text);
  return finding;
}

void hold(HeadFindings* held, const Finding& finding) {
  if (held->count < sizeof held->findings / sizeof held->findings[0]) {
    held->findings[held->count++] = finding;
  }
}

void write_held(HeadFindings* held, Report* report) {
  // One pass for each line keeps the order found within it: lines held as 2, 1, 2 come out as 1,
  // 2, 2.
  for (long line = 1; line <= 2; ++line) {
    for (std::size_t i = 0; i < held->count; ++i) {
      if (held->findings[i].line == line) add_finding(report, held->findings[i]);
    }
  }
  held->count = 0;
}

}  // namespace lint
