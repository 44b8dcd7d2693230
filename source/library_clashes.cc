/*
 * Joins the prefix to each name except a plural's later forms, then to the count's constant, and
 * reports the results that a library header declares. The prefix stays at the front of one buffer
 * while the names overwrite each other behind it. A joined name must first pass
 * unusable_identifier, and only then is it looked up. Faults go through the caller's callback and
 * add to its count; the names are only read.
 */
#include "source/library_clashes.h"

#include <cstdio>
#include <cstring>

namespace source {

void check_library_clashes(const Names& names, const char* prefix, NameFaults* faults) {
  const std::size_t prefix_length = std::strlen(prefix);
  char joined[kMaxPrefixLength + kMaxNameLength + 1];
  std::memcpy(joined, prefix, prefix_length);
  // The extra step at i == names.count checks kStringCountName, so even an empty table has one
  // constant to check.
  for (std::int32_t i = 0; i <= names.count; ++i) {
    if (i < names.count && names.kinds[i] == NameKind::kPluralForm) continue;
    std::size_t length = sizeof kStringCountName - 1;
    const char* name = i < names.count ? name_of(names, i, &length) : kStringCountName;
    // A name refused as it was read is kept empty.
    if (length == 0) continue;
    // With the prefix f, open lands at offset 1 and gives fopen, which <stdio.h> declares.
    std::memcpy(joined + prefix_length, name, length);
    const std::size_t joined_length = prefix_length + length;
    // A shorter name leaves bytes of a longer one behind it, and the messages print joined up to
    // its NUL.
    joined[joined_length] = 0;
    if (unusable_identifier(joined, joined_length, false) != nullptr) continue;
    const char* header = library_header(joined, joined_length);
    if (header == nullptr) continue;
    char what[2 * sizeof joined + 128];
    if (prefix_length == 0) {
      std::snprintf(what, sizeof what,
                    "the name %s is declared by %s, after which its constant does not compile: "
                    "give --prefix",
                    joined, header);
    } else {
      std::snprintf(what, sizeof what,
                    "the prefix %s makes %s of the name, which %s declares: give another --prefix",
                    prefix, joined, header);
    }
    // The count's constant has no line: it stands behind the last name.
    const long line =
        i < names.count ? names.lines[i] : (names.count > 0 ? names.lines[names.count - 1] : 1);
    faults->report(faults->caller, line, what);
    ++faults->count;
  }
}

}  // namespace source
