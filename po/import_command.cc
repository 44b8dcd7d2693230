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

// Why a source line cannot hold a form of an entry (the msgstr, or
// msgstr[k]) as its string, into what; false when it can.
bool line_fault(const PoString& s, const PoString& id, const char* form, char* what,
                std::size_t size) {
  const bool lf = s.length > 0 && s.bytes[s.length - 1] == '\n';
  const bool id_lf = id.length > 0 && id.bytes[id.length - 1] == '\n';
  const source::LineFault fault =
      s.too_long ? source::LineFault::kTooLong : source::string_line_fault(s.bytes, s.length);
  const char* why = nullptr;
  switch (fault) {
    case source::LineFault::kCarriageReturn:
      why = "holds a CR, which ends a source line's string";
      break;
    case source::LineFault::kNul:
      why = "holds a NUL, which ends a source line's string";
      break;
    case source::LineFault::kEarlyLineFeed:
      why = "holds an LF before its end, which ends a source line";
      break;
    case source::LineFault::kNone:
    case source::LineFault::kTooLong:
      break;
  }
  if (why == nullptr && lf && !id_lf) why = "ends in an LF that its msgid does not have";
  if (why == nullptr && fault == source::LineFault::kTooLong) {
    why = "is longer than a source line can hold";
  }
  if (why == nullptr) return false;
  std::snprintf(what, size, "%s %s", form, why);
  return true;
}

// The name of form k of an entry in messages.
void form_name(const Entry& entry, std::size_t k, char* name, std::size_t size) {
  if (entry.plural) {
    std::snprintf(name, size, "msgstr[%zu]", k);
  } else {
    std::snprintf(name, size, "the msgstr");
  }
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
void warn_unheld(const Request& request, const Entry& entry, const char* why, bool plural) {
  char what[300];
  std::snprintf(
      what, sizeof what, "%s: %s", why,
      plural ? "the plural takes the fallback, every form empty" : "the string takes the fallback");
  diagnostics::report_finding(request.po_file, entry.line, "warning", what);
}

// A form of the entry found, in the sources' code page into converted,
// which must hold every character; *held says whether it is still one
// line's string: a code page may give a character the byte of a CR, an LF
// or a NUL.
int form_in_code_page(const Request& request, ImportWork* work, const Entry& entry, std::size_t k,
                      bool original_lf, bool plural, unsigned char* converted, std::size_t* length,
                      bool* held) {
  const PoString& form = entry_form(entry, k);
  char name[32];
  form_name(entry, k, name, sizeof name);
  *held = false;
  if (!platform::utf8_to_code_page(&work->code_page, form.bytes, form.length, converted,
                                   4 * kMaxString, length)) {
    char what[200];
    std::snprintf(what, sizeof what, "%s does not convert from UTF-8 to %s", name, request.charset);
    return report(request.po_file, entry.line, what);
  }
  *held = stands_as_string(converted, *length, original_lf);
  if (!*held) {
    char what[200];
    std::snprintf(what, sizeof what,
                  "%s, converted from UTF-8 to %s, holds a CR, an LF or a NUL, which end "
                  "a source line's string",
                  name, request.charset);
    warn_unheld(request, entry, what, plural);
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

// The key of string i of the original, its text in UTF-8 as the PO file
// holds it, into *key.
int key_of(const Request& request, ImportWork* work, Line original, std::int32_t i,
           const unsigned char** key, std::size_t* key_length) {
  *key = reinterpret_cast<const unsigned char*>(original.bytes);
  *key_length = original.length;
  if (request.charset == nullptr) return kDone;
  if (!platform::code_page_to_utf8(&work->code_page, *key, original.length, work->converted,
                                   sizeof work->converted, key_length)) {
    char what[160];
    std::snprintf(what, sizeof what, "the string does not convert from %s to UTF-8",
                  request.charset);
    return report(request.original, 3 + static_cast<long>(i), what);
  }
  *key = work->converted;
  return kDone;
}

// Which form of the entry found a plain string takes: its msgstr, or of a
// plural entry the form that the file's rule gives n = 1, as a program
// that asks for one item shows; -1 where the entry does not give it.
int plain_form(const Request& request, ImportWork* work, const Entry& entry) {
  if (!entry.plural) return 0;
  note_po_plural_rule(request.po_file, work->po_index.header_line, &work->plural_rule);
  const int form = string_table::plural_form(work->plural_rule.rule, 1);
  if (form >= 0 && static_cast<std::uint32_t>(form) < entry.forms &&
      static_cast<std::size_t>(form) < kMaxKeptForms) {
    return form;
  }
  char what[160];
  std::snprintf(what, sizeof what,
                "the entry gives no msgstr[%d], the form of n = 1: the string takes the fallback",
                form);
  diagnostics::report_finding(request.po_file, entry.line, "warning", what);
  return -1;
}

// What string i of the original, not empty, becomes: its entry's msgstr,
// or the fallback, counted.
int choose_string(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, Counts* counts, const unsigned char** chosen,
                  std::size_t* chosen_length, long* po_line) {
  const unsigned char* key = nullptr;
  std::size_t key_length = 0;
  int status = key_of(request, work, original, i, &key, &key_length);
  if (status != kDone) return status;
  bool found = false;
  status = find_entry_of(request, work, key, key_length, offset, original, i, &found);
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
  const int k = found && !entry.fuzzy ? plain_form(request, work, entry) : 0;
  const PoString& msgstr = entry_form(entry, k >= 0 ? static_cast<std::size_t>(k) : 0);
  const bool given = found && !entry.fuzzy && k >= 0 && msgstr.length > 0;
  char fault[200];
  char name[32];
  form_name(entry, k >= 0 ? static_cast<std::size_t>(k) : 0, name, sizeof name);
  bool held = !given || !line_fault(msgstr, entry.id, name, fault, sizeof fault);
  if (!held) warn_unheld(request, entry, fault, false);
  if (found && entry.fuzzy) {
    ++counts->fuzzy;
  } else if (given && held && request.charset != nullptr) {
    std::size_t length = 0;
    const bool original_lf = original.length > 0 && original.bytes[original.length - 1] == '\n';
    const int converted =
        form_in_code_page(request, work, entry, static_cast<std::size_t>(k), original_lf, false,
                          work->converted_other, &length, &held);
    if (converted != kDone) return converted;
    if (held) {
      *chosen = work->converted_other;
      *chosen_length = length;
    }
  } else if (given && held) {
    *chosen = msgstr.bytes;
    *chosen_length = msgstr.length;
  }
  if (given && held) {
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

// The strings a plural takes: its entry's forms, or every one empty.
struct PluralChoice {
  const unsigned char* bytes[string_table::kPluralSlots];
  std::size_t lengths[string_table::kPluralSlots];
};

// Why the entry found cannot give a plural its forms, into what; false
// where it can.
bool plural_fault(const Request& request, ImportWork* work, const Entry& entry, char* what,
                  std::size_t size) {
  PoPluralRule& rule = work->plural_rule;
  if (!entry.plural) {
    std::snprintf(what, size, "the entry has no msgid_plural, and its string is a plural");
    return true;
  }
  note_po_plural_rule(request.po_file, work->po_index.header_line, &rule);
  if (!rule.forms_usable) {
    std::snprintf(what, size, "%s", rule.why);
    return true;
  }
  const unsigned nplurals = rule.rule.nplurals;
  if (entry.forms < nplurals) {
    std::snprintf(what, size, "the entry gives %lu forms, and its rule has %u",
                  static_cast<unsigned long>(entry.forms), nplurals);
    return true;
  }
  if (entry.forms > nplurals) {
    char dropped[160];
    std::snprintf(dropped, sizeof dropped,
                  "the entry gives %lu forms, and its rule has %u: the forms past msgstr[%u] are "
                  "dropped",
                  static_cast<unsigned long>(entry.forms), nplurals, nplurals - 1);
    diagnostics::report_finding(request.po_file, entry.line, "warning", dropped);
  }
  return false;
}

// What the plural at string i of the original becomes: the forms of its
// entry, each in its slot, where the entry is translated and gives every
// form of the file's rule; otherwise every slot empty, whatever the
// fallback, so that no slot holds another language's form.
int choose_plural(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, Counts* counts, PluralChoice* choice, long* po_line) {
  for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) {
    choice->bytes[k] = nullptr;
    choice->lengths[k] = 0;
  }
  const unsigned char* key = nullptr;
  std::size_t key_length = 0;
  int status = key_of(request, work, original, i, &key, &key_length);
  if (status != kDone) return status;
  bool found = false;
  status = find_entry_of(request, work, key, key_length, offset, original, i, &found);
  if (status != kDone || !found) {
    if (!found) ++counts->untranslated;
    return status;
  }
  const Entry& entry = work->po_index.entry;
  if (entry.fuzzy) {
    ++counts->fuzzy;
    return kDone;
  }
  char what[600];
  const bool faulty = plural_fault(request, work, entry, what, sizeof what);
  const std::size_t forms = faulty ? 0 : work->plural_rule.rule.nplurals;
  bool taken = !faulty;
  for (std::size_t k = 0; taken && k < forms; ++k) {
    const PoString& form = entry_form(entry, k);
    if (form.length == 0) {
      taken = false;
      break;
    }
    char name[32];
    form_name(entry, k, name, sizeof name);
    char fault[200];
    if (line_fault(form, entry.id, name, fault, sizeof fault)) {
      taken = false;
      warn_unheld(request, entry, fault, true);
      break;
    }
    choice->bytes[k] = form.bytes;
    choice->lengths[k] = form.length;
    if (request.charset != nullptr) {
      bool held = false;
      status = form_in_code_page(request, work, entry, k, ends_with_lf(entry.id), true,
                                 work->converted_forms[k], &choice->lengths[k], &held);
      if (status != kDone) return status;
      taken = held;
      choice->bytes[k] = work->converted_forms[k];
    }
  }
  if (faulty) {
    char warning[700];
    std::snprintf(warning, sizeof warning, "%s: the plural takes the fallback, every form empty",
                  what);
    diagnostics::report_finding(request.po_file, entry.line, "warning", warning);
  }
  if (!taken) {
    for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) choice->lengths[k] = 0;
    ++counts->untranslated;
    return kDone;
  }
  ++counts->translated;
  *po_line = entry.line;
  return kDone;
}

// What an empty string is written from.
const unsigned char kNoBytes[1] = {0};

// Writes the six strings of the plural whose first string, original, is
// string i, and their PO lines where lines is not nullptr; the original's
// later forms are read past.
int import_plural(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, Counts* counts, text::Output* out, std::FILE* lines) {
  PluralChoice choice;
  long po_line = 0;
  int result = kDone;
  if (original.length > 0) {
    result = choose_plural(request, work, original, offset, i, counts, &choice, &po_line);
  } else {
    for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) choice.lengths[k] = 0;
  }
  for (std::size_t k = 1; result == kDone && k < string_table::kPluralSlots; ++k) {
    Line later;
    std::uint64_t later_offset = 0;
    read_string(request.original, &work->original, work->original_head,
                i + static_cast<std::int32_t>(k), &later, &later_offset, &result);
  }
  if (result != kDone) return result;
  for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) {
    if (lines != nullptr) source::write_po_line(lines, choice.lengths[k] > 0 ? po_line : 0);
    source::put_string_line(out, choice.lengths[k] > 0 ? choice.bytes[k] : kNoBytes,
                            choice.lengths[k]);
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
  read_po_plural_rule(work->po_index, &work->plural_rule);
  const source::LoadedNames* names = names_of(request, *work);
  Counts counts{0, 0, 0, 0};
  for (std::int32_t i = 0; result == kDone && i < head.string_count; ++i) {
    Line original;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, head, i, &original, &offset, &result)) {
      break;
    }
    const source::NameKind kind =
        names != nullptr ? names->names.kinds[i] : source::NameKind::kString;
    if (kind == source::NameKind::kPlural) {
      result =
          import_plural(request, work, original, reread_offset(original_file, offset), i, &counts,
                        &out, request.lines != nullptr ? lines_output.stream : nullptr);
      i += static_cast<std::int32_t>(string_table::kPluralSlots) - 1;
      continue;
    }
    if (kind == source::NameKind::kPluralRule) {
      // The rule the file's plurals were taken by, whatever the original's.
      note_po_plural_rule(request.po_file, work->po_index.header_line, &work->plural_rule);
      if (request.lines != nullptr) {
        source::write_po_line(lines_output.stream, work->po_index.header_line);
      }
      source::put_string_line(&out, reinterpret_cast<const unsigned char*>(work->plural_rule.text),
                              work->plural_rule.length);
      continue;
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
