/*
 * Opens an output, lets the caller write to its stream, and settles at closing whether those bytes
 * take effect. Opening chooses a route by the kind of place: straight to a device or terminal,
 * into a temporary stream, or into a replacement file. It records the choice in the OutputFile,
 * and closing reads that record to flush, pass on, compare, finish or abandon. An output must
 * therefore be opened successfully before it is closed, and closed once, since closing clears the
 * stream.
 */
#include "output/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"

namespace output {

namespace {

const char* name_of(const OutputFile& output) {
  return output.path != nullptr ? output.path : "standard output";
}

// Returns false so that a caller can report and give up in one return expression.
bool fail(const OutputFile& output, int system_error) {
  diagnostics::report_failed_action(output.program, name_of(output), "written", system_error);
  return false;
}

// Copies what was held to standard output.
bool pass_on(std::FILE* held) {
  char chunk[64 * 1024];
  // The stream was just written, so it is flushed and rewound before C allows reading it from the
  // start.
  if (std::fflush(held) != 0 || std::fseek(held, 0, SEEK_SET) != 0) return false;
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, held)) > 0;) {
    if (std::fwrite(chunk, 1, got, stdout) != got) return false;
  }
  // A read of zero bytes ends the loop at the end of the data and on an error alike; only ferror
  // tells them apart.
  return std::ferror(held) == 0;
}

// Whether the held bytes are the whole of the file found at place.
bool same_as_file(std::FILE* held, const platform::OutputPlace& place) {
  std::FILE* file = open_written_before(place);
  // A file that cannot be opened counts as different, so the output goes on to replace it.
  if (file == nullptr) return false;
  char ours[32 * 1024];
  // Equal buffer sizes keep both reads in step. With 40 KiB held against a file 10 bytes longer,
  // the first reads both give 32768 bytes, the second 8192 and 8202, and the comparison ends as
  // different.
  char theirs[sizeof ours];
  bool same = std::fflush(held) == 0 && std::fseek(held, 0, SEEK_SET) == 0;
  while (same) {
    const std::size_t a = std::fread(ours, 1, sizeof ours, held);
    const std::size_t b = std::fread(theirs, 1, sizeof theirs, file);
    same = a == b && std::memcmp(ours, theirs, a) == 0 && std::ferror(held) == 0 &&
           std::ferror(file) == 0;
    // Both streams ended together if same still holds here; without this break, equal reads of
    // zero bytes would repeat forever.
    if (a == 0) break;
  }
  std::fclose(file);
  return same;
}

// Closes an output held to be compared: the file is left as it is when it
// holds the same bytes, and otherwise replaced whole by them.
bool close_if_changed(OutputFile* output, bool written) {
  std::FILE* held = output->stream;
  output->stream = nullptr;
  // An unwritten output is dropped without comparing, and the existing file stays untouched
  // because no replacement has begun yet.
  if (!written || same_as_file(held, *output->place)) {
    std::fclose(held);
    return true;
  }
  int system_error = 0;
  if (!platform::begin_replacement(*output->place, &output->replacement, &system_error)) {
    std::fclose(held);
    return fail(*output, system_error);
  }
  std::FILE* stream = platform::open_replacement_stream(&output->replacement);
  // The comparison left held wherever its last read stopped, so the copy must start over from the
  // beginning.
  bool good = stream != nullptr && std::fseek(held, 0, SEEK_SET) == 0;
  char chunk[32 * 1024];
  for (std::size_t got; good && (got = std::fread(chunk, 1, sizeof chunk, held)) > 0;) {
    good = std::fwrite(chunk, 1, got, stream) == got;
  }
  good = good && std::ferror(held) == 0 && std::fflush(stream) == 0 && std::ferror(stream) == 0;
  system_error = errno;
  std::fclose(held);
  if (stream != nullptr && std::fclose(stream) != 0) good = false;
  if (!good) {
    platform::abandon_replacement(&output->replacement);
    return fail(*output, system_error);
  }
  // Reached only once the new file is flushed and closed without error, so a partial copy never
  // takes the old file's place.
  return platform::finish_replacement(&output->replacement, &system_error) ||
         fail(*output, system_error);
}

}  // namespace

const char* refused_output(const char* path) {
  return platform::refused_output(platform::output_kind(path));
}

bool check_output_path(const char* program, const char* path) {
  // Replacing a FIFO, a socket or a block device by a file would take it
  // away from whatever uses it; a folder is no output.
  const char* refused = refused_output(path);
  return refused == nullptr || report_refused_output(program, path, refused);
}

bool report_refused_output(const char* program, const char* path, const char* refused) {
  char what[128];
  std::snprintf(what, sizeof what, " is %s", refused);
  std::fprintf(stderr, "%s: -o takes a regular file, a new name or a character device, and ",
               program);
  diagnostics::put_shown(stderr, path);
  diagnostics::put_shown(stderr, what);
  std::fprintf(stderr, "\nTry '%s --help'.\n", program);
  return false;
}

std::FILE* open_written_before(const platform::OutputPlace& place) {
  // The kind is checked before anything is opened, so a FIFO or device is not even touched.
  if (place.kind != platform::OutputKind::kRegular) return nullptr;
  return platform::open_placed_for_reading(place);
}

bool open_output(OutputFile* output, const char* program, const char* path,
                 const platform::OutputPlace& place) {
  // These are set before any step that can fail, because fail reads program and path for its
  // message.
  output->program = program;
  output->path = path;
  output->place = &place;
  output->if_changed = false;
  output->kind = place.kind;
  output->replacement.file = platform::kNoFile;
  output->held = false;
  output->stream = nullptr;
  int system_error = 0;
  switch (output->kind) {
    case platform::OutputKind::kStandardOutput:
      // Descriptor 1 as a character device is written directly; a pipe or regular file gets the
      // temporary stream instead.
      if (platform::is_character_device(1)) {
        output->stream = stdout;
        return true;
      }
      output->held = true;
      output->stream = platform::open_temporary_stream();
      return output->stream != nullptr || fail(*output, errno);
    case platform::OutputKind::kDevice:
      output->stream = platform::open_placed_device(place, &system_error);
      return output->stream != nullptr || fail(*output, system_error);
    case platform::OutputKind::kNew:
    case platform::OutputKind::kRegular:
      if (!platform::begin_replacement(place, &output->replacement, &system_error)) {
        return fail(*output, system_error);
      }
      output->stream = platform::open_replacement_stream(&output->replacement);
      if (output->stream == nullptr) {
        // Saved first, since abandoning the replacement may change errno.
        system_error = errno;
        platform::abandon_replacement(&output->replacement);
        return fail(*output, system_error);
      }
      return true;
    default:
      return fail(*output, EINVAL);
  }
}

bool open_output_if_changed(OutputFile* output, const char* program, const char* path,
                            const platform::OutputPlace& place) {
  // Only a named regular file has earlier bytes to compare with; everything else opens the
  // ordinary way.
  if (path == nullptr || place.kind != platform::OutputKind::kRegular) {
    return open_output(output, program, path, place);
  }
  output->program = program;
  output->path = path;
  output->place = &place;
  output->kind = platform::OutputKind::kRegular;
  output->replacement.file = platform::kNoFile;
  output->held = false;
  output->if_changed = true;
  output->stream = platform::open_temporary_stream();
  return output->stream != nullptr || fail(*output, errno);
}

bool close_output(OutputFile* output, bool written) {
  // Must come first: such an output has held unset and no replacement begun, so the paths below
  // would mishandle it.
  if (output->if_changed) return close_if_changed(output, written);
  std::FILE* stream = output->stream;
  output->stream = nullptr;
  // The process's own stdout is flushed but not closed, so it stays usable afterwards.
  if (stream == stdout) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
    return !written || fail(*output, errno);
  }
  if (output->held) {
    // With written false, the short circuit keeps every held byte from standard output.
    const bool passed = written && pass_on(stream) && std::fflush(stdout) == 0;
    const int system_error = errno;
    std::fclose(stream);
    return !written || passed || fail(*output, system_error);
  }
  const bool good = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  const int system_error = errno;
  const bool closed = std::fclose(stream) == 0;
  if (output->kind == platform::OutputKind::kDevice) {
    // A device was written in place, so there is no replacement to finish or abandon.
    return !written || (good && closed) || fail(*output, system_error);
  }
  // An error at any stage, closing included, discards the new file and leaves the old one
  // standing.
  if (!written || !good || !closed) {
    platform::abandon_replacement(&output->replacement);
    return !written || fail(*output, system_error);
  }
  int finish_error = 0;
  return platform::finish_replacement(&output->replacement, &finish_error) ||
         fail(*output, finish_error);
}

}  // namespace output
