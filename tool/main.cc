// textbale: builds a string table file from a string source file.

#include <cstdio>
#include <new>

#include "platform/file.h"
#include "platform/memory.h"
#include "tool/build.h"

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!platform::open_standard_descriptors()) return 1;
  platform::set_binary_mode(stdout);
  // The run's buffers, fixed in size, held for the whole run.
  void* memory = platform::take_work_memory(sizeof(tool::Build));
  if (memory == nullptr) {
    std::fputs("Couldn't get the memory to run\n  Exiting!!!!\n", stdout);
    return 1;
  }
  tool::Build* build = new (memory) tool::Build;
  // A table that outgrows the file size limit is reported, not cut short
  // by a signal.
  platform::report_file_size_limit();
  return tool::run(argc, argv, build, stdout);
}
