// What can stop a build at its source, and the message that says so:
// shared by textbale, which stops at the first, and by textbale-lint,
// which finds the same faults the same way.

#ifndef TEXTBALE_SOURCE_SOURCE_FAULTS_H_
#define TEXTBALE_SOURCE_SOURCE_FAULTS_H_

#include <cstddef>
#include <cstdint>

#include "source/escaped_strings.h"
#include "source/source_reader.h"

namespace source {

enum class Fault {
  kNone,
  kSourceNotOpened,        // the source cannot be opened, or is a directory
  kNoTargetName,           // line 1 holds no name
  kTargetNameTooLong,      // line 1 holds a name too long for its buffer
  kNoStringCount,          // line 2 is missing or does not start with a number
  kStringCountOutOfRange,  // line 2 holds a count no table can have
  kTargetNotOpened,        // the table file cannot be opened for reading and writing
  kTargetIsSource,         // the table file is the source file itself
  kLineTooLong,            // a line does not fit one read
  kFileEndsEarly,          // fewer string lines than the count calls for
  kReadFailed,             // reading the source failed
  kCopyFailed,             // copying a pipe's bytes to a temporary file failed
  kSourceChanged,          // the build pass did not read what the check pass read
  kWriteFailed,            // writing the table failed
  kUnknownEscape,          // an escaped source's string holds an escape gettext does not know
  kNulInString,            // an escaped source's string stands for a NUL
  kBreakInString,          // an escaped source's string line holds a CR of its own
  kStringTooLong,          // an escaped source's string stands for more bytes than a string holds
};

// A fault and where it is.
struct Failure {
  Fault fault;                // what went wrong
  long line;                  // line of the source, counted from 1
  std::int32_t strings_read;  // string lines read when the file ended
  std::size_t column = 0;     // an escaped string's fault: its byte in the line, from 1
  char escape[3] = {};        // an unknown escape: its backslash and letter
};

// What the target line and the count line give.
struct Head {
  char target_name[kTargetNameSize];  // from the target line
  std::int32_t string_count;          // from the count line
  bool escaped;                       // line 1 declares the strings written in escapes
};

// Reads the target line and the count line into head; behind the head of
// a source written in escapes, the reader takes their longer lines.
bool read_head(Reader* reader, Head* head, Failure* failure);

// Reads the string lines that head's count calls for, as textbale reads
// them, and no further. Returns false with failure filled at the first
// fault (a file that ends early, a line too long for one read).
bool read_string_lines(Reader* reader, const Head& head, Failure* failure);

// Fills failure for a read of line that gave no line; at_end is the fault
// of a file that ended there. Returns false, for the caller to return.
bool fail_read(Failure* failure, ReadStatus status, long line, Fault at_end);

// Fills failure. Returns false, for the caller to return.
bool fail(Failure* failure, Fault fault, long line);

// Reads the string of an escaped source's line, as take_escaped_string
// does, and checks it against a string's limit. Returns false with
// failure filled at a fault.
bool take_checked_escaped_string(Line line, bool rewrite, long line_number, Line* string,
                                 Failure* failure);

// The first line of the message for a fault, without its line end.
struct FaultMessage {
  bool at_line;    // printed as SOURCE:LINE: text
  char text[400];  // what is wrong
};
void describe_fault(const Failure& failure, const char* source_path, const Head& head,
                    FaultMessage* message);

}  // namespace source

#endif  // TEXTBALE_SOURCE_SOURCE_FAULTS_H_
