// textbale: builds a string table file from a string source file.

#include <cstdio>
#include <new>

#include "platform/file.h"
#include "platform/memory.h"
#include "program/startup.h"
#include "tool/build.h"

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(program::Program{"textbale", 1})) return 1;
  // The run's buffers, fixed in size, held for the whole run.
  void* memory = platform::take_work_memory(sizeof(tool::Build));
  if (memory == nullptr) {
    std::fputs("Couldn't get the memory to run\n  Exiting!!!!\n", stdout);
    return 1;
  }
  tool::Build* build = new (memory) tool::Build;
  return tool::run(argc, argv, build, stdout);
}
