// The strings of an original that share one entry of template and export:
// without names those of one text, by a names file of gettext contexts
// those of one context and text; where each string of both sources lies;
// and the translation a shared entry takes.

#ifndef TEXTBALE_PO_ENTRY_GROUPS_H_
#define TEXTBALE_PO_ENTRY_GROUPS_H_

#include <cstdint>

#include "po/commands.h"
#include "po/entry_writing.h"

namespace po {

// The first pass: where each string of both sources lies, the first
// translated strings of them, and, where grouped, the original's strings
// grouped by key (files.keys open: by context and text). Reports and
// returns its status.
int place_strings(const Request& request, WriteWork* work, const WriteFiles& files, bool grouped,
                  std::int32_t translated);

// Reads the translation of string i again into bytes; an empty line for
// none. False where it cannot be read.
bool translation_again(const WriteWork& work, const WriteFiles& files, std::int32_t i,
                       std::int32_t translated, unsigned char* bytes, source::Line* translation);

// Of a group's strings, the one whose translation its entry takes: the
// first translated. *apart says, without names, whether another is
// translated otherwise, so that one entry would lose a translation; each
// such other is warned of.
bool group_translation(const Request& request, WriteWork* work, const WriteFiles& files,
                       std::int32_t first, std::int32_t translated, std::int32_t* chosen,
                       bool* apart);

}  // namespace po

#endif  // TEXTBALE_PO_ENTRY_GROUPS_H_
