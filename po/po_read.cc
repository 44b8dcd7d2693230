/*
 * Reads a PO file entry by entry through a buffer. One of the start functions chooses the source
 * and must come before read_entry, which takes lines from peek_line, passes them with consume_line
 * and decodes their quoted text with read_quoted into the Entry. A line that opens the next entry
 * is peeked but not passed, so the following call begins with it. seek_po_reading moves a started
 * reader to another line. Faults come back as kError with a line and a message.
 */
#include "po/po_read.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>

namespace po {

namespace {

// Fills error; returns kError for the caller to return.
EntryStatus fail(PoError* error, long line, const char* what) {
  error->line = line;
  // The message goes in as an argument, not as the format: one such as "unknown escape \%" would
  // otherwise be read as a conversion. A longer one is cut to fit.
  std::snprintf(error->what, sizeof error->what, "%s", what);
  return EntryStatus::kError;
}

// One line of the file, without its line end.
struct Line {
  const char* begin;     // first byte
  const char* end;       // one past the last
  std::uint64_t offset;  // file offset of its first byte
};

enum class LineStatus { kLine, kEnd, kTooLong, kReadFailed, kInputTooLong };

// The next line, left in the buffer until consume_line; its bytes stay
// valid until then.
LineStatus peek_line(PoReader* reader, Line* line) {
  for (;;) {
    const char* start = reader->buffer + reader->begin;
    const std::size_t available = reader->end - reader->begin;
    const void* lf = std::memchr(start, '\n', available);
    if (lf != nullptr || (reader->at_end && available > 0)) {
      const char* stop = lf != nullptr ? static_cast<const char*>(lf) : start + available;
      line->begin = start;
      // One CR before the line's end is dropped: for "ab\r\ncd" the LF is at 3, the line is the 2
      // bytes "ab" and peeked_next is 4.
      line->end = stop > start && stop[-1] == '\r' ? stop - 1 : stop;
      line->offset = reader->position + reader->begin;
      reader->peeked_next =
          static_cast<std::size_t>(stop - reader->buffer) + (lf != nullptr ? 1 : 0);
      return LineStatus::kLine;
    }
    if (reader->at_end) return LineStatus::kEnd;
    // Tested before reading, so room below is at least 1; a read of no bytes would pass for the
    // end of the file.
    if (reader->begin == 0 && reader->end == sizeof reader->buffer) return LineStatus::kTooLong;
    std::memmove(reader->buffer, start, available);
    // position stays the file offset of buffer[0], so it grows by the bytes dropped from the
    // front.
    reader->position += reader->begin;
    reader->begin = 0;
    reader->end = available;
    char* to = reader->buffer + reader->end;
    const std::size_t room = sizeof reader->buffer - reader->end;
    const std::int64_t got =
        reader->input != nullptr ? platform::read_input(reader->input, to, room)
        : reader->positioned
            ? platform::read_at(reader->file, reader->position + reader->end, to, room)
            : platform::read_some(reader->file, to, room);
    if (got == platform::kInputTooLong) return LineStatus::kInputTooLong;
    if (got < 0) return LineStatus::kReadFailed;
    // Only a read of nothing marks the end, a short one does not; the loop then runs once more to
    // give out a last line without an LF.
    if (got == 0) reader->at_end = true;
    reader->end += static_cast<std::size_t>(got);
  }
}

// Passes the line peeked last.
void consume_line(PoReader* reader) {
  // Needs a peek_line just before it, since peeked_next is an index into the buffer as that call
  // left it. line counts the lines passed, so the next one's number is line + 1.
  reader->begin = reader->peeked_next;
  ++reader->line;
}

bool starts_with(const char* begin, const char* end, const char* word) {
  // A bare prefix test: "msgidx" passes for msgid, and read_quoted then refuses the x. Where one
  // keyword begins another, the longer must be tested first.
  const std::size_t length = std::strlen(word);
  return static_cast<std::size_t>(end - begin) >= length && std::memcmp(begin, word, length) == 0;
}

const char* skip_blanks(const char* p, const char* end) {
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

int octal_digit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append(PoString* string, unsigned char c) {
  if (string->length == kMaxString) {
    string->too_long = true;
    return;
  }
  string->bytes[string->length++] = c;
}

// The first quote or backslash from p on, or end: sixteen bytes at a time
// where the processor compares so many at once.
const char* quote_or_backslash(const char* p, const char* end) {
#if defined(__SSE2__)
  // A load happens only where 16 bytes remain, so it does not read past end; the loop below takes
  // the rest.
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')))));
    // Bit i of marks stands for byte i, so the lowest set bit is the first match: marks of 0x28
    // give p + 3. The count is undefined for 0, hence the test.
    if (marks != 0) return p + __builtin_ctz(marks);
    p += 16;
  }
#endif
  while (p != end && *p != '"' && *p != '\\') ++p;
  return p;
}

// Reads the quoted string at p, appending its bytes to string.
EntryStatus read_quoted(const char* p, const char* end, long line, PoString* string, PoError* error,
                        bool keep = true) {
  // With keep false the text is still checked and its faults reported, but nothing is stored.
  p = skip_blanks(p, end);
  if (p == end || *p != '"') return fail(error, line, "a string must start with a double quote");
  ++p;
  for (;;) {
    // The bytes up to the next quote or backslash, at once.
    const char* run = p;
    p = quote_or_backslash(p, end);
    const std::size_t run_length = static_cast<std::size_t>(p - run);
    if (!keep) {
    } else if (run_length > kMaxString - string->length) {
      // The run is dropped whole, not cut. length never exceeds kMaxString, so the subtraction
      // above does not wrap.
      string->too_long = true;
    } else {
      std::memcpy(string->bytes + string->length, run, run_length);
      string->length += run_length;
    }
    if (p == end) return fail(error, line, "the string is not closed: no double quote ends it");
    const char c = *p++;
    if (c == '"') break;
    if (p == end) return fail(error, line, "the string is not closed: it ends in a backslash");
    const char e = *p++;
    int simple = -1;
    switch (e) {
      case 'n':
        simple = '\n';
        break;
      case 't':
        simple = '\t';
        break;
      case 'r':
        simple = '\r';
        break;
      case '"':
        simple = '"';
        break;
      case '\\':
        simple = '\\';
        break;
      case 'a':
        simple = '\a';
        break;
      case 'b':
        simple = '\b';
        break;
      case 'f':
        simple = '\f';
        break;
      case 'v':
        simple = '\v';
        break;
      case '?':
        simple = '?';
        break;
      case '\'':
        simple = '\'';
        break;
      default:
        break;
    }
    if (simple >= 0) {
      if (keep) append(string, static_cast<unsigned char>(simple));
    } else if (octal_digit(e) >= 0) {
      // One to three octal digits: \101 goes 1, 8, 65, an A. Three can reach 511, of which the
      // cast keeps the low 8 bits.
      int value = octal_digit(e);
      for (int i = 0; i < 2 && p != end && octal_digit(*p) >= 0; ++i) {
        value = value * 8 + octal_digit(*p++);
      }
      if (keep) append(string, static_cast<unsigned char>(value));
    } else if (e == 'x' && p != end && hex_digit(*p) >= 0) {
      // One or two hex digits, so \x414 is an A and then a plain 4. An x with no hex digit behind
      // it is an unknown escape.
      int value = 0;
      for (int i = 0; i < 2 && p != end && hex_digit(*p) >= 0; ++i)
        value = value * 16 + hex_digit(*p++);
      if (keep) append(string, static_cast<unsigned char>(value));
    } else {
      char what[64];
      std::snprintf(what, sizeof what, "unknown escape \\%c in a string", e);
      return fail(error, line, what);
    }
  }
  p = skip_blanks(p, end);
  if (p != end) return fail(error, line, "text behind the string's closing double quote");
  return EntryStatus::kEntry;
}

// Whether an entry's msgstr is kept: always but in a reading of keys,
// which keeps the header's alone.
bool keep_string(const PoReader& reader, const Entry& entry) {
  // Asked at the msgstr, when the msgid has been read; the header is the entry with an empty msgid
  // and no msgctxt.
  return !reader.keys_only || (!entry.has_context && entry.id.length == 0);
}

// Where an entry is in its reading.
enum class Part { kComments, kContext, kId, kPlural, kString };

}  // namespace

namespace {

// Empties the buffer, to read from offset on, at line line + 1.
void restart_at(PoReader* reader, std::uint64_t offset, long line) {
  reader->position = offset;
  reader->begin = 0;
  reader->end = 0;
  reader->at_end = false;
  reader->line = line;
  reader->peeked_next = 0;
  // Only a reading from the file's own position has to move it: read_at is given its offset with
  // each call, and an Input is not moved here.
  if (!reader->positioned && reader->input == nullptr) platform::seek_to(reader->file, offset);
}

}  // namespace

void start_po_reading(PoReader* reader, platform::File file, std::uint64_t offset, long line) {
  reader->file = file;
  reader->input = nullptr;
  reader->positioned = false;
  reader->keys_only = false;
  restart_at(reader, offset, line);
}

void start_po_reading_at(PoReader* reader, platform::File file, std::uint64_t offset, long line) {
  reader->file = file;
  reader->input = nullptr;
  reader->positioned = true;
  reader->keys_only = false;
  restart_at(reader, offset, line);
}

void start_po_input(PoReader* reader, platform::Input* input) {
  reader->file = input->file;
  reader->input = input;
  reader->positioned = false;
  reader->keys_only = false;
  restart_at(reader, 0, 0);
}

void seek_po_reading(PoReader* reader, std::uint64_t offset, long line) {
  // An offset among the buffered bytes only moves begin, without a read: with position 1000 and
  // end 500, 1200 sets begin to 200, while 1500 starts afresh. line is the number of lines before
  // offset.
  if (offset >= reader->position && offset < reader->position + reader->end) {
    reader->begin = static_cast<std::size_t>(offset - reader->position);
    reader->line = line;
    return;
  }
  restart_at(reader, offset, line);
}

EntryStatus read_entry(PoReader* reader, Entry* entry, PoError* error) {
  entry->line = 0;
  entry->offset = 0;
  entry->first_line = 0;
  entry->obsolete = false;
  entry->fuzzy = false;
  entry->has_context = false;
  entry->plural = false;
  entry->has_string = false;
  entry->context.length = entry->id.length = entry->string.length = 0;
  entry->context.too_long = entry->id.too_long = entry->string.too_long = false;
  Part part = Part::kComments;
  PoString* target = nullptr;  // what a continued string line adds to
  static PoString ignored;     // msgid_plural and the plural forms past the first
  bool started = false;
  for (;;) {
    Line line;
    const LineStatus status = peek_line(reader, &line);
    const long number = reader->line + 1;
    if (status == LineStatus::kTooLong) return fail(error, number, "a line longer than 256 KiB");
    if (status == LineStatus::kReadFailed) return fail(error, number, "the file cannot be read");
    if (status == LineStatus::kInputTooLong) {
      return fail(error, number, "the file is longer than 4 GiB, the most read from a pipe");
    }
    // Input may end after a msgstr, which completes the entry, or before a keyword, where trailing
    // comments are dropped; elsewhere the entry lacks its msgstr.
    if (status == LineStatus::kEnd) {
      if (part == Part::kString) return EntryStatus::kEntry;
      if (part == Part::kComments) return EntryStatus::kEnd;
      return fail(error, entry->line, "the entry has no msgstr");
    }
    const char* p = skip_blanks(line.begin, line.end);
    const bool blank = p == line.end;
    const bool comment = !blank && *p == '#';
    const bool starts_entry =
        comment || starts_with(p, line.end, "msgctxt") ||
        (starts_with(p, line.end, "msgid") && !starts_with(p, line.end, "msgid_plural"));
    // The entry ends where the next one starts.
    if (part == Part::kString && (blank || starts_entry)) return EntryStatus::kEntry;
    // Passed only now: a line that ended the entry above stays in the buffer for the next call.
    consume_line(reader);
    // A blank line ends an entry only behind its msgstr; between msgid and msgstr it is skipped.
    if (blank) continue;
    if (!started) {
      started = true;
      entry->offset = line.offset;
      entry->first_line = number;
    }
    if (comment) {
      if (starts_with(p, line.end, "#,")) {
        for (const char* q = p + 2; q < line.end; ++q) {
          q = skip_blanks(q, line.end);
          const char* word = q;
          while (q != line.end && *q != ',' && *q != ' ' && *q != '\t') ++q;
          // Whole words only: "#, fuzzy, c-format" gives fuzzy and c-format, and the first sets
          // the flag.
          if (q - word == 5 && std::memcmp(word, "fuzzy", 5) == 0) entry->fuzzy = true;
          // Without this the loop's ++q would step past the line's end.
          if (q == line.end) break;
        }
      }
      // Other comments, previous strings (#|) and obsolete entries (#~)
      // are read past.
      continue;
    }
    EntryStatus read = EntryStatus::kEntry;
    if (*p == '"') {
      if (target == nullptr) return fail(error, number, "a string outside any keyword");
      const bool keep = target != &entry->string || keep_string(*reader, *entry);
      read = read_quoted(p, line.end, number, target, error, keep);
    } else if (starts_with(p, line.end, "msgctxt")) {
      if (part != Part::kComments) return fail(error, number, "msgctxt after the entry's msgid");
      entry->line = number;
      entry->has_context = true;
      part = Part::kContext;
      target = &entry->context;
      read = read_quoted(p + 7, line.end, number, target, error);
    } else if (starts_with(p, line.end, "msgid_plural")) {
      if (part != Part::kId) return fail(error, number, "msgid_plural without msgid");
      entry->plural = true;
      part = Part::kPlural;
      // ignored is shared by all calls, so its length starts over with each keyword that fills it.
      ignored.length = 0;
      target = &ignored;
      read = read_quoted(p + 12, line.end, number, target, error);
    } else if (starts_with(p, line.end, "msgid")) {
      if (part == Part::kId || part == Part::kPlural) {
        return fail(error, number, "a msgid where the entry's msgstr should be");
      }
      // A msgctxt before it has set the line already, and the entry keeps that one.
      if (entry->line == 0) entry->line = number;
      part = Part::kId;
      target = &entry->id;
      read = read_quoted(p + 5, line.end, number, target, error);
    } else if (starts_with(p, line.end, "msgstr[")) {
      if (part != Part::kPlural && part != Part::kString) {
        return fail(error, number, "msgstr[] without msgid_plural");
      }
      entry->plural = true;
      // The first msgstr[] line after msgid_plural gives the string, whatever number its brackets
      // hold; later forms are read into ignored.
      const bool first = part == Part::kPlural;
      part = Part::kString;
      entry->has_string = true;
      const char* q = p + 7;
      while (q != line.end && *q != ']') ++q;
      if (q == line.end) return fail(error, number, "msgstr[ without its ]");
      ignored.length = 0;
      target = first ? &entry->string : &ignored;
      read = read_quoted(q + 1, line.end, number, target, error, keep_string(*reader, *entry));
    } else if (starts_with(p, line.end, "msgstr")) {
      // Refuses a second msgstr, and one behind msgid_plural, which needs the bracketed form.
      if (part != Part::kId) return fail(error, number, "msgstr without msgid");
      part = Part::kString;
      entry->has_string = true;
      target = &entry->string;
      read = read_quoted(p + 6, line.end, number, target, error, keep_string(*reader, *entry));
    } else {
      return fail(error, number, "a line that is no keyword, string or comment");
    }
    if (read != EntryStatus::kEntry) return read;
  }
}

}  // namespace po
