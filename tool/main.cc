// textbale: builds a string table file from a string source file.

#include <cstdio>

#include "platform/binary_output.h"
#include "tool/build.h"

int main(int argc, char** argv) {
  // The run's buffers, fixed in size, held for the whole run.
  static tool::Build build;
  platform::set_binary_output(stdout);
  return tool::run(argc, argv, &build, stdout);
}
