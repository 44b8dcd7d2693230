#include "po_file/po_read.h"

#include <cstring>

#include "po_file/po_string.h"

namespace po {

namespace {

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
      line->end = stop > start && stop[-1] == '\r' ? stop - 1 : stop;
      line->offset = reader->position + reader->begin;
      reader->peeked_next =
          static_cast<std::size_t>(stop - reader->buffer) + (lf != nullptr ? 1 : 0);
      return LineStatus::kLine;
    }
    if (reader->at_end) return LineStatus::kEnd;
    if (reader->begin == 0 && reader->end == sizeof reader->buffer) return LineStatus::kTooLong;
    std::memmove(reader->buffer, start, available);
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
    if (got == 0) reader->at_end = true;
    reader->end += static_cast<std::size_t>(got);
  }
}

// Passes the line peeked last.
void consume_line(PoReader* reader) {
  reader->begin = reader->peeked_next;
  ++reader->line;
}

bool starts_with(const char* begin, const char* end, const char* word) {
  const std::size_t length = std::strlen(word);
  return static_cast<std::size_t>(end - begin) >= length && std::memcmp(begin, word, length) == 0;
}

// Whether an entry's msgstr is kept: always but in a reading of keys,
// which keeps the header's alone.
bool keep_string(const PoReader& reader, const Entry& entry) {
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
  if (!reader->positioned && reader->input == nullptr) platform::seek_to(reader->file, offset);
}

void start(PoReader* reader, platform::File file, platform::Input* input, bool positioned,
           std::uint64_t offset, long line) {
  reader->file = file;
  reader->input = input;
  reader->positioned = positioned;
  reader->keys_only = false;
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
    return;
  }
  restart_at(reader, offset, line);
}

namespace {

// One entry in its reading.
struct EntryReading {
  PoReader* reader;
  Entry* entry;
  PoError* error;
  Part part;          // where the entry is
  PoString* target;   // what a continued string line adds to
  bool msgstr;        // target is a msgstr, kept only where the reader keeps them
  bool started;       // a line of the entry has been read
  bool keyword_seen;  // a keyword or string line has been read, obsolete or not
};

// Notes the #, flags of a comment line.
void read_flags(const char* p, const char* end, Entry* entry) {
  for (const char* q = p + 2; q < end; ++q) {
    q = skip_po_blanks(q, end);
    const char* word = q;
    while (q != end && *q != ',' && *q != ' ' && *q != '\t') ++q;
    if (q - word == 5 && std::memcmp(word, "fuzzy", 5) == 0) entry->fuzzy = true;
    if (q == end) break;
  }
}

EntryStatus read_string_line(EntryReading* r, const char* p, const char* end, long number) {
  Entry* entry = r->entry;
  if (r->target == nullptr) return po_fail(r->error, number, "a string outside any keyword");
  const bool keep = !r->msgstr || keep_string(*r->reader, *entry);
  return read_po_string(r->reader->check, p, end, number, r->target, r->error, keep);
}

EntryStatus read_msgctxt(EntryReading* r, const char* p, const char* end, long number) {
  if (r->part != Part::kComments)
    return po_fail(r->error, number, "msgctxt after the entry's msgid");
  r->entry->line = number;
  r->entry->has_context = true;
  r->part = Part::kContext;
  r->target = &r->entry->context;
  r->msgstr = false;
  return read_po_string(r->reader->check, p + 7, end, number, r->target, r->error);
}

EntryStatus read_msgid_plural(EntryReading* r, const char* p, const char* end, long number) {
  if (r->part != Part::kId) return po_fail(r->error, number, "msgid_plural without msgid");
  r->entry->plural = true;
  r->part = Part::kPlural;
  r->target = &r->entry->plural_id;
  r->msgstr = false;
  return read_po_string(r->reader->check, p + 12, end, number, r->target, r->error);
}

EntryStatus read_msgid(EntryReading* r, const char* p, const char* end, long number) {
  if (r->part == Part::kId || r->part == Part::kPlural) {
    return po_fail(r->error, number, "a msgid where the entry's msgstr should be");
  }
  if (r->entry->line == 0) r->entry->line = number;
  r->part = Part::kId;
  r->target = &r->entry->id;
  r->msgstr = false;
  return read_po_string(r->reader->check, p + 5, end, number, r->target, r->error);
}

// The index of msgstr[N], between p and its ], blanks around it; false
// where it is no decimal number or does not fit.
bool read_form_index(const char* p, const char* end, std::uint32_t* index) {
  p = skip_po_blanks(p, end);
  const char* digits = p;
  std::uint64_t value = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    if (value > UINT32_MAX) return false;
  }
  *index = static_cast<std::uint32_t>(value);
  return p != digits && skip_po_blanks(p, end) == end;
}

EntryStatus read_plural_form(EntryReading* r, const char* p, const char* end, long number) {
  Entry* entry = r->entry;
  if (r->part != Part::kPlural && r->part != Part::kString) {
    return po_fail(r->error, number, "msgstr[] without msgid_plural");
  }
  if (r->part == Part::kString && entry->forms == 0) {
    return po_fail(r->error, number, "msgstr[] after a plain msgstr");
  }
  entry->plural = true;
  r->part = Part::kString;
  entry->has_string = true;
  const char* q = p + 7;
  while (q != end && *q != ']') ++q;
  if (q == end) return po_fail(r->error, number, "msgstr[ without its ]");
  // As msgfmt reads them: msgstr[0], msgstr[1], ... in order, none left
  // out or repeated.
  std::uint32_t index = 0;
  if (!read_form_index(p + 7, q, &index) || index != entry->forms) {
    char what[sizeof r->error->what];
    std::snprintf(what, sizeof what,
                  "msgstr[%.*s] where msgstr[%lu] belongs: a plural's forms count up from 0",
                  static_cast<int>(q - (p + 7) > 24 ? 24 : q - (p + 7)), p + 7,
                  static_cast<unsigned long>(entry->forms));
    return po_fail(r->error, number, what);
  }
  ++entry->forms;
  PoString* form = index == 0              ? &entry->string
                   : index < kMaxKeptForms ? &entry->later_forms[index - 1]
                                           : &entry->skipped;
  form->length = 0;
  form->too_long = false;
  form->given = 0;
  r->target = form;
  r->msgstr = true;
  return read_po_string(r->reader->check, q + 1, end, number, r->target, r->error,
                        keep_string(*r->reader, *entry));
}

EntryStatus read_msgstr(EntryReading* r, const char* p, const char* end, long number) {
  if (r->part == Part::kPlural) {
    return po_fail(r->error, number, "a plain msgstr after msgid_plural, where msgstr[0] belongs");
  }
  if (r->part != Part::kId) return po_fail(r->error, number, "msgstr without msgid");
  r->part = Part::kString;
  r->entry->has_string = true;
  r->target = &r->entry->string;
  r->msgstr = true;
  return read_po_string(r->reader->check, p + 6, end, number, r->target, r->error,
                        keep_string(*r->reader, *r->entry));
}

// A keyword or string line, its #~ taken off an obsolete one.
EntryStatus read_keyword_line(EntryReading* r, const char* p, const char* end, long number) {
  if (*p == '"') return read_string_line(r, p, end, number);
  if (starts_with(p, end, "msgctxt")) return read_msgctxt(r, p, end, number);
  if (starts_with(p, end, "msgid_plural")) return read_msgid_plural(r, p, end, number);
  if (starts_with(p, end, "msgid")) return read_msgid(r, p, end, number);
  if (starts_with(p, end, "msgstr[")) return read_plural_form(r, p, end, number);
  if (starts_with(p, end, "msgstr")) return read_msgstr(r, p, end, number);
  return po_fail(r->error, number, "a line that is no keyword, string or comment");
}

// The entry, read whole: its keys must not hold gettext's context
// separator, which msgfmt refuses there.
EntryStatus finish_entry(const EntryReading& r) {
  const Entry& entry = *r.entry;
  if (std::memchr(entry.id.bytes, 0x04, entry.id.length) != nullptr ||
      std::memchr(entry.context.bytes, 0x04, entry.context.length) != nullptr) {
    return po_fail(
        r.error, entry.line,
        "the key holds the byte 0x04, gettext's context separator, which msgfmt refuses");
  }
  return EntryStatus::kEntry;
}

void clear_string(PoString* string) {
  string->length = 0;
  string->too_long = false;
  string->given = 0;
  string->begins_lf = false;
  string->ends_lf = false;
}

}  // namespace

EntryStatus read_entry(PoReader* reader, Entry* entry, PoError* error) {
  entry->line = 0;
  entry->offset = 0;
  entry->first_line = 0;
  entry->obsolete = false;
  entry->fuzzy = false;
  entry->has_context = false;
  entry->plural = false;
  entry->has_string = false;
  entry->forms = 0;
  clear_string(&entry->context);
  clear_string(&entry->id);
  clear_string(&entry->plural_id);
  clear_string(&entry->string);
  for (PoString& form : entry->later_forms) clear_string(&form);
  EntryReading r{reader, entry, error, Part::kComments, nullptr, false, false, false};
  for (;;) {
    Line line;
    const LineStatus status = peek_line(reader, &line);
    const long number = reader->line + 1;
    if (status == LineStatus::kTooLong) return po_fail(error, number, "a line longer than 256 KiB");
    if (status == LineStatus::kReadFailed) return po_fail(error, number, "the file cannot be read");
    if (status == LineStatus::kInputTooLong) {
      return po_fail(error, number, "the file is longer than 4 GiB, the most read from a pipe");
    }
    if (status == LineStatus::kEnd) {
      if (r.part == Part::kString) return finish_entry(r);
      if (r.part == Part::kComments) return EntryStatus::kEnd;
      return po_fail(error, entry->line, "the entry has no msgstr");
    }
    const char* p = skip_po_blanks(line.begin, line.end);
    const bool blank = p == line.end;
    // An obsolete line: #~ and what an entry's line would hold; #~| is a
    // previous string's, a comment.
    const bool obsolete = starts_with(p, line.end, "#~") && !starts_with(p, line.end, "#~|") &&
                          skip_po_blanks(p + 2, line.end) != line.end;
    const char* content = obsolete ? skip_po_blanks(p + 2, line.end) : p;
    const bool comment = !blank && !obsolete && *p == '#';
    const bool starts_entry = comment || starts_with(content, line.end, "msgctxt") ||
                              (starts_with(content, line.end, "msgid") &&
                               !starts_with(content, line.end, "msgid_plural"));
    // The entry ends where the next one starts; blank lines between the
    // lines of a string continue it, as msgfmt reads them.
    if (r.part == Part::kString && starts_entry) return finish_entry(r);
    consume_line(reader);
    if (blank) continue;
    if (!r.started) {
      r.started = true;
      entry->offset = line.offset;
      entry->first_line = number;
    }
    if (comment) {
      // A comment ends the comments before a msgctxt or msgid; inside an
      // entry msgfmt finds its msgstr missing.
      if (r.part != Part::kComments) {
        return po_fail(error, number, "a comment inside the entry, where its msgstr should be");
      }
      if (starts_with(p, line.end, "#,")) read_flags(p, line.end, entry);
      continue;
    }
    if (r.keyword_seen && obsolete != entry->obsolete) {
      return po_fail(error, number, "inconsistent use of #~: an entry obsolete in part");
    }
    r.keyword_seen = true;
    entry->obsolete = obsolete;
    const EntryStatus read = read_keyword_line(&r, content, line.end, number);
    if (read != EntryStatus::kEntry) return read;
  }
}

}  // namespace po
