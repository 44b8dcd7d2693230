#include "lint/drift.h"

#include <initializer_list>

namespace lint {

namespace {

// Strings looked at from a mismatch on, to tell a drift from faults.
constexpr std::int32_t kWindow = 8;

// The farthest a drift is looked for.
constexpr std::int32_t kMostShift = 3;

struct Tally {
  std::int32_t telling_matches;  // matches of strings with conversions or none at all
  std::int32_t mismatches;       // strings whose marks differ
};

// How the translation's strings from first on match the original's shift
// places away, over the window.
Tally tally(const Marks& translation, const Marks& original, std::uint32_t plain,
            std::int32_t first, std::int32_t shift) {
  Tally counted{0, 0};
  for (std::int32_t i = first; i < first + kWindow && i < translation.count; ++i) {
    const std::int32_t j = i + shift;
    if (j < 0 || j >= original.count) break;
    const std::uint32_t ours = translation.marks[i];
    if (ours != original.marks[j]) {
      ++counted.mismatches;
    } else if (ours != plain) {
      ++counted.telling_matches;
    }
  }
  return counted;
}

}  // namespace

void find_drift(const Marks& translation, const Marks& original, std::uint32_t plain,
                Drift* drift) {
  drift->count = 0;
  std::int32_t i = 0;
  while (i < translation.count && drift->count < kMaxDriftRuns) {
    if (i < original.count && translation.marks[i] == original.marks[i]) {
      ++i;
      continue;
    }
    // A mismatch: a drift explains the strings from here on, where faults
    // of single strings do not.
    const Tally here = tally(translation, original, plain, i, 0);
    std::int32_t found = 0;
    if (here.mismatches >= 2) {
      for (std::int32_t step = 1; step <= kMostShift && found == 0; ++step) {
        for (const std::int32_t shift : {step, -step}) {
          const Tally away = tally(translation, original, plain, i, shift);
          if (away.mismatches == 0 && away.telling_matches >= 2) {
            found = shift;
            break;
          }
        }
      }
    }
    if (found == 0) {
      ++i;
      continue;
    }
    DriftRun run{i, i, found};
    while (run.last < translation.count && run.last + found >= 0 &&
           run.last + found < original.count &&
           translation.marks[run.last] == original.marks[run.last + found]) {
      ++run.last;
    }
    drift->runs[drift->count++] = run;
    i = run.last;
  }
}

const DriftRun* drift_at(const Drift& drift, std::int32_t index) {
  for (std::size_t k = 0; k < drift.count; ++k) {
    if (index >= drift.runs[k].first && index < drift.runs[k].last) return &drift.runs[k];
  }
  return nullptr;
}

}  // namespace lint
