#include "po/entry_index.h"

#include <cstdio>
#include <cstring>

#include "po/reporting.h"
#include "po_file/po_header.h"
#include "text/text_index.h"

namespace po {

namespace {

// Converts a string of an entry from the PO file's charset to UTF-8, in
// place. Returns false when it does not convert.
bool string_to_utf8(EntryIndexWork* work, PoString* string) {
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
bool entry_to_utf8(EntryIndexWork* work, Entry* entry, int* status) {
  if (!work->po_converted) return true;
  bool converted = string_to_utf8(work, &entry->context) && string_to_utf8(work, &entry->id) &&
                   string_to_utf8(work, &entry->plural_id) && string_to_utf8(work, &entry->string);
  for (std::size_t k = 1; converted && k < entry->forms && k < kMaxKeptForms; ++k) {
    converted = string_to_utf8(work, &entry->later_forms[k - 1]);
  }
  if (converted) return true;
  *status = report(work->po_file, entry->line,
                   "the entry does not convert from the header's charset to UTF-8");
  return false;
}

}  // namespace

// Where the PO file's first byte lies in the file that is read again.
std::uint64_t first_offset(const platform::Input& input) {
  return input.copy != platform::kNoFile ? 0 : input.start;
}

bool has_key(const Entry& entry, const Key& key) {
  // A key of no context may carry no bytes for it at all.
  return entry.has_context == key.has_context && entry.context.length == key.context_length &&
         entry.id.length == key.id_length &&
         (key.context_length == 0 ||
          std::memcmp(entry.context.bytes, key.context, key.context_length) == 0) &&
         std::memcmp(entry.id.bytes, key.id, key.id_length) == 0;
}

std::uint64_t hash_of(const EntryIndex& index, const Key& key) {
  return key_hash(index, key.has_context, key.context, key.context_length, key.id, key.id_length);
}

bool entry_has_key(void* caller, std::size_t slot) {
  KeySearch* search = static_cast<KeySearch*>(caller);
  return numbered_entry_has_key(search, search->work->index.entry_of[slot]);
}

bool may_have_key(const EntryIndex& index, std::uint32_t entry, const Key& key) {
  return index.with_context[entry] == key.has_context && index.id_lengths[entry] == key.id_length &&
         index.id_samples[entry] == key_sample(key.id, key.id_length);
}

bool numbered_entry_has_key(KeySearch* search, std::uint32_t entry) {
  const EntryIndex& index = search->work->index;
  seek_po_reading(search->reader, index.offsets[entry], index.lines[entry]);
  PoError error{0, ""};
  int converted = kDone;
  if (read_entry(search->reader, search->entry, &error) != EntryStatus::kEntry ||
      !entry_to_utf8(search->work, search->entry, &converted)) {
    search->failed = true;
    return false;
  }
  return has_key(*search->entry, search->key);
}

namespace {

// Adds the entry just read to the index, or reports a duplicate of an
// earlier one: another entry of the same key, its bytes compared.
int add_to_index(EntryIndexWork* work, const Entry& entry) {
  const Key key{entry.has_context, entry.context.bytes, entry.context.length, entry.id.bytes,
                entry.id.length};
  KeySearch search{work, &work->po_again, &work->entry_again, key, false};
  const std::uint64_t hash = hash_of(work->index, key);
  const text::Found found = text::find_text(work->index.index, hash, entry_has_key, &search);
  if (search.failed) return report(work->po_file, entry.line, "an entry cannot be read again");
  if (found.found) {
    char what[96];
    std::snprintf(what, sizeof what, "a duplicate of the entry at line %ld",
                  work->index.keyword_lines[work->index.entry_of[found.slot]]);
    return report(work->po_file, entry.line, what);
  }
  if (found.full) {
    char what[96];
    std::snprintf(
        what, sizeof what,
        "more entries than %zu, live and obsolete together, the most a PO file holds here",
        work->index.index.kMaxTexts);
    return report(work->po_file, entry.line, what);
  }
  text::take_slot(&work->index.index, found.slot, hash);
  const std::uint32_t at = work->index.count++;
  work->index.entry_of[found.slot] = at;
  work->index.offsets[at] = entry.offset;
  work->index.lines[at] = entry.first_line - 1;
  work->index.keyword_lines[at] = entry.line;
  work->index.matched[at] = false;
  work->index.obsolete[at] = entry.obsolete;
  work->index.with_context[at] = entry.has_context;
  work->index.id_lengths[at] = static_cast<std::uint16_t>(entry.id.length);
  work->index.id_samples[at] = key_sample(entry.id.bytes, entry.id.length);
  work->index.occurrences[at] = 0;
  return kDone;
}

// Copies a header's field into value, size bytes, cut where longer; ""
// where the header does not give it.
bool copy_field(const Entry& header, const char* name, char* value, std::size_t size,
                std::size_t* length) {
  const char* text = nullptr;
  *length = 0;
  value[0] = 0;
  if (!header_field(header.string, name, &text, length)) return false;
  if (*length >= size) *length = size - 1;
  std::memcpy(value, text, *length);
  value[*length] = 0;
  return true;
}

// Takes the rule of the header's Plural-Forms as ngettext finds it: its
// fields in either order, its expression to its ';', whatever follows
// ignored; and a field that ngettext does not see, as msgfmt -c refuses
// the header, is no rule. The value is kept as it stands where a table
// reads it so, for the rule string, else written again.
void take_plural_forms(EntryIndexWork* work, const Entry& header) {
  work->plural_forms_error = text::PluralFieldsError{0, nullptr};
  work->has_plural_forms = copy_field(header, "Plural-Forms", work->plural_forms,
                                      sizeof work->plural_forms, &work->plural_forms_length);
  if (!work->has_plural_forms) return;
  const char* value = nullptr;
  std::size_t value_length = 0;
  header_field(header.string, "Plural-Forms", &value, &value_length);
  text::PluralFields fields;
  if (!text::find_plural_fields(value, value_length, false, &fields, &work->plural_forms_error)) {
    return;
  }
  string_table::PluralRule rule;
  string_table::PluralRuleError error{0, nullptr};
  if (string_table::plural_rule_fits(value_length) &&
      string_table::parse_plural_rule(value, value_length, &rule, &error)) {
    return;
  }
  const std::size_t written =
      text::write_plural_fields(value, fields, work->plural_forms, sizeof work->plural_forms);
  work->plural_forms_length =
      written < sizeof work->plural_forms ? written : sizeof work->plural_forms - 1;
  // Where the rule is too long its reader says so; a fault of the rule
  // written is told where the header has it.
  if (string_table::plural_rule_fits(work->plural_forms_length) &&
      !string_table::parse_plural_rule(work->plural_forms, work->plural_forms_length, &rule,
                                       &error)) {
    work->plural_forms_error =
        text::PluralFieldsError{text::offset_in_text(fields, error.offset), error.what};
  }
}

// Takes the header: its charset, converted from or checked, and the fields
// that plurals are read by.
int read_header(EntryIndexWork* work, const Entry& entry) {
  std::size_t length = 0;
  take_plural_forms(work, entry);
  copy_field(entry, "Language", work->language, sizeof work->language, &length);
  char charset[64];
  header_charset(entry.string, charset, sizeof charset);
  work->po.check = work->po_again.check = work->po_check = text_check(charset);
  // Another charset: every entry is converted to UTF-8 as it is read.
  if (!is_utf8_name(charset)) {
    if (work->po_converted || !platform::open_code_page(charset, &work->po_code_page)) {
      char what[160];
      std::snprintf(what, sizeof what,
                    "the header names the charset %s, which the system cannot convert", charset);
      return report(work->po_file, entry.line, what);
    }
    work->po_converted = true;
  }
  return kDone;
}

// A translated form whose msgstr begins or ends with an LF where its
// msgid does not, or the other way round, which msgfmt refuses.
const char* form_line_end_fault(const PoString& id, const PoString& form, bool plural) {
  const bool id_ends_lf = ends_with_lf(id);
  if (id_ends_lf && !ends_with_lf(form)) {
    return plural ? "the msgid ends in an LF that a msgstr[] does not have"
                  : "the msgid ends in an LF that its msgstr does not have";
  }
  if (!id_ends_lf && ends_with_lf(form)) {
    return plural ? "a msgstr[] ends in an LF that its msgid does not have"
                  : "the msgstr ends in an LF that its msgid does not have";
  }
  if (begins_with_lf(id) != begins_with_lf(form)) {
    return plural ? "one of the msgid and a msgstr[] begins with an LF, the other not"
                  : "one of the msgid and the msgstr begins with an LF, the other not";
  }
  return nullptr;
}

// The first such fault of a translated entry, form by form.
const char* line_end_fault(const Entry& entry) {
  if (entry.fuzzy) return nullptr;
  const std::size_t forms = entry.plural ? entry.forms : 1;
  for (std::size_t k = 0; k < forms && k < kMaxKeptForms; ++k) {
    const PoString& form = entry_form(entry, k);
    if (!has_bytes(form)) continue;
    const char* fault = form_line_end_fault(entry.id, form, entry.plural);
    if (fault != nullptr) return fault;
  }
  return nullptr;
}

// Whether an entry's context is one that export gives a copy of a text
// translated otherwise: "occurrence N".
bool has_occurrence_context(const Entry& entry) {
  static const char kPrefix[] = "occurrence ";
  const std::size_t prefix = sizeof kPrefix - 1;
  if (!entry.has_context || entry.context.length <= prefix ||
      std::memcmp(entry.context.bytes, kPrefix, prefix) != 0) {
    return false;
  }
  for (std::size_t i = prefix; i < entry.context.length; ++i) {
    if (entry.context.bytes[i] < '0' || entry.context.bytes[i] > '9') return false;
  }
  return true;
}

// Says, once a file, what becomes of entries kept apart by occurrence.
void note_occurrence_context(const char* po_file, const Entry& entry, bool* noted) {
  if (*noted || !has_occurrence_context(entry)) return;
  *noted = true;
  diagnostics::report_finding(
      po_file, entry.line, "warning",
      "an entry of an occurrence context, a copy of a text translated otherwise: msgmerge with "
      "a new template keeps the first copy's translation and makes the others obsolete; only "
      "names keep copies of a text apart");
}

}  // namespace

// Reads every entry once, and notes where each is by its key: obsolete
// entries too, which no string takes but no other entry may repeat.
int index_entries(platform::Input* input, EntryIndexWork* work) {
  start_index(&work->index, work->hash_key);
  work->following = 0;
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
  work->has_plural_forms = false;
  work->plural_forms_error = text::PluralFieldsError{0, nullptr};
  work->plural_forms_length = 0;
  work->language[0] = 0;
  long& header_line = work->header_line;
  header_line = 0;
  bool noted = false;
  PoError error{0, ""};
  Entry& entry = work->entry;
  for (;;) {
    const EntryStatus status = read_entry(&work->po, &entry, &error);
    if (work->po.domain_line != 0) {
      diagnostics::report_finding(work->po_file, work->po.domain_line, "warning",
                                  "a domain directive, ignored: the entries behind it go into "
                                  "the same table as those before it");
      work->po.domain_line = 0;
    }
    if (status == EntryStatus::kEnd) return kDone;
    if (status == EntryStatus::kError) return report(work->po_file, error.line, error.what);
    if (!entry.has_context && entry.id.length == 0 && !entry.obsolete) {
      if (header_line != 0) {
        char what[96];
        std::snprintf(what, sizeof what, "a duplicate of the header at line %ld", header_line);
        return report(work->po_file, entry.line, what);
      }
      header_line = entry.line;
      const int read = read_header(work, entry);
      if (read != kDone) return read;
      continue;
    }
    int converted = kDone;
    if (!entry_to_utf8(work, &entry, &converted)) return converted;
    if (entry.id.too_long || entry.context.too_long) {
      return report(work->po_file, entry.line, "the msgid is longer than a source line can hold");
    }
    note_occurrence_context(work->po_file, entry, &noted);
    const char* fault = entry.obsolete ? nullptr : line_end_fault(entry);
    if (fault != nullptr) return report(work->po_file, entry.line, fault);
    const int added = add_to_index(work, entry);
    if (added != kDone) return added;
  }
}

}  // namespace po
