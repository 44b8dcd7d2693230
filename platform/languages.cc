// What reading the user's languages takes on every system: the locale the
// environment names, and whether it shows a program's own messages.

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/languages.h"

namespace platform {

const char* messages_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return value;
  }
  return nullptr;
}

bool shows_own_messages(const char* locale) {
  return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

}  // namespace platform
