// The comments of a PO entry that its reading passes by: the extracted
// comments (#.), which adopting makes a string's note, and the flags (#,)
// that say whether it is a C format.

#ifndef TEXTBALE_PO_ENTRY_COMMENTS_H_
#define TEXTBALE_PO_ENTRY_COMMENTS_H_

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "po_file/po_read.h"
#include "source/names_file.h"
#include "source/source_reader.h"

namespace po {

// What an entry's comments say.
struct EntryComments {
  std::size_t note_length;                 // the #. lines' text, joined by LF
  bool note_cut;                           // more than the note holds
  source::FormatFlag flag;                 // c-format, no-c-format or neither
  char note[source::kMaxStringBytes + 1];  // the text, NUL-terminated
};

// Reads the comments of entry again from file, whose reading began at
// start: the lines from where the entry starts to its first keyword.
// Returns false where the file cannot be read.
bool read_entry_comments(platform::File file, std::uint64_t start, const Entry& entry,
                         EntryComments* comments);

}  // namespace po

#endif  // TEXTBALE_PO_ENTRY_COMMENTS_H_
