// The user's languages on POSIX systems: the environment, as gettext reads
// it.

#include <cstdlib>

#include "platform/languages.h"

namespace platform {

const char* user_languages(char* buffer, std::size_t size) {
  (void)buffer;
  (void)size;
  const char* locale = messages_locale();
  if (shows_own_messages(locale)) return "";
  const char* language = std::getenv("LANGUAGE");
  return language != nullptr && *language != 0 ? language : locale;
}

}  // namespace platform
