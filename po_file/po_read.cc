// Reading a PO file entry by entry: the keywords and comments its lines
// hold, each line read whole or in pieces (line_reading.h).

#include "po_file/po_read.h"

#include <cstring>

#include "po_file/line_reading.h"
#include "po_file/po_string.h"

namespace po {

namespace {

// Why a line could not be read, at its number.
EntryStatus line_failure(LineStatus status, long number, PoError* error) {
  if (status == LineStatus::kInputTooLong) {
    return po_fail(error, number, "the file is longer than 4 GiB, the most read from a pipe");
  }
  return po_fail(error, number, "the file cannot be read");
}

// Whether an entry's msgstr is kept: always but in a reading of keys,
// which keeps the header's alone.
bool keep_string(const PoReader& reader, const Entry& entry) {
  return !reader.keys_only || (!entry.has_context && entry.id.length == 0);
}

void clear_string(PoString* string) {
  string->length = 0;
  string->too_long = false;
  string->given = 0;
  string->begins_lf = false;
  string->ends_lf = false;
}

// Where an entry is in its reading.
enum class Part { kComments, kContext, kId, kPlural, kString };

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
  bool awaiting;      // a keyword's string has not begun: the next line holds it
  long keyword_line;  // then: the keyword's line
  // The previous strings (#| or #~|) before the entry's keywords, which
  // must be obsolete as the entry is: none, live or obsolete.
  enum class Previous { kNone, kLive, kObsolete } previous;
  bool split;  // another entry starts behind a string of the line, where the reader stands
};

// A word of a #, line in its reading, which may span the pieces of a long
// line: its bytes so far, and whether they begin "fuzzy".
struct FlagWord {
  std::size_t length;
  bool fuzzy_so_far;
};

void end_flag_word(FlagWord* word, Entry* entry) {
  if (word->length == 5 && word->fuzzy_so_far) entry->fuzzy = true;
  *word = FlagWord{0, true};
}

// Notes the fuzzy flag among the flags in p to end, words apart at commas
// and blanks, as msgfmt reads them; a word goes on into the next piece
// unless the line ends at end.
void read_flags(FlagWord* word, const char* p, const char* end, bool line_ends, Entry* entry) {
  static constexpr char kFuzzy[] = "fuzzy";
  for (; p != end; ++p) {
    if (*p == ',' || *p == ' ' || *p == '\t') {
      end_flag_word(word, entry);
      continue;
    }
    word->fuzzy_so_far = word->fuzzy_so_far && word->length < 5 && *p == kFuzzy[word->length];
    if (word->length <= 5) ++word->length;
  }
  if (line_ends) end_flag_word(word, entry);
}

// Reads a comment line to its end, whatever its length: of a #, line its
// flags, of any other nothing.
EntryStatus read_comment(EntryReading* r, Line* line, const char* p, long number) {
  const bool flags = starts_with(p, line->end, "#,");
  FlagWord word{0, true};
  const char* from = flags ? p + 2 : line->end;
  for (;;) {
    if (flags) read_flags(&word, from, line->end, line->whole, r->entry);
    if (line->whole) return EntryStatus::kEntry;
    const LineStatus status = next_piece(r->reader, line->end, line);
    if (status != LineStatus::kLine) return line_failure(status, number, r->error);
    from = line->begin;
  }
}

// Where a keyword line's string begins, and whether its bytes are kept.
struct StringStart {
  const char* at;
  bool keep;
};

EntryStatus start_string_line(EntryReading* r, const char* p, long number, StringStart* start) {
  if (r->target == nullptr) return po_fail(r->error, number, "a string outside any keyword");
  r->awaiting = false;
  *start = StringStart{p, !r->msgstr || keep_string(*r->reader, *r->entry)};
  return EntryStatus::kEntry;
}

EntryStatus start_msgctxt(EntryReading* r, const char* p, long number, StringStart* start) {
  if (r->part != Part::kComments)
    return po_fail(r->error, number, "msgctxt after the entry's msgid");
  r->entry->line = number;
  r->entry->has_context = true;
  r->part = Part::kContext;
  r->target = &r->entry->context;
  r->msgstr = false;
  *start = StringStart{p + 7, true};
  return EntryStatus::kEntry;
}

EntryStatus start_msgid_plural(EntryReading* r, const char* p, long number, StringStart* start) {
  if (r->part != Part::kId) return po_fail(r->error, number, "msgid_plural without msgid");
  r->entry->plural = true;
  r->part = Part::kPlural;
  r->target = &r->entry->plural_id;
  r->msgstr = false;
  *start = StringStart{p + 12, true};
  return EntryStatus::kEntry;
}

EntryStatus start_msgid(EntryReading* r, const char* p, long number, StringStart* start) {
  if (r->part == Part::kId || r->part == Part::kPlural) {
    return po_fail(r->error, number, "a msgid where the entry's msgstr should be");
  }
  if (r->entry->line == 0) r->entry->line = number;
  r->part = Part::kId;
  r->target = &r->entry->id;
  r->msgstr = false;
  *start = StringStart{p + 5, true};
  return EntryStatus::kEntry;
}

// The index of msgstr[N] in its reading, which may span the pieces of a
// long line: blanks, decimal digits that fit 32 bits, blanks.
struct FormIndex {
  enum Stage { kBefore, kDigits, kBehind, kNone } stage;
  std::uint64_t value;
};

void read_form_index(FormIndex* index, const char* p, const char* end) {
  for (; p != end && index->stage != FormIndex::kNone; ++p) {
    const bool blank = *p == ' ' || *p == '\t';
    if (*p >= '0' && *p <= '9' && index->stage != FormIndex::kBehind) {
      index->value = index->value * 10 + static_cast<std::uint64_t>(*p - '0');
      index->stage = index->value > UINT32_MAX ? FormIndex::kNone : FormIndex::kDigits;
    } else if (blank && index->stage == FormIndex::kDigits) {
      index->stage = FormIndex::kBehind;
    } else if (!blank) {
      index->stage = FormIndex::kNone;
    }
  }
}

EntryStatus start_plural_form(EntryReading* r, Line* line, const char* p, long number,
                              StringStart* start) {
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
  // The index's first bytes, kept for a message, since those of a long
  // line's first piece are gone once the next is read.
  const char* q = p + 7;
  const char* close =
      static_cast<const char*>(std::memchr(q, ']', static_cast<std::size_t>(line->end - q)));
  const std::size_t given = static_cast<std::size_t>((close != nullptr ? close : line->end) - q);
  char shown[25];
  const std::size_t shown_length = given < sizeof shown - 1 ? given : sizeof shown - 1;
  std::memcpy(shown, q, shown_length);
  FormIndex index{FormIndex::kBefore, 0};
  for (;;) {
    read_form_index(&index, q, close != nullptr ? close : line->end);
    if (close != nullptr) break;
    if (line->whole) return po_fail(r->error, number, "msgstr[ without its ]");
    const LineStatus status = next_piece(r->reader, line->end, line);
    if (status != LineStatus::kLine) return line_failure(status, number, r->error);
    q = line->begin;
    close = static_cast<const char*>(std::memchr(q, ']', static_cast<std::size_t>(line->end - q)));
  }
  // As msgfmt reads them: msgstr[0], msgstr[1], ... in order, none left
  // out or repeated.
  const bool counted = index.stage == FormIndex::kDigits || index.stage == FormIndex::kBehind;
  if (!counted || index.value != entry->forms) {
    char what[sizeof r->error->what];
    std::snprintf(what, sizeof what,
                  "msgstr[%.*s] where msgstr[%lu] belongs: a plural's forms count up from 0",
                  static_cast<int>(shown_length), shown, static_cast<unsigned long>(entry->forms));
    return po_fail(r->error, number, what);
  }
  ++entry->forms;
  const std::size_t k = static_cast<std::size_t>(index.value);
  if (k < kMaxKeptForms) entry->form_lines[k] = number;
  PoString* form = k == 0              ? &entry->string
                   : k < kMaxKeptForms ? &entry->later_forms[k - 1]
                                       : &entry->skipped;
  form->length = 0;
  form->too_long = false;
  form->given = 0;
  r->target = form;
  r->msgstr = true;
  *start = StringStart{close + 1, keep_string(*r->reader, *entry)};
  return EntryStatus::kEntry;
}

// A domain directive, which a table, one catalog, cannot follow: its
// string is read and dropped, and its line noted for the reader's user
// to warn of.
EntryStatus start_domain(EntryReading* r, const char* p, long number, StringStart* start) {
  if (r->part != Part::kComments) {
    return po_fail(r->error, number,
                   "a domain directive inside the entry, where its msgstr should be");
  }
  if (r->reader->domain_line == 0) r->reader->domain_line = number;
  clear_string(&r->entry->skipped);
  r->target = &r->entry->skipped;
  r->msgstr = false;
  *start = StringStart{p + 6, false};
  return EntryStatus::kEntry;
}

EntryStatus start_msgstr(EntryReading* r, const char* p, long number, StringStart* start) {
  if (r->part == Part::kPlural) {
    return po_fail(r->error, number, "a plain msgstr after msgid_plural, where msgstr[0] belongs");
  }
  if (r->part != Part::kId) return po_fail(r->error, number, "msgstr without msgid");
  r->part = Part::kString;
  r->entry->has_string = true;
  r->target = &r->entry->string;
  r->msgstr = true;
  *start = StringStart{p + 6, keep_string(*r->reader, *r->entry)};
  return EntryStatus::kEntry;
}

// The keyword of a keyword or string line, its #~ taken off an obsolete
// one, and where its string begins: in the piece of the line that line
// then holds.
EntryStatus start_keyword_line(EntryReading* r, Line* line, const char* p, long number,
                               StringStart* start) {
  const char* end = line->end;
  if (*p == '"') return start_string_line(r, p, number, start);
  if (starts_with(p, end, "msgctxt")) return start_msgctxt(r, p, number, start);
  if (starts_with(p, end, "msgid_plural")) return start_msgid_plural(r, p, number, start);
  if (starts_with(p, end, "msgid")) return start_msgid(r, p, number, start);
  if (starts_with(p, end, "msgstr[")) return start_plural_form(r, line, p, number, start);
  if (starts_with(p, end, "msgstr")) return start_msgstr(r, p, number, start);
  if (starts_with(p, end, "domain")) return start_domain(r, p, number, start);
  return po_fail(r->error, number, "a line that is no keyword, string or comment");
}

// Whether the text behind a string on its line is a keyword or a string,
// which msgfmt reads there as on a line of its own.
bool keyword_or_string(const char* p, const char* end) {
  return *p == '"' || starts_with(p, end, "msgctxt") || starts_with(p, end, "msgid") ||
         starts_with(p, end, "msgstr");
}

// Whether a keyword starts the next entry where the entry has its msgstr.
bool starts_next_entry(const char* p, const char* end) {
  return starts_with(p, end, "msgctxt") ||
         (starts_with(p, end, "msgid") && !starts_with(p, end, "msgid_plural"));
}

// Reads a keyword or string line to its end, its strings read as the
// pieces of a long line come, and the keywords and strings behind them as
// msgfmt reads them: of the entry, or starting the next one, where the
// reader is left standing.
EntryStatus read_keyword_line(EntryReading* r, Line* line, const char* p, long number) {
  StringStart start{nullptr, true};
  const EntryStatus started = start_keyword_line(r, line, p, number, &start);
  if (started != EntryStatus::kEntry) return started;
  StringReading string = start_po_string(r->reader->check, number, r->target, start.keep);
  const char* from = start.at;
  bool refilled = false;
  for (;;) {
    const char* stop = nullptr;
    const EntryStatus read = read_po_string(&string, from, line->end, line->whole, &stop, r->error);
    if (read != EntryStatus::kEntry) return read;
    if (string.stage == StringStage::kClosed && stop != line->end) {
      // What follows is told by its first bytes, which a piece may cut.
      if (!line->whole && line->end - stop < kLookahead && !refilled) {
        const LineStatus status = next_piece(r->reader, stop, line);
        if (status != LineStatus::kLine) return line_failure(status, number, r->error);
        from = line->begin;
        refilled = true;
        continue;
      }
      refilled = false;
      if (!keyword_or_string(stop, line->end)) {
        return po_fail(r->error, number, "text behind the string's closing double quote");
      }
      if (r->part == Part::kString && starts_next_entry(stop, line->end)) {
        // An entry starting mid-line is read again from its offset, where
        // an obsolete one's #~ would be missed.
        if (r->entry->obsolete) {
          return po_fail(r->error, number,
                         "an obsolete entry behind another on its line, which is read only at a "
                         "line's start");
        }
        r->reader->begin = static_cast<std::size_t>(stop - r->reader->buffer);
        r->reader->in_line = false;
        r->split = true;
        return EntryStatus::kEntry;
      }
      const EntryStatus next = start_keyword_line(r, line, stop, number, &start);
      if (next != EntryStatus::kEntry) return next;
      string = start_po_string(r->reader->check, number, r->target, start.keep);
      from = start.at;
      continue;
    }
    if (line->whole) {
      if (string.stage == StringStage::kOpening) {
        r->awaiting = true;
        r->keyword_line = number;
        return EntryStatus::kEntry;
      }
      // The string's next line, where it is one whole in the buffer that
      // goes on with it, is read here, as read_entry would read it: a
      // live entry's string line, of the keyword before it.
      if (!r->keyword_seen || r->entry->obsolete || !next_string_line(r->reader, line)) {
        return EntryStatus::kEntry;
      }
      // The same reading of the same keyword's string, on the next line.
      ++number;
      string.line = number;
      string.keep = !r->msgstr || keep_string(*r->reader, *r->entry);
      string.stage = StringStage::kOpening;
      from = line->begin;
      continue;
    }
    const LineStatus status = next_piece(r->reader, stop, line);
    if (status != LineStatus::kLine) return line_failure(status, number, r->error);
    from = line->begin;
  }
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
  for (long& line : entry->form_lines) line = 0;
  EntryReading r{reader,
                 entry,
                 error,
                 Part::kComments,
                 nullptr,
                 false,
                 false,
                 false,
                 false,
                 0,
                 EntryReading::Previous::kNone,
                 false};
  for (;;) {
    Line line;
    const LineStatus status = peek_line(reader, &line);
    const long number = reader->line + 1;
    if (status == LineStatus::kReadFailed || status == LineStatus::kInputTooLong) {
      return line_failure(status, number, error);
    }
    if (status == LineStatus::kEnd) {
      if (r.awaiting)
        return po_fail(error, r.keyword_line, "a string must start with a double quote");
      if (r.part == Part::kString) return finish_entry(r);
      if (r.part == Part::kComments) return EntryStatus::kEnd;
      return po_fail(error, entry->line, "the entry has no msgstr");
    }
    // A continued string's line, which most lines of a file of long
    // strings are, read as the lines below would read it, without telling
    // its kind: no blank, comment or keyword starts with a quote, and of a
    // live entry's keyword line a string line is no part of another entry.
    if (line.whole && !line.obsolete_mark && line.begin != line.end && *line.begin == '"' &&
        r.keyword_seen && !entry->obsolete) {
      const EntryStatus read = read_keyword_line(&r, &line, line.begin, number);
      if (read != EntryStatus::kEntry) return read;
      if (r.split) return finish_entry(r);
      consume_line(reader);
      continue;
    }
    const char* p = skip_po_blanks(line.begin, line.end);
    // An obsolete line: #~ and what an entry's line would hold; #~| is a
    // previous string's, a comment. Of a long line the #~ may have been
    // passed already, with the blanks behind it.
    const bool obsolete = line.obsolete_mark ? p != line.end
                                             : starts_with(p, line.end, "#~") &&
                                                   !starts_with(p, line.end, "#~|") &&
                                                   skip_po_blanks(p + 2, line.end) != line.end;
    const bool blank = p == line.end && !line.obsolete_mark;
    const char* content = obsolete && !line.obsolete_mark ? skip_po_blanks(p + 2, line.end) : p;
    const bool comment = !blank && !obsolete && (line.obsolete_mark || *p == '#');
    if (r.awaiting && (comment || (!blank && *content != '"'))) {
      return po_fail(error, r.keyword_line, "a string must start with a double quote");
    }
    const bool domain = !comment && !obsolete && starts_with(content, line.end, "domain");
    const bool starts_entry = comment || domain || starts_next_entry(content, line.end);
    // The entry ends where the next one starts; blank lines between the
    // lines of a string continue it, as msgfmt reads them.
    if (r.part == Part::kString && starts_entry) return finish_entry(r);
    if (blank) {
      consume_line(reader);
      continue;
    }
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
      if (starts_with(p, line.end, "#|")) r.previous = EntryReading::Previous::kLive;
      if (starts_with(p, line.end, "#~|")) r.previous = EntryReading::Previous::kObsolete;
      const EntryStatus read = read_comment(&r, &line, p, number);
      if (read != EntryStatus::kEntry) return read;
      consume_line(reader);
      continue;
    }
    if (!domain) {
      const bool previous_unlike = r.previous != EntryReading::Previous::kNone &&
                                   (r.previous == EntryReading::Previous::kObsolete) != obsolete;
      if ((r.keyword_seen && obsolete != entry->obsolete) || (!r.keyword_seen && previous_unlike)) {
        return po_fail(error, number, "inconsistent use of #~: an entry obsolete in part");
      }
      r.keyword_seen = true;
      entry->obsolete = obsolete;
    }
    const EntryStatus read = read_keyword_line(&r, &line, content, number);
    if (read != EntryStatus::kEntry) return read;
    if (r.split) return finish_entry(r);
    consume_line(reader);
  }
}

}  // namespace po
