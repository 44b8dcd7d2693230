#include "po/source_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "po/commands.h"

namespace po {

bool open_source(const char* path, SourceFile* file, source::Reader* reader, source::Head* head,
                 int* status) {
  *file = SourceFile{platform::open_for_reading(path), platform::kNoFile, 0};
  platform::FileStatus file_status;
  if (file->file == platform::kNoFile || !platform::file_status(file->file, &file_status) ||
      file_status.directory) {
    const int reason = file->file == platform::kNoFile ? errno : EISDIR;
    diagnostics::report_system_error(kProgram, path, reason);
    *status = kFault;
    return false;
  }
  const std::int64_t position = platform::position_of(file->file);
  if (file_status.regular && position >= 0) {
    file->start = static_cast<std::uint64_t>(position);
  } else {
    file->copy = platform::open_temporary();
    if (file->copy == platform::kNoFile) {
      diagnostics::report_failed_action(kProgram, path, "copied to a temporary file", errno);
      *status = kFault;
      return false;
    }
  }
  source::start_reading(reader, file->file, file->copy);
  source::Failure failure{source::Fault::kNone, 0, 0};
  if (!source::read_head(reader, head, &failure)) {
    source::FaultMessage message;
    source::describe_fault(failure, path, *head, &message);
    *status = report(path, failure.line, message.text);
    return false;
  }
  return true;
}

void close_source(SourceFile* file) {
  if (file->file != platform::kNoFile) platform::close_file(file->file);
  if (file->copy != platform::kNoFile) platform::close_file(file->copy);
  file->file = platform::kNoFile;
  file->copy = platform::kNoFile;
}

platform::File reread_file(const SourceFile& file) {
  return file.copy != platform::kNoFile ? file.copy : file.file;
}

std::uint64_t reread_offset(const SourceFile& file, std::uint64_t offset) {
  return file.copy != platform::kNoFile ? offset : file.start + offset;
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
