// The user's languages on POSIX systems: the environment, as gettext reads
// it.

#include <cstdlib>
#include <cstring>

#include "platform/languages.h"

namespace platform {

namespace {

void copy(char* list, std::size_t size, const char* text) {
  if (size == 0) return;
  const std::size_t length = std::strlen(text);
  // A list cut short would name a language the user did not ask for.
  if (length >= size) {
    list[0] = 0;
    return;
  }
  std::memcpy(list, text, length + 1);
}

}  // namespace

void user_languages(char* list, std::size_t size) {
  if (size > 0) list[0] = 0;
  const char* locale = messages_locale();
  // No locale is the C locale, whose messages are the program's own.
  if (locale == nullptr || is_c_locale(locale)) return;
  const char* language = std::getenv("LANGUAGE");
  copy(list, size, language != nullptr && *language != 0 ? language : locale);
}

}  // namespace platform
