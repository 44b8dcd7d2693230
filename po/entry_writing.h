// What template and export share with the writing of plurals: a source's
// strings in UTF-8, checked for what a PO file can carry, held against the
// original as msgfmt --check holds them, and read again.

#ifndef TEXTBALE_PO_ENTRY_WRITING_H_
#define TEXTBALE_PO_ENTRY_WRITING_H_

#include <cstddef>
#include <cstdint>

#include "po/commands.h"
#include "po/source_files.h"

namespace po {

// The files of a run, closed on every way out.
struct WriteFiles {
  SourceFile original;
  SourceFile translation;
  // Of a names file of gettext contexts, each string's key, its context
  // and text, where the original's are counted by key.
  platform::File keys = platform::kNoFile;
  WriteFiles() = default;
  WriteFiles(const WriteFiles&) = delete;
  WriteFiles& operator=(const WriteFiles&) = delete;
  ~WriteFiles() {
    if (keys != platform::kNoFile) platform::close_file(keys);
  }
};

// A string in UTF-8, converted from the sources' code page where one is
// given into buffer; reports at path's line and returns false where it
// does not convert.
bool in_utf8(const Request& request, WriteWork* work, const char* path, long line,
             source::Line* string, unsigned char* buffer, int* status);

// Whether a PO file, which is UTF-8, can carry string; reports at path's
// line where not.
bool check_carried(const char* path, long line, source::Line string, int* status);

// Whether a translation must be looked at before a program uses it, and
// why: so it is exported fuzzy, as msgfmt --check would refuse it, or as
// a %n it adds would make printf write to memory. A plural form that
// serves a single count (strict false) may leave the original's printf
// arguments out, as msgfmt allows it.
// Its printf conversions are held to the original's where c_format says
// the original is a C format.
const char* doubt(source::Line original, source::Line translation, bool c_format,
                  bool strict = true);

// Reads length bytes of a source again from offset into bytes.
bool read_again(const SourceFile& file, std::uint64_t offset, std::size_t length,
                unsigned char* bytes);

// Starts reading a source again from its start, in large reads.
bool read_from_start(const SourceFile& file, source::Reader* reader, source::Head* head);

// A copy of string, which the next read of its source overwrites, in bytes.
source::Line kept(source::Line string, unsigned char* bytes);

}  // namespace po

#endif  // TEXTBALE_PO_ENTRY_WRITING_H_
