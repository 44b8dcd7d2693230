// textbale: builds a string table file from a string source file.

#include <cstdio>

#include "platform/file.h"
#include "tool/build.h"

int main(int argc, char** argv) {
  // The run's buffers, fixed in size, held for the whole run.
  static tool::Build build;
  // Nothing can be reported without the standard streams.
  if (!platform::open_standard_descriptors()) return 1;
  platform::set_binary_mode(stdout);
  // A table that outgrows the file size limit is reported, not cut short
  // by a signal.
  platform::report_file_size_limit();
  return tool::run(argc, argv, &build, stdout);
}
