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

struct SourceFile {
  platform::File file;  // the source as opened, or kNoFile
  platform::File copy;  // a copy of what was read, for a source that cannot be read again
  std::uint64_t start;  // where reading began in the file
};

// Opens the source at path into reader and reads its head. Reports a fault
// and returns false, with *status set, when it cannot; close_source then
// closes what was opened.
bool open_source(const char* path, SourceFile* file, source::Reader* reader, source::Head* head,
                 int* status);

void close_source(SourceFile* file);

// The file that the source's strings are read again from, and where in it
// a string lies that read_string found at offset.
platform::File reread_file(const SourceFile& file);
std::uint64_t reread_offset(const SourceFile& file, std::uint64_t offset);

// Reads string index of the source into *string, and where it lies, from
// where reading began, into *offset. Reports a fault and returns false,
// with *status set, when the line cannot be read.
bool read_string(const char* path, source::Reader* reader, const source::Head& head,
                 std::int32_t index, source::Line* string, std::uint64_t* offset, int* status);

}  // namespace po

#endif  // TEXTBALE_PO_SOURCE_FILES_H_
