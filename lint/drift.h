// Drift: a translation whose strings, from some string on, match the
// original's a few places away, as when a string was inserted into or
// removed from one of them. Found from a mark of each string's
// conversions and emptiness, so that it is reported once, where it
// starts, instead of as an error at every string behind it.

#ifndef TEXTBALE_LINT_DRIFT_H_
#define TEXTBALE_LINT_DRIFT_H_

#include <cstddef>
#include <cstdint>

#include "textbale/string_table.h"

namespace lint {

// Each string's mark (string_mark), for one source.
struct Marks {
  std::int32_t count;                                  // strings marked
  std::uint32_t marks[string_table::kMaxStringCount];  // string i's mark
};

// Strings first to last - 1 of the translation match the original's
// strings shift places on (or back, where shift is negative).
struct DriftRun {
  std::int32_t first;  // the first string of the run, counted from 0
  std::int32_t last;   // one past its last
  std::int32_t shift;  // where the original's matching string is, from the translation's
  bool gap;            // the counts differ, and the run starts at the string inserted or removed
};

inline constexpr std::size_t kMaxDriftRuns = 16;

struct Drift {
  std::size_t count;             // runs found
  DriftRun runs[kMaxDriftRuns];  // in order
};

// Finds where translation drifts from original. plain is the mark of a
// string of text alone, which matches any other such string and so tells
// nothing.
void find_drift(const Marks& translation, const Marks& original, std::uint32_t plain, Drift* drift);

// The run that string index lies in, or nullptr.
const DriftRun* drift_at(const Drift& drift, std::int32_t index);

}  // namespace lint

#endif  // TEXTBALE_LINT_DRIFT_H_
