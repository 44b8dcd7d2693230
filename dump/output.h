// textbale-dump's standard output, gathered into large writes: a listing
// of a large table is many small pieces.

#ifndef TEXTBALE_DUMP_OUTPUT_H_
#define TEXTBALE_DUMP_OUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace dump {

// Output gathered into large writes.
struct Output {
  std::FILE* stream;       // where the bytes go
  std::size_t used;        // bytes of buffer not yet written
  bool failed;             // a write failed; nothing more is written
  char buffer[64 * 1024];  // bytes on their way out
};

void start_output(Output* out, std::FILE* stream);
// Writes out what is buffered, then bytes when they would not fit.
void put_past_buffer(Output* out, const void* bytes, std::size_t length);

inline void put(Output* out, const void* bytes, std::size_t length) {
  if (length <= sizeof out->buffer - out->used) {
    std::memcpy(out->buffer + out->used, bytes, length);
    out->used += length;
  } else {
    put_past_buffer(out, bytes, length);
  }
}
void put(Output* out, const char* text);
void put_number(Output* out, unsigned long long value);
// Writes out what is buffered.
void flush_buffer(Output* out);
// Writes what is buffered and flushes the stream. Returns false when any
// write failed.
bool finish_output(Output* out);

}  // namespace dump

#endif  // TEXTBALE_DUMP_OUTPUT_H_
