#include "dump/table_input.h"

#include <cerrno>
#include <cstring>

#include "platform/file.h"

namespace dump {

namespace {

bool fail(InputError* error, const char* what, int system_error) {
  error->bad_table = false;
  if (system_error != 0) {
    std::snprintf(error->what, sizeof error->what, "%s: %s", what, std::strerror(system_error));
  } else {
    std::snprintf(error->what, sizeof error->what, "%s", what);
  }
  return false;
}

// Reads up to length bytes; fewer only at the end of the input.
std::size_t read_fully(std::FILE* stream, unsigned char* bytes, std::size_t length) {
  std::size_t got = 0;
  while (got < length) {
    const std::size_t more = std::fread(bytes + got, 1, length - got, stream);
    if (more == 0) break;
    got += more;
  }
  return got;
}

// Copies the table that input holds into copy: its header, then as much
// of the block as the header claims and the input gives. Sets *size to the
// bytes the table may take.
bool spill(std::FILE* input, std::FILE* copy, unsigned long long* size, InputError* error) {
  static unsigned char chunk[256 * 1024];
  std::size_t got = read_fully(input, chunk, string_table::kHeaderSize);
  if (std::ferror(input)) return fail(error, "cannot read standard input", errno);
  if (std::fwrite(chunk, 1, got, copy) != got) {
    return fail(error, "cannot copy the table to a temporary file", errno);
  }
  *size = got;
  if (got < string_table::kHeaderSize) return true;
  const string_table::Header header = string_table::load_header(chunk);
  // Endless or random input stops here when no table has its header.
  if (!string_table::check_table_header(header, ~0ull, &error->table_error)) {
    error->bad_table = true;
    return false;
  }
  unsigned long long left = header.block_size;
  bool first = true;
  while (left > 0) {
    const std::size_t wanted = left < sizeof chunk ? static_cast<std::size_t>(left) : sizeof chunk;
    got = read_fully(input, chunk, wanted);
    if (std::ferror(input)) return fail(error, "cannot read standard input", errno);
    if (std::fwrite(chunk, 1, got, copy) != got) {
      return fail(error, "cannot copy the table to a temporary file", errno);
    }
    *size += got;
    left -= got;
    if (got < wanted) break;
    // Nor is more copied when the first entry already shows a bad table;
    // the check that follows reports it, with the size the header claims.
    if (first && header.string_count > 0 && got >= string_table::kEntrySize &&
        string_table::load_u32(chunk) !=
            string_table::kEntrySize * static_cast<std::uint32_t>(header.string_count)) {
      *size = string_table::kHeaderSize + static_cast<unsigned long long>(header.block_size);
      break;
    }
    first = false;
  }
  return std::fflush(copy) == 0 || fail(error, "cannot copy the table to a temporary file", errno);
}

}  // namespace

bool open_table_input(const char* path, TableFile* file, InputError* error) {
  const bool standard_input = std::strcmp(path, "-") == 0;
  file->stream = nullptr;
  file->sized = false;
  std::FILE* input = standard_input ? stdin : std::fopen(path, "rb");
  if (input == nullptr) return fail(error, std::strerror(errno), 0);
  if (standard_input) platform::set_binary_mode(stdin);
  std::setvbuf(input, nullptr, _IONBF, 0);
  platform::FileStatus status;
  if (!platform::file_status(fileno(input), &status)) {
    const int system_error = errno;
    if (!standard_input) std::fclose(input);
    return fail(error, std::strerror(system_error), 0);
  }
  if (status.directory) {
    if (!standard_input) std::fclose(input);
    return fail(error, std::strerror(EISDIR), 0);
  }
  if (status.regular && platform::position_of(fileno(input)) == 0) {
    // Sized once a build that holds the table is done with it.
    platform::lock_shared(fileno(input));
    if (!platform::file_status(fileno(input), &status)) {
      const int system_error = errno;
      if (!standard_input) std::fclose(input);
      return fail(error, std::strerror(system_error), 0);
    }
    file->stream = input;
    file->size = status.size;
    file->sized = true;
    return true;
  }
  std::FILE* copy = platform::open_temporary_stream();
  if (copy == nullptr) {
    const int system_error = errno;
    if (!standard_input) std::fclose(input);
    return fail(error, "cannot make a temporary file to copy the table to", system_error);
  }
  std::setvbuf(copy, nullptr, _IONBF, 0);
  const bool copied = spill(input, copy, &file->size, error);
  if (!standard_input) std::fclose(input);
  if (!copied) {
    std::fclose(copy);
    return false;
  }
  file->stream = copy;
  return true;
}

void close_table_input(TableFile* file) {
  if (file->stream != nullptr && file->stream != stdin) std::fclose(file->stream);
  file->stream = nullptr;
}

}  // namespace dump
