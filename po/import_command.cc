// import: a string source file for a translation, in its original's order,
// from a PO file whose entries are matched with the original's strings by
// their text.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/output_file.h"
#include "po/commands.h"
#include "po/entry_index.h"
#include "po/source_files.h"
#include "source/po_lines.h"
#include "source/source_writer.h"

namespace po {

namespace {

using source::Line;

// What the import came to, for --statistics.
struct Counts {
  long translated;    // strings that took their entry's msgstr
  long fuzzy;         // entries flagged fuzzy, which took the fallback
  long untranslated;  // entries with no msgstr, and strings with no entry
  long lf_only;       // strings with no entry that one has but for their trailing LF
};

// Why a source line cannot hold the msgstr of an entry as its string, or
// nullptr when it can.
const char* line_fault(const Entry& entry) {
  const PoString& s = entry.string;
  if (s.too_long) return "the msgstr is longer than a source line can hold";
  const bool lf = s.length > 0 && s.bytes[s.length - 1] == '\n';
  const bool id_lf = entry.id.length > 0 && entry.id.bytes[entry.id.length - 1] == '\n';
  const source::LineFault fault = source::string_line_fault(s.bytes, s.length);
  switch (fault) {
    case source::LineFault::kCarriageReturn:
      return "the msgstr holds a CR, which ends a source line's string";
    case source::LineFault::kNul:
      return "the msgstr holds a NUL, which ends a source line's string";
    case source::LineFault::kEarlyLineFeed:
      return "the msgstr holds an LF before its end, which ends a source line";
    case source::LineFault::kNone:
    case source::LineFault::kTooLong:
      break;
  }
  if (lf && !id_lf) return "the msgstr ends in an LF that its msgid does not have";
  return fault == source::LineFault::kTooLong ? "the msgstr is longer than a source line can hold"
                                              : nullptr;
}

// Whether length bytes can stand as a source line's string, ending in an
// LF only where ends_in_lf allows it.
bool stands_as_string(const unsigned char* bytes, std::size_t length, bool ends_in_lf) {
  const bool lf = length > 0 && bytes[length - 1] == '\n';
  return source::string_line_fault(bytes, length) == source::LineFault::kNone &&
         (ends_in_lf || !lf);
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
                   std::size_t first_length, ImportWork* work);

}  // namespace

int import_po(const Request& request, ImportWork* work) {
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
  } else if (request.output == nullptr || !output::names_regular_file(request.output) ||
             !read_first_line(request.output, first_line, sizeof first_line, &first_length)) {
    return diagnostics::report_usage_error(
        kProgram,
        "import needs the table's name for line 1: give --target NAME, or -o FILE with a "
        "translation whose line 1 names it",
        "");
  }

  // The PO file is read twice; one that cannot be is copied as the first
  // reading reads it, so its first fault ends the copy too.
  platform::OpenedInput po_input;
  if (!open_reported_input(request.po_file, kMaxCopiedPo, &po_input)) return kFault;
  work->po_index.po_converted = false;
  work->po_index.po_code_page = platform::CodePage{nullptr, nullptr, 0};
  const int result = import_entries(request, &po_input.input, first_line, first_length, work);
  platform::close_code_page(&work->po_index.po_code_page);
  return result;
}

namespace {

// Says that the entry's translation cannot stand as a source line's string,
// so that its string takes the fallback.
void warn_unheld(const Request& request, const Entry& entry, const char* why) {
  char what[300];
  std::snprintf(what, sizeof what, "%s: the string takes the fallback", why);
  diagnostics::report_finding(request.po_file, entry.line, "warning", what);
}

// The msgstr of the entry found, in the sources' code page, which must
// hold every character; *held says whether it is still one line's string:
// a code page may give a character the byte of a CR, an LF or a NUL.
int msgstr_in_code_page(const Request& request, ImportWork* work, const Entry& entry, Line original,
                        std::size_t* length, bool* held) {
  const bool original_lf = original.length > 0 && original.bytes[original.length - 1] == '\n';
  *held = false;
  if (!platform::utf8_to_code_page(&work->code_page, entry.string.bytes, entry.string.length,
                                   work->converted_other, sizeof work->converted_other, length)) {
    char what[200];
    std::snprintf(what, sizeof what, "the msgstr does not convert from UTF-8 to %s",
                  request.charset);
    return report(request.po_file, entry.line, what);
  }
  *held = stands_as_string(work->converted_other, *length, original_lf);
  if (!*held) {
    char what[200];
    std::snprintf(what, sizeof what,
                  "the msgstr, converted from UTF-8 to %s, holds a CR, an LF or a NUL, which end "
                  "a source line's string",
                  request.charset);
    warn_unheld(request, entry, what);
  }
  return kDone;
}

// Finds the entry of key into work->po_index.entry; *found says whether there is a
// live one, which is then marked as taken.
int find_live_entry(const Request& request, ImportWork* work, const Key& key, bool* found) {
  KeySearch search{&work->po_index, &work->po_index.po, &work->po_index.entry, key, false};
  const text::Found slot =
      text::find_text(work->po_index.index.index, hash_of(work->po_index.index, search.key),
                      entry_has_key, &search);
  if (search.failed) {
    diagnostics::report_failed_action(kProgram, request.po_file, "read again", errno);
    return kFault;
  }
  // An obsolete entry is kept for its key alone.
  const std::uint32_t entry = slot.found ? work->po_index.index.entry_of[slot.slot] : 0;
  *found = slot.found && !work->po_index.index.obsolete[entry];
  if (*found) work->po_index.index.matched[entry] = true;
  return kDone;
}

// Finds the entry of string i of the original, its text key in UTF-8,
// into work->po_index.entry; *found says whether there is a live one.
int find_entry_of(const Request& request, ImportWork* work, const unsigned char* key,
                  std::size_t key_length, std::uint64_t offset, Line original, std::int32_t i,
                  bool* found) {
  // With names, a string's key is its name and its text; without, its
  // text and which occurrence of it the string is.
  const Context name = name_context(names_of(request, *work), i);
  char context[32] = "";
  Key wanted{name.given, reinterpret_cast<const unsigned char*>(name.bytes), name.length, key,
             key_length};
  if (!name.given) {
    const std::uint32_t occurrence =
        count_occurrence(&work->occurrences, key, key_length, offset, original.length);
    if (occurrence == 0) {
      return report(request.original, 3 + static_cast<long>(i),
                    work->occurrences.texts.failed ? "the string cannot be read again"
                                                   : "more distinct strings than 32768");
    }
    if (occurrence != 1) occurrence_context(occurrence, context, sizeof context);
    wanted = Key{occurrence != 1, reinterpret_cast<const unsigned char*>(context),
                 std::strlen(context), key, key_length};
  }
  bool live = false;
  const int status = find_live_entry(request, work, wanted, &live);
  // A repeated text takes its text's entry, as gettext gives every
  // occurrence of a text one translation, unless the PO file keeps an
  // entry for this occurrence.
  if (status == kDone && !live && !name.given && wanted.has_context) {
    *found = false;
    return find_live_entry(request, work, Key{false, nullptr, 0, key, key_length}, found);
  }
  *found = live;
  return status;
}

// What string i of the original, not empty, becomes: its entry's msgstr,
// or the fallback, counted.
int choose_string(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, Counts* counts, const unsigned char** chosen,
                  std::size_t* chosen_length, long* po_line) {
  // The key is the string's text in UTF-8, as the PO file holds it.
  const unsigned char* key = *chosen;
  std::size_t key_length = original.length;
  if (request.charset != nullptr) {
    if (!platform::code_page_to_utf8(&work->code_page, *chosen, original.length, work->converted,
                                     sizeof work->converted, &key_length)) {
      char what[160];
      std::snprintf(what, sizeof what, "the string does not convert from %s to UTF-8",
                    request.charset);
      return report(request.original, 3 + static_cast<long>(i), what);
    }
    key = work->converted;
  }
  bool found = false;
  int status = find_entry_of(request, work, key, key_length, offset, original, i, &found);
  if (status != kDone) return status;
  // A string that keeps its line's LF (a source of LF line ends) matches no
  // entry that a file of CR LF line ends gave: such entries are told apart,
  // so that the message names the cause.
  if (!found && key_length > 1 && key[key_length - 1] == '\n' && key[key_length - 2] != '\n') {
    const Context name = name_context(names_of(request, *work), i);
    bool without_lf = false;
    status = find_live_entry(request, work,
                             Key{name.given, reinterpret_cast<const unsigned char*>(name.bytes),
                                 name.length, key, key_length - 1},
                             &without_lf);
    if (status != kDone) return status;
    if (without_lf) ++counts->lf_only;
  }
  const Entry& entry = work->po_index.entry;
  const char* fault =
      found && !entry.fuzzy && entry.string.length > 0 ? line_fault(entry) : nullptr;
  if (fault != nullptr) warn_unheld(request, entry, fault);
  bool held = fault == nullptr;
  if (found && entry.fuzzy) {
    ++counts->fuzzy;
  } else if (found && entry.string.length > 0 && held && request.charset != nullptr) {
    std::size_t length = 0;
    const int converted = msgstr_in_code_page(request, work, entry, original, &length, &held);
    if (converted != kDone) return converted;
    if (held) {
      *chosen = work->converted_other;
      *chosen_length = length;
    }
  } else if (found && entry.string.length > 0 && held) {
    *chosen = entry.string.bytes;
    *chosen_length = entry.string.length;
  }
  if (found && !entry.fuzzy && entry.string.length > 0 && held) {
    ++counts->translated;
    *po_line = entry.line;
  } else if (!found || !entry.fuzzy) {
    ++counts->untranslated;
  }
  if (request.fallback_empty && *chosen == reinterpret_cast<const unsigned char*>(original.bytes)) {
    *chosen_length = 0;
  }
  return kDone;
}

// Says what the PO file held that no string took, and, when asked, what
// the import came to.
void report_import(const Request& request, const ImportWork& work, const Counts& counts) {
  long unmatched = 0;
  for (std::uint32_t entry = 0; entry < work.po_index.index.count; ++entry) {
    if (!work.po_index.index.matched[entry] && !work.po_index.index.obsolete[entry]) {
      ++unmatched;
    }
  }
  if (counts.lf_only > 0) {
    char what[8400];
    std::snprintf(what, sizeof what,
                  "%ld string%s of %s end%s in an LF that %s's entr%s lack%s: the original's "
                  "lines end in LF alone, so each string keeps its LF; save it with CR LF line "
                  "ends (for git, '*.txt text eol=crlf' in .gitattributes)",
                  counts.lf_only, counts.lf_only == 1 ? "" : "s", request.original,
                  counts.lf_only == 1 ? "s" : "", request.po_file,
                  counts.lf_only == 1 ? "y" : "ies", counts.lf_only == 1 ? "s" : "");
    std::fprintf(stderr, "%s: ", kProgram);
    diagnostics::put_shown(stderr, what);
    std::fputc('\n', stderr);
  }
  if (unmatched > 0) {
    char what[8400];
    std::snprintf(what, sizeof what,
                  "%ld entr%s of %s match%s no string of %s: run msgmerge with a new template",
                  unmatched, unmatched == 1 ? "y" : "ies", request.po_file,
                  unmatched == 1 ? "es" : "", request.original);
    std::fprintf(stderr, "%s: ", kProgram);
    diagnostics::put_shown(stderr, what);
    std::fputc('\n', stderr);
  }
  if (request.statistics) {
    std::fprintf(stderr, "%ld translated, %ld fuzzy, %ld untranslated\n", counts.translated,
                 counts.fuzzy, counts.untranslated);
  }
}

// import, once the PO file is open: its entries indexed, then the
// translation written in the original's order.
int import_entries(const Request& request, platform::Input* input, const char* first_line,
                   std::size_t first_length, ImportWork* work) {
  work->po_index.po_file = request.po_file;
  work->po_index.hash_key = work->hash_key;
  int result = index_entries(input, &work->po_index);
  if (result != kDone) return result;
  const platform::File po_file = platform::reread_input(input);
  if (po_file == platform::kNoFile) {
    diagnostics::report_failed_action(kProgram, request.po_file, "read again", errno);
    return kFault;
  }
  // Every entry's bytes were checked in the first reading.
  start_po_reading(&work->po_index.po, po_file, first_offset(*input), 0);
  // Reading by characters is how strings are found at all.
  if (reads_by_characters(work->po_index.po_check))
    work->po_index.po.check = work->po_index.po_check;

  SourceFile original_file;
  source::Head& head = work->original_head;
  if (!open_source(request.original, &original_file, &work->original, &head, &result)) {
    return result;
  }
  if (!load_names_of(request.names, request.original, head.string_count, work->hash_key,
                     &work->names)) {
    return kFault;
  }
  output::OutputFile output;
  if (!output::open_output(&output, kProgram, request.output)) return kFault;
  text::Output out;
  text::start_output(&out, output.stream, work->source_output, sizeof work->source_output);
  source::put_source_head(&out, first_line, first_length, true,
                          static_cast<long>(head.string_count));
  // Each string's PO line, when asked for, written whole beside it.
  output::OutputFile lines_output;
  if (request.lines != nullptr) {
    if (!output::open_output(&lines_output, kProgram, request.lines)) {
      output::close_output(&output, false);
      return kFault;
    }
    source::write_po_lines_head(lines_output.stream, request.po_file);
  }
  // Texts are counted as the PO file holds them, in UTF-8.
  start_occurrences(&work->occurrences, reread_file(original_file),
                    request.charset != nullptr ? &work->code_page : nullptr, work->hash_key);
  Counts counts{0, 0, 0, 0};
  for (std::int32_t i = 0; result == kDone && i < head.string_count; ++i) {
    Line original;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, head, i, &original, &offset, &result)) {
      break;
    }
    const unsigned char* chosen = reinterpret_cast<const unsigned char*>(original.bytes);
    std::size_t chosen_length = original.length;
    long po_line = 0;
    if (original.length > 0) {
      result = choose_string(request, work, original, reread_offset(original_file, offset), i,
                             &counts, &chosen, &chosen_length, &po_line);
      if (result != kDone) break;
    }
    if (request.lines != nullptr) source::write_po_line(lines_output.stream, po_line);
    source::put_string_line(&out, chosen, chosen_length);
  }
  if (request.lines != nullptr && !output::close_output(&lines_output, result == kDone) &&
      result == kDone) {
    result = kFault;
  }
  // What is left in the buffer; a failed write shows as the stream's error.
  text::finish_output(&out);
  if (!output::close_output(&output, result == kDone) && result == kDone) return kFault;
  if (result != kDone) return result;
  report_import(request, *work, counts);
  return kDone;
}

}  // namespace

}  // namespace po
