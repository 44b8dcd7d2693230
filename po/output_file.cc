/*
 * Gives a command one stream to write to, whatever its output is, and settles at the end whether
 * the result is delivered. open_output picks a terminal or device directly, a temporary stream for
 * other standard output, or a replacement for a new or regular file. The caller writes to the
 * stream, then close_output passes on, finishes or drops what was written, by the kind and held
 * flag set at opening.
 */
#include "po/output_file.h"

#include <cerrno>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"
#include "po/commands.h"

namespace po {

namespace {

const char* name_of(const OutputFile& output) {
  return output.path != nullptr ? output.path : "standard output";
}

// Returns false in every case, so that a caller can report and fail in one expression.
bool fail(const OutputFile& output, int system_error) {
  diagnostics::report_failed_action(kProgram, name_of(output), "written", system_error);
  return false;
}

// Copies what was held to standard output.
bool pass_on(std::FILE* held) {
  char chunk[64 * 1024];
  // C requires a flush or a seek between writing a stream and reading it; the seek also goes back
  // to the first byte.
  if (std::fflush(held) != 0 || std::fseek(held, 0, SEEK_SET) != 0) return false;
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, held)) > 0;) {
    if (std::fwrite(chunk, 1, got, stdout) != got) return false;
  }
  // fread gives 0 at the end and on an error alike; only ferror tells them apart.
  return std::ferror(held) == 0;
}

}  // namespace

const char* refused_output(const char* path) {
  return platform::refused_output(platform::output_kind(path));
}

bool names_regular_file(const char* path) {
  return platform::output_kind(path) == platform::OutputKind::kRegular;
}

bool open_output(OutputFile* output, const char* path) {
  output->path = path;
  output->kind =
      path == nullptr ? platform::OutputKind::kStandardOutput : platform::output_kind(path);
  output->replacement.file = platform::kNoFile;
  output->held = false;
  output->stream = nullptr;
  int system_error = 0;
  switch (output->kind) {
    case platform::OutputKind::kStandardOutput:
      if (platform::is_character_device(1)) {
        output->stream = stdout;
        return true;
      }
      // A pipe or a redirected file gets nothing until close_output is told that the whole output
      // was written.
      output->held = true;
      output->stream = platform::open_temporary_stream();
      return output->stream != nullptr || fail(*output, errno);
    case platform::OutputKind::kDevice:
      output->stream = std::fopen(path, "wb");
      return output->stream != nullptr || fail(*output, errno);
    case platform::OutputKind::kNew:
    case platform::OutputKind::kRegular:
      if (!platform::begin_replacement(path, &output->replacement, &system_error)) {
        return fail(*output, system_error);
      }
      output->stream = platform::open_replacement_stream(&output->replacement);
      if (output->stream == nullptr) {
        // Saved first, as abandoning the replacement may change errno.
        system_error = errno;
        platform::abandon_replacement(&output->replacement);
        return fail(*output, system_error);
      }
      return true;
    default:
      return fail(*output, EINVAL);
  }
}

// Adds no line end after first_line, which must bring its own. Write results go unchecked here
// because a failure stays in the stream's error flag, which close_output looks at.
bool start_source_output(OutputFile* output, const char* path, const char* first_line,
                         std::size_t first_length, long string_count) {
  if (!open_output(output, path)) return false;
  std::fwrite(first_line, 1, first_length, output->stream);
  std::fprintf(output->stream, "%ld\r\n", string_count);
  return true;
}

// False means a failure was reported here. With written false the result is true although nothing
// may have been delivered, so the caller must keep its own failure status.
bool close_output(OutputFile* output, bool written) {
  std::FILE* stream = output->stream;
  output->stream = nullptr;
  if (stream == stdout) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
    return !written || fail(*output, errno);
  }
  if (output->held) {
    const bool passed = written && pass_on(stream) && std::fflush(stdout) == 0;
    const int system_error = errno;
    std::fclose(stream);
    return !written || passed || fail(*output, system_error);
  }
  const bool good = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  const int system_error = errno;
  const bool closed = std::fclose(stream) == 0;
  if (output->kind == platform::OutputKind::kDevice) {
    return !written || (good && closed) || fail(*output, system_error);
  }
  if (!written || !good || !closed) {
    platform::abandon_replacement(&output->replacement);
    return !written || fail(*output, system_error);
  }
  int finish_error = 0;
  return platform::finish_replacement(&output->replacement, &finish_error) ||
         fail(*output, finish_error);
}

}  // namespace po
