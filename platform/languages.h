// The languages a user reads, in the order they prefer them, as the system
// keeps them: on POSIX systems the environment as gettext reads it; on
// Windows LANGUAGE too, and else the user's preferred UI languages.

#ifndef TEXTBALE_PLATFORM_LANGUAGES_H_
#define TEXTBALE_PLATFORM_LANGUAGES_H_

#include <cstddef>

namespace platform {

// The user's languages as LANGUAGE holds them, a colon list
// ("de_AT:de:fr"): LANGUAGE itself, of whatever length, unless the locale
// in force (messages_locale) is exactly C or POSIX, which shows the
// program's own messages, as glibc reads it; without LANGUAGE, that locale
// ("de_AT.UTF-8"), and on Windows the preferred UI languages ("de-AT" as
// "de_AT"), which are written into buffer, size bytes. Empty when the user
// reads the original alone. What the list holds is not yet checked.
const char* user_languages(char* buffer, std::size_t size);

// The locale for messages that the environment names: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty, or nullptr.
const char* messages_locale();

// Whether the locale in force shows a program's own messages and makes
// LANGUAGE count for nothing: none is named, or it is exactly "C" or
// "POSIX". "C.UTF-8" is no such locale: glibc honours LANGUAGE under it.
bool shows_own_messages(const char* locale);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_LANGUAGES_H_
