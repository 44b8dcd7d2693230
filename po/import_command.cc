// import: a string source file for a translation, in its original's order,
// from a PO file whose entries are matched with the original's strings by
// their text.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "po/commands.h"
#include "po/output_file.h"
#include "po/source_files.h"

namespace po {

namespace {

using source::Line;

// What the import came to, for --statistics.
struct Counts {
  long translated;    // strings that took their entry's msgstr
  long fuzzy;         // entries flagged fuzzy, which took the fallback
  long untranslated;  // entries with no msgstr, and strings with no entry
};

// A msgstr that a source line can hold, as the string of its entry.
const char* line_fault(const Entry& entry) {
  const PoString& s = entry.string;
  if (s.too_long) return "the msgstr is longer than a source line can hold";
  const bool lf = s.length > 0 && s.bytes[s.length - 1] == '\n';
  const bool id_lf = entry.id.length > 0 && entry.id.bytes[entry.id.length - 1] == '\n';
  if (std::memchr(s.bytes, '\r', s.length) != nullptr) {
    return "the msgstr holds a CR, which ends a source line's string";
  }
  if (std::memchr(s.bytes, 0, s.length) != nullptr) {
    return "the msgstr holds a NUL, which ends a source line's string";
  }
  if (std::memchr(s.bytes, '\n', lf ? s.length - 1 : s.length) != nullptr) {
    return "the msgstr holds an LF before its end, which ends a source line";
  }
  if (lf && !id_lf) return "the msgstr ends in an LF that its msgid does not have";
  if (s.length > (lf ? source::kMaxLineBytes : source::kMaxLineBytes - 2)) {
    return "the msgstr is longer than a source line can hold";
  }
  return nullptr;
}

// Whether length bytes can stand as a source line's string: no CR or NUL,
// no LF but a last one where ends_in_lf allows it, and a line's length.
bool stands_as_string(const unsigned char* bytes, std::size_t length, bool ends_in_lf) {
  const bool lf = ends_in_lf && length > 0 && bytes[length - 1] == '\n';
  const std::size_t body = lf ? length - 1 : length;
  return std::memchr(bytes, '\r', length) == nullptr && std::memchr(bytes, 0, length) == nullptr &&
         std::memchr(bytes, '\n', body) == nullptr &&
         length <= (lf ? source::kMaxLineBytes : source::kMaxLineBytes - 2);
}

// The charset a header's Content-Type names, or "" when it names none.
void header_charset(const PoString& header, char* charset, std::size_t size) {
  charset[0] = 0;
  const char* text = reinterpret_cast<const char*>(header.bytes);
  const char* end = text + header.length;
  static const char kKey[] = "charset=";
  for (const char* p = text; p + sizeof kKey - 1 <= end; ++p) {
    if (std::memcmp(p, kKey, sizeof kKey - 1) != 0) continue;
    p += sizeof kKey - 1;
    std::size_t n = 0;
    while (p != end && *p != '\n' && *p != ' ' && *p != ';' && n + 1 < size) charset[n++] = *p++;
    charset[n] = 0;
    return;
  }
}

// A charset's name in lower case, as charsets are compared; a name too
// long for size bytes is no name of the few compared, and reads as one
// none of them has.
void lower_case_name(const char* charset, char* lower, std::size_t size) {
  std::size_t n = 0;
  for (; charset[n] != 0 && n + 1 < size; ++n) {
    const char c = charset[n];
    lower[n] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  lower[n] = 0;
  if (charset[n] != 0) std::snprintf(lower, size, "?");
}

bool is_utf8_name(const char* charset) {
  char lower[32];
  lower_case_name(charset, lower, sizeof lower);
  return lower[0] == 0 || std::strcmp(lower, "utf-8") == 0 || std::strcmp(lower, "utf8") == 0 ||
         std::strcmp(lower, "ascii") == 0 || std::strcmp(lower, "us-ascii") == 0 ||
         std::strcmp(lower, "charset") == 0;
}

// Converts a string of an entry from the PO file's charset to UTF-8, in
// place. Returns false when it does not convert.
bool string_to_utf8(Work* work, PoString* string) {
  std::size_t written = 0;
  if (!platform::code_page_to_utf8(&work->po_code_page, string->bytes, string->length,
                                   work->converted_entry, sizeof work->converted_entry, &written)) {
    return false;
  }
  if (written > kMaxString) {
    string->too_long = true;
    written = kMaxString;
  }
  std::memcpy(string->bytes, work->converted_entry, written);
  string->length = written;
  return true;
}

// An entry of a PO file in another charset, in UTF-8. Reports and returns
// false when it does not convert.
bool entry_to_utf8(const Request& request, Work* work, Entry* entry, int* status) {
  if (!work->po_converted) return true;
  if (string_to_utf8(work, &entry->context) && string_to_utf8(work, &entry->id) &&
      string_to_utf8(work, &entry->string)) {
    return true;
  }
  *status = report(request.po_file, entry->line,
                   "the entry does not convert from the header's charset to UTF-8");
  return false;
}

// Where the PO file's first byte lies in the file that is read again.
std::uint64_t first_offset(const platform::Input& input) {
  return input.copy != platform::kNoFile ? 0 : input.start;
}

// A key looked for among the PO file's entries: a context, or none, and
// a msgid, in UTF-8.
struct Key {
  bool has_context;
  const unsigned char* context;
  std::size_t context_length;
  const unsigned char* id;
  std::size_t id_length;
};

bool has_key(const Entry& entry, const Key& key) {
  return entry.has_context == key.has_context && entry.context.length == key.context_length &&
         entry.id.length == key.id_length &&
         std::memcmp(entry.context.bytes, key.context, key.context_length) == 0 &&
         std::memcmp(entry.id.bytes, key.id, key.id_length) == 0;
}

std::uint64_t hash_of(const Key& key) {
  return key_hash(key.has_context, key.context, key.context_length, key.id, key.id_length);
}

// A search of the index for a key: the entries whose keys hash alike are
// read again, by reader into entry, and compared whole.
struct KeySearch {
  const Request* request;
  Work* work;
  PoReader* reader;  // reads the entries again
  Entry* entry;      // receives each entry read again; the one found stays
  Key key;           // what is looked for
  bool failed;       // an entry could not be read again
};

bool entry_has_key(void* caller, std::size_t slot) {
  KeySearch* search = static_cast<KeySearch*>(caller);
  const EntryIndex& index = search->work->index;
  seek_po_reading(search->reader, index.offsets[slot], index.lines[slot]);
  PoError error{0, ""};
  int converted = kDone;
  if (read_entry(search->reader, search->entry, &error) != EntryStatus::kEntry ||
      !entry_to_utf8(*search->request, search->work, search->entry, &converted)) {
    search->failed = true;
    return false;
  }
  return has_key(*search->entry, search->key);
}

// Adds the entry just read to the index, or reports a duplicate of an
// earlier one: another entry of the same key, its bytes compared.
int add_to_index(const Request& request, Work* work, const Entry& entry) {
  const Key key{entry.has_context, entry.context.bytes, entry.context.length, entry.id.bytes,
                entry.id.length};
  KeySearch search{&request, work, &work->po_again, &work->entry_again, key, false};
  const std::uint64_t hash = hash_of(key);
  const format::Found found = format::find_text(work->index.index, hash, entry_has_key, &search);
  if (search.failed) return report(request.po_file, entry.line, "an entry cannot be read again");
  if (found.found) {
    char what[96];
    std::snprintf(what, sizeof what, "a duplicate of the entry at line %ld",
                  work->index.keyword_lines[found.slot]);
    return report(request.po_file, entry.line, what);
  }
  if (found.full) return report(request.po_file, entry.line, "more entries than 32768");
  format::take_slot(&work->index.index, found.slot, hash);
  work->index.offsets[found.slot] = entry.offset;
  work->index.lines[found.slot] = entry.first_line - 1;
  work->index.keyword_lines[found.slot] = entry.line;
  work->index.matched[found.slot] = false;
  work->index.obsolete[found.slot] = entry.obsolete;
  return kDone;
}

// What the header's charset asks of the bytes of every string.
TextCheck text_check(const char* charset) {
  char lower[32];
  lower_case_name(charset, lower, sizeof lower);
  if (std::strcmp(lower, "utf-8") == 0 || std::strcmp(lower, "utf8") == 0) return TextCheck::kUtf8;
  if (std::strcmp(lower, "ascii") == 0 || std::strcmp(lower, "us-ascii") == 0) {
    return TextCheck::kAscii;
  }
  return TextCheck::kNone;
}

// Takes the header: its charset, converted from or checked.
int read_header(const Request& request, Work* work, const Entry& entry) {
  char charset[64];
  header_charset(entry.string, charset, sizeof charset);
  work->po.check = work->po_again.check = work->po_check = text_check(charset);
  // Another charset: every entry is converted to UTF-8 as it is read.
  if (!is_utf8_name(charset)) {
    if (work->po_converted || !platform::open_code_page(charset, &work->po_code_page)) {
      char what[160];
      std::snprintf(what, sizeof what,
                    "the header names the charset %s, which the system cannot convert", charset);
      return report(request.po_file, entry.line, what);
    }
    work->po_converted = true;
  }
  return kDone;
}

// A translated entry whose msgstr begins or ends with an LF where its
// msgid does not, or the other way round, which msgfmt refuses.
const char* line_end_fault(const Entry& entry) {
  if (entry.fuzzy || entry.string.given == 0) return nullptr;
  const PoString& id = entry.id;
  const bool id_ends_lf = id.length > 0 && id.bytes[id.length - 1] == '\n';
  if (id_ends_lf && !entry.string.ends_lf) {
    return "the msgid ends in an LF that its msgstr does not have";
  }
  if (!id_ends_lf && entry.string.ends_lf) {
    return "the msgstr ends in an LF that its msgid does not have";
  }
  if ((id.length > 0 && id.bytes[0] == '\n') != entry.string.begins_lf) {
    return "one of the msgid and the msgstr begins with an LF, the other not";
  }
  return nullptr;
}

// Reads every entry once, and notes where each is by its key: obsolete
// entries too, which no string takes but no other entry may repeat.
int index_entries(const Request& request, platform::Input* input, Work* work) {
  start_index(&work->index);
  if (input->copy != platform::kNoFile) {
    start_po_input(&work->po, input);
  } else {
    start_po_reading(&work->po, platform::reread_input(input), first_offset(*input), 0);
  }
  // The keys alone: each msgstr is read when its string takes it.
  work->po.keys_only = true;
  // Entries read again to compare keys, without moving the first reading.
  start_po_reading_at(&work->po_again, input->copy != platform::kNoFile ? input->copy : input->file,
                      0, 0);
  work->po_again.keys_only = true;
  work->po_check = TextCheck::kNone;
  long header_line = 0;
  PoError error{0, ""};
  Entry& entry = work->entry;
  for (;;) {
    const EntryStatus status = read_entry(&work->po, &entry, &error);
    if (status == EntryStatus::kEnd) return kDone;
    if (status == EntryStatus::kError) return report(request.po_file, error.line, error.what);
    if (entry.plural && !entry.obsolete) {
      return report(request.po_file, entry.line,
                    "a plural entry (msgid_plural): a string table has no plural forms");
    }
    if (!entry.has_context && entry.id.length == 0 && !entry.obsolete) {
      if (header_line != 0) {
        char what[96];
        std::snprintf(what, sizeof what, "a duplicate of the header at line %ld", header_line);
        return report(request.po_file, entry.line, what);
      }
      header_line = entry.line;
      const int read = read_header(request, work, entry);
      if (read != kDone) return read;
      continue;
    }
    int converted = kDone;
    if (!entry_to_utf8(request, work, &entry, &converted)) return converted;
    if (entry.id.too_long || entry.context.too_long) {
      return report(request.po_file, entry.line, "the msgid is longer than a source line can hold");
    }
    const char* fault = entry.obsolete ? nullptr : line_end_fault(entry);
    if (fault != nullptr) return report(request.po_file, entry.line, fault);
    const int added = add_to_index(request, work, entry);
    if (added != kDone) return added;
  }
}

// Reads line 1 of the file at path, its line end included, into name.
bool read_first_line(const char* path, char* name, std::size_t size, std::size_t* length) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::size_t n = 0;
  for (int c; n + 1 < size && (c = std::fgetc(file)) != EOF;) {
    name[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  std::fclose(file);
  *length = n;
  return n > 0 && name[n - 1] == '\n';
}

int import_entries(const Request& request, platform::Input* input, const char* first_line,
                   std::size_t first_length, Work* work);

}  // namespace

int import_po(const Request& request, Work* work) {
  // Line 1: the table's name, given or kept from the translation written
  // before; never guessed.
  char first_line[1024];
  std::size_t first_length = 0;
  if (request.target != nullptr) {
    // The name was checked to be at most 255 bytes: it fits with its line end.
    first_length = std::strlen(request.target);
    std::memcpy(first_line, request.target, first_length);
    std::memcpy(first_line + first_length, "\r\n", 2);
    first_length += 2;
  } else if (request.output == nullptr || !names_regular_file(request.output) ||
             !read_first_line(request.output, first_line, sizeof first_line, &first_length)) {
    std::fprintf(stderr,
                 "textbale-po: import needs the table's name for line 1: give --target NAME, or "
                 "-o FILE with a translation whose line 1 names it\n");
    return kUsage;
  }

  // The PO file is read twice; one that cannot be is copied as the first
  // reading reads it, so its first fault ends the copy too.
  const platform::File po_file = platform::open_for_reading(request.po_file);
  platform::FileStatus status;
  if (po_file == platform::kNoFile || !platform::file_status(po_file, &status) ||
      status.directory) {
    const int reason = po_file == platform::kNoFile ? errno : EISDIR;
    if (po_file != platform::kNoFile) platform::close_file(po_file);
    std::fprintf(stderr, "textbale-po: %s: cannot be opened: %s\n", request.po_file,
                 std::strerror(reason));
    return kFault;
  }
  platform::Input input;
  if (!platform::start_input(&input, po_file, kMaxCopiedPo)) {
    const int reason = errno;
    platform::close_file(po_file);
    std::fprintf(stderr, "textbale-po: %s: cannot be copied to a temporary file: %s\n",
                 request.po_file, std::strerror(reason));
    return kFault;
  }
  work->po_converted = false;
  work->po_code_page = platform::CodePage{nullptr, nullptr, 0};
  int result = import_entries(request, &input, first_line, first_length, work);
  platform::close_code_page(&work->po_code_page);
  platform::close_input(&input);
  platform::close_file(po_file);
  return result;
}

namespace {

// import, once the PO file is open: its entries indexed, then the
// translation written in the original's order.
int import_entries(const Request& request, platform::Input* input, const char* first_line,
                   std::size_t first_length, Work* work) {
  int result = index_entries(request, input, work);
  if (result != kDone) return result;
  const platform::File po_file = platform::reread_input(input);
  if (po_file == platform::kNoFile) {
    std::fprintf(stderr, "textbale-po: %s: cannot be read again\n", request.po_file);
    return kFault;
  }
  start_po_reading(&work->po, po_file, first_offset(*input), 0);
  work->po.check = work->po_check;

  SourceFile original_file{platform::kNoFile, platform::kNoFile, 0};
  source::Head& head = work->original_head;
  if (!open_source(request.original, &original_file, &work->original, &head, &result)) {
    close_source(&original_file);
    return result;
  }
  OutputFile output;
  if (!start_source_output(&output, request.output, first_line, first_length,
                           static_cast<long>(head.string_count))) {
    close_source(&original_file);
    return kFault;
  }
  std::FILE* out = output.stream;
  // Texts are counted as the PO file holds them, in UTF-8.
  start_occurrences(&work->occurrences, reread_file(original_file),
                    request.charset != nullptr ? &work->code_page : nullptr);
  Counts counts{0, 0, 0};
  Entry& entry = work->entry;
  for (std::int32_t i = 0; result == kDone && i < head.string_count; ++i) {
    Line original;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, head, i, &original, &offset, &result)) {
      break;
    }
    const std::uint64_t line_offset = reread_offset(original_file, offset);
    const unsigned char* chosen = reinterpret_cast<const unsigned char*>(original.bytes);
    std::size_t chosen_length = original.length;
    // The key is the string's text in UTF-8, as the PO file holds it.
    const unsigned char* key = chosen;
    std::size_t key_length = original.length;
    if (original.length > 0 && request.charset != nullptr) {
      if (!platform::code_page_to_utf8(&work->code_page, chosen, original.length, work->converted,
                                       sizeof work->converted, &key_length)) {
        char what[160];
        std::snprintf(what, sizeof what, "the string does not convert from %s to UTF-8",
                      request.charset);
        result = report(request.original, 3 + static_cast<long>(i), what);
        break;
      }
      key = work->converted;
    }
    if (original.length > 0) {
      const std::uint32_t occurrence =
          count_occurrence(&work->occurrences, key, key_length, line_offset, original.length);
      if (occurrence == 0) {
        result = report(request.original, 3 + static_cast<long>(i),
                        work->occurrences.failed ? "the string cannot be read again"
                                                 : "more distinct strings than 32768");
        break;
      }
      char context[32] = "";
      if (occurrence != 1) occurrence_context(occurrence, context, sizeof context);
      KeySearch search{&request,
                       work,
                       &work->po,
                       &entry,
                       Key{occurrence != 1, reinterpret_cast<const unsigned char*>(context),
                           std::strlen(context), key, key_length},
                       false};
      const format::Found slot =
          format::find_text(work->index.index, hash_of(search.key), entry_has_key, &search);
      if (search.failed) {
        result = report(request.po_file, 0, "an entry cannot be read again");
        break;
      }
      // An obsolete entry is kept for its key alone.
      const bool found = slot.found && !work->index.obsolete[slot.slot];
      if (found) work->index.matched[slot.slot] = true;
      if (found && entry.fuzzy) {
        ++counts.fuzzy;
      } else if (found && entry.string.length > 0) {
        const char* fault = line_fault(entry);
        if (fault != nullptr) {
          result = report(request.po_file, entry.line, fault);
          break;
        }
        ++counts.translated;
        chosen = entry.string.bytes;
        chosen_length = entry.string.length;
        // Into the sources' code page, which must hold every character,
        // and where the string must still be one line's string: a code page
        // may give a character the byte of a CR, an LF or a NUL.
        if (request.charset != nullptr) {
          const bool original_lf =
              original.length > 0 && original.bytes[original.length - 1] == '\n';
          const bool converted = platform::utf8_to_code_page(
              &work->code_page, entry.string.bytes, entry.string.length, work->converted_other,
              sizeof work->converted_other, &chosen_length);
          const char* how = !converted ? "the msgstr does not convert from UTF-8 to %s" : nullptr;
          if (converted && !stands_as_string(work->converted_other, chosen_length, original_lf)) {
            how =
                "the msgstr, converted from UTF-8 to %s, holds a CR, an LF or a NUL, which end "
                "a source line's string";
          }
          if (how != nullptr) {
            char what[200];
            std::snprintf(what, sizeof what, how, request.charset);
            result = report(request.po_file, entry.line, what);
            break;
          }
          chosen = work->converted_other;
        }
      } else {
        ++counts.untranslated;
      }
      if (request.fallback_empty &&
          chosen == reinterpret_cast<const unsigned char*>(original.bytes)) {
        chosen_length = 0;
      }
    }
    std::fwrite(chosen, 1, chosen_length, out);
    if (chosen_length == 0 || chosen[chosen_length - 1] != '\n') std::fputs("\r\n", out);
  }
  close_source(&original_file);
  if (!close_output(&output, result == kDone) && result == kDone) return kFault;
  if (result != kDone) return result;
  long unmatched = 0;
  for (std::size_t slot = 0; slot < format::kTextIndexSlots; ++slot) {
    if (work->index.index.hashes[slot] != 0 && !work->index.matched[slot] &&
        !work->index.obsolete[slot]) {
      ++unmatched;
    }
  }
  if (unmatched > 0) {
    std::fprintf(stderr,
                 "textbale-po: %ld entr%s of %s match%s no string of %s: run msgmerge with a new "
                 "template\n",
                 unmatched, unmatched == 1 ? "y" : "ies", request.po_file,
                 unmatched == 1 ? "es" : "", request.original);
  }
  if (request.statistics) {
    std::fprintf(stderr, "%ld translated, %ld fuzzy, %ld untranslated\n", counts.translated,
                 counts.fuzzy, counts.untranslated);
  }
  return kDone;
}

}  // namespace

}  // namespace po
