// The build driver: one run of textbale, from its command line to its exit
// status.

#ifndef TEXTBALE_TOOL_BUILD_H_
#define TEXTBALE_TOOL_BUILD_H_

#include <cstdint>
#include <cstdio>

#include "source/source_reader.h"
#include "string_table/table_writer.h"

namespace tool {

// What stopped a run once the source file was open.
enum class Fault {
  kNone,
  kNoTargetName,           // line 1 holds no name
  kTargetNameTooLong,      // line 1 holds a name too long for its buffer
  kNoStringCount,          // line 2 is missing or does not start with a number
  kStringCountOutOfRange,  // line 2 holds a count no table can have
  kLineTooLong,            // a line does not fit one read
  kFileEndsEarly,          // fewer string lines than the count calls for
  kTargetIsSource,         // the table file is the source file itself
  kReadFailed,             // reading the source failed
  kWriteFailed,            // writing the table failed
};

// A stopped run: what stopped it and where.
struct Failure {
  Fault fault;                // what went wrong
  long line;                  // line of the source, counted from 1
  std::int32_t strings_read;  // string lines read when the file ended
};

// The whole state of a run, fixed in size; the caller gives it static
// storage.
struct Build {
  source::Reader reader;                      // the string source file
  string_table::Writer writer;                // the string table file
  char target_name[source::kTargetNameSize];  // from the target line
  std::int32_t string_count;                  // from the count line
};

// Reads the target line and the count line into build.
bool read_head(Build* build, Failure* failure);

// Reads the string_count string lines behind the head and, when write is
// set, adds each string to the table begun in build's writer.
bool read_strings(Build* build, bool write, Failure* failure);

// Runs textbale with its command line, printing messages to out. Returns
// the process exit status.
int run(int argc, char** argv, Build* build, std::FILE* out);

}  // namespace tool

#endif  // TEXTBALE_TOOL_BUILD_H_
