#include "source/identifiers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace source {

namespace {

// The macros that GCC and Clang predefine in some C or C++ mode, on some
// system, and that are not reserved identifiers; and the keywords of C23
// and C++23, which no constant of a header may be. textbale_add_tables()
// reads the same list, so that a table's array is refused as a constant is.
#define TEXTBALE_CXX_KEYWORD(word)
#define TEXTBALE_C_KEYWORD(word)
#define TEXTBALE_PREDEFINED_MACRO(word) word,
constexpr const char* kPredefinedMacros[] = {
#include "cmake/textbale_identifier_words.def"
};
#undef TEXTBALE_CXX_KEYWORD
#undef TEXTBALE_C_KEYWORD
#undef TEXTBALE_PREDEFINED_MACRO

#define TEXTBALE_CXX_KEYWORD(word) word,
#define TEXTBALE_C_KEYWORD(word) word,
#define TEXTBALE_PREDEFINED_MACRO(word)
constexpr const char* kKeywords[] = {
#include "cmake/textbale_identifier_words.def"
};
#undef TEXTBALE_CXX_KEYWORD
#undef TEXTBALE_C_KEYWORD
#undef TEXTBALE_PREDEFINED_MACRO

// A name that a header of the C library declares, and the header.
struct LibraryName {
  const char* name;
  const char* header;
};

// Sorted by their bytes, for a binary search; source/make_library_names.py
// writes them from what the compilers say of the headers.
constexpr LibraryName kLibraryNames[] = {
#include "source/library_names.inc"
};

constexpr bool names_ascend(const LibraryName* names, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    if (std::string_view(names[i - 1].name) >= std::string_view(names[i].name)) return false;
  }
  return true;
}

static_assert(names_ascend(kLibraryNames, sizeof kLibraryNames / sizeof kLibraryNames[0]),
              "source/library_names.inc must be sorted by bytes, each name once");

bool is_identifier_start(char c) {
  // ASCII ranges instead of isalpha: the locale has no say, and a byte of 0x80 or more fails
  // whether char is signed or not.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_identifier_part(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

}  // namespace

bool is_identifier(const char* text, std::size_t length) {
  // The length test also guards the read of text[0].
  if (length == 0 || !is_identifier_start(text[0])) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_identifier_part(text[i])) return false;
  }
  return true;
}

bool is_reserved_identifier(const char* text, std::size_t length) {
  // _x passes, while __x and _X are reserved; a lone _ is too short to be.
  return length >= 2 && text[0] == '_' && (text[1] == '_' || (text[1] >= 'A' && text[1] <= 'Z'));
}

bool is_predefined_macro(const char* text, std::size_t length) {
  for (const char* macro : kPredefinedMacros) {
    // The lengths are compared first, so that memcmp stays inside both texts and a mere beginning
    // does not match: neither linu nor linux2 is linux.
    if (std::strlen(macro) == length && std::memcmp(macro, text, length) == 0) return true;
  }
  return false;
}

const char* library_header(const char* text, std::size_t length) {
  const std::string_view name(text, length);
  const LibraryName* end = kLibraryNames + sizeof kLibraryNames / sizeof kLibraryNames[0];
  const LibraryName* found = std::lower_bound(kLibraryNames, end, name,
                                              [](const LibraryName& entry, std::string_view key) {
                                                return std::string_view(entry.name) < key;
                                              });
  return found != end && std::string_view(found->name) == name ? found->header : nullptr;
}

const char* unusable_identifier(const char* text, std::size_t length, bool digit_reserved_allowed) {
  // Keywords go first because some, such as _Bool, have a reserved form too, and the keyword is
  // the closer reason.
  if (is_keyword(text, length)) return "a keyword of C or C++";
  const bool digit_after = length > 2 && text[2] >= '0' && text[2] <= '9';
  if (is_reserved_identifier(text, length) && !(digit_reserved_allowed && digit_after)) {
    return "reserved to the compiler (it begins with __ or with _ and a capital)";
  }
  if (is_predefined_macro(text, length)) return "a macro that GCC or Clang predefines";
  return nullptr;
}

bool is_prefix(const char* prefix) {
  // A keyword passes here, since what counts is the joined name: int before _x gives int_x.
  // check_prefix judges the joined names.
  const std::size_t length = std::strlen(prefix);
  return length == 0 || (length <= kMaxPrefixLength && is_identifier(prefix, length) &&
                         !is_reserved_identifier(prefix, length));
}

void include_guard(const char* prefix, char* guard, std::size_t size) {
  // The longest prefix makes 15 + 255 + 2 bytes and a NUL, 273 in all; snprintf cuts what does not
  // fit size.
  std::snprintf(guard, size, "TEXTBALE_NAMES_%sH_", prefix);
}

bool is_keyword(const char* text, std::size_t length) {
  for (const char* keyword : kKeywords) {
    if (std::strlen(keyword) == length && std::memcmp(keyword, text, length) == 0) return true;
  }
  return false;
}

}  // namespace source
