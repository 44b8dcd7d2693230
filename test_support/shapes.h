// Test support: lists of strings whose shape changes as they go, so that a
// build crosses every fixed limit of its path (the writer's pieces and
// staging area, the reader's buffer, the longest line) from many sides.

#ifndef TEXTBALE_TEST_SUPPORT_SHAPES_H_
#define TEXTBALE_TEST_SUPPORT_SHAPES_H_

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

// The source the user reported: 512 pairs of a 1-byte and a 256-byte
// string, "z", eight 127-byte strings, "q". The list of pieces fills while
// "z" is being staged.
std::vector<std::string> pieces_fill_while_staging();

// count strings of bytes other than NUL, CR and LF, none longer than
// longest, made by seed in phases: short and long alternating, tiny and
// long pairs, runs of short strings between long ones, runs of the longer
// short strings, and every length at and around the limits of the build
// path.
std::vector<std::string> shaped_strings(unsigned seed, std::size_t count, std::size_t longest);

}  // namespace test_support

#endif  // TEXTBALE_TEST_SUPPORT_SHAPES_H_
