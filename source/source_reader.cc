#include "source/source_reader.h"

#include <cerrno>
#include <cstring>

#include "textbale/string_table.h"

namespace source {

namespace {

// The line's text: its bytes before the first NUL.
char* text_end(Line line) {
  void* nul = std::memchr(line.bytes, 0, line.length);
  return nul != nullptr ? static_cast<char*>(nul) : line.bytes + line.length;
}

// The end of the name that starts at first: the next white space.
const char* name_end(const char* first, const char* end) {
  while (first != end && !is_white_space(*first)) ++first;
  return first;
}

// The value of c as a digit of base, or base when it is none.
unsigned digit_value(char c, unsigned base) {
  unsigned value = base;
  if (c >= '0' && c <= '9') {
    value = static_cast<unsigned>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    value = static_cast<unsigned>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    value = static_cast<unsigned>(c - 'A' + 10);
  }
  return value < base ? value : base;
}

// The LF that ends the next line, if the buffer holds it within the bytes
// one line can take.
char* find_lf(Reader* reader) {
  const std::size_t available = reader->end - reader->begin;
  const std::size_t window = available < reader->line_limit ? available : reader->line_limit;
  return static_cast<char*>(std::memchr(reader->buffer + reader->begin, '\n', window));
}

}  // namespace

void start_reading(Reader* reader, platform::Input* input) {
  reader->input = input;
  reader->begin = 0;
  reader->end = 0;
  reader->at_end = false;
  reader->consumed = 0;
  reader->line_limit = kMaxLineBytes;
  const std::int64_t position = platform::position_of(input->file);
  reader->position = position > 0 ? static_cast<std::uint64_t>(position) : 0;
}

void start_rereading(Reader* reader, platform::File file) {
  platform::start_plain_input(&reader->plain, file);
  start_reading(reader, &reader->plain);
}

ReadStatus take_buffered_line(Reader* reader, Line* line) {
  char* lf = find_lf(reader);
  const std::size_t available = reader->end - reader->begin;
  // More is read only when the line may go on past the bytes in view; one
  // byte more than a line can take is kept in view, so that a line that is
  // too long shows itself.
  if (lf == nullptr && available <= reader->line_limit && !reader->at_end) {
    return ReadStatus::kBufferEmpty;
  }
  if (available == 0) return ReadStatus::kEndOfFile;
  char* start = reader->buffer + reader->begin;
  std::size_t length = available;
  if (lf != nullptr) {
    length = static_cast<std::size_t>(lf - start) + 1;
  } else if (available > reader->line_limit) {
    return ReadStatus::kLineTooLong;
  }
  // Without an LF the line is the rest of the file, at most a line's limit.
  line->bytes = start;
  line->length = length;
  reader->begin += length;
  reader->consumed += length;
  return ReadStatus::kLine;
}

ReadStatus fill_buffer(Reader* reader) {
  const std::size_t kept = reader->end - reader->begin;
  const std::size_t first = static_cast<std::size_t>((reader->position - kept) % kPageSize);
  std::memmove(reader->buffer + first, reader->buffer + reader->begin, kept);
  reader->begin = first;
  reader->end = first + kept;
  // Reads go on until the buffer is full, so that what is in view always
  // decides the next line.
  const std::size_t full = first + kReadBufferSize;
  while (reader->end < full && !reader->at_end) {
    char* next = reader->buffer + reader->end;
    const std::int64_t got = platform::read_input(reader->input, next, full - reader->end);
    if (got == platform::kInputCopyFailed) return ReadStatus::kCopyFailed;
    if (got == platform::kInputTooLong) {
      errno = EFBIG;
      return ReadStatus::kCopyFailed;
    }
    if (got < 0) return ReadStatus::kReadFailed;
    if (got == 0) {
      reader->at_end = true;
      break;
    }
    const std::size_t count = static_cast<std::size_t>(got);
    reader->position += count;
    reader->end += count;
  }
  return ReadStatus::kLine;
}

ReadStatus read_line(Reader* reader, Line* line) {
  ReadStatus status = take_buffered_line(reader, line);
  if (status == ReadStatus::kBufferEmpty) {
    status = fill_buffer(reader);
    if (status != ReadStatus::kLine) return status;
    // A filled buffer holds a whole line, or all that is left of the file.
    status = take_buffered_line(reader, line);
  }
  return status;
}

ReadStatus skip_line(Reader* reader, std::uint64_t most) {
  bool any = false;
  for (;;) {
    std::size_t available = reader->end - reader->begin;
    if (available > most) available = static_cast<std::size_t>(most);
    char* start = reader->buffer + reader->begin;
    const void* lf = std::memchr(start, '\n', available);
    if (lf != nullptr) {
      const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
      reader->begin += length;
      reader->consumed += length;
      return ReadStatus::kLine;
    }
    any = any || available > 0;
    reader->begin += available;
    reader->consumed += available;
    most -= available;
    if (most == 0) return any ? ReadStatus::kLine : ReadStatus::kEndOfFile;
    if (reader->at_end) return any ? ReadStatus::kLine : ReadStatus::kEndOfFile;
    const ReadStatus status = fill_buffer(reader);
    if (status != ReadStatus::kLine) return status;
  }
}

std::size_t text_length(Line line) { return static_cast<std::size_t>(text_end(line) - line.bytes); }

std::size_t target_name_end(Line line) {
  const char* end = text_end(line);
  const char* first = line.bytes;
  while (first != end && is_white_space(*first)) ++first;
  return static_cast<std::size_t>(name_end(first, end) - line.bytes);
}

NameStatus take_target_name(Line line, char* name) {
  const char* end = text_end(line);
  const char* first = line.bytes;
  while (first != end && is_white_space(*first)) ++first;
  const char* last = name_end(first, end);
  if (first == last) return NameStatus::kMissing;
  const std::size_t length = static_cast<std::size_t>(last - first);
  if (length > kMaxTargetNameLength) return NameStatus::kTooLong;
  std::memcpy(name, first, length);
  name[length] = 0;
  return NameStatus::kOk;
}

CountStatus take_string_count(Line line, std::int32_t* count) {
  CountForm form;
  return take_string_count(line, count, &form);
}

CountStatus take_string_count(Line line, std::int32_t* count, CountForm* form) {
  const char* end = text_end(line);
  const char* p = line.bytes;
  const auto offset = [&line](const char* at) { return static_cast<std::size_t>(at - line.bytes); };
  while (p != end && is_white_space(*p)) ++p;
  *form = CountForm{10, false, offset(p), offset(p), offset(p)};
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    form->sign = true;
    ++p;
  }
  form->digits = form->end = offset(p);
  if (p == end || digit_value(*p, 10) == 10) return CountStatus::kMissing;
  unsigned base = 10;
  if (*p == '0') {
    base = 8;
    // The 0 of a 0x with no hexadecimal digit behind it is a number alone.
    if (end - p >= 3 && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2], 16) != 16) {
      base = 16;
      p += 2;
    }
  }
  form->base = base;
  form->digits = offset(p);
  // Any value past the limit is refused, so accumulation stops there; the
  // digits still run on.
  const std::uint32_t limit = static_cast<std::uint32_t>(string_table::kMaxStringCount);
  std::uint32_t magnitude = 0;
  for (; p != end; ++p) {
    const unsigned digit = digit_value(*p, base);
    if (digit == base) break;
    if (magnitude <= limit) magnitude = magnitude * base + digit;
  }
  form->end = offset(p);
  if (magnitude > limit || (negative && magnitude != 0)) return CountStatus::kOutOfRange;
  *count = static_cast<std::int32_t>(magnitude);
  return CountStatus::kOk;
}

Line take_string(Line line) {
  char* end = text_end(line);
  void* cr = std::memchr(line.bytes, '\r', static_cast<std::size_t>(end - line.bytes));
  if (cr != nullptr) end = static_cast<char*>(cr);
  return Line{line.bytes, static_cast<std::size_t>(end - line.bytes)};
}

}  // namespace source
