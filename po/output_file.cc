#include "po/output_file.h"

#include "platform/file.h"

namespace po {

bool open_output(OutputFile* output, const char* path) {
  output->path = path;
  output->temporary[0] = 0;
  output->stream = stdout;
  if (path == nullptr) return true;
  // A name of its own beside the file, so that renaming stays on one file
  // system; another run's leftover is passed by.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::snprintf(output->temporary, sizeof output->temporary, "%s.part%d", path, attempt);
    output->stream = platform::create_new_stream(output->temporary, path);
    if (output->stream != nullptr) return true;
    if (!platform::path_exists(output->temporary)) break;
  }
  output->stream = nullptr;
  return false;
}

bool start_source_output(OutputFile* output, const char* path, const char* first_line,
                         std::size_t first_length, long string_count) {
  if (!open_output(output, path)) {
    std::fprintf(stderr, "textbale-po: %s: cannot be written\n", path);
    return false;
  }
  std::fwrite(first_line, 1, first_length, output->stream);
  std::fprintf(output->stream, "%ld\r\n", string_count);
  return true;
}

bool close_output(OutputFile* output, bool written) {
  if (output->path == nullptr) return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const bool good = std::ferror(output->stream) == 0;
  const bool closed = std::fclose(output->stream) == 0;
  output->stream = nullptr;
  if (written && good && closed && platform::replace_file(output->temporary, output->path)) {
    return true;
  }
  std::remove(output->temporary);
  return !written;
}

}  // namespace po
