// The plural rule that a PO file's plural entries are read by: its
// header's Plural-Forms, or, where that is missing or cannot be read, the
// usual rule of its Language, or gettext's own where none is known. A rule
// that reads but that a table cannot use (more than six forms, a count it
// gives no form) keeps the file's plurals out, while its plain strings
// still import.

#ifndef TEXTBALE_PO_PO_PLURAL_RULE_H_
#define TEXTBALE_PO_PO_PLURAL_RULE_H_

#include <cstddef>

#include "po/entry_index.h"
#include "textbale/plural_rule.h"

namespace po {

struct PoPluralRule {
  string_table::PluralRule rule;  // the rule the file's entries are read by
  bool forms_usable;              // a table can hold its forms: plurals are taken
  bool from_header;               // the header gave it
  const char* text;               // the rule, as the table's rule string holds it
  std::size_t length;             // its bytes
  char why[400];                  // why the header's rule is not taken, "" where it is
  bool noted;                     // the warning of a rule not the header's was given
};

// Reads the rule of the PO file that index read.
void read_po_plural_rule(const EntryIndexWork& index, PoPluralRule* rule);

// Says once, at the header, which rule the file's plurals take where the
// header's is not taken.
void note_po_plural_rule(const char* po_file, long header_line, PoPluralRule* rule);

}  // namespace po

#endif  // TEXTBALE_PO_PO_PLURAL_RULE_H_
