// How textbale-po's commands end and say what went wrong: the program's
// name, its exit statuses, and a fault at a line of a file.

#ifndef TEXTBALE_PO_REPORTING_H_
#define TEXTBALE_PO_REPORTING_H_

#include "diagnostics/diagnostics.h"

namespace po {

inline constexpr char kProgram[] = "textbale-po";

// Exit statuses.
inline constexpr int kDone = 0;
// A fault of the input, or a run that could not be done.
inline constexpr int kFault = diagnostics::kFaultStatus;
inline constexpr int kUsage = diagnostics::kUsageStatus;

// Reports a fault at a line of a file, GNU style; returns kFault.
int report(const char* file, long line, const char* what);

}  // namespace po

#endif  // TEXTBALE_PO_REPORTING_H_
