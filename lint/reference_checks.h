// The lint's checks of a translation against its original, string by
// string: printf conversions as msgfmt -c holds them, a %n brought in,
// time formats and a program's own directives, strings left empty or the
// same, and what translators' tools also check, white space at either end
// and a trailing LF.

#ifndef TEXTBALE_LINT_REFERENCE_CHECKS_H_
#define TEXTBALE_LINT_REFERENCE_CHECKS_H_

#include <cstdint>

#include "lint/report.h"
#include "source/names_file.h"
#include "source/source_reader.h"

namespace lint {

// What one translated string is, for the statistics.
enum class Translated {
  kTranslated,  // not empty, and other than the original's
  kIdentical,   // the same as the original's, which is not empty
  kEmpty,       // empty where the original's is not
  kBothEmpty,   // empty, as the original's is
};

// What a translated string's caller knows of it beyond its bytes.
struct StringContext {
  // The translation's lines all end in LF alone, which lf-line-ends
  // reports once, so that a trailing LF is not reported string by string.
  bool lf_file;
  // A PO entry gave the string: one equal to its original is translated so.
  bool given_by_entry;
  // A table of a more general form of the language has the string, which
  // the catalog shows where this one leaves it empty.
  bool base_has_it;
  // The flag before the string's name, which says whether the original is
  // a C format where it says so.
  source::FormatFlag format = source::FormatFlag::kNone;
};

// Holds string, at line_number of path, against original from
// original_path, and reports what differs. An empty string is not
// translated: it has no conversions to compare.
Translated compare_strings(const char* path, long line_number, source::Line string,
                           source::Line original, const char* original_path,
                           const StringContext& context, Report* report);

// What string is against original, with nothing reported.
Translated classify_translation(source::Line string, source::Line original);

// The mark of a string's conversions and emptiness by which drift is
// found: equal for strings that compare without a format finding, as far
// as a mark can tell.
std::uint32_t string_mark(source::Line string);

}  // namespace lint

#endif  // TEXTBALE_LINT_REFERENCE_CHECKS_H_
