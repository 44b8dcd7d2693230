// Code pages on Windows, through MultiByteToWideChar and
// WideCharToMultiByte, by the code page's number.

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/code_page.h"

namespace platform {

namespace {

// The charsets that PO files name by a name of their own, with the number
// of the Windows code page that holds them.
struct NamedCodePage {
  const char* name;  // in upper case
  unsigned number;
};
constexpr NamedCodePage kNamedCodePages[] = {
    {"SHIFT_JIS", 932}, {"SJIS", 932},     {"MS932", 932},     {"WINDOWS-31J", 932},
    {"GBK", 936},       {"GB2312", 936},   {"GB18030", 54936}, {"BIG5", 950},
    {"EUC-JP", 20932},  {"EUC-KR", 51949}, {"JOHAB", 1361},    {"KOI8-R", 20866},
    {"KOI8-U", 21866},  {"TIS-620", 874},
};

// The number of a code page named as iconv names them: CPnnn, IBMnnn,
// WINDOWS-nnnn, ISO-8859-n, UTF-8 and the charsets' own names; 0 for a
// name it does not know.
unsigned number_of(const char* name) {
  char upper[32];
  std::size_t n = 0;
  for (; name[n] != 0 && n + 1 < sizeof upper; ++n) {
    const char c = name[n];
    upper[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  upper[n] = 0;
  // Reads the decimal number that follows prefix and must end the name: CP1251 gives 1251, while
  // CP1251X, a bare CP or a number above 65535 gives 0.
  const auto number_after = [&](const char* prefix) -> unsigned {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(upper, prefix, length) != 0 || upper[length] == 0) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(upper + length, &end, 10);
    return *end == 0 && value < 65536 ? static_cast<unsigned>(value) : 0;
  };
  if (std::strcmp(upper, "UTF-8") == 0 || std::strcmp(upper, "UTF8") == 0) return CP_UTF8;
  for (const NamedCodePage& named : kNamedCodePages) {
    if (std::strcmp(upper, named.name) == 0) return named.number;
  }
  // Windows numbers the ISO 8859 parts from 28591, so ISO-8859-2 becomes 28592. A part that the
  // system has no page for is left for GetCPInfo to refuse.
  if (unsigned part = number_after("ISO-8859-"); part >= 1 && part <= 16) return 28590 + part;
  if (unsigned cp = number_after("CP"); cp != 0) return cp;
  if (unsigned cp = number_after("IBM"); cp != 0) return cp;
  if (unsigned cp = number_after("WINDOWS-"); cp != 0) return cp;
  return 0;
}

// The text between the two conversions, as UTF-16.
wchar_t wide[1 << 15];

}  // namespace

bool open_code_page(const char* name, CodePage* page) {
  *page = CodePage{nullptr, nullptr, 0};
  if (!is_code_page_name(name)) return false;
  // No converter is opened: the number alone serves both directions, and the two pointers stay
  // nullptr.
  page->number = number_of(name);
  CPINFO information;
  return page->number != 0 && GetCPInfo(page->number, &information) != 0;
}

// The page holds nothing of the system's, so clearing the fields is enough.
void close_code_page(CodePage* page) { *page = CodePage{nullptr, nullptr, 0}; }

bool code_page_to_utf8(CodePage* page, const unsigned char* in, std::size_t length,
                       unsigned char* out, std::size_t size, std::size_t* written) {
  *written = 0;
  // MultiByteToWideChar takes a length of zero for an error, so empty text is answered here.
  if (length == 0) return true;
  // Both directions share the one buffer wide, so two conversions must not run at the same time.
  // The check also keeps the casts to int below in range.
  if (length > sizeof wide / sizeof wide[0] || size > 0x7FFFFFFF) return false;
  const int count = MultiByteToWideChar(page->number, MB_ERR_INVALID_CHARS,
                                        reinterpret_cast<const char*>(in), static_cast<int>(length),
                                        wide, static_cast<int>(sizeof wide / sizeof wide[0]));
  if (count <= 0) return false;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, count, reinterpret_cast<char*>(out),
                                        static_cast<int>(size), nullptr, nullptr);
  // A result of 0 also means that out is too small; *written then stays 0.
  if (bytes <= 0) return false;
  *written = static_cast<std::size_t>(bytes);
  return true;
}

bool utf8_to_code_page(CodePage* page, const unsigned char* in, std::size_t length,
                       unsigned char* out, std::size_t size, std::size_t* written) {
  *written = 0;
  if (length == 0) return true;
  // UTF-16 needs no more units than UTF-8 has bytes: a three-byte character takes one unit, a
  // four-byte one takes two. Text that passes this check therefore fits in wide.
  if (length > sizeof wide / sizeof wide[0] || size > 0x7FFFFFFF) return false;
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                        reinterpret_cast<const char*>(in), static_cast<int>(length),
                                        wide, static_cast<int>(sizeof wide / sizeof wide[0]));
  if (count <= 0) return false;
  BOOL defaulted = FALSE;
  // For UTF-8 as the target, WideCharToMultiByte accepts neither WC_NO_BEST_FIT_CHARS nor a
  // pointer to defaulted, so both are left out.
  const bool utf8 = page->number == CP_UTF8;
  const int bytes = WideCharToMultiByte(page->number, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, count,
                                        reinterpret_cast<char*>(out), static_cast<int>(size),
                                        nullptr, utf8 ? nullptr : &defaulted);
  // defaulted is set when a character had no form in the code page and the default character took
  // its place. That counts as failure, though out has been written to.
  if (bytes <= 0 || defaulted) return false;
  *written = static_cast<std::size_t>(bytes);
  return true;
}

}  // namespace platform
