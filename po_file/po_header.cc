/*
 * Scans a header's raw bytes for a field or a charset name, and classifies charset names. Both
 * scans are bounded by the header's length, so the bytes need no terminating zero. The charset is
 * copied out as a terminated string, which the two classifiers fold to lower case before comparing
 * it with fixed names. No state is kept between calls.
 */
#include "po_file/po_header.h"

#include <cstdio>
#include <cstring>

namespace po {

bool header_field(const PoString& header, const char* name, const char** value,
                  std::size_t* length) {
  const char* text = reinterpret_cast<const char*>(header.bytes);
  const char* end = text + header.length;
  const std::size_t name_length = std::strlen(name);
  for (const char* line = text; line < end;) {
    const char* line_end =
        static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    if (line_end == nullptr) line_end = end;
    // The length test comes first so that the comparison and the colon's index stay inside the
    // line. Case matters, and the first matching line wins.
    if (static_cast<std::size_t>(line_end - line) > name_length &&
        std::memcmp(line, name, name_length) == 0 && line[name_length] == ':') {
      const char* start = line + name_length + 1;
      while (start != line_end && (*start == ' ' || *start == '\t')) ++start;
      // The result points into the header's own bytes and is not terminated; a field with nothing
      // after its colon still counts as found, with length 0.
      const char* stop = line_end;
      while (stop != start && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
      *value = start;
      *length = static_cast<std::size_t>(stop - start);
      return true;
    }
    line = line_end + 1;
  }
  return false;
}

void header_charset(const PoString& header, char* charset, std::size_t size) {
  // Written before the search, so size must be at least 1 even when no charset is found.
  charset[0] = 0;
  const char* text = reinterpret_cast<const char*>(header.bytes);
  const char* end = text + header.length;
  static const char kKey[] = "charset=";
  for (const char* p = text; p + sizeof kKey - 1 <= end; ++p) {
    if (std::memcmp(p, kKey, sizeof kKey - 1) != 0) continue;
    p += sizeof kKey - 1;
    // One byte is held back for the terminator: with size 8, at most 7 bytes are copied and a
    // longer name is cut.
    std::size_t n = 0;
    while (p != end && *p != '\n' && *p != ' ' && *p != ';' && n + 1 < size) charset[n++] = *p++;
    charset[n] = 0;
    return;
  }
}

namespace {

// A charset's name in lower case, as charsets are compared; a name too
// long for size bytes is no name of the few compared, and reads as one
// none of them has.
void lower_case_name(const char* charset, char* lower, std::size_t size) {
  std::size_t n = 0;
  for (; charset[n] != 0 && n + 1 < size; ++n) {
    const char c = charset[n];
    lower[n] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  lower[n] = 0;
  // Bytes remain only when the name did not fit: 31 characters fit a 32-byte buffer, 32 turn into
  // "?".
  if (charset[n] != 0) std::snprintf(lower, size, "?");
}

}  // namespace

bool is_utf8_name(const char* charset) {
  char lower[32];
  lower_case_name(charset, lower, sizeof lower);
  return lower[0] == 0 || std::strcmp(lower, "utf-8") == 0 || std::strcmp(lower, "utf8") == 0 ||
         std::strcmp(lower, "ascii") == 0 || std::strcmp(lower, "us-ascii") == 0 ||
         std::strcmp(lower, "charset") == 0;
}

TextCheck text_check(const char* charset) {
  char lower[32];
  lower_case_name(charset, lower, sizeof lower);
  if (std::strcmp(lower, "utf-8") == 0 || std::strcmp(lower, "utf8") == 0) return TextCheck::kUtf8;
  if (std::strcmp(lower, "ascii") == 0 || std::strcmp(lower, "us-ascii") == 0) {
    return TextCheck::kAscii;
  }
  static const char* const kShiftJis[] = {"shift_jis", "shift-jis", "sjis",
                                          "cp932",     "ms932",     "windows-31j"};
  static const char* const kDoubleByte[] = {"big5",  "big5-hkscs", "gbk",   "gb18030",
                                            "cp936", "cp950",      "johab", "cp1361"};
  for (const char* name : kShiftJis) {
    if (std::strcmp(lower, name) == 0) return TextCheck::kShiftJis;
  }
  for (const char* name : kDoubleByte) {
    if (std::strcmp(lower, name) == 0) return TextCheck::kDoubleByte;
  }
  // An empty name and "CHARSET" also end here, though is_utf8_name accepts both.
  return TextCheck::kNone;
}

}  // namespace po
