// import: a string source file for a translation, in its original's order,
// from a PO file whose entries are matched with the original's strings by
// their text.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/apart.h"
#include "output/output_file.h"
#include "po/commands.h"
#include "po/entry_import.h"
#include "po/entry_index.h"
#include "po/plural_import.h"
#include "po/source_files.h"
#include "source/po_lines.h"
#include "source/source_writer.h"

namespace po {

namespace {

using source::Line;

// Reads line 1 of the translation written before at place, its line end
// included, into name.
bool read_first_line(const platform::OutputPlace& place, char* name, std::size_t size,
                     std::size_t* length) {
  std::FILE* file = output::open_written_before(place);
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
                   std::size_t first_length, const output::HeldPlaces& places, ImportWork* work);

}  // namespace

int import_po(const Request& request, ImportWork* work) {
  // Where -o and --lines go is found once, before anything is read, and
  // held apart from the inputs: a link changed while the PO file is read
  // cannot move either onto one.
  const output::NamedFile inputs[] = {{request.original, "the original"},
                                      {request.po_file, "the PO file"},
                                      {request.names, "the names file"}};
  const output::NamedFile outputs[] = {{request.output, "-o"}, {request.lines, "--lines"}};
  output::HeldPlaces places;
  if (!output::place_outputs(kProgram, inputs, 3, outputs, request.lines != nullptr ? 2 : 1,
                             &places)) {
    return kUsage;
  }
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
  } else if (request.output == nullptr ||
             !read_first_line(places.places[0], first_line, sizeof first_line, &first_length)) {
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
  const int result =
      import_entries(request, &po_input.input, first_line, first_length, places, work);
  platform::close_code_page(&work->po_index.po_code_page);
  return result;
}

namespace {

// What string i of the original, not empty, becomes: its entry's msgstr,
// or the fallback, counted.
int choose_string(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, Counts* counts, const unsigned char** chosen,
                  std::size_t* chosen_length, long* po_line) {
  const unsigned char* key = nullptr;
  std::size_t key_length = 0;
  bool found = false;
  int status = find_entry_of(request, work, original, offset, i, &key, &key_length, &found);
  if (status != kDone) return status;
  // A string that keeps its line's LF (a source of LF line ends) matches no
  // entry that a file of CR LF line ends gave: such entries are told apart,
  // so that the message names the cause.
  if (!found && key_length > 1 && key[key_length - 1] == '\n' && key[key_length - 2] != '\n') {
    Context name;
    if (!key_context(names_of(request, *work), i, &work->context, &name)) return kFault;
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
  bool held = !given || !line_fault(source::SourceForm{work->original_head.escaped}, msgstr,
                                    entry.id, name, fault, sizeof fault);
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

// Says what the PO file held that no string took, and, when asked, what
// the import came to.
void report_import(const Request& request, ImportWork* work, const Counts& counts) {
  long unmatched = 0;
  for (std::uint32_t entry = 0; entry < work->po_index.index.count; ++entry) {
    if (!work->po_index.index.matched[entry] && !work->po_index.index.obsolete[entry]) {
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
    // Without names no entry of a context matches: where each carries a
    // name, the PO file was made with the names that the import lacks, and
    // no new template brings its entries back.
    const bool named = names_of(request, *work) == nullptr && unmatched_look_named(work);
    const bool one = unmatched == 1;
    char why[128];
    if (named) {
      std::snprintf(why, sizeof why, "%s like %s: give --names (NAMES in textbale_add_tables)",
                    one ? "its msgctxt looks" : "their msgctxt look", one ? "a name" : "names");
    } else {
      std::snprintf(why, sizeof why, "run msgmerge with a new template");
    }
    char what[8400];
    std::snprintf(what, sizeof what, "%ld entr%s of %s match%s no string of %s: %s", unmatched,
                  one ? "y" : "ies", request.po_file, one ? "es" : "", request.original, why);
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
                   std::size_t first_length, const output::HeldPlaces& places, ImportWork* work) {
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
  if (!output::open_output(&output, kProgram, request.output, places.places[0])) return kFault;
  text::Output out;
  text::start_output(&out, output.stream, work->source_output, sizeof work->source_output);
  // A translation takes its original's form.
  const source::SourceForm form{head.escaped};
  source::put_translation_head(&out, form, first_line, first_length,
                               static_cast<long>(head.string_count));
  // Each string's PO line, when asked for, written whole beside it.
  output::OutputFile lines_output;
  if (request.lines != nullptr) {
    if (!output::open_output(&lines_output, kProgram, request.lines, places.places[1])) {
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
      source::put_string_line(&out, form,
                              reinterpret_cast<const unsigned char*>(work->plural_rule.text),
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
    source::put_string_line(&out, form, chosen, chosen_length);
  }
  if (request.lines != nullptr && !output::close_output(&lines_output, result == kDone) &&
      result == kDone) {
    result = kFault;
  }
  // What is left in the buffer; a failed write shows as the stream's error.
  text::finish_output(&out);
  if (!output::close_output(&output, result == kDone) && result == kDone) return kFault;
  if (result != kDone) return result;
  report_import(request, work, counts);
  return kDone;
}

}  // namespace

}  // namespace po
