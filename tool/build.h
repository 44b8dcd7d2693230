// The build driver: one run of textbale, from its command line to its exit
// status.
//
// A run reads the source twice. The check pass reads every string line
// and records its length; nothing is written unless it passes. The build
// pass reads the lines again, confirms each against the record and writes
// the table. A source that cannot be read twice (a pipe) is copied into an
// unnamed temporary file in the check pass, and the build pass reads that.

#ifndef TEXTBALE_TOOL_BUILD_H_
#define TEXTBALE_TOOL_BUILD_H_

#include <cstdint>
#include <cstdio>

#include "source/source_faults.h"
#include "source/source_reader.h"
#include "string_table/table_writer.h"
#include "textbale/string_table.h"

namespace tool {

using source::Failure;
using source::Fault;

// The whole state of a run, fixed in size; the caller gives it static
// storage.
struct Build {
  source::Reader reader;                                        // the string source file
  string_table::Writer writer;                                  // the string table file
  source::Head head;                                            // target name, string count
  std::uint16_t line_lengths[string_table::kMaxStringCount];    // check pass: each string line
  std::uint16_t string_lengths[string_table::kMaxStringCount];  // check pass: each string
  // Called between the two passes with the source's path when set; lets a
  // test change the source where a user's editor might.
  void (*between_passes)(const char* source_path);
};

// The check pass: reads the string_count string lines behind the head and
// records each one's length and its string's length.
bool check_strings(Build* build, Failure* failure);

// The build pass: reads the string lines again, from the reader as started
// again behind the head; confirms that each line is as long as the check
// pass recorded and that its string ends where it ended then, and adds the
// string to the table begun in build's writer.
bool write_strings(Build* build, Failure* failure);

// Runs textbale with its command line, printing messages to out. Returns
// the process exit status.
int run(int argc, char** argv, Build* build, std::FILE* out);

}  // namespace tool

#endif  // TEXTBALE_TOOL_BUILD_H_
