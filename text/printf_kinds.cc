// The kinds of the arguments that printf's conversions and <inttypes.h>'s
// macros take, as msgfmt tells them apart.

#include "text/printf_kinds.h"

#include <cstring>
#include <string_view>

#include "text/printf_format.h"

namespace text {

// The kind of an argument that conversion takes with size, as msgfmt
// tells kinds apart; false for m and %%, which take none.
bool kind_of(char conversion, char size, char kind[4]) {
  const bool wide = size == 'l' || size == 'L';
  std::memset(kind, 0, 4);
  switch (conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'n':
      kind[0] = size;
      kind[size != 0 ? 1 : 0] = conversion == 'n'                        ? 'n'
                                : conversion == 'd' || conversion == 'i' ? 'd'
                                                                         : 'u';
      return true;
    case 'c':
    case 's':
      kind[0] = wide ? 'l' : conversion;
      kind[1] = wide ? conversion : 0;
      return true;
    case 'C':
    case 'S':
      kind[0] = 'l';
      kind[1] = conversion == 'C' ? 'c' : 's';
      return true;
    case 'p':
      kind[0] = 'p';
      return true;
    case 'm':
      return false;
    default:
      // The floating kinds: only L, ll and q make a long double.
      kind[0] = size == 'L' ? 'L' : 'f';
      kind[1] = size == 'L' ? 'f' : 0;
      return true;
  }
}

// The kind of an <inttypes.h> macro's conversion, "PRId64" as "<dd": its
// size (8, 16, 32, 64, their LEAST and FAST forms, PTR) as one letter and
// its conversion as d or u; MAX is intmax_t, %jd's; false for no such
// macro.
bool inttypes_kind(const char* name, std::size_t length, char kind[4]) {
  if (length < 4 || std::memcmp(name, "PRI", 3) != 0) return false;
  const char conversion = name[3];
  if (std::strchr("diouxX", conversion) == nullptr) return false;
  const char sign = conversion == 'd' || conversion == 'i' ? 'd' : 'u';
  const std::string_view size(name + 4, length - 4);
  static const struct {
    const char* size;
    char letter;
  } kSizes[] = {
      {"8", 'a'},       {"16", 'b'},      {"32", 'c'},      {"64", 'd'},    {"LEAST8", 'e'},
      {"LEAST16", 'f'}, {"LEAST32", 'g'}, {"LEAST64", 'h'}, {"FAST8", 'i'}, {"FAST16", 'j'},
      {"FAST32", 'k'},  {"FAST64", 'l'},  {"MAX", 0},       {"PTR", 'p'},
  };
  for (const auto& known : kSizes) {
    if (size == known.size) {
      kind[0] = known.letter != 0 ? '<' : 'j';
      kind[1] = known.letter != 0 ? known.letter : sign;
      kind[2] = known.letter != 0 ? sign : 0;
      kind[3] = 0;
      return true;
    }
  }
  return false;
}

bool is_inttypes_macro(const char* name, std::size_t length) {
  char kind[4];
  return inttypes_kind(name, length, kind);
}

}  // namespace text
