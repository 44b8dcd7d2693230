/*
 * Prints an error finding, then hands callers the exit status to return.
 */
#include "po/reporting.h"

namespace po {

int report(const char* file, long line, const char* what) {
  diagnostics::report_finding(file, line, "error", what);
  return kFault;
}

}  // namespace po
