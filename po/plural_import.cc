/*
 * Turns one plural of the original into its translated strings, either with every form its rule
 * needs or with every slot empty. import_plural has choose_plural find the entry, test it against
 * the header's rule and check each form, and writes only once the original's other slots have been
 * read. plain_form picks the one form that a string which is no plural takes from an entry. Both
 * paths note the header's rule in the shared ImportWork before they read it.
 */
#include "po/plural_import.h"

#include <cstdio>

#include "po/source_files.h"
#include "source/po_lines.h"
#include "source/source_writer.h"

namespace po {

using source::Line;

namespace {

// The strings a plural takes: its entry's forms, or every one empty.
struct PluralChoice {
  // Borrowed from the entry or from work's converted forms, so both must stay untouched until the
  // lines are written. A length of 0 marks an empty slot, whose pointer and line are then not
  // used.
  const unsigned char* bytes[string_table::kPluralSlots];
  std::size_t lengths[string_table::kPluralSlots];
  // Each form's msgstr[N] line, where a translator mends it.
  long lines[string_table::kPluralSlots];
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
  // Fills the rule in work, which choose_plural reads again for the number of forms once this
  // returns false.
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
  // Too many forms are no fault: with three forms under a rule of two, msgstr[2] is dropped with a
  // warning and the first two are still taken.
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
                  std::int32_t i, Counts* counts, PluralChoice* choice) {
  // Emptied first, so that the early returns below, for an entry not found or fuzzy, and the slots
  // past the rule's last form all come out empty.
  for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) {
    choice->bytes[k] = nullptr;
    choice->lengths[k] = 0;
    choice->lines[k] = 0;
  }
  const unsigned char* key = nullptr;
  std::size_t key_length = 0;
  bool found = false;
  int status = find_entry_of(request, work, original, offset, i, &key, &key_length, &found);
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
  // A faulty entry may have no usable rule, so its count of forms is not read.
  const std::size_t forms = faulty ? 0 : work->plural_rule.rule.nplurals;
  bool taken = !faulty;
  for (std::size_t k = 0; taken && k < forms; ++k) {
    const PoString& form = entry_form(entry, k);
    // One empty form gives up the whole plural, without a warning; it is only counted as
    // untranslated.
    if (form.length == 0) {
      taken = false;
      break;
    }
    char name[32];
    form_name(entry, k, name, sizeof name);
    char fault[200];
    if (line_fault(source::SourceForm{work->original_head.escaped}, form, entry.id, name, fault,
                   sizeof fault)) {
      taken = false;
      warn_unheld(request, entry, fault, true);
      break;
    }
    choice->bytes[k] = form.bytes;
    choice->lengths[k] = form.length;
    choice->lines[k] = entry.form_lines[k];
    if (request.charset != nullptr) {
      bool held = false;
      // A status other than kDone ends the import of this plural at once, while a form that is
      // merely not held clears taken, which ends the loop and empties every slot.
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
    // Forms accepted before the failing one are dropped too: with msgstr[0] good and msgstr[1]
    // empty, slot 0 already has a length, and it must go back to 0.
    for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) choice->lengths[k] = 0;
    ++counts->untranslated;
    return kDone;
  }
  ++counts->translated;
  return kDone;
}

// What an empty string is written from.
const unsigned char kNoBytes[1] = {0};

}  // namespace

// Returns the index of the form to use, or -1 for the fallback. An entry without a plural has its
// one string at 0. For n = 1, the rule (n != 1) gives form 0, but n%3 gives form 1.
int plain_form(const Request& request, ImportWork* work, const Entry& entry) {
  if (!entry.plural) return 0;
  note_po_plural_rule(request.po_file, work->po_index.header_line, &work->plural_rule);
  const int form = string_table::plural_form(work->plural_rule.rule, 1);
  // The sign is tested first, as a negative form cast to unsigned would become a huge index.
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

int import_plural(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, Counts* counts, text::Output* out, std::FILE* lines) {
  PluralChoice choice;
  int result = kDone;
  // An empty original is not looked up and changes no count; its slots are written empty.
  if (original.length > 0) {
    result = choose_plural(request, work, original, offset, i, counts, &choice);
  } else {
    for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) choice.lengths[k] = 0;
  }
  // Slot 0 came in as original, so reading goes on from i + 1. The texts are not used, but a
  // failed read sets result and stops the plural before any of it is written.
  for (std::size_t k = 1; result == kDone && k < string_table::kPluralSlots; ++k) {
    Line later;
    std::uint64_t later_offset = 0;
    read_string(request.original, &work->original, work->original_head,
                i + static_cast<std::int32_t>(k), &later, &later_offset, &result);
  }
  if (result != kDone) return result;
  for (std::size_t k = 0; k < string_table::kPluralSlots; ++k) {
    // Each string written gets its own PO line number, 0 for an empty one, so that the two outputs
    // stay in step.
    if (lines != nullptr) source::write_po_line(lines, choice.lengths[k] > 0 ? choice.lines[k] : 0);
    source::put_string_line(out, source::SourceForm{work->original_head.escaped},
                            choice.lengths[k] > 0 ? choice.bytes[k] : kNoBytes, choice.lengths[k]);
  }
  return kDone;
}

}  // namespace po
