#include "platform/input.h"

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

std::int64_t read_input(Input* input, void* buffer, std::size_t size) {
  if (input->copy != kNoFile && input->copied >= input->limit) {
    // One byte more tells an input that ends at the bound from a longer one.
    unsigned char more;
    const std::int64_t got = read_some(input->file, &more, 1);
    return got == 0 ? 0 : got < 0 ? -1 : kInputTooLong;
  }
  if (input->copy != kNoFile && size > input->limit - input->copied) {
    size = static_cast<std::size_t>(input->limit - input->copied);
  }
  const std::int64_t got = read_some(input->file, buffer, size);
  if (got <= 0 || input->copy == kNoFile) return got;
  if (!write_all(input->copy, buffer, static_cast<std::size_t>(got))) return -1;
  input->copied += static_cast<std::uint64_t>(got);
  return got;
}

File reread_input(Input* input) {
  const File again = input->copy != kNoFile ? input->copy : input->file;
  const std::uint64_t from = input->copy != kNoFile ? 0 : input->start;
  return seek_to(again, from) ? again : kNoFile;
}

void close_input(Input* input) {
  if (input->copy != kNoFile) close_file(input->copy);
  input->copy = kNoFile;
}

}  // namespace platform
