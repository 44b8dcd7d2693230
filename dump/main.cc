// textbale-dump: checks, lists and decompiles string table files.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "dump/dump.h"
#include "platform/file.h"
#include "string_table/table_reader.h"

namespace {

constexpr const char kProgram[] = "textbale-dump";
constexpr const char kVersion[] = TEXTBALE_VERSION;

constexpr int kBadTable = 1;
constexpr int kBadUsage = 2;

enum class Mode { kSource, kList, kCheck };

// The one place that explains the command line.
void print_usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s [--target NAME] TABLE   write a string source file that builds TABLE\n"
               "       %s --list TABLE            list each string: index, offset, length, text\n"
               "       %s --check TABLE           check TABLE; print nothing when it is valid\n"
               "       %s --help | --version\n"
               "\n"
               "The source names TABLE as given, or NAME with --target, on its first line.\n"
               "Exit status: 0 done, 1 a bad or unreadable table, 2 bad usage.\n",
               kProgram, kProgram, kProgram, kProgram);
}

int usage_error(const char* what, const char* argument) {
  std::fprintf(stderr, "%s: %s%s\nTry '%s --help'.\n", kProgram, what, argument, kProgram);
  return kBadUsage;
}

// The one place that reports a failure with the table.
int table_error(const char* path, const char* what) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgram, path, what);
  return kBadTable;
}

int bad_table(const char* path, const string_table::TableError& error) {
  char what[sizeof error.what + 32];
  std::snprintf(what, sizeof what, "offset %llu: %s", error.offset, error.what);
  return table_error(path, what);
}

// The whole file, read into memory.
struct FileBytes {
  std::unique_ptr<unsigned char[]> bytes;  // the file's bytes
  std::size_t size;                        // how many
};

bool read_file(const char* path, FileBytes* file, int* error) {
  std::FILE* stream = std::fopen(path, "rb");
  if (stream == nullptr) {
    *error = errno;
    return false;
  }
  std::setvbuf(stream, nullptr, _IONBF, 0);
  // A build of this table waits until it is read.
  platform::lock_shared(fileno(stream));
  std::error_code size_error;
  const std::uintmax_t expected = std::filesystem::file_size(path, size_error);
  // One byte more than expected shows a file that grew; anything else read
  // in growing steps.
  std::size_t capacity = size_error ? 64 * 1024 : static_cast<std::size_t>(expected) + 1;
  file->bytes.reset(new unsigned char[capacity]);
  file->size = 0;
  for (;;) {
    file->size += std::fread(file->bytes.get() + file->size, 1, capacity - file->size, stream);
    if (file->size < capacity) break;
    std::unique_ptr<unsigned char[]> larger(new unsigned char[2 * capacity]);
    std::memcpy(larger.get(), file->bytes.get(), file->size);
    file->bytes = std::move(larger);
    capacity *= 2;
  }
  const bool failed = std::ferror(stream) != 0;
  *error = errno;
  std::fclose(stream);
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  platform::set_binary_output(stdout);
  platform::set_binary_output(stderr);
  Mode mode = Mode::kSource;
  bool mode_given = false;
  const char* target_name = nullptr;
  const char* path = nullptr;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!options_done && argument.starts_with("-") && argument.size() > 1) {
      if (argument == "--") {
        options_done = true;
      } else if (argument == "--help") {
        print_usage(stdout);
        return std::fflush(stdout) == 0 ? 0 : kBadTable;
      } else if (argument == "--version") {
        std::printf("%s %s\n", kProgram, kVersion);
        return std::fflush(stdout) == 0 ? 0 : kBadTable;
      } else if (argument == "--list" || argument == "--check") {
        const Mode wanted = argument == "--list" ? Mode::kList : Mode::kCheck;
        if (mode_given && mode != wanted)
          return usage_error("--list and --check exclude each other", "");
        mode = wanted;
        mode_given = true;
      } else if (argument == "--target") {
        if (i + 1 == argc) return usage_error("--target needs a NAME", "");
        target_name = argv[++i];
      } else if (argument.starts_with("--target=")) {
        target_name = argv[i] + std::strlen("--target=");
      } else {
        return usage_error("unknown option: ", argv[i]);
      }
    } else if (path == nullptr) {
      path = argv[i];
    } else {
      return usage_error("one table at a time; extra argument: ", argv[i]);
    }
  }
  if (path == nullptr) return usage_error("no table given", "");
  if (target_name != nullptr && mode != Mode::kSource) {
    return usage_error("--target goes with writing a source only", "");
  }

  if (mode == Mode::kCheck) {
    // A regular file is checked as it is read, in fixed memory; it is
    // sized once a build is done with it.
    std::FILE* stream = std::fopen(path, "rb");
    platform::FileStatus status;
    if (stream != nullptr && platform::lock_shared(fileno(stream)) &&
        platform::file_status(fileno(stream), &status) && status.regular) {
      std::setvbuf(stream, nullptr, _IONBF, 0);
      static string_table::TableCheck check;
      string_table::TableError error;
      const bool valid = string_table::check_table_file(stream, status.size, &check, &error);
      std::fclose(stream);
      return valid ? 0 : bad_table(path, error);
    }
    if (stream != nullptr) std::fclose(stream);
  }

  FileBytes file;
  int read_errno = 0;
  if (!read_file(path, &file, &read_errno)) return table_error(path, std::strerror(read_errno));

  string_table::Table table;
  string_table::TableError error;
  if (!string_table::open_table(file.bytes.get(), file.size, &table, &error)) {
    return bad_table(path, error);
  }

  bool written = true;
  switch (mode) {
    case Mode::kCheck:
      break;
    case Mode::kList:
      written = dump::write_list(table, stdout);
      break;
    case Mode::kSource: {
      const char* name = target_name != nullptr ? target_name : path;
      dump::Refusal refusal;
      if (!dump::check_source(table, name, &refusal)) return table_error(path, refusal.what);
      written = dump::write_source(table, name, stdout);
      break;
    }
  }
  if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: standard output: %s\n", kProgram, std::strerror(errno));
    return kBadTable;
  }
  return 0;
}
