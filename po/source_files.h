// The string source files that textbale-po's commands read: opened with
// their head read, and their strings read one by one, each fault reported
// in textbale's words at its line.

#ifndef TEXTBALE_PO_SOURCE_FILES_H_
#define TEXTBALE_PO_SOURCE_FILES_H_

#include <cstdint>

#include "platform/file.h"
#include "source/source_faults.h"
#include "source/source_reader.h"

namespace po {

// Opens the source at path into reader and reads its head. Reports a fault
// and returns false, with *status set, when it cannot; *file is then to be
// closed when it is not kNoFile.
bool open_source(const char* path, platform::File* file, source::Reader* reader, source::Head* head,
                 int* status);

// Reads string index of the source into *string. Reports a fault and
// returns false, with *status set, when the line cannot be read.
bool read_string(const char* path, source::Reader* reader, const source::Head& head,
                 std::int32_t index, source::Line* string, int* status);

}  // namespace po

#endif  // TEXTBALE_PO_SOURCE_FILES_H_
