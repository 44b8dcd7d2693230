// textbale-po adopt: a gettext template taken over whole, as the original
// source of its strings and a names file that keeps each entry's context,
// its extracted comments as the note and its format flag. Adopting again
// after the template changed keeps the name of every entry that the names
// file already names, and gives no new entry a name that an entry gone
// since had.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/apart.h"
#include "output/output_file.h"
#include "po/commands.h"
#include "po/entry_comments.h"
#include "po/source_files.h"
#include "source/names_file.h"
#include "source/source_writer.h"
#include "string_table/table_plural_rule.h"
#include "string_table/usual_plural_rules.h"

namespace po {

namespace {

// The name adopting gives the string of the plural rule.
constexpr char kRuleName[] = "plural_rule";

bool is_header(const Entry& entry) { return entry.id.length == 0 && !entry.has_context; }

// Reads the template's live entries again from its start, one by one.
struct EntryWalk {
  PoReader* reader;
  Entry* entry;
  const char* path;
};

void start_walk(AdoptWork* work, EntryWalk* walk, const char* path) {
  start_po_reading(&work->reader, work->template_file, work->template_start, 0);
  *walk = EntryWalk{&work->reader, &work->entry, path};
}

// The next entry that is no header and no obsolete entry; false at the
// end, or with *status set where the file cannot be read again.
bool next_entry(EntryWalk* walk, int* status) {
  for (;;) {
    PoError error;
    const EntryStatus read = read_entry(walk->reader, walk->entry, &error);
    if (read == EntryStatus::kEnd) return false;
    if (read == EntryStatus::kError) {
      // The first reading took the file whole; this one reads it again.
      diagnostics::report_failed_action(kProgram, walk->path, "read again", EIO);
      *status = kFault;
      return false;
    }
    if (!walk->entry->obsolete && !is_header(*walk->entry)) return true;
  }
}

// The key of a string by its context and text, as gettext keys an entry:
// whether it has a context, the context, a 0x04 and the text.
std::size_t key_bytes(bool has_context, const char* context, std::size_t context_length,
                      const char* text, std::size_t text_length, unsigned char* key) {
  std::size_t length = 0;
  key[length++] = has_context ? 1 : 0;
  std::memcpy(key + length, context, context_length);
  length += context_length;
  key[length++] = 0x04;
  std::memcpy(key + length, text, text_length);
  return length + text_length;
}

// Indexes the key of each string of the original and names adopted
// before, so that their names stay with their entries.
int index_old_names(const Request& request, AdoptWork* work, SourceFile* old_original) {
  int status = kDone;
  source::Head& head = work->original_head;
  if (!open_source(request.output, old_original, &work->original, &head, &status)) return status;
  if (!source::load_names(kProgram, request.names, request.output, head.string_count,
                          work->hash_key, &work->names)) {
    return kFault;
  }
  if (!work->names.names.contexts) {
    return report(request.names, 1,
                  "the names file gives no gettext contexts, so it is none that adopt wrote: "
                  "name another --names, or remove it to adopt anew");
  }
  work->old_keys_file = platform::open_temporary();
  if (work->old_keys_file == platform::kNoFile) {
    diagnostics::report_failed_action(kProgram, request.names, "keyed in a temporary file", errno);
    return kFault;
  }
  start_text_table(&work->old_keys, work->old_keys_file, platform::kNoFile, nullptr,
                   work->hash_key);
  std::uint64_t end = 0;
  for (std::int32_t i = 0; i < head.string_count; ++i) {
    source::Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.output, &work->original, head, i, &string, &offset, &status)) {
      return status;
    }
    const source::NameKind kind = work->names.names.kinds[i];
    if (kind != source::NameKind::kString && kind != source::NameKind::kPlural) continue;
    std::size_t context_length = 0;
    if (!source::read_loaded_context(work->names, i, work->context.bytes,
                                     sizeof work->context.bytes, &context_length)) {
      diagnostics::report_failed_action(kProgram, request.names, "read again", errno);
      return kFault;
    }
    const std::size_t length = key_bytes(work->names.names.has_context[i], work->context.bytes,
                                         context_length, string.bytes, string.length, work->key);
    const TextLookup lookup = look_up_text(&work->old_keys, work->key, length);
    if (lookup.found.found || lookup.found.full) continue;
    if (!platform::seek_to(work->old_keys_file, end) ||
        !platform::write_all(work->old_keys_file, work->key, length)) {
      diagnostics::report_failed_action(kProgram, request.names, "keyed in a temporary file",
                                        errno);
      return kFault;
    }
    add_text(&work->old_keys, lookup, 0, end, length);
    work->old_string_of_slot[lookup.found.slot] = i;
    end += length;
  }
  return kDone;
}

// The name adopted before for the entry, into name; 0 where there is none.
std::size_t old_name_of(AdoptWork* work, const Entry& entry, const char** name) {
  if (work->old_keys_file == platform::kNoFile) return 0;
  const std::size_t length = key_bytes(
      entry.has_context, reinterpret_cast<const char*>(entry.context.bytes), entry.context.length,
      reinterpret_cast<const char*>(entry.id.bytes), entry.id.length, work->key);
  const TextLookup lookup = look_up_text(&work->old_keys, work->key, length);
  if (!lookup.found.found) return 0;
  std::size_t name_length = 0;
  *name =
      source::name_of(work->names.names, work->old_string_of_slot[lookup.found.slot], &name_length);
  return name_length;
}

// The first pass: how many strings the original takes, and the names
// kept from before. Fills the count and flags of
// work.
int count_entries(const Request& request, AdoptWork* work) {
  int status = kDone;
  EntryWalk walk;
  start_walk(work, &walk, request.po_file);
  work->string_count = 0;
  work->entry_count = 0;
  work->has_plural = false;
  while (next_entry(&walk, &status)) {
    const Entry& entry = *walk.entry;
    const std::int32_t slots =
        entry.plural ? static_cast<std::int32_t>(string_table::kPluralSlots) : 1;
    if (std::memchr(entry.id.bytes, 0, entry.id.length) != nullptr ||
        (entry.plural &&
         std::memchr(entry.plural_id.bytes, 0, entry.plural_id.length) != nullptr)) {
      return report(request.po_file, entry.line, "the msgid holds a NUL, which no string can");
    }
    work->has_plural = work->has_plural || entry.plural;
    const std::int32_t entry_index = work->entry_count++;
    work->string_count += slots;
    if (work->string_count > string_table::kMaxStringCount) continue;
    const char* name = nullptr;
    const std::size_t length = old_name_of(work, entry, &name);
    work->name_of_entry[entry_index] = -1;
    if (length > 0 && give_name(&work->given, name, length)) {
      work->name_of_entry[entry_index] = work->given.count - 1;
    }
  }
  if (status != kDone) return status;
  const std::int32_t total = work->string_count + (work->has_plural ? 1 : 0);
  if (total > string_table::kMaxStringCount) {
    char what[160];
    std::snprintf(what, sizeof what,
                  "the template's entries take %ld strings, more than the %ld a table holds",
                  static_cast<long>(total), static_cast<long>(string_table::kMaxStringCount));
    return report(request.po_file, 1, what);
  }
  work->string_count = total;
  return kDone;
}

// The second pass: a name derived for each entry that kept none, in the
// template's order. A changed msgid is a new entry, as gettext has it, so
// it never takes the name its old text had: the layout then changes and
// no translation of the old text is shown for the new one.
int derive_names(const Request& request, AdoptWork* work) {
  const source::Names* before =
      work->old_keys_file != platform::kNoFile ? &work->names.names : nullptr;
  int status = kDone;
  EntryWalk walk;
  start_walk(work, &walk, request.po_file);
  for (std::int32_t e = 0; next_entry(&walk, &status); ++e) {
    if (work->name_of_entry[e] >= 0) continue;
    const Entry& entry = *walk.entry;
    char derived[kMaxDerivedName + 1];
    const std::size_t length = derive_name(
        entry.has_context, reinterpret_cast<const char*>(entry.context.bytes), entry.context.length,
        reinterpret_cast<const char*>(entry.id.bytes), entry.id.length, e + 1, derived);
    char unique[source::kMaxNameLength + 1];
    if (give_unique_name(&work->given, before, derived, length, unique) == 0) {
      return report(request.po_file, entry.line, "more names than a table holds strings");
    }
    work->name_of_entry[e] = work->given.count - 1;
  }
  if (status != kDone) return status;
  if (work->has_plural) {
    char unique[source::kMaxNameLength + 1];
    if (give_unique_name(&work->given, before, kRuleName, sizeof kRuleName - 1, unique) == 0) {
      return report(request.po_file, 1, "more names than a table holds strings");
    }
    work->rule_name = work->given.count - 1;
  }
  return kDone;
}

void put_given_name(text::Output* out, const GivenNames& given, std::int32_t i) {
  text::put(out, given.bytes + given.starts[i], given.starts[i + 1] - given.starts[i]);
}

// A context as a PO string, or - for none.
void put_context(text::Output* out, const Entry& entry) {
  if (!entry.has_context) return text::put(out, "-", 1);
  text::put(out, "\"", 1);
  source::put_escaped(out, entry.context.bytes, entry.context.length);
  text::put(out, "\"", 1);
}

// One entry's line of the names file, behind the flag it keeps.
void put_names_line(text::Output* out, const AdoptWork& work, const Entry& entry, std::int32_t name,
                    const EntryComments& comments) {
  if (comments.flag == source::FormatFlag::kCFormat) text::put(out, "#, c-format\n", 12);
  if (comments.flag == source::FormatFlag::kNoCFormat) text::put(out, "#, no-c-format\n", 15);
  put_given_name(out, work.given, name);
  if (entry.plural) text::put(out, "[plural]", 8);
  text::put(out, " ", 1);
  put_context(out, entry);
  if (comments.note_length > 0) {
    text::put(out, " ", 1);
    source::put_escaped(out, reinterpret_cast<const unsigned char*>(comments.note),
                        comments.note_length);
  }
  text::put(out, "\n", 1);
}

// The rule the original's plurals select by: the template's, where it
// gives one of two forms, else gettext's.
void original_rule(const AdoptWork& work, const char** text, std::size_t* length) {
  const EntryIndexWork& index = work.po_index;
  string_table::PluralRule rule;
  string_table::TableRuleProblem problem;
  if (index.has_plural_forms && index.plural_forms_error.what == nullptr &&
      string_table::take_table_plural_rule(index.plural_forms, index.plural_forms_length,
                                           string_table::TableRuleRole::kOriginal, &rule,
                                           &problem)) {
    *text = index.plural_forms;
    *length = index.plural_forms_length;
    return;
  }
  *text = string_table::kGermanicPluralRule;
  *length = sizeof string_table::kGermanicPluralRule - 1;
}

// A file's name in a comment line, which a line break in it would end.
void put_comment_text(text::Output* out, const char* text) {
  for (const char* c = text; *c != 0; ++c) {
    const bool control = static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F;
    text::put(out, control ? "?" : c, 1);
  }
}

// The third pass: the original and its names file, entry by entry.
int write_adopted(const Request& request, AdoptWork* work, text::Output* source_out,
                  text::Output* names_out) {
  // In PO's escapes, whatever the msgids hold: a translation takes its
  // original's form, and any of the project's translations may hold a
  // line break that only they carry.
  const source::SourceForm form{true};
  source::put_escaped_source_head(source_out, request.target, std::strlen(request.target),
                                  work->string_count);
  text::put(names_out, "# The names of ");
  put_comment_text(names_out, request.output);
  text::put(names_out, ", adopted from ");
  put_comment_text(names_out, request.po_file);
  text::put(names_out, "\n#! ");
  text::put(names_out, source::kContextsWord);
  text::put(names_out, "\n");
  int status = kDone;
  EntryWalk walk;
  start_walk(work, &walk, request.po_file);
  for (std::int32_t e = 0; next_entry(&walk, &status); ++e) {
    const Entry& entry = *walk.entry;
    if (!read_entry_comments(work->template_file, 0, entry, &work->comments)) {
      diagnostics::report_failed_action(kProgram, request.po_file, "read again", errno);
      return kFault;
    }
    put_names_line(names_out, *work, entry, work->name_of_entry[e], work->comments);
    source::put_string_line(source_out, form, entry.id.bytes, entry.id.length);
    if (!entry.plural) continue;
    source::put_string_line(source_out, form, entry.plural_id.bytes, entry.plural_id.length);
    static const unsigned char kNoBytes[1] = {0};
    for (unsigned k = 2; k < string_table::kPluralSlots; ++k) {
      source::put_string_line(source_out, form, kNoBytes, 0);
    }
  }
  if (status != kDone) return status;
  if (work->has_plural) {
    put_given_name(names_out, work->given, work->rule_name);
    text::put(names_out, "[plural-rule] -\n");
    const char* rule = nullptr;
    std::size_t length = 0;
    original_rule(*work, &rule, &length);
    source::put_string_line(source_out, form, reinterpret_cast<const unsigned char*>(rule), length);
  }
  return kDone;
}

}  // namespace

int adopt_template(const Request& request, AdoptWork* work) {
  // Where the original and the names go is found once, before anything is
  // read, and held apart from the template and from each other.
  const output::NamedFile inputs[] = {{request.po_file, "the template"}};
  const output::NamedFile outputs[] = {{request.output, "-o"}, {request.names, "--names"}};
  output::HeldPlaces places;
  if (!output::place_outputs(kProgram, inputs, 1, outputs, 2, &places)) return kUsage;

  // Adopted before: the names that the names file gives stay.
  SourceFile old_original;
  work->old_keys_file = platform::kNoFile;
  start_given_names(&work->given, work->hash_key);
  int status = kDone;
  if (platform::path_exists(request.names)) {
    if (!platform::path_exists(request.output)) {
      return report(request.names, 1,
                    "adopting again reads the original this names file names, and -o names "
                    "none: give the original it was adopted into");
    }
    status = index_old_names(request, work, &old_original);
  }
  if (status != kDone) return status;

  // The template, read once with msgfmt's checks, then entry by entry.
  platform::OpenedInput template_input;
  if (!open_reported_input(request.po_file, kMaxCopiedPo, &template_input)) return kFault;
  work->po_index.po_file = request.po_file;
  work->po_index.hash_key = work->hash_key;
  work->po_index.po_converted = false;
  work->po_index.po_code_page = platform::CodePage{nullptr, nullptr, 0};
  status = index_entries(&template_input.input, &work->po_index);
  platform::close_code_page(&work->po_index.po_code_page);
  if (status != kDone) return status;
  work->template_file = platform::reread_input(&template_input.input);
  work->template_start = first_offset(template_input.input);
  if (work->template_file == platform::kNoFile) {
    diagnostics::report_failed_action(kProgram, request.po_file, "read again", errno);
    return kFault;
  }
  status = count_entries(request, work);
  if (status == kDone) status = derive_names(request, work);
  if (status != kDone) return status;

  output::OutputFile source_file;
  output::OutputFile names_file;
  if (!output::open_output(&source_file, kProgram, request.output, places.places[0])) {
    return kFault;
  }
  if (!output::open_output(&names_file, kProgram, request.names, places.places[1])) {
    output::close_output(&source_file, false);
    return kFault;
  }
  text::Output source_out;
  text::Output names_out;
  text::start_output(&source_out, source_file.stream, work->source_output,
                     sizeof work->source_output);
  text::start_output(&names_out, names_file.stream, work->names_output, sizeof work->names_output);
  status = write_adopted(request, work, &source_out, &names_out);
  text::finish_output(&source_out);
  text::finish_output(&names_out);
  if (work->old_keys_file != platform::kNoFile) platform::close_file(work->old_keys_file);
  const bool names_closed = output::close_output(&names_file, status == kDone);
  const bool source_closed = output::close_output(&source_file, status == kDone && names_closed);
  if (status != kDone) return status;
  return names_closed && source_closed ? kDone : kFault;
}

}  // namespace po
