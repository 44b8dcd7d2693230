// Code pages on POSIX systems, through iconv.

#include <iconv.h>

#include "platform/code_page.h"

namespace platform {

namespace {

// Converts text between a code page and UTF-8 with a pair of iconv converters, one for each
// direction. open_code_page opens both or neither and keeps them in the CodePage as plain
// pointers; each conversion hands one of them to convert, which starts it afresh. iconv_open
// reports failure with the value -1, not nullptr, so its results are compared with that.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool convert(void* handle, const unsigned char* in, std::size_t length, unsigned char* out,
             std::size_t size, std::size_t* written) {
  iconv_t converter = static_cast<iconv_t>(handle);
  // Back to the initial state, then the whole text, then the shift back.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* from = const_cast<char*>(reinterpret_cast<const char*>(in));
  std::size_t from_left = length;
  char* to = reinterpret_cast<char*>(out);
  std::size_t to_left = size;
  const bool converted =
      iconv(converter, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1) &&
      iconv(converter, nullptr, nullptr, &to, &to_left) != static_cast<std::size_t>(-1);
  *written = size - to_left;
  // iconv stops early at bytes it cannot convert or when out is full; *written then tells how much
  // was put out before the stop.
  return converted && from_left == 0;
}

}  // namespace

bool open_code_page(const char* name, CodePage* page) {
  *page = CodePage{nullptr, nullptr, 0};
  if (!is_code_page_name(name)) return false;
  const iconv_t to_utf8 = iconv_open("UTF-8", name);
  if (to_utf8 == kNoConverter) return false;
  const iconv_t from_utf8 = iconv_open(name, "UTF-8");
  if (from_utf8 == kNoConverter) {
    // The page takes neither converter unless both open, so the first is given back and *page
    // stays cleared.
    iconv_close(to_utf8);
    return false;
  }
  page->to_utf8 = to_utf8;
  page->from_utf8 = from_utf8;
  return true;
}

void close_code_page(CodePage* page) {
  if (page->to_utf8 != nullptr) iconv_close(static_cast<iconv_t>(page->to_utf8));
  if (page->from_utf8 != nullptr) iconv_close(static_cast<iconv_t>(page->from_utf8));
  *page = CodePage{nullptr, nullptr, 0};
}

bool code_page_to_utf8(CodePage* page, const unsigned char* in, std::size_t length,
                       unsigned char* out, std::size_t size, std::size_t* written) {
  return convert(page->to_utf8, in, length, out, size, written);
}

bool utf8_to_code_page(CodePage* page, const unsigned char* in, std::size_t length,
                       unsigned char* out, std::size_t size, std::size_t* written) {
  return convert(page->from_utf8, in, length, out, size, written);
}

}  // namespace platform
