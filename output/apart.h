// Keeping a command's outputs off its inputs and off each other: before a
// command writes anything, each file it would write is compared, by the
// file's identity, with each file it reads and each other file it writes,
// so that no output takes the place of the original it reads, of the PO
// file it imports, or of another output, whatever names the command line
// gives them (links, ./, another folder's way there).

#ifndef TEXTBALE_OUTPUT_APART_H_
#define TEXTBALE_OUTPUT_APART_H_

#include <cstddef>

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

}  // namespace output

#endif  // TEXTBALE_OUTPUT_APART_H_
