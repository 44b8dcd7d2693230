#include "string_table/table_writer.h"

#include <cstring>

namespace string_table {

namespace {

// Writes out the buffered string area bytes.
bool flush_buffer(Writer* writer) {
  if (writer->buffered == 0) return true;
  const std::size_t written = std::fwrite(writer->buffer, 1, writer->buffered, writer->stream);
  const bool complete = written == writer->buffered;
  writer->buffered = 0;
  return complete;
}

}  // namespace

bool begin_table(Writer* writer, std::FILE* stream, std::int32_t string_count) {
  writer->stream = stream;
  writer->string_count = string_count;
  writer->strings_added = 0;
  writer->buffered = 0;
  if (string_count < 0 || string_count > kMaxStringCount) return false;
  writer->data_cursor = static_cast<std::uint32_t>(
      kBlockOffset + kEntrySize * static_cast<std::size_t>(string_count));
  return std::fseek(stream, static_cast<long>(writer->data_cursor), SEEK_SET) == 0;
}

bool add_string(Writer* writer, const char* bytes, std::size_t length) {
  if (writer->strings_added >= writer->string_count) return false;
  if (length + 1 > kWriteBufferSize - writer->buffered && !flush_buffer(writer)) return false;
  if (length + 1 <= kWriteBufferSize) {
    std::memcpy(writer->buffer + writer->buffered, bytes, length);
    writer->buffer[writer->buffered + length] = 0;
    writer->buffered += length + 1;
  } else {
    // Longer than any line of a source; written past the buffer.
    const char nul = 0;
    if (std::fwrite(bytes, 1, length, writer->stream) != length) return false;
    if (std::fwrite(&nul, 1, 1, writer->stream) != 1) return false;
  }
  writer->offsets[writer->strings_added++] =
      writer->data_cursor - static_cast<std::uint32_t>(kBlockOffset);
  writer->data_cursor += static_cast<std::uint32_t>(length + 1);
  return true;
}

bool finish_table(Writer* writer) {
  if (writer->strings_added != writer->string_count) return false;
  if (!flush_buffer(writer)) return false;
  if (std::fseek(writer->stream, 0, SEEK_SET) != 0) return false;
  store_header(
      writer->buffer,
      Header{writer->data_cursor - static_cast<std::uint32_t>(kBlockOffset), writer->string_count});
  unsigned char* entry = writer->buffer + kHeaderSize;
  for (std::int32_t i = 0; i < writer->string_count; ++i, entry += kEntrySize) {
    store_u32(entry, writer->offsets[i]);
  }
  writer->buffered = static_cast<std::size_t>(entry - writer->buffer);
  if (!flush_buffer(writer)) return false;
  return std::fflush(writer->stream) == 0;
}

}  // namespace string_table
