// Output gathered into large writes, in a buffer the caller provides: a
// listing of a large table is many small pieces, a finding's message a few.
// Without a stream the buffer is all there is, and what does not fit is
// left out whole.

#ifndef TEXTBALE_TEXT_BUFFERED_OUTPUT_H_
#define TEXTBALE_TEXT_BUFFERED_OUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace text {

// Output gathered into large writes.
struct Output {
  std::FILE* stream;  // where the bytes go; nullptr to keep them in buffer
  char* buffer;       // bytes on their way out
  std::size_t size;   // bytes buffer holds
  std::size_t used;   // bytes of buffer not yet written
  bool failed;        // a write failed, or without a stream a piece did not fit
};

void start_output(Output* out, std::FILE* stream, char* buffer, std::size_t size);
// Writes out what is buffered, then bytes when they would not fit.
void put_past_buffer(Output* out, const void* bytes, std::size_t length);

inline void put(Output* out, const void* bytes, std::size_t length) {
  if (length <= out->size - out->used) {
    std::memcpy(out->buffer + out->used, bytes, length);
    out->used += length;
  } else {
    put_past_buffer(out, bytes, length);
  }
}
void put(Output* out, const char* text);
void put_number(Output* out, unsigned long long value);
// Writes out what is buffered; without a stream, keeps it.
void flush_buffer(Output* out);
// Writes what is buffered and flushes the stream. Returns false when any
// write failed.
bool finish_output(Output* out);

}  // namespace text

#endif  // TEXTBALE_TEXT_BUFFERED_OUTPUT_H_
