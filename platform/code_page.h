// Text in a legacy code page (CP437, CP850, CP1251, ISO-8859-x), converted
// to and from UTF-8 with the system's own converter: iconv on POSIX
// systems, MultiByteToWideChar and WideCharToMultiByte on Windows. The one
// place where the programs convert text between code pages.

#ifndef TEXTBALE_PLATFORM_CODE_PAGE_H_
#define TEXTBALE_PLATFORM_CODE_PAGE_H_

#include <cstddef>

namespace platform {

// An open code page.
struct CodePage {
  void* to_utf8;    // the system's converter from the code page, or nullptr
  void* from_utf8;  // and to it
  unsigned number;  // the code page's number, where the system names them so
};

// Whether name can name a code page: not empty (which iconv takes for the
// locale's), and no suffix such as //TRANSLIT or //IGNORE, with which iconv
// converts what has no form in the other code page into something else.
inline bool is_code_page_name(const char* name) {
  if (*name == 0) return false;
  for (const char* p = name; *p != 0; ++p) {
    if (*p == '/' || static_cast<unsigned char>(*p) <= ' ') return false;
  }
  return true;
}

// The words of a usage error for a name that is no code page's.
inline constexpr const char kCodePageNameRule[] =
    "--charset takes the name of a code page, such as CP850, with no //TRANSLIT or //IGNORE, "
    "not ";

// Opens the code page that name names. Returns false when name is no code
// page's name or the system has no converter for it.
bool open_code_page(const char* name, CodePage* page);

void close_code_page(CodePage* page);

// Converts the length bytes at in, whole, into out, which holds size
// bytes; sets *written. Returns false when a character has no form in the
// other code page or out is too small.
bool code_page_to_utf8(CodePage* page, const unsigned char* in, std::size_t length,
                       unsigned char* out, std::size_t size, std::size_t* written);
bool utf8_to_code_page(CodePage* page, const unsigned char* in, std::size_t length,
                       unsigned char* out, std::size_t size, std::size_t* written);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_CODE_PAGE_H_
