#include "string_table/table_writer.h"

#include <cstring>

namespace string_table {

namespace {

// The NUL behind a string whose buffer holds no byte to spare for it.
const unsigned char kNul = 0;

bool queue(Writer* writer, const void* bytes, std::size_t length) {
  if (writer->piece_count == platform::kMaxPieces && !flush_strings(writer)) return false;
  writer->pieces[writer->piece_count++] = platform::Piece{bytes, length};
  return true;
}

// Copies a short string and its NUL behind what is staged; consecutive
// staged strings make one piece. Whatever must be flushed to make room, a
// full stage or a full list of pieces, is flushed before the copy: a flush
// empties the stage, and a string copied before it would be overwritten by
// the next ones while its piece still waits.
bool stage(Writer* writer, const char* bytes, std::size_t length) {
  bool joins_last = false;
  if (writer->piece_count > 0) {
    const platform::Piece& last = writer->pieces[writer->piece_count - 1];
    joins_last = static_cast<const unsigned char*>(last.bytes) + last.length ==
                 writer->stage + writer->staged;
  }
  const bool stage_full = length + 1 > kStageSize - writer->staged;
  if (stage_full || (!joins_last && writer->piece_count == platform::kMaxPieces)) {
    if (!flush_strings(writer)) return false;
    joins_last = false;
  }
  unsigned char* to = writer->stage + writer->staged;
  std::memcpy(to, bytes, length);
  to[length] = 0;
  writer->staged += length + 1;
  if (joins_last) {
    writer->pieces[writer->piece_count - 1].length += length + 1;
    return true;
  }
  return queue(writer, to, length + 1);
}

}  // namespace

bool begin_table(Writer* writer, platform::File file, std::int32_t string_count,
                 const std::uint16_t* string_lengths) {
  writer->file = file;
  writer->string_count = string_count;
  writer->strings_added = 0;
  writer->piece_count = 0;
  writer->staged = 0;
  if (string_count < 0 || string_count > kMaxStringCount) return false;
  const std::size_t count = static_cast<std::size_t>(string_count);
  store_header(writer->head, Header{kUnfinishedBlockSize, kUnfinishedStringCount});
  std::uint32_t offset = static_cast<std::uint32_t>(kEntrySize * count);
  for (std::size_t i = 0; i < count; ++i) {
    store_u32(writer->head + kHeaderSize + kEntrySize * i, offset);
    offset += static_cast<std::uint32_t>(string_lengths[i]) + 1;
  }
  writer->data_cursor = static_cast<std::uint32_t>(kHeaderSize + kEntrySize * count);
  writer->block_end = count == 0 ? static_cast<std::uint32_t>(kHeaderSize)
                                 : static_cast<std::uint32_t>(kBlockOffset) + offset;
  return platform::seek_to(file, 0) && platform::write_all(file, writer->head, writer->data_cursor);
}

bool add_string(Writer* writer, char* bytes, std::size_t length, bool spare_byte) {
  if (writer->strings_added >= writer->string_count) return false;
  // The string must end where the offset table says the next one begins.
  const std::size_t next = static_cast<std::size_t>(writer->strings_added) + 1;
  const std::uint64_t end =
      next < static_cast<std::size_t>(writer->string_count)
          ? kBlockOffset + load_u32(writer->head + kHeaderSize + kEntrySize * next)
          : writer->block_end;
  if (writer->data_cursor + static_cast<std::uint64_t>(length) + 1 != end) return false;
  if (length < kMaxStagedString) {
    if (!stage(writer, bytes, length)) return false;
  } else if (spare_byte) {
    bytes[length] = 0;
    if (!queue(writer, bytes, length + 1)) return false;
  } else if (!queue(writer, bytes, length) || !queue(writer, &kNul, 1)) {
    return false;
  }
  ++writer->strings_added;
  writer->data_cursor += static_cast<std::uint32_t>(length + 1);
  return true;
}

bool flush_strings(Writer* writer) {
  const std::size_t count = writer->piece_count;
  writer->piece_count = 0;
  writer->staged = 0;
  return count == 0 || platform::write_pieces(writer->file, writer->pieces, count);
}

bool finish_table(Writer* writer) {
  if (!flush_strings(writer)) return false;
  if (writer->strings_added != writer->string_count) return false;
  if (writer->data_cursor != writer->block_end) return false;
  store_header(writer->head, Header{writer->block_end - static_cast<std::uint32_t>(kBlockOffset),
                                    writer->string_count});
  return platform::seek_to(writer->file, 0) &&
         platform::write_all(writer->file, writer->head, kHeaderSize);
}

}  // namespace string_table
