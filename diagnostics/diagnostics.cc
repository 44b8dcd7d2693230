/*
 * Composes messages on standard error piece by piece, sending the variable text through put_shown
 * one byte at a time. Nothing is kept between calls, and no function ends the run: the usage
 * reports return a status and take_hash_key a success flag for the caller to act on.
 */
#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstring>

#include "platform/random.h"

namespace diagnostics {

void put_shown(std::FILE* out, const char* text) {
  // Read as unsigned, since where char is signed a UTF-8 byte such as 0xC3 would be negative and
  // pass the test for control bytes.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p < 0x20 || *p == 0x7F) {
      // Always three digits, so a digit that follows stays apart: ESC then "1" gives \0331.
      std::fprintf(out, "\\%03o", *p);
    } else {
      std::fputc(*p, out);
    }
  }
}

void report_file_fault(const char* program, const char* file, const char* what) {
  std::fprintf(stderr, "%s: ", program);
  put_shown(stderr, file);
  std::fputs(": ", stderr);
  put_shown(stderr, what);
  std::fputc('\n', stderr);
}

void report_system_error(const char* program, const char* file, int error_number) {
  report_file_fault(program, file, std::strerror(error_number));
}

void report_failed_action(const char* program, const char* file, const char* action,
                          int error_number) {
  std::fprintf(stderr, "%s: ", program);
  put_shown(stderr, file);
  // The error number is a parameter because the writes above may change errno.
  std::fprintf(stderr, ": cannot be %s: %s\n", action, std::strerror(error_number));
}

void report_finding(const char* file, long line, const char* severity, const char* message) {
  put_shown(stderr, file);
  if (line > 0) std::fprintf(stderr, ":%ld", line);
  std::fprintf(stderr, ": %s: ", severity);
  put_shown(stderr, message);
  std::fputc('\n', stderr);
}

void report_no_memory(const char* program) {
  std::fprintf(stderr, "%s: not enough memory to run\n", program);
}

bool take_hash_key(const char* program, text::HashKey* key) {
  unsigned char bytes[16];
  int why = 0;
  if (!platform::random_bytes(bytes, sizeof bytes, &why)) {
    std::fprintf(stderr, "%s: no random key for the hashes of texts: %s\n", program,
                 std::strerror(why));
    return false;
  }
  // The key is touched only once the random bytes are there, so a failure leaves it as it was.
  key->k0 = 0;
  key->k1 = 0;
  for (int i = 0; i < 8; ++i) {
    // The first byte ends up highest: 01 02 ... 08 gives 0x0102030405060708.
    key->k0 = key->k0 << 8 | bytes[i];
    key->k1 = key->k1 << 8 | bytes[8 + i];
  }
  return true;
}

int report_usage_error(const char* program, const char* what, const char* argument) {
  std::fprintf(stderr, "%s: ", program);
  // Nothing is put between the two, so what must end in its own space or punctuation.
  put_shown(stderr, what);
  put_shown(stderr, argument);
  std::fprintf(stderr, "\nTry '%s --help'.\n", program);
  return kUsageStatus;
}

int report_quoted_usage_error(const char* program, const char* what, const char* argument) {
  std::fprintf(stderr, "%s: ", program);
  put_shown(stderr, what);
  std::fputc('\'', stderr);
  put_shown(stderr, argument);
  std::fprintf(stderr, "'\nTry '%s --help'.\n", program);
  return kUsageStatus;
}

}  // namespace diagnostics
