#include "po/source_files.h"

#include <cstdio>

#include "po/commands.h"

namespace po {

bool open_source(const char* path, platform::File* file, source::Reader* reader, source::Head* head,
                 int* status) {
  *file = platform::open_for_reading(path);
  platform::FileStatus file_status;
  if (*file == platform::kNoFile || !platform::file_status(*file, &file_status) ||
      file_status.directory) {
    std::fprintf(stderr, "textbale-po: %s: cannot be opened\n", path);
    *status = kFault;
    return false;
  }
  source::start_reading(reader, *file, platform::kNoFile);
  source::Failure failure{source::Fault::kNone, 0, 0};
  if (!source::read_head(reader, head, &failure)) {
    source::FaultMessage message;
    source::describe_fault(failure, path, *head, &message);
    *status = report(path, failure.line, message.text);
    return false;
  }
  return true;
}

bool read_string(const char* path, source::Reader* reader, const source::Head& head,
                 std::int32_t index, source::Line* string, int* status) {
  source::Line line;
  const source::ReadStatus read = source::read_line(reader, &line);
  if (read == source::ReadStatus::kLine) {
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
