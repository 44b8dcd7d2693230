// The lint's checks of plurals, where names give them: the table's plural
// rule (one that parses, has one to six forms and gives every sample
// count a form), whether it is a usual rule of the table's language, an
// original's rule that selects between its singular and plural, and each
// plural's forms: all of its rule's filled or none, none past them, and
// each form's printf conversions held against the original's plural as
// msgfmt holds them; and whether a plural is there whole, for --complete.

#ifndef TEXTBALE_LINT_PLURAL_CHECKS_H_
#define TEXTBALE_LINT_PLURAL_CHECKS_H_

#include <cstddef>
#include <cstdint>

#include "lint/report.h"
#include "source/names_file.h"
#include "source/po_lines.h"
#include "source/source_reader.h"
#include "text/printf_format.h"
#include "textbale/plural_rule.h"
#include "textbale/table_reader.h"

namespace lint {

// A source's rule string, kept as the first run passes it.
struct PluralRuleText {
  bool given;                                         // the source reached the rule's string
  std::size_t length;                                 // its bytes
  char text[string_table::kMaxPluralRuleLength + 1];  // the rule, where it fits
};

// Keeps string index of a source when names make it the rule's string.
void keep_plural_rule(const source::Names* names, std::int32_t index, source::Line string,
                      PluralRuleText* rule);

// A rule, checked, and what is wrong with it, kept to be reported in line
// order at the rule's own line.
struct CheckedRule {
  bool usable;                    // rule can be evaluated at every sample
  string_table::PluralRule rule;  // the rule
  std::size_t finding_count;      // findings of the rule
  Finding findings[2];            // plural-rule, plural-forms or plural-rule-unusual
};

// Checks the rule string of the source at path, an original or, with
// is_translation, a translation into language (nullptr: not known), ahead
// of the plurals that it serves. With po_lines, of a source that a PO file
// gave, its findings stand at the line of the PO file's header, which
// gave the rule.
void check_plural_rule(const char* path, const source::PoLines* po_lines,
                       const source::Names& names, const PluralRuleText& text, bool is_translation,
                       const char* language, CheckedRule* checked);

// Reports what check_plural_rule found.
void report_plural_rule(const CheckedRule& checked, Report* report);

// The language of a table file's name: its last part without its
// extension ("lang/fr.tbl" gives fr), into language.
void table_language(const char* target, char* language, std::size_t size);

// The plural being read, string by string, and what its forms are held
// against.
struct PluralReading {
  std::int32_t first;                               // its first string, -1 for none
  source::FormatFlag format;                        // the flag its name has
  const char* paths[string_table::kPluralSlots];    // where each slot's findings stand
  long lines[string_table::kPluralSlots];           // and at which line
  std::size_t lengths[string_table::kPluralSlots];  // each slot's bytes
  char forms[string_table::kPluralSlots][source::kMaxLineBytes + 1];  // each slot
  bool has_original;                                // the original's plural is known
  std::size_t original_length;                      // its plural's bytes
  char original_plural[source::kMaxLineBytes + 1];  // its plural, slot 1
  text::Directives form_directives;                 // a form's conversions
  text::Directives original_directives;             // the original plural's
};

void start_plural_reading(PluralReading* reading);

// Takes string index of the source at path (at line, where its findings
// stand, or with po_lines at its line of the PO file that gave it), with
// original the original's string where there is one. Returns false for a
// string of no plural, which the caller checks as any string. At a
// plural's last slot its forms are checked by rule, an original's by a
// rule of two forms.
bool take_plural_string(const char* path, long line, const source::PoLines* po_lines,
                        const source::Names& names, std::int32_t index, source::Line string,
                        const source::Line* original, const CheckedRule& rule, bool is_translation,
                        PluralReading* reading, Report* report);

// Whether the PO file that lines come from gives the plural whose first
// string is first every form of rule, the translation's own: its import
// takes a plural whole or leaves every slot to the fallback.
bool plural_imported(const CheckedRule& rule, const source::PoLines& lines, std::int32_t first);

// Whether one of tables has the plural whose first string is first whole,
// as the catalog takes it from a table: by that table's own rule, at the
// rule's string of names, every form of it there and not empty.
bool base_has_plural(const source::Names& names, std::int32_t first,
                     const string_table::Table* tables, std::size_t count);

}  // namespace lint

#endif  // TEXTBALE_LINT_PLURAL_CHECKS_H_
