// The source reader: turns the bytes of a string source file into a target
// name, a string count and strings.
//
// A string source file is text with CR LF line ends:
//   line 1          the target line: the path of the table file to write
//   line 2          the count line: how many string lines follow
//   lines 3 to 2+n  one string each, in table order
// The file is read in binary mode, front to back. A line read takes at most
// kMaxLineBytes bytes and stops just behind an LF or at the end of the file;
// any byte, NUL and Ctrl-Z included, is an ordinary byte to it.

#ifndef TEXTBALE_SOURCE_SOURCE_READER_H_
#define TEXTBALE_SOURCE_SOURCE_READER_H_

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "platform/input.h"
#include "textbale/string_table.h"

namespace source {

// The most bytes of the file one line read takes.
inline constexpr std::size_t kMaxLineBytes = 16383;

// The most bytes a string holds: those of a plain line, less its CR LF.
inline constexpr std::size_t kMaxStringBytes = kMaxLineBytes - 2;

// The most bytes of a line of a source written in escapes: each byte of
// the longest string as a four-byte escape ("\033"), and CR LF.
inline constexpr std::size_t kMaxEscapedLineBytes = 4 * kMaxStringBytes + 2;
static_assert(kMaxEscapedLineBytes <= 0xFFFF, "an escaped line's length fits 16 bits");

// The target-name buffer: at most kMaxTargetNameLength characters and a NUL.
inline constexpr std::size_t kMaxTargetNameLength = 255;
inline constexpr std::size_t kTargetNameSize = kMaxTargetNameLength + 1;

// Bytes read ahead of the lines handed out. A whole line always fits, so a
// line is handed out in place, never copied, and only the part of a line
// that a read cut off moves to the front before the next read.
inline constexpr std::size_t kReadBufferSize = 256 * 1024;
static_assert(kReadBufferSize > 2 * kMaxEscapedLineBytes);

// Bytes sit in the buffer at the same offset within a page as in the file,
// so that the system copies whole aligned pages; this much of the buffer
// may go unused for it.
inline constexpr std::size_t kPageSize = 4096;

// The most bytes that a reading of lines 1 to 2 + n of any source takes in,
// its read-ahead included: the bound of a copy of a source read once.
inline constexpr std::uint64_t kMaxSourceReadBytes =
    2 * kMaxLineBytes +
    static_cast<std::uint64_t>(string_table::kMaxStringCount) * kMaxEscapedLineBytes +
    kReadBufferSize + kPageSize;

// The white space of the target and count lines, whatever the locale:
// space, tab, LF, vertical tab, form feed and CR.
inline bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One line as read: its bytes, the LF that ended it included. The bytes
// are the caller's to change until the buffer is filled again.
struct Line {
  char* bytes;         // start of the line, inside the reader's buffer
  std::size_t length;  // bytes in the line
};

struct Reader {
  platform::Input* input;  // the string source file, copied as it is read where it must be
  platform::Input plain;   // the input of start_rereading
  std::size_t begin;       // first byte of buffer not yet handed out
  std::size_t end;         // one past the last byte read into buffer
  bool at_end;             // the file has given its last byte
  std::uint64_t consumed;  // bytes handed out as lines since the start
  std::uint64_t position;  // file offset of the next byte to read
  std::size_t line_limit;  // the most bytes of a line: kMaxLineBytes, or an escaped line's
  alignas(kPageSize) char buffer[kPageSize + kReadBufferSize];  // bytes read from the file
};

// Readies reader to take lines from input, from its file's present
// position on; an input that is copied is copied as far as the reader reads.
void start_reading(Reader* reader, platform::Input* input);

// Lets the lines behind line 1 of a source written in escapes be as long
// as kMaxEscapedLineBytes; start_reading and start_rereading bring the
// limit back to kMaxLineBytes.
inline void allow_escaped_lines(Reader* reader) { reader->line_limit = kMaxEscapedLineBytes; }

// Readies reader to take lines from file, from its present position on,
// with nothing copied: for reading a source again, from itself or its copy.
void start_rereading(Reader* reader, platform::File file);

enum class ReadStatus {
  kLine,         // a line was read
  kEndOfFile,    // the file has no more bytes
  kLineTooLong,  // kMaxLineBytes bytes with no LF among them, and more behind
  kReadFailed,   // the system reported an error reading the file
  kCopyFailed,   // writing the copy failed
  kBufferEmpty,  // take_buffered_line only: the next line needs fill_buffer first
};

// Reads the next line. The line stays valid until the next call.
ReadStatus read_line(Reader* reader, Line* line);

// The two halves of read_line, for a caller that keeps lines until it has
// used them: take_buffered_line hands out the next line from the bytes
// already read, or kBufferEmpty when it needs more; fill_buffer then moves
// what is left to the front of the buffer, which ends every line handed out
// before, and reads behind it. fill_buffer returns kLine when it has read.
ReadStatus take_buffered_line(Reader* reader, Line* line);
ReadStatus fill_buffer(Reader* reader);

// Hands out the next line whatever its length, as the bytes up to and
// including the next LF are dropped, but never more than most bytes: for a
// caller that counts lines it will not use. Returns kLine, kEndOfFile,
// kReadFailed or kCopyFailed.
ReadStatus skip_line(Reader* reader, std::uint64_t most);

enum class NameStatus {
  kOk,       // name holds the target name
  kMissing,  // no character of a name before the line's end or first NUL
  kTooLong,  // more than kMaxTargetNameLength characters
};

// The bytes of a line before its first NUL, which ends the text of the
// target and count lines.
std::size_t text_length(Line line);

// Takes the target name from the target line: the first run of characters
// that are not white space, in the line's text before its first NUL. White
// space is space, tab, LF, vertical tab, form feed and CR. name holds
// kTargetNameSize bytes and is NUL-terminated on success.
NameStatus take_target_name(Line line, char* name);

// The offset in the line one past the target name (or past the white space
// where there is none): where the text that the name ignores begins.
std::size_t target_name_end(Line line);

enum class CountStatus {
  kOk,          // count holds the string count
  kMissing,     // the line does not start with a number
  kOutOfRange,  // the number is outside 0 to the most strings a table holds
};

// Takes the string count from the count line: the integer at its start,
// after white space, with an optional sign; a leading 0x or 0X selects
// hexadecimal, a leading 0 octal, any other digit decimal, and the digits end
// at the first byte that is no digit of that base. The rest of the line is
// ignored. The range check is on the value as written.
CountStatus take_string_count(Line line, std::int32_t* count);

// How the count is written, for a caller that tells plain decimal from the
// forms that read otherwise than they look.
struct CountForm {
  unsigned base;       // 8 for a leading 0, 16 for 0x, else 10
  bool sign;           // a + or - stands before the number
  std::size_t first;   // offset of the number's first byte, its sign included
  std::size_t digits;  // offset of its first digit, behind any 0x
  std::size_t end;     // offset one past its last digit of base, out of range or not
};

// take_string_count, which also fills form; form is filled as far as the
// line goes when the count is missing.
CountStatus take_string_count(Line line, std::int32_t* count, CountForm* form);

// Cuts a string line to its string: the bytes before its first CR or NUL.
// A CR LF line end goes; an LF alone stays.
Line take_string(Line line);

// The string of a line whose string ends at a CR or NUL inside it: that
// byte may be overwritten with the string's NUL.
inline bool has_spare_byte(Line line, Line string) { return string.length < line.length; }

}  // namespace source

#endif  // TEXTBALE_SOURCE_SOURCE_READER_H_
