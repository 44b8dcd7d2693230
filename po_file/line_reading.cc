// The lines of a PO file, whole or in pieces of the buffer, and where the
// reading of a PO file starts and goes on.

#include "po_file/line_reading.h"

#include <cstring>

#include "po_file/po_string.h"
#include "text/byte_scan.h"

namespace po {

namespace {

// The bytes first read where reading starts within the file: an entry of
// the longest strings, wrapped and escaped.
constexpr std::size_t kSoughtRead = 64 * 1024;
static_assert(kSoughtRead <= kReadSize);

// The first LF of the length bytes at bytes, or nullptr: sixteen at a time
// inline, as a PO file's lines are mostly shorter than a call's setting up.
const char* find_lf(const char* bytes, std::size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t at = 0;
  for (; length - at >= text::kScanWidth; at += text::kScanWidth) {
    const std::uint32_t lf = text::equal_mask(p + at, '\n');
    if (lf != 0) return bytes + at + __builtin_ctz(lf);
  }
  return static_cast<const char*>(std::memchr(bytes + at, '\n', length - at));
}

// The bytes from begin on, up to the next line end, left in the buffer
// until consume_line; they stay valid until then. Where no line end fits
// the buffer they are the full buffer, short of a last CR, which may be
// the first byte of a CR LF.
LineStatus fill_piece(PoReader* reader, Line* line) {
  for (;;) {
    const char* start = reader->buffer + reader->begin;
    const std::size_t available = reader->end - reader->begin;
    const char* lf = find_lf(start, available);
    line->begin = start;
    line->offset = reader->in_line ? reader->line_start : reader->position + reader->begin;
    // A long line's last piece may be empty, its bytes passed to the
    // file's end.
    if (lf != nullptr || (reader->at_end && (available > 0 || reader->in_line))) {
      const char* stop = lf != nullptr ? lf : start + available;
      line->end = stop > start && stop[-1] == '\r' ? stop - 1 : stop;
      line->whole = true;
      reader->peeked_next =
          static_cast<std::size_t>(stop - reader->buffer) + (lf != nullptr ? 1 : 0);
      return LineStatus::kLine;
    }
    if (reader->at_end) return LineStatus::kEnd;
    if (reader->begin == 0 && reader->end == sizeof reader->buffer) {
      line->end = start + available - (start[available - 1] == '\r' ? 1 : 0);
      line->whole = false;
      return LineStatus::kLine;
    }
    std::memmove(reader->buffer, start, available);
    reader->position += reader->begin;
    reader->begin = 0;
    reader->end = available;
    char* to = reader->buffer + reader->end;
    // Where reading starts anew, as it does for an entry read again out of
    // the file's order, the entry is what is wanted, not the buffer's worth
    // behind it; reading on takes the rest.
    const std::size_t room = reader->end == 0 && reader->position != 0
                                 ? kSoughtRead
                                 : sizeof reader->buffer - reader->end;
    const std::int64_t got =
        reader->input != nullptr ? platform::read_input(reader->input, to, room)
        : reader->positioned
            ? platform::read_at(reader->file, reader->position + reader->end, to, room)
            : platform::read_some(reader->file, to, room);
    if (got == platform::kInputTooLong) return LineStatus::kInputTooLong;
    if (got < 0) return LineStatus::kReadFailed;
    if (got == 0) reader->at_end = true;
    reader->end += static_cast<std::size_t>(got);
  }
}

// Passes the bytes of the line being read before from, which never start
// another line.
void pass_to(PoReader* reader, const char* from, std::uint64_t line_offset) {
  if (!reader->in_line) {
    reader->line_start = line_offset;
    reader->in_line = true;
  }
  reader->begin = static_cast<std::size_t>(from - reader->buffer);
}

// Empties the buffer, to read from offset on, at line line + 1.
void restart_at(PoReader* reader, std::uint64_t offset, long line) {
  reader->position = offset;
  reader->begin = 0;
  reader->end = 0;
  reader->at_end = false;
  reader->line = line;
  reader->peeked_next = 0;
  reader->in_line = false;
  reader->line_obsolete = false;
  if (!reader->positioned && reader->input == nullptr) platform::seek_to(reader->file, offset);
}

void start(PoReader* reader, platform::File file, platform::Input* input, bool positioned,
           std::uint64_t offset, long line) {
  reader->file = file;
  reader->input = input;
  reader->positioned = positioned;
  reader->keys_only = false;
  reader->domain_line = 0;
  reader->check = TextCheck::kNone;
  restart_at(reader, offset, line);
}

}  // namespace

void start_po_reading(PoReader* reader, platform::File file, std::uint64_t offset, long line) {
  start(reader, file, nullptr, false, offset, line);
}

void start_po_reading_at(PoReader* reader, platform::File file, std::uint64_t offset, long line) {
  start(reader, file, nullptr, true, offset, line);
}

void start_po_input(PoReader* reader, platform::Input* input) {
  start(reader, input->file, input, false, 0, 0);
}

void seek_po_reading(PoReader* reader, std::uint64_t offset, long line) {
  if (offset >= reader->position && offset < reader->position + reader->end) {
    reader->begin = static_cast<std::size_t>(offset - reader->position);
    reader->line = line;
    reader->in_line = false;
    reader->line_obsolete = false;
    return;
  }
  restart_at(reader, offset, line);
}

LineStatus peek_line(PoReader* reader, Line* line) {
  for (;;) {
    const LineStatus status = fill_piece(reader, line);
    line->obsolete_mark = reader->line_obsolete;
    if (status != LineStatus::kLine || line->whole) return status;
    const char* text = skip_po_blanks(line->begin, line->end);
    bool mark = false;
    if (!reader->line_obsolete && line->end - text >= kLookahead &&
        starts_with(text, line->end, "#~") && !starts_with(text, line->end, "#~|")) {
      const char* behind = skip_po_blanks(text + 2, line->end);
      mark = line->end - behind < kLookahead;
      if (mark) text = behind;
    }
    if (line->end - text >= kLookahead) return status;
    pass_to(reader, text, line->offset);
    reader->line_obsolete = reader->line_obsolete || mark;
  }
}

LineStatus next_piece(PoReader* reader, const char* from, Line* line) {
  pass_to(reader, from, line->offset);
  const LineStatus status = fill_piece(reader, line);
  line->obsolete_mark = reader->line_obsolete;
  return status;
}

void consume_line(PoReader* reader) {
  reader->begin = reader->peeked_next;
  reader->in_line = false;
  reader->line_obsolete = false;
  ++reader->line;
}

bool next_string_line(PoReader* reader, Line* line) {
  const std::size_t next = reader->peeked_next;
  if (next >= reader->end || reader->buffer[next] != '"') return false;
  const char* start = reader->buffer + next;
  const char* lf = find_lf(start, reader->end - next);
  if (lf == nullptr) return false;
  consume_line(reader);
  line->begin = start;
  line->end = lf[-1] == '\r' ? lf - 1 : lf;
  line->offset = reader->position + next;
  line->whole = true;
  line->obsolete_mark = false;
  reader->peeked_next = static_cast<std::size_t>(lf - reader->buffer) + 1;
  return true;
}

}  // namespace po
