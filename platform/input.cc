/*
 * Lets one input be read twice: start_input either notes where a regular file stands or makes a
 * temporary copy for anything else, and read_input fills that copy as it goes. Whether copy is
 * kNoFile is the test that the later calls branch on. reread_input moves the position of the
 * descriptor it returns, so for a regular file the first reading has to be over by then.
 */
#include "platform/input.h"

#include <cerrno>

namespace platform {

bool start_input(Input* input, File file, std::uint64_t limit) {
  *input = Input{file, kNoFile, 0, 0, limit};
  FileStatus status;
  const std::int64_t position = position_of(file);
  if (file_status(file, &status) && status.regular && position >= 0) {
    input->start = static_cast<std::uint64_t>(position);
    return true;
  }
  input->copy = open_temporary();
  return input->copy != kNoFile;
}

void start_plain_input(Input* input, File file) { *input = Input{file, kNoFile, 0, 0, 0}; }

bool open_input(const char* path, std::uint64_t limit, Input* input, FileStatus* status,
                InputFailure* failure) {
  *input = Input{kNoFile, kNoFile, 0, 0, limit};
  *failure = InputFailure{0, false};
  const File file = open_for_reading(path);
  if (file == kNoFile) {
    failure->system_error = errno;
    return false;
  }
  // Some systems open a folder for reading; it is still no input.
  const bool known = file_status(file, status);
  if (!known || status->directory) {
    failure->system_error = known ? EISDIR : errno;
    close_file(file);
    return false;
  }
  if (!start_input(input, file, limit)) {
    *failure = InputFailure{errno, true};
    close_file(file);
    *input = Input{kNoFile, kNoFile, 0, 0, limit};
    return false;
  }
  return true;
}

std::int64_t read_input(Input* input, void* buffer, std::size_t size) {
  if (input->copy != kNoFile && input->copied >= input->limit) {
    // One byte more tells an input that ends at the bound from a longer one.
    unsigned char more;
    const std::int64_t got = read_some(input->file, &more, 1);
    return got == 0 ? 0 : got < 0 ? -1 : kInputTooLong;
  }
  if (input->copy != kNoFile && size > input->limit - input->copied) {
    // With a limit of 10 and 8 bytes copied, a request for 4096 is cut to 2; the next call then
    // takes the branch above.
    size = static_cast<std::size_t>(input->limit - input->copied);
  }
  const std::int64_t got = read_some(input->file, buffer, size);
  if (got <= 0 || input->copy == kNoFile) return got;
  // Bytes are reported to the caller only once the copy has them, so the second reading does not
  // lack what the first one saw.
  if (!write_all(input->copy, buffer, static_cast<std::size_t>(got))) return kInputCopyFailed;
  input->copied += static_cast<std::uint64_t>(got);
  return got;
}

File reread_input(const Input* input, std::uint64_t offset) {
  const File again = input->copy != kNoFile ? input->copy : input->file;
  // A file started at position 100 and reread at offset 20 seeks to 120; a copy begins with the
  // first byte read, so there the offset alone is enough.
  const std::uint64_t from = input->copy != kNoFile ? 0 : input->start;
  return seek_to(again, from + offset) ? again : kNoFile;
}

void close_input(Input* input) {
  if (input->copy != kNoFile) close_file(input->copy);
  input->copy = kNoFile;
}

void close_opened_input(Input* input) {
  close_input(input);
  if (input->file != kNoFile) close_file(input->file);
  input->file = kNoFile;
}

}  // namespace platform
