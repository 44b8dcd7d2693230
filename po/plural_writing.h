// The plurals of template and export: a plural's entry, with msgid_plural
// and a msgstr[k] for each form of the translation's rule, the header's
// Plural-Forms, and the header's comment of each form's category and
// counts.

#ifndef TEXTBALE_PO_PLURAL_WRITING_H_
#define TEXTBALE_PO_PLURAL_WRITING_H_

#include <cstdint>
#include <cstdio>

#include "po/entry_writing.h"

namespace po {

// What the header says of plurals: nothing, xgettext's placeholder for
// msginit to fill, or the translation's rule.
enum class PluralHeader { kNone, kPlaceholder, kRule };

// Writes the header's comment of the translation's rule: each form, with
// its category in language (nullptr: not known) and the first counts it
// serves, which msgmerge keeps.
void write_plural_comment(std::FILE* out, const string_table::PluralRule& rule,
                          const char* language);

// The translation's plural rule, its string at the names' rule index,
// read ahead and the translation then read again from its start; where it
// is missing or unusable, the usual rule of --language. Says which plural
// header the export writes.
int take_translation_rule(const Request& request, WriteWork* work, const WriteFiles& files,
                          std::int32_t translated, PluralHeader* header);

// Writes the plural whose first strings, of the original and of the
// translation (empty past translated), are string i, and reads the rest of
// it from both sources.
int write_plural(const Request& request, WriteWork* work, std::int32_t i, std::int32_t translated,
                 source::Line original, source::Line translation, std::FILE* out);

}  // namespace po

#endif  // TEXTBALE_PO_PLURAL_WRITING_H_
