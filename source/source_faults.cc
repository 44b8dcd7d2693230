/*
 * Reads the head and the string lines of a source, and turns whatever stops that into a Failure
 * and then into message text. read_head comes first, since its count says how many string lines to
 * read and its escaped flag sets how long they may be. Failing paths end in fail, whose false the
 * callers hand straight back. describe_fault needs the same Head again, because some messages
 * quote its target name, its count or the line limit it implies.
 */
#include "source/source_faults.h"

#include <cstdio>

#include "textbale/string_table.h"

namespace source {

bool read_string_lines(Reader* reader, const Head& head, Failure* failure) {
  for (std::int32_t index = 0; index < head.string_count; ++index) {
    Line line;
    const ReadStatus status = read_line(reader, &line);
    if (status != ReadStatus::kLine) {
      failure->strings_read = index;
      return fail_read(failure, status, 3 + static_cast<long>(index), Fault::kFileEndsEarly);
    }
  }
  return true;
}

// Leaves strings_read, column and escape alone, so a caller can fill those first.
bool fail(Failure* failure, Fault fault, long line) {
  failure->fault = fault;
  failure->line = line;
  return false;
}

bool fail_read(Failure* failure, ReadStatus status, long line, Fault at_end) {
  switch (status) {
    case ReadStatus::kLineTooLong:
      return fail(failure, Fault::kLineTooLong, line);
    case ReadStatus::kReadFailed:
      return fail(failure, Fault::kReadFailed, line);
    case ReadStatus::kCopyFailed:
      return fail(failure, Fault::kCopyFailed, line);
    // read_line refills the buffer itself and the callers here go on at kLine, so what arrives
    // from them is the end of the file.
    case ReadStatus::kEndOfFile:
    case ReadStatus::kLine:
    case ReadStatus::kBufferEmpty:
      break;
  }
  return fail(failure, at_end, line);
}

bool take_checked_escaped_string(Line line, bool rewrite, long line_number, Line* string,
                                 Failure* failure) {
  text::EscapeError error;
  if (take_escaped_string(line, rewrite, string, &error)) {
    // The limit is on the bytes the string stands for, not on those written: 16381 bytes, each
    // written as a four-byte escape, take 65524 bytes of the line and still pass.
    if (string->length <= kMaxStringBytes) return true;
    return fail(failure, Fault::kStringTooLong, line_number);
  }
  // The offset counts from 0 and the column from 1, so offset 4 is reported as byte 5.
  failure->column = error.offset + 1;
  switch (error.fault) {
    // Both kinds share one fault; a 0 in escape[1] tells describe_fault that no letter followed
    // the backslash.
    case text::EscapeFault::kUnknownEscape:
    case text::EscapeFault::kBackslashAtEnd:
      failure->escape[0] = '\\';
      failure->escape[1] =
          error.fault == text::EscapeFault::kUnknownEscape ? line.bytes[error.offset + 1] : 0;
      return fail(failure, Fault::kUnknownEscape, line_number);
    case text::EscapeFault::kNul:
      return fail(failure, Fault::kNulInString, line_number);
    case text::EscapeFault::kCarriageReturn:
    case text::EscapeFault::kLineFeed:
    case text::EscapeFault::kNone:
      break;
  }
  return fail(failure, Fault::kBreakInString, line_number);
}

bool read_head(Reader* reader, Head* head, Failure* failure) {
  Line line;
  ReadStatus status = read_line(reader, &line);
  if (status != ReadStatus::kLine) return fail_read(failure, status, 1, Fault::kNoTargetName);
  // Taken now, along with the name, because the next read_line may move the buffer under line.
  head->escaped = declares_escapes(line);
  switch (take_target_name(line, head->target_name)) {
    case NameStatus::kOk:
      break;
    case NameStatus::kMissing:
      return fail(failure, Fault::kNoTargetName, 1);
    case NameStatus::kTooLong:
      return fail(failure, Fault::kTargetNameTooLong, 1);
  }

  status = read_line(reader, &line);
  if (status != ReadStatus::kLine) return fail_read(failure, status, 2, Fault::kNoStringCount);
  switch (take_string_count(line, &head->string_count)) {
    case CountStatus::kOk:
      break;
    case CountStatus::kMissing:
      return fail(failure, Fault::kNoStringCount, 2);
    case CountStatus::kOutOfRange:
      return fail(failure, Fault::kStringCountOutOfRange, 2);
  }
  if (head->escaped) allow_escaped_lines(reader);
  return true;
}

void describe_fault(const Failure& failure, const char* source_path, const Head& head,
                    FaultMessage* message) {
  char* text = message->text;
  // Measured on the array member, since sizeof text would give the size of a pointer; snprintf
  // cuts a message that long paths make too long.
  const std::size_t size = sizeof message->text;
  message->at_line = true;
  switch (failure.fault) {
    case Fault::kNone:
      text[0] = 0;
      break;
    case Fault::kSourceNotOpened:
      message->at_line = false;
      std::snprintf(text, size, "Couldn't open %s for input", source_path);
      break;
    case Fault::kNoTargetName:
      std::snprintf(text, size, "no target name");
      break;
    case Fault::kTargetNameTooLong:
      std::snprintf(text, size, "target name longer than %zu characters", kMaxTargetNameLength);
      break;
    case Fault::kNoStringCount:
      std::snprintf(text, size, "no string count");
      break;
    case Fault::kStringCountOutOfRange:
      std::snprintf(text, size, "string count must be 0 to %ld",
                    static_cast<long>(string_table::kMaxStringCount));
      break;
    case Fault::kTargetNotOpened:
      message->at_line = false;
      std::snprintf(text, size, "Couldn't open %s to write", head.target_name);
      break;
    case Fault::kTargetIsSource:
      std::snprintf(text, size, "target is the source file itself");
      break;
    case Fault::kLineTooLong:
      std::snprintf(text, size, "line longer than %zu bytes",
                    head.escaped && failure.line > 2 ? kMaxEscapedLineBytes : kMaxLineBytes);
      break;
    case Fault::kFileEndsEarly:
      std::snprintf(text, size, "file ends after %ld of %ld strings",
                    static_cast<long>(failure.strings_read), static_cast<long>(head.string_count));
      break;
    case Fault::kReadFailed:
      message->at_line = false;
      std::snprintf(text, size, "Couldn't read %s", source_path);
      break;
    case Fault::kCopyFailed:
      message->at_line = false;
      std::snprintf(text, size, "Couldn't copy %s to a temporary file", source_path);
      break;
    case Fault::kSourceChanged:
      std::snprintf(text, size, "file changed while it was read");
      break;
    case Fault::kWriteFailed:
      message->at_line = false;
      std::snprintf(text, size, "Couldn't write %s", head.target_name);
      break;
    case Fault::kUnknownEscape:
      if (failure.escape[1] == 0) {
        // The four backslashes in the format print as two, which is what the translator has to
        // type.
        std::snprintf(text, size, "a backslash ends the string at byte %zu: write \\\\ for one",
                      failure.column);
      } else {
        std::snprintf(text, size, "unknown escape %s at byte %zu: write \\\\ for a backslash",
                      failure.escape, failure.column);
      }
      break;
    case Fault::kNulInString:
      std::snprintf(text, size, "a NUL at byte %zu: no string can hold one", failure.column);
      break;
    case Fault::kBreakInString:
      std::snprintf(text, size,
                    "a line break inside the string at byte %zu: write it as \\r or \\n",
                    failure.column);
      break;
    case Fault::kStringTooLong:
      std::snprintf(text, size, "string longer than %zu bytes", kMaxStringBytes);
      break;
  }
}

}  // namespace source
