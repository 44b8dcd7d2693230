/*
 * Prepares the standard streams and checks that what was printed went out. Help and version are
 * printed first and then pass through finish_standard_output, which flushes by way of written and
 * turns a failure into a message and the trouble status.
 */
#include "program/startup.h"

#include <cerrno>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"

namespace program {

bool start(const Program& program) {
  (void)program;
  if (!platform::open_standard_descriptors()) return false;
  platform::ignore_file_size_signal();
  platform::set_binary_mode(stdout);
  platform::set_binary_mode(stderr);
  return true;
}

bool written(std::FILE* out, int* why) {
  // An unbuffered stream has written already: its error flag tells.
  if (std::fflush(out) == 0 && !std::ferror(out)) return true;
  *why = errno != 0 ? errno : EIO;
  return false;
}

int finish_standard_output(const Program& program) {
  int why = 0;
  if (written(stdout, &why)) return 0;
  diagnostics::report_failed_action(program.name, "standard output", "written", why);
  return program.trouble_status;
}

int write_help(const Program& program, void (*print)(std::FILE* out)) {
  // written takes its reason from errno, so a value left by earlier work must not remain; if it is
  // still 0 after a failure, EIO is reported.
  errno = 0;
  print(stdout);
  return finish_standard_output(program);
}

int write_version(const Program& program, const char* version) {
  errno = 0;
  std::printf("%s %s\n", program.name, version);
  return finish_standard_output(program);
}

}  // namespace program
