#include "lint/drift.h"

#include <initializer_list>

namespace lint {

namespace {

// Strings looked at from a mismatch on, to tell a drift from faults.
constexpr std::int32_t kWindow = 8;

// The farthest a drift is looked for.
constexpr std::int32_t kMostShift = 3;

// The most strings of a translation searched whole for the place where
// strings were inserted or removed: the search takes time with the square
// of the strings, and a longer file shows a drift as a run.
constexpr std::int32_t kMostGapStrings = 512;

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

// Mismatches of the translation's strings against the original's where
// the translation has -shift strings inserted at gap (removed, for a
// positive shift), telling matches counted into *telling.
std::int32_t gap_mismatches(const Marks& translation, const Marks& original, std::uint32_t plain,
                            std::int32_t gap, std::int32_t shift, std::int32_t* telling) {
  std::int32_t mismatches = 0;
  *telling = 0;
  for (std::int32_t i = 0; i < translation.count; ++i) {
    const std::int32_t j = i < gap ? i : i + shift;
    if (i >= gap && i < gap - shift) continue;  // an inserted string
    if (j < 0 || j >= original.count) continue;
    if (translation.marks[i] != original.marks[j]) {
      ++mismatches;
    } else if (translation.marks[i] != plain && i >= gap) {
      ++*telling;
    }
  }
  return mismatches;
}

// Where a translation whose count differs from the original's by a few
// strings likely has them inserted or removed: the place that leaves the
// fewest strings held against another's conversions.
bool find_count_gap(const Marks& translation, const Marks& original, std::uint32_t plain,
                    DriftRun* run) {
  const std::int32_t shift = original.count - translation.count;
  if (shift == 0 || shift > kMostShift || shift < -kMostShift) return false;
  std::int32_t telling = 0;
  const std::int32_t in_place =
      gap_mismatches(translation, original, plain, translation.count, shift, &telling);
  std::int32_t best = in_place;
  std::int32_t best_gap = -1;
  for (std::int32_t gap = 0; gap < translation.count; ++gap) {
    const std::int32_t mismatches =
        gap_mismatches(translation, original, plain, gap, shift, &telling);
    if (mismatches < best && telling > 0) {
      best = mismatches;
      best_gap = gap;
    }
  }
  if (best_gap < 0) return false;
  *run = DriftRun{best_gap, translation.count, shift, true};
  return true;
}

}  // namespace

void find_drift(const Marks& translation, const Marks& original, std::uint32_t plain,
                Drift* drift) {
  drift->count = 0;
  // A count that differs in a file small enough to search whole: the place
  // where strings were likely inserted or removed, in place of runs.
  DriftRun gap;
  if (translation.count <= kMostGapStrings && find_count_gap(translation, original, plain, &gap)) {
    drift->runs[drift->count++] = gap;
    return;
  }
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
    DriftRun run{i, i, found, false};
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
