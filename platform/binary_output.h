// Standard streams in binary mode, so that both programs write the same
// bytes on every system: on Windows the C runtime would otherwise turn each
// LF into CR LF, breaking the sources textbale-dump writes.

#ifndef TEXTBALE_PLATFORM_BINARY_OUTPUT_H_
#define TEXTBALE_PLATFORM_BINARY_OUTPUT_H_

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace platform {

// Puts stream, one of the standard streams, into binary mode before its
// first output.
inline void set_binary_output(std::FILE* stream) {
#ifdef _WIN32
  _setmode(_fileno(stream), _O_BINARY);
#else
  (void)stream;
#endif
}

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_BINARY_OUTPUT_H_
