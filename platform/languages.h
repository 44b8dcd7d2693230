// The languages a user reads, in the order they prefer them, as the system
// keeps them: on POSIX systems the environment as gettext reads it; on
// Windows LANGUAGE too, and else the user's preferred UI languages.

#ifndef TEXTBALE_PLATFORM_LANGUAGES_H_
#define TEXTBALE_PLATFORM_LANGUAGES_H_

#include <cstddef>

namespace platform {

// Writes the user's languages into list as LANGUAGE holds them, a colon
// list ("de_AT:de:fr"), NUL-terminated in size bytes; empty when the user
// reads the original alone (a locale of C or POSIX, or none on POSIX).
// LANGUAGE is used unless the locale that LC_ALL, LC_MESSAGES or LANG names
// first is C or POSIX; without it, POSIX systems take that locale and
// Windows its preferred UI languages ("de-AT" as "de_AT"). What the list
// holds is not yet checked.
void user_languages(char* list, std::size_t size);

// The locale for messages that the environment names: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty, or nullptr.
const char* messages_locale();

// Whether locale, a variable's value, is the C locale: "C", "POSIX", or
// "C" with a codeset ("C.UTF-8").
bool is_c_locale(const char* locale);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_LANGUAGES_H_
