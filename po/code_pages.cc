/*
 * Turns the requested charset into an open converter, checking the name's form before asking the
 * system, so that a malformed name and an unsupported one get different usage errors.
 */
#include "po/code_pages.h"

#include "po/reporting.h"

namespace po {

bool open_charset(const char* charset, platform::CodePage* code_page) {
  *code_page = platform::CodePage{nullptr, nullptr, 0};
  if (charset == nullptr) return true;
  if (!platform::is_code_page_name(charset)) {
    diagnostics::report_quoted_usage_error(kProgram, platform::kCodePageNameRule, charset);
    return false;
  }
  if (platform::open_code_page(charset, code_page)) return true;
  diagnostics::report_usage_error(kProgram, "the system has no converter for the code page ",
                                  charset);
  return false;
}

}  // namespace po
