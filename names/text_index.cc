// Writing the index of an original's strings by their text from its built
// table and its names.

#include "names/text_index.h"

#include <cerrno>
#include <cstdio>

#include "diagnostics/diagnostics.h"
#include "output/output_file.h"
#include "platform/file.h"
#include "source/text_index_writer.h"
#include "textbale/table_file.h"

namespace names {

int write_text_index_file(const char* program, const char* table_path, const char* index_path,
                          const platform::OutputPlace& place, const source::LoadedNames& loaded,
                          TextIndexWork* work) {
  // A table that cannot be opened says why, as the system words it.
  const platform::File probe = platform::open_without_waiting(table_path);
  if (probe == platform::kNoFile) {
    diagnostics::report_system_error(program, table_path, errno);
    return diagnostics::kFaultStatus;
  }
  platform::close_file(probe);
  string_table::TableFile file;
  string_table::TableError error;
  if (!string_table::open_table_file(table_path, &file, &error)) {
    char what[sizeof error.what + 64];
    std::snprintf(what, sizeof what, "file offset %llu: %s", error.offset, error.what);
    diagnostics::report_file_fault(program, table_path, what);
    return diagnostics::kFaultStatus;
  }
  std::size_t size = 0;
  source::TextIndexFault fault;
  const bool built =
      source::write_text_index(file.table, loaded, work->bytes, sizeof work->bytes, &size, &fault);
  string_table::close_table_file(&file);
  if (!built) {
    char what[sizeof fault.what + 64];
    if (fault.string >= 0) {
      std::snprintf(what, sizeof what, "string %ld: %s", static_cast<long>(fault.string),
                    fault.what);
    } else {
      std::snprintf(what, sizeof what, "%s", fault.what);
    }
    diagnostics::report_file_fault(program, table_path, what);
    return diagnostics::kFaultStatus;
  }
  // Written only when it changes, so that the library that embeds it is
  // not built again for a table whose texts stayed.
  output::OutputFile output;
  if (!output::open_output_if_changed(&output, program, index_path, place)) {
    return diagnostics::kFaultStatus;
  }
  const bool written = std::fwrite(work->bytes, 1, size, output.stream) == size;
  if (!written) diagnostics::report_failed_action(program, index_path, "written", errno);
  return output::close_output(&output, written) && written ? 0 : diagnostics::kFaultStatus;
}

}  // namespace names
