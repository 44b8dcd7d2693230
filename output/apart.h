// Keeping a command's outputs off its inputs and off each other: before a
// command writes anything, each file it would write is compared, by the
// file's identity, with each file it reads and each other file it writes,
// so that no output takes the place of the original it reads, of the PO
// file it imports, or of another output, whatever names the command line
// gives them (links, ./, another folder's way there). Where each output
// goes is found once, and that place is the one held apart and written.

#ifndef TEXTBALE_OUTPUT_APART_H_
#define TEXTBALE_OUTPUT_APART_H_

#include <cstddef>

#include "platform/file_replacement.h"

namespace output {

// A file of a command, as its command line names it.
struct NamedFile {
  const char* path;  // as given; of an output, nullptr for standard output
  const char* role;  // how a message names it: "the original", "-o", "--lines"
};

// The most files of one command.
inline constexpr std::size_t kMaxNamedFiles = 16;

// Whether no output is one of the inputs or another output: an output that
// exists by its own identity, after links; one that does not exist yet by
// its folder's identity and its name. Standard output counts where it is a
// regular file. An input whose path is nullptr (an option not given) is
// passed by, as is one that does not exist, which the command reports
// itself; a caller lists only the outputs it writes. At the first clash, reports "PROGRAM: ROLE
// PATH is ROLE PATH itself: nothing is written" and returns false.
bool outputs_apart(const char* program, const NamedFile* inputs, std::size_t input_count,
                   const NamedFile* outputs, std::size_t output_count);

void release_places(platform::OutputPlace* places, std::size_t count);

// The most files one command writes: -o and --lines.
inline constexpr std::size_t kMaxOutputs = 2;

// The places of a command's outputs, in the order named, released on every
// way out of the scope that holds them.
struct HeldPlaces {
  platform::OutputPlace places[kMaxOutputs];
  std::size_t count = 0;
  HeldPlaces() = default;
  HeldPlaces(const HeldPlaces&) = delete;
  HeldPlaces& operator=(const HeldPlaces&) = delete;
  ~HeldPlaces() { release_places(places, count); }
};

// Finds the place of each output once (at most kMaxOutputs), refuses one
// that no output is written to as check_output_path does, and holds the
// places apart as outputs_apart does. A command writes each output to its
// place: a link changed after this cannot move it onto an input. Returns
// false when it reported.
bool place_outputs(const char* program, const NamedFile* inputs, std::size_t input_count,
                   const NamedFile* outputs, std::size_t output_count, HeldPlaces* held);

}  // namespace output

#endif  // TEXTBALE_OUTPUT_APART_H_
