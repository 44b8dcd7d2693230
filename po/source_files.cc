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
  // Its strings would be taken as their escapes' text.
  if (head->escaped) {
    *status = report(path, 1,
                     "the source is written in PO's escapes (po-escapes on line 1), which "
                     "textbale-po does not read in this version");
    return false;
  }
  return true;
}

platform::File reread_file(const SourceFile& file) {
  return platform::is_copied(file.input) ? file.input.copy : file.input.file;
}

std::uint64_t reread_offset(const SourceFile& file, std::uint64_t offset) {
  return platform::is_copied(file.input) ? offset : file.input.start + offset;
}

bool read_string(const char* path, source::Reader* reader, const source::Head& head,
                 std::int32_t index, source::Line* string, std::uint64_t* offset, int* status) {
  source::Line line;
  const source::ReadStatus read = source::read_line(reader, &line);
  if (read == source::ReadStatus::kLine) {
    *offset = reader->consumed - line.length;
    *string = source::take_string(line);
    return true;
  }
  source::Failure failure{source::Fault::kNone, 0, index};
  source::fail_read(&failure, read, 3 + static_cast<long>(index), source::Fault::kFileEndsEarly);
  source::FaultMessage message;
  source::describe_fault(failure, path, head, &message);
  *status = report(path, failure.line, message.text);
  return false;
}

}  // namespace po
