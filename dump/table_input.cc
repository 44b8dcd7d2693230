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

bool fail_copy(string_table::TableError* error, unsigned long long offset, const char* what) {
  error->offset = offset;
  std::snprintf(error->what, sizeof error->what, "%s: %s", what, std::strerror(errno));
  return false;
}

// The scan's feed: copies input into the copy up to file offset end, and
// no further, so that a table found bad part-way is not read on. Input
// that ends first is a table cut short, reported as a reader reports it
// for a file of the bytes that came.
bool extend_copy(void* context, unsigned long long end, string_table::TableError* error) {
  TableFile* file = static_cast<TableFile*>(context);
  unsigned char* chunk = file->chunk;
  // Writing follows reading on the copy only after a positioning call.
  if (file->copied < end && std::fseek(file->stream, 0, SEEK_END) != 0) {
    return fail_copy(error, file->copied, "cannot copy the table to a temporary file");
  }
  while (file->copied < end) {
    const unsigned long long left = end - file->copied;
    const std::size_t wanted = left < kChunkSize ? static_cast<std::size_t>(left) : kChunkSize;
    const std::size_t got = read_fully(file->input, chunk, wanted);
    if (std::ferror(file->input)) return fail_copy(error, file->copied, "cannot read the input");
    if (std::fwrite(chunk, 1, got, file->stream) != got) {
      return fail_copy(error, file->copied, "cannot copy the table to a temporary file");
    }
    for (std::size_t i = 0; i < got && file->copied + i < string_table::kHeaderSize; ++i) {
      file->header[file->copied + i] = chunk[i];
    }
    file->copied += got;
    if (got < wanted) {
      if (file->copied < string_table::kHeaderSize) {
        error->offset = file->copied;
        std::snprintf(error->what, sizeof error->what, "file ends inside the %zu-byte header",
                      string_table::kHeaderSize);
        return false;
      }
      if (!string_table::check_table_header(string_table::load_header(file->header), file->copied,
                                            error)) {
        return false;
      }
      error->offset = file->copied;
      std::snprintf(error->what, sizeof error->what, "%s", "the file cannot be read here");
      return false;
    }
  }
  return true;
}

}  // namespace

string_table::ScanFeed copy_feed(TableFile* file) {
  return string_table::ScanFeed{extend_copy, file};
}

bool open_table_input(const char* path, unsigned char* chunk, TableFile* file, InputError* error) {
  const bool standard_input = std::strcmp(path, "-") == 0;
  *file = TableFile{nullptr, 0, false, nullptr, 0, {}, copy_feed(file), chunk};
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
  file->stream = copy;
  file->input = input;
  return true;
}

void close_table_input(TableFile* file) {
  if (file->stream != nullptr && file->stream != stdin) std::fclose(file->stream);
  if (file->input != nullptr && file->input != stdin) std::fclose(file->input);
  file->stream = nullptr;
  file->input = nullptr;
}

}  // namespace dump
