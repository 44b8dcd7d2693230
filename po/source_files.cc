/*
 * Opens a string source, reads its head and hands out its strings line by line, keeping each one
 * findable for a second read. open_source comes first, then read_string once per string in file
 * order on the same reader. A source in escapes is gone through twice: the first pass stores the
 * decoded strings, the second serves read_string. Offsets count from where reading began, and the
 * reread and raw functions turn them into places in a file.
 */
#include "po/source_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "po/reporting.h"

namespace po {

bool open_reported_input(const char* path, std::uint64_t limit, platform::OpenedInput* opened) {
  platform::FileStatus file_status;
  platform::InputFailure failure;
  if (platform::open_input(path, limit, &opened->input, &file_status, &failure)) return true;
  if (failure.copying) {
    diagnostics::report_failed_action(kProgram, path, "copied to a temporary file",
                                      failure.system_error);
  } else {
    diagnostics::report_system_error(kProgram, path, failure.system_error);
  }
  return false;
}

namespace {

// Copies the strings of a source in escapes, decoded, each to its line's
// offset in a file of their own, and starts the reading again behind the
// head. A line that cannot be read is left for read_string to report.
bool decode_strings(const char* path, SourceFile* file, source::Reader* reader, source::Head* head,
                    int* status) {
  file->decoded = platform::open_temporary();
  if (file->decoded == platform::kNoFile) {
    diagnostics::report_failed_action(kProgram, path, "decoded to a temporary file", errno);
    *status = kFault;
    return false;
  }
  const std::uint64_t strings_start = reader->consumed;
  for (std::int32_t i = 0; i < head->string_count; ++i) {
    source::Line line;
    if (source::read_line(reader, &line) != source::ReadStatus::kLine) break;
    // The same sum as in read_string, whose offset must find the decoded bytes; a string that
    // decodes shorter than its line leaves a gap.
    const std::uint64_t offset = reader->consumed - line.length;
    source::Line string;
    source::Failure failure{source::Fault::kNone, 0, 0};
    if (!source::take_checked_escaped_string(line, true, 3 + static_cast<long>(i), &string,
                                             &failure)) {
      continue;
    }
    if (!platform::seek_to(file->decoded, offset) ||
        !platform::write_all(file->decoded, string.bytes, string.length)) {
      diagnostics::report_failed_action(kProgram, path, "decoded to a temporary file", errno);
      *status = kFault;
      return false;
    }
  }
  const platform::File again = platform::reread_input(&file->input);
  source::Failure failure{source::Fault::kNone, 0, 0};
  if (again == platform::kNoFile) {
    diagnostics::report_failed_action(kProgram, path, "read again", errno);
    *status = kFault;
    return false;
  }
  source::start_rereading(reader, again);
  // The second pass must stand where the first found string 0, or read_string's offsets would miss
  // the decoded strings. A head ending at byte 52 instead of 40 need not set errno, so EIO is
  // given.
  if (!source::read_head(reader, head, &failure) || reader->consumed != strings_start) {
    diagnostics::report_failed_action(kProgram, path, "read again", EIO);
    *status = kFault;
    return false;
  }
  return true;
}

}  // namespace

bool open_source(const char* path, SourceFile* file, source::Reader* reader, source::Head* head,
                 int* status) {
  if (!open_reported_input(path, source::kMaxSourceReadBytes, file)) {
    *status = kFault;
    return false;
  }
  source::start_reading(reader, &file->input);
  source::Failure failure{source::Fault::kNone, 0, 0};
  if (!source::read_head(reader, head, &failure)) {
    source::FaultMessage message;
    source::describe_fault(failure, path, *head, &message);
    *status = report(path, failure.line, message.text);
    return false;
  }
  return !head->escaped || decode_strings(path, file, reader, head, status);
}

platform::File raw_file(const SourceFile& file) {
  return platform::is_copied(file.input) ? file.input.copy : file.input.file;
}

// With input.start at 100, offset 20 lies at 120 in the opened file but at 20 in a copy, which
// begins with the first byte read.
std::uint64_t raw_offset(const SourceFile& file, std::uint64_t offset) {
  return platform::is_copied(file.input) ? offset : file.input.start + offset;
}

platform::File reread_file(const SourceFile& file) {
  return file.decoded != platform::kNoFile ? file.decoded : raw_file(file);
}

// The decoded file is laid out by plain offsets, so input.start is not added even when the source
// was not copied.
std::uint64_t reread_offset(const SourceFile& file, std::uint64_t offset) {
  return file.decoded != platform::kNoFile ? offset : raw_offset(file, offset);
}

bool read_string(const char* path, source::Reader* reader, const source::Head& head,
                 std::int32_t index, source::Line* string, std::uint64_t* offset, int* status) {
  source::Line line;
  const source::ReadStatus read = source::read_line(reader, &line);
  source::Failure failure{source::Fault::kNone, 0, index};
  if (read == source::ReadStatus::kLine) {
    *offset = reader->consumed - line.length;
    *string = source::take_string(line);
    // Decoding replaces the raw line in *string, while *offset stays the line's own. Both are
    // already set when decoding fails, so only the return value tells whether to use them.
    if (!head.escaped || source::take_checked_escaped_string(
                             line, true, 3 + static_cast<long>(index), string, &failure)) {
      return true;
    }
  } else {
    source::fail_read(&failure, read, 3 + static_cast<long>(index), source::Fault::kFileEndsEarly);
  }
  source::FaultMessage message;
  source::describe_fault(failure, path, head, &message);
  *status = report(path, failure.line, message.text);
  return false;
}

}  // namespace po
