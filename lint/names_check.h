// The lint's check of a names file against the original it names: every
// fault of the file, and a count of names other than the original's count
// of strings, as errors of the name "names".

#ifndef TEXTBALE_LINT_NAMES_CHECK_H_
#define TEXTBALE_LINT_NAMES_CHECK_H_

#include <cstdint>

#include "lint/report.h"
#include "source/names_loading.h"

namespace lint {

// A names file as read, kept for its count check.
struct NamesCheck {
  source::LoadedNames loaded;  // the file, as read
  Report* report;              // where its findings go
};

// Reads the names file at path into check, reporting its faults. Returns
// false, with *why the system's reason, when it cannot be opened or read.
bool check_names(const char* path, const text::HashKey& key, NamesCheck* check, Report* report,
                 int* why);

// Reports when the names do not name every one of the string_count
// strings of original, and no more.
void check_names_count(NamesCheck* check, std::int32_t string_count, const char* original);

// Reports each name that prefix, which textbale-names puts before it,
// turns into a constant no header can declare, or one that a header of
// the C library declares already.
void check_names_prefix(NamesCheck* check, const char* prefix);

}  // namespace lint

#endif  // TEXTBALE_LINT_NAMES_CHECK_H_
