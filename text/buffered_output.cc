/*
 * Collects small pieces in the caller's buffer and hands them to the stream when one no longer
 * fits or at the end. The failed flag stays set until the output is started again, and stops
 * further writes.
 */
#include "text/buffered_output.h"

namespace text {

void flush_buffer(Output* out) {
  if (out->stream == nullptr) return;
  if (!out->failed && out->used > 0 &&
      std::fwrite(out->buffer, 1, out->used, out->stream) != out->used) {
    out->failed = true;
  }
  // Emptied even after a failure, so that put_past_buffer can copy to the start of the buffer.
  out->used = 0;
}

void start_output(Output* out, std::FILE* stream, char* buffer, std::size_t size) {
  out->stream = stream;
  out->buffer = buffer;
  out->size = size;
  out->used = 0;
  out->failed = false;
}

void put_past_buffer(Output* out, const void* bytes, std::size_t length) {
  if (out->stream == nullptr) {
    out->failed = true;
    return;
  }
  flush_buffer(out);
  if (length > out->size) {
    if (!out->failed && std::fwrite(bytes, 1, length, out->stream) != length) out->failed = true;
    return;
  }
  std::memcpy(out->buffer, bytes, length);
  out->used = length;
}

void put(Output* out, const char* text) { put(out, text, std::strlen(text)); }

void put_number(Output* out, unsigned long long value) {
  char text[24];
  // Digits are stored from the end backwards: 305 stores 5, 0, 3 and puts three bytes. Zero still
  // gives one digit.
  char* first = text + sizeof text;
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  put(out, first, static_cast<std::size_t>(text + sizeof text - first));
}

bool finish_output(Output* out) {
  flush_buffer(out);
  if (out->stream == nullptr) return !out->failed;
  return std::fflush(out->stream) == 0 && !out->failed && std::ferror(out->stream) == 0;
}

}  // namespace text
