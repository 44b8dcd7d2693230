#include "dump/table_input.h"

#include <cerrno>
#include <cstring>

#include "platform/file.h"

namespace dump {

namespace {

// The most bytes of a table: its header and the largest block.
constexpr std::uint64_t kMaxTableBytes = string_table::kHeaderSize + 0xFFFFFFFFull;

bool fail(InputError* error, const char* what, int system_error) {
  error->bad_table = false;
  if (system_error != 0) {
    std::snprintf(error->what, sizeof error->what, "%s: %s", what, std::strerror(system_error));
  } else {
    std::snprintf(error->what, sizeof error->what, "%s", what);
  }
  return false;
}

bool fail_at(string_table::TableError* error, unsigned long long offset, const char* what,
             int system_error) {
  error->offset = offset;
  if (system_error != 0) {
    std::snprintf(error->what, sizeof error->what, "%s: %s", what, std::strerror(system_error));
  } else {
    std::snprintf(error->what, sizeof error->what, "%s", what);
  }
  return false;
}

// An input that ended at file offset copied: a table cut short, reported as
// a reader reports it for a file of the bytes that came.
bool fail_cut_short(const TableFile& file, unsigned long long copied,
                    string_table::TableError* error) {
  if (copied < string_table::kHeaderSize) {
    error->offset = copied;
    std::snprintf(error->what, sizeof error->what, "file ends inside the %zu-byte header",
                  string_table::kHeaderSize);
    return false;
  }
  if (!string_table::check_table_header(string_table::load_header(file.header), copied, error)) {
    return false;
  }
  return fail_at(error, copied, "the file cannot be read here", 0);
}

// Has the copy hold the input up to file offset end, and no further, so
// that a table found bad part-way is not read on.
bool extend_copy(TableFile* file, unsigned long long end, string_table::TableError* error) {
  platform::Input* input = &file->input;
  while (input->copied < end) {
    const unsigned long long left = end - input->copied;
    const std::size_t wanted = left < kChunkSize ? static_cast<std::size_t>(left) : kChunkSize;
    const std::uint64_t before = input->copied;
    const std::int64_t got = platform::read_input(input, file->chunk, wanted);
    if (got == 0) return fail_cut_short(*file, before, error);
    if (got == platform::kInputCopyFailed || got == platform::kInputTooLong) {
      return fail_at(error, before, "cannot copy the table to a temporary file",
                     got == platform::kInputTooLong ? EFBIG : errno);
    }
    if (got < 0) return fail_at(error, before, "cannot read the input", errno);
    for (std::uint64_t i = before; i < input->copied && i < string_table::kHeaderSize; ++i) {
      file->header[i] = file->chunk[i - before];
    }
  }
  return true;
}

// The scan's source: the file where it lies, or the copy, made first as
// far as the scan reads.
bool read_table_for_scan(void* context, unsigned long long offset, unsigned char* bytes,
                         std::size_t length, string_table::TableError* error) {
  TableFile* file = static_cast<TableFile*>(context);
  if (platform::is_copied(file->input) && !extend_copy(file, offset + length, error)) {
    return false;
  }
  if (!read_table_again(*file, offset, bytes, length)) {
    return fail_at(error, offset, "the file cannot be read here", 0);
  }
  return true;
}

}  // namespace

bool read_table_again(const TableFile& file, unsigned long long offset, unsigned char* bytes,
                      std::size_t length) {
  const bool copied = platform::is_copied(file.input);
  const platform::File from = copied ? file.input.copy : file.input.file;
  const std::uint64_t at = (copied ? 0 : file.input.start) + offset;
  return platform::read_at(from, at, bytes, length) == static_cast<std::int64_t>(length);
}

void start_copied_table(TableFile* file, platform::File input, platform::File copy,
                        unsigned char* chunk) {
  *file = TableFile{{input, copy, 0, 0, kMaxTableBytes}, 0,    false, false, {},
                    {read_table_for_scan, file},         chunk};
}

bool open_table_input(const char* path, unsigned char* chunk, TableFile* file, InputError* error) {
  const bool standard_input = std::strcmp(path, "-") == 0;
  start_copied_table(file, platform::kNoFile, platform::kNoFile, chunk);
  file->standard_input = standard_input;
  if (standard_input) platform::set_binary_mode(stdin);
  const platform::File opened =
      standard_input ? platform::file_of(stdin) : platform::open_for_reading(path);
  if (opened == platform::kNoFile) return fail(error, std::strerror(errno), 0);
  const auto give_up = [&](const char* what, int system_error) {
    if (!standard_input) platform::close_file(opened);
    return fail(error, what, system_error);
  };
  platform::FileStatus status;
  if (!platform::file_status(opened, &status)) return give_up(std::strerror(errno), 0);
  if (status.directory) return give_up(std::strerror(EISDIR), 0);
  const std::int64_t position = platform::position_of(opened);
  if (status.regular && position >= 0) {
    // Sized once a build that holds the table is done with it.
    platform::lock_shared(opened);
    if (!platform::file_status(opened, &status)) return give_up(std::strerror(errno), 0);
    platform::start_plain_input(&file->input, opened);
    file->input.start = static_cast<std::uint64_t>(position);
    const std::uint64_t start = file->input.start;
    file->size = status.size > start ? status.size - start : 0;
    file->sized = true;
    return true;
  }
  // Anything else is copied as the scan reads it.
  if (!platform::start_input(&file->input, opened, kMaxTableBytes)) {
    return give_up("cannot make a temporary file to copy the table to", errno);
  }
  return true;
}

void close_table_input(TableFile* file) {
  platform::close_input(&file->input);
  if (!file->standard_input && file->input.file != platform::kNoFile) {
    platform::close_file(file->input.file);
  }
  file->input.file = platform::kNoFile;
}

}  // namespace dump
