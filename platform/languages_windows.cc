// The user's languages on Windows: LANGUAGE, as gettext reads it there
// too, and else the preferred UI languages of the user.

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/languages.h"

namespace platform {

const char* user_languages(char* list, std::size_t size) {
  if (size == 0) return "";
  list[0] = 0;
  const char* locale = messages_locale();
  // A locale named and exactly C or POSIX: the program's own messages.
  if (locale != nullptr && shows_own_messages(locale)) return "";
  const char* language = std::getenv("LANGUAGE");
  if (language != nullptr && *language != 0) return language;
  // "de-AT\0en-US\0\0", as de_AT:en_US.
  ULONG count = 0;
  WCHAR names[512];
  ULONG names_size = sizeof names / sizeof names[0];
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names, &names_size) == 0) return list;
  std::size_t used = 0;
  for (const WCHAR* name = names; *name != 0; name += wcslen(name) + 1) {
    const std::size_t length = wcslen(name);
    if (used + length + 2 > size) break;
    if (used > 0) list[used++] = ':';
    for (std::size_t i = 0; i < length; ++i) {
      const WCHAR c = name[i];
      list[used++] = c == L'-' ? '_' : c < 0x80 ? static_cast<char>(c) : '?';
    }
  }
  list[used] = 0;
  return list;
}

}  // namespace platform
