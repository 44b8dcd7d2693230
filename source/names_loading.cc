/*
 * Loads a names file, checks it against its original or a prefix, and reads notes and contexts
 * from it afterwards. Faults go through the callback in NameFaults, whose caller pointer is the
 * LoadedNames itself, so that its path heads the message. A successful read leaves the input open
 * for the later note and context reads.
 */
#include "source/names_loading.h"

#include <cerrno>
#include <cstdio>

#include "diagnostics/diagnostics.h"

namespace source {

namespace {

void tell(void* caller, long line, const char* what) {
  report_names_fault(static_cast<const LoadedNames*>(caller)->path, line, what);
}

}  // namespace

void report_names_fault(const char* path, long line, const char* what) {
  char message[kMaxNameLength + 4400];
  std::snprintf(message, sizeof message, "%s [names]", what);
  diagnostics::report_finding(path, line, "error", message);
}

bool read_names_file(const char* path, const text::HashKey& key, LoadedNames* loaded,
                     NameFaults* faults, int* why) {
  // Set before anything is read, because tell takes the path from here when read_names reports a
  // line.
  loaded->path = path;
  platform::FileStatus status;
  platform::InputFailure failure;
  if (!platform::open_input(path, kMaxCopiedNames, &loaded->input.input, &status, &failure)) {
    *why = failure.system_error;
    return false;
  }
  const NamesRead read =
      read_names(&loaded->input.input, &loaded->reading, &loaded->names, key, faults, why);
  if (read == NamesRead::kRead) return true;
  // A file that is too long has no system error of its own, so EFBIG gives load_names a reason to
  // print.
  if (read == NamesRead::kTooLong) *why = EFBIG;
  platform::close_opened_input(&loaded->input.input);
  return false;
}

bool check_loaded_prefix(const LoadedNames& loaded, const char* prefix) {
  // tell just reads the path through its pointer, so the cast changes nothing in loaded; the count
  // starts at 0 for this prefix alone.
  NameFaults faults{&tell, const_cast<LoadedNames*>(&loaded), 0};
  check_prefix(loaded.names, prefix, &faults);
  return faults.count == 0;
}

bool load_names(const char* program, const char* path, const char* original,
                std::int32_t string_count, const text::HashKey& key, LoadedNames* loaded) {
  NameFaults faults{&tell, loaded, 0};
  int why = 0;
  if (!read_names_file(path, key, loaded, &faults, &why)) {
    diagnostics::report_system_error(program, path, why);
    return false;
  }
  check_name_count(loaded->names, string_count, original, loaded->reading.line, &faults);
  return faults.count == 0;
}

bool read_loaded_note(const LoadedNames& loaded, std::int32_t i, char* note, std::size_t size,
                      std::size_t* length) {
  const platform::Input& input = loaded.input.input;
  const platform::File file = platform::reread_input(&input);
  // A copy begins at offset 0, but a file read in place begins where the input did.
  const std::uint64_t start = platform::is_copied(input) ? 0 : input.start;
  return file != platform::kNoFile && read_note(loaded.names, i, file, start, note, size, length);
}

bool read_loaded_context(const LoadedNames& loaded, std::int32_t i, char* context, std::size_t size,
                         std::size_t* length) {
  const platform::Input& input = loaded.input.input;
  const platform::File file = platform::reread_input(&input);
  const std::uint64_t start = platform::is_copied(input) ? 0 : input.start;
  // Without a file the read is skipped, and context and *length stay as they were.
  return file != platform::kNoFile &&
         read_context(loaded.names, i, file, start, context, size, length);
}

}  // namespace source
