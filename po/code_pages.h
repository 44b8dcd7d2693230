// The code page that --charset names for the sources, opened once for a
// command, with the usage error when it is no name or the system has no
// converter for it.

#ifndef TEXTBALE_PO_CODE_PAGES_H_
#define TEXTBALE_PO_CODE_PAGES_H_

#include "platform/code_page.h"

namespace po {

// Opens charset into code_page, or leaves code_page for UTF-8 where charset
// is nullptr; reports and returns false when it cannot be opened.
bool open_charset(const char* charset, platform::CodePage* code_page);

}  // namespace po

#endif  // TEXTBALE_PO_CODE_PAGES_H_
