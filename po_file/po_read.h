// Reading PO files as msgfmt reads them: entries of comments, an optional
// msgctxt, msgid and msgstr, each string in gettext's C escapes on one line
// or continued on the lines below, beside its keyword or below it, keywords
// one to a line or several; CR LF or LF line ends; obsolete (#~) entries
// read as entries of their own; previous strings (#|) read past, obsolete
// as their entry is; domain directives noted and passed.
// What msgfmt refuses is refused, with its line: an unknown escape, a
// comment inside an entry, a context separator in a key, bytes that are no
// text in the header's charset, plural forms whose indices do not count
// up from 0. A file is read in fixed memory, entry by entry, lines of any
// length among them, and any entry can be read again from where it starts.

#ifndef TEXTBALE_PO_FILE_PO_READ_H_
#define TEXTBALE_PO_FILE_PO_READ_H_

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "platform/input.h"
#include "textbale/plural_rule.h"

namespace po {

// The longest string an entry may hold, unescaped: a source line holds at
// most 16381 bytes of a string, and a context is short.
inline constexpr std::size_t kMaxString = 16384;

// A string of an entry, unescaped.
struct PoString {
  std::size_t length;               // bytes held
  bool too_long;                    // more than kMaxString were given, the first of them held
  std::size_t given;                // of a string not kept: bytes the file gave
  bool begins_lf;                   // of a string not kept: its first byte is an LF
  bool ends_lf;                     // of a string not kept: its last byte is an LF
  unsigned char bytes[kMaxString];  // the string
};

// What a string's line ends are, kept or not.
inline bool has_bytes(const PoString& string) { return string.length > 0 || string.given > 0; }
inline bool begins_with_lf(const PoString& string) {
  return string.length > 0 ? string.bytes[0] == '\n' : string.begins_lf;
}
inline bool ends_with_lf(const PoString& string) {
  return string.length > 0 ? string.bytes[string.length - 1] == '\n' : string.ends_lf;
}

// The forms of a plural entry kept, msgstr[0] to msgstr[5]: as many as a
// table's plural holds.
inline constexpr std::size_t kMaxKeptForms = string_table::kPluralSlots;

// One entry of a PO file.
struct Entry {
  long line;                                // the line of its first keyword
  std::uint64_t offset;                     // file offset where the entry starts, comments included
  long first_line;                          // the line at that offset
  bool obsolete;                            // a #~ entry, which no string takes
  bool fuzzy;                               // flagged fuzzy
  bool has_context;                         // with a msgctxt
  bool plural;                              // with a msgid_plural or msgstr[N]
  bool has_string;                          // with a msgstr
  std::uint32_t forms;                      // of a plural: its msgstr[N], N from 0 up
  PoString context;                         // msgctxt
  PoString id;                              // msgid
  PoString plural_id;                       // msgid_plural
  PoString string;                          // msgstr, or msgstr[0]
  PoString later_forms[kMaxKeptForms - 1];  // msgstr[1] on, as many as are kept
  long form_lines[kMaxKeptForms];           // the line of each msgstr[N] kept, of its forms
  PoString skipped;                         // a form past those kept, read and dropped
};

// Form k of an entry, k below kMaxKeptForms: msgstr[k], or msgstr for 0.
inline const PoString& entry_form(const Entry& entry, std::size_t k) {
  return k == 0 ? entry.string : entry.later_forms[k - 1];
}

// The most bytes of a PO file copied from a pipe, a FIFO or a device.
inline constexpr std::uint64_t kMaxCopiedPo = std::uint64_t{4} << 30;

// Bytes of a PO file read ahead; a longer line is read in pieces of this,
// its bytes passed as they are read.
inline constexpr std::size_t kReadSize = 256 * 1024;

// What the bytes of a file's strings must be, as its header's charset says.
enum class TextCheck {
  kNone,   // no header, or a charset that converts them
  kUtf8,   // UTF-8
  kAscii,  // ASCII: no byte above 0x7F
  // Charsets whose characters of two bytes may end in a quote or a
  // backslash, read by characters as msgfmt reads them: Shift_JIS, whose
  // first bytes are 0x81 to 0x9F and 0xE0 to 0xFC, and the others (Big5,
  // GBK, GB18030, JOHAB), whose first bytes are 0x81 to 0xFE.
  kShiftJis,
  kDoubleByte,
};

// Whether strings in a file of check are read character by character.
inline bool reads_by_characters(TextCheck check) {
  return check == TextCheck::kShiftJis || check == TextCheck::kDoubleByte;
}

struct PoReader {
  platform::File file;     // the PO file, which can be read again
  platform::Input* input;  // or, for a first reading, the input that copies it
  bool positioned;         // file is read where the reader stands, its own position untouched
  std::uint64_t position;  // file offset of buffer[0]
  std::size_t begin;       // first byte of buffer not yet read
  std::size_t end;         // one past the last byte in buffer
  bool at_end;             // the file has given its last byte
  long line;               // lines read so far
  bool keys_only;          // msgstr strings are checked, not kept, but the header's
  TextCheck check;         // what the bytes of strings must be
  // The line of a domain directive read, which a table, one catalog,
  // cannot follow; the reader's user warns of it and sets it back to 0.
  // Of two read before then, the first is noted.
  long domain_line;
  std::size_t peeked_next;  // where the line peeked last ends, its LF passed
  // Of a line longer than the buffer, whose first bytes may have been
  // passed before its text: where it starts, and whether a #~ was passed.
  bool in_line;              // begin is inside a line, not at its start
  std::uint64_t line_start;  // then: the file offset of the line's first byte
  bool line_obsolete;        // then: the line's #~ has been passed
  char buffer[kReadSize];    // bytes read ahead
};

// Why a PO file is refused.
struct PoError {
  long line;       // where
  char what[200];  // what is wrong, as a sentence without a full stop
};

// Starts reading file from offset, which is at line line + 1.
void start_po_reading(PoReader* reader, platform::File file, std::uint64_t offset, long line);

// Starts reading file from offset as start_po_reading does, without ever
// moving the file's position: for reading entries again while another
// reader goes through the same file.
void start_po_reading_at(PoReader* reader, platform::File file, std::uint64_t offset, long line);

// Starts reading input from its start, for a first reading that copies a
// PO file which cannot be read again; it cannot seek.
void start_po_input(PoReader* reader, platform::Input* input);

// Goes on reading from offset, at line line + 1, of the file being read:
// within the bytes read ahead where it lies there, so that entries read in
// the file's order read it once.
void seek_po_reading(PoReader* reader, std::uint64_t offset, long line);

enum class EntryStatus {
  kEntry,  // entry holds the next entry
  kEnd,    // the file holds no more
  kError,  // error says what is wrong
};

// Reads the next entry.
EntryStatus read_entry(PoReader* reader, Entry* entry, PoError* error);

}  // namespace po

#endif  // TEXTBALE_PO_FILE_PO_READ_H_
