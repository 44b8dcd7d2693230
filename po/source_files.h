// The string source files that textbale-po's commands read: opened with
// their head read, and their strings read one by one, each fault reported
// in textbale's words at its line. A string can be read again where it
// lies: a source that is no regular file is copied as it is read.

#ifndef TEXTBALE_PO_SOURCE_FILES_H_
#define TEXTBALE_PO_SOURCE_FILES_H_

#include <cstdint>

#include "platform/file.h"
#include "source/source_faults.h"
#include "source/source_reader.h"

namespace po {

// A source as opened: read again where it lies, or from its copy; closed
// with its holder on every way out. The strings of a source in PO's
// escapes are read again from a file of their decoded bytes, each at its
// line's offset, which no decoded string passes.
struct SourceFile : platform::OpenedInput {
  platform::File decoded = platform::kNoFile;  // a source in escapes: its strings decoded
  SourceFile() = default;
  ~SourceFile() {
    if (decoded != platform::kNoFile) platform::close_file(decoded);
  }
};

// Opens path as a re-readable input whose copy holds at most limit bytes;
// reports why and returns false when it cannot.
bool open_reported_input(const char* path, std::uint64_t limit, platform::OpenedInput* opened);

// Opens the source at path into reader and reads its head. Reports a fault
// and returns false, with *status set, when it cannot; the holder then
// closes what was opened.
bool open_source(const char* path, SourceFile* file, source::Reader* reader, source::Head* head,
                 int* status);

// The file that the source's strings are read again from, and where in it
// a string lies that read_string found at offset.
platform::File reread_file(const SourceFile& file);
std::uint64_t reread_offset(const SourceFile& file, std::uint64_t offset);

// The file that the source's own bytes are read again from, and where in
// it the byte at offset lies: for its lines as they stand, line 1 among
// them.
platform::File raw_file(const SourceFile& file);
std::uint64_t raw_offset(const SourceFile& file, std::uint64_t offset);

// Reads string index of the source into *string, and where it lies, from
// where reading began, into *offset; a string in escapes is decoded in its
// line. Reports a fault and returns false, with *status set, when the line
// cannot be read.
bool read_string(const char* path, source::Reader* reader, const source::Head& head,
                 std::int32_t index, source::Line* string, std::uint64_t* offset, int* status);

}  // namespace po

#endif  // TEXTBALE_PO_SOURCE_FILES_H_
