/*
 * Checks a table's plural rule, and the forms of each plural, and words what it finds. The rule
 * string is kept first and checked into a CheckedRule, where its findings wait to be reported, and
 * that result then tells how many slots of each plural must be filled. Strings are taken one at a
 * time into a PluralReading that gathers slots across calls, so a plural's strings must come in
 * index order, and its forms are judged only when its last slot arrives. Two further tests ask
 * whether a plural is whole in a PO import or in a base table.
 */
#include "lint/plural_checks.h"

#include <cstring>

#include "lint/findings.h"
#include "string_table/table_plural_rule.h"
#include "string_table/usual_plural_rules.h"
#include "text/plural_fields.h"
#include "text/printf_writes.h"

namespace lint {

namespace {

// Where the findings of string index stand: at its line of the PO file
// that gave it, where a translator mends it, else at line of path. A
// string that took the fallback came from no entry.
void place_of(const char* path, long line, const source::PoLines* po_lines, std::int32_t index,
              const char** at_path, long* at_line) {
  *at_path = path;
  *at_line = line;
  // An index past the recorded lines, or a recorded line of 0, leaves the finding at the caller's
  // path and line.
  if (po_lines == nullptr || index >= po_lines->count || po_lines->lines[index] == 0) return;
  *at_path = po_lines->po_file;
  *at_line = po_lines->lines[index];
}

// Warns where the rule selects other forms than every usual rule of the
// language, naming the first count that tells it from the most usual.
void check_usual(const char* path, long line, const string_table::PluralRule& rule,
                 const char* language, CheckedRule* checked) {
  if (language == nullptr || language[0] == 0) return;
  const string_table::UsualPluralRule* usual[string_table::kMaxUsualRules];
  const std::size_t count =
      string_table::usual_plural_rules(language, std::strlen(language), usual);
  // Only usual[0]'s first differing count is kept, since the message compares the rule with that
  // one. Agreement with a later usual rule still returns without a warning.
  std::uint64_t first_differing = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t differing = 0;
    if (string_table::same_plural_forms(rule, usual[i]->rule, &differing)) return;
    if (i == 0) first_differing = differing;
  }
  // With no usual rule known for the language the loop compares nothing, and usual[0] below would
  // be unset.
  if (count == 0) return;
  const string_table::PluralRule& most_usual = usual[0]->rule;
  Finding finding = finding_at(path, line, Severity::kWarning, "plural-rule-unusual");
  // For example, a rule of n != 1 for ru gives n = 0 form 1, where the usual Russian rule gives it
  // form 2.
  say(&finding,
      "the rule selects form %d for n = %llu, where the usual rule of %s selects form %d: %s",
      string_table::plural_form(rule, first_differing),
      static_cast<unsigned long long>(first_differing), language,
      string_table::plural_form(most_usual, first_differing), usual[0]->text);
  // This fits the two places of findings: a usable rule adds at most one finding here and one in
  // check_header_form, and an unusable rule adds one alone.
  checked->findings[checked->finding_count++] = finding;
}

// Finds a rule that a table reads but gettext would not find in a
// Plural-Forms header that held it ("plural = ..."): msgfmt -c refuses
// such a header, and ngettext takes its own rule in its place.
void check_header_form(const char* path, long line, const PluralRuleText& text,
                       CheckedRule* checked) {
  ::text::PluralFields fields;
  ::text::PluralFieldsError error{0, nullptr};
  // The rule has already been read as a table's rule by now, so a failure here concerns only how a
  // header would spell it.
  if (::text::find_plural_fields(text.text, text.length, false, &fields, &error)) return;
  // The 32 bytes beyond the longest rule leave room for the value as it is written out for the
  // message.
  char header[string_table::kMaxPluralRuleLength + 32];
  ::text::plural_header_value(text.text, text.length, header, sizeof header);
  Finding finding = finding_at(path, line, Severity::kError, "plural-rule");
  // The offset counts from 0 and the message from 1: in "nplurals=3; plural = n%3;" the second
  // field starts at offset 12, told as byte 13.
  say(&finding, "the plural rule, in a Plural-Forms header, has %s, at its byte %zu: write it %s",
      error.what, error.offset + 1, header);
  checked->findings[checked->finding_count++] = finding;
}

// Holds each form of a full plural against the original's plural.
// Reports form k where it holds a %n that the original's plural lacks.
bool report_added_write(std::size_t k, const PluralReading& reading, Report* report) {
  text::PrintfWrite added;
  // The original's plural is passed along so that a %n it has too is not counted as added.
  if (!text::adds_printf_write(reading.original_plural, reading.original_length, reading.forms[k],
                               reading.lengths[k], &added)) {
    return false;
  }
  Finding finding =
      finding_at(reading.paths[k], reading.lines[k], Severity::kError, "format-write");
  // The conversion is a slice of the form, which is stored without a terminator, so it is printed
  // by its length, and at most 64 bytes of it.
  say(&finding,
      "form %zu's conversion \"%.*s\" makes printf write through its argument %zu, where the "
      "original's plural has no such %%n",
      k, static_cast<int>(added.length < 64 ? added.length : 64), reading.forms[k] + added.offset,
      added.argument);
  add_finding(report, finding);
  return true;
}

// Needs all forms filled, which check_plural makes sure of. One form can give two findings, a
// refused directive and differing conversions, but a form with an added %n gives that one alone.
void check_conversions(std::size_t forms, const string_table::PluralRule& rule,
                       PluralReading* reading, Report* report) {
  if (!reading->has_original) return;
  // A format flag on the name settles the matter either way; the original's text is looked at only
  // where the name has none.
  const bool is_format =
      reading->format != source::FormatFlag::kNone
          ? reading->format == source::FormatFlag::kCFormat
          : text::is_printf_format(reading->original_plural, reading->original_length);
  if (is_format) {
    text::find_directives(reading->original_plural, reading->original_length,
                          &reading->original_directives);
  }
  for (std::size_t k = 0; k < forms; ++k) {
    // A form that adds a %n is told so whatever the original is, and that
    // alone: printf would write through what the program passes there.
    if (report_added_write(k, *reading, report)) continue;
    if (!is_format) continue;
    text::find_directives(reading->forms[k], reading->lengths[k], &reading->form_directives);
    // A directive msgfmt refuses is told beside the conversions compared,
    // which it would hide.
    if (reading->form_directives.fault != text::FormatFault::kNone) {
      char fault[160];
      text::describe_fault(reading->form_directives, reading->forms[k], fault, sizeof fault);
      Finding refused =
          finding_at(reading->paths[k], reading->lines[k], Severity::kError, "format");
      say(&refused, "form %zu: %s, which msgfmt refuses in a translation of a printf format", k,
          fault);
      add_finding(report, refused);
    }
    // A form chosen for several counts must show the number, so its arguments must equal the
    // original's. One chosen for a single count may drop some: with an Arabic rule, form 1 serves
    // only n = 1 and may leave out %d, but may not add %s.
    const bool strict = string_table::serves_several_counts(rule, static_cast<int>(k));
    const bool kept =
        strict ? text::same_arguments(reading->form_directives, reading->original_directives)
               : text::arguments_within(reading->form_directives, reading->original_directives);
    if (kept) continue;
    Finding finding = finding_at(reading->paths[k], reading->lines[k], Severity::kError, "format");
    say(&finding, "form %zu's conversions \"%s\" %s \"%s\" of the original's plural%s", k,
        reading->form_directives.written, strict ? "differ from" : "are not among",
        reading->original_directives.written,
        strict ? ", which a form that serves several counts must keep" : "");
    add_finding(report, finding);
  }
}

// Checks the plural read whole: its rule's forms all filled or none, none
// past them.
void check_plural(const CheckedRule& rule, bool is_translation, PluralReading* reading,
                  Report* report) {
  // Without a usable rule the number of forms is unknown, and the rule's own finding already tells
  // the fault.
  if (!rule.usable) return;
  const std::size_t forms = rule.rule.nplurals;
  std::size_t filled = 0;
  // The value forms stands for no empty form yet. With three forms of lengths 5, 0 and 7, filled
  // ends at 2 and first_empty at 1, so form 1 is reported.
  std::size_t first_empty = forms;
  for (std::size_t k = 0; k < forms; ++k) {
    if (reading->lengths[k] > 0) {
      ++filled;
    } else if (first_empty == forms) {
      first_empty = k;
    }
  }
  // Only the first filled slot past the forms is reported, and the return keeps it to one finding
  // for the plural.
  for (std::size_t k = forms; k < string_table::kPluralSlots; ++k) {
    if (reading->lengths[k] == 0) continue;
    Finding finding =
        finding_at(reading->paths[k], reading->lines[k], Severity::kError, "plural-forms");
    say(&finding, "slot %zu of the plural is filled, past the %zu forms of %s rule", k, forms,
        is_translation ? "the table's" : "an original's");
    add_finding(report, finding);
    return;
  }
  // A plural with every form empty passes, as one left untranslated.
  if (filled > 0 && filled < forms) {
    Finding finding = finding_at(reading->paths[first_empty], reading->lines[first_empty],
                                 Severity::kError, "plural-forms");
    say(&finding,
        "form %zu of the plural is empty while others are filled: the catalog takes the whole "
        "plural from the next language",
        first_empty);
    add_finding(report, finding);
    return;
  }
  if (filled == forms && is_translation) check_conversions(forms, rule.rule, reading, report);
}

}  // namespace

void keep_plural_rule(const source::Names* names, std::int32_t index, source::Line string,
                      PluralRuleText* rule) {
  if (names == nullptr || index != names->plural_rule) return;
  rule->given = true;
  // The length is kept even when the bytes do not fit, so that the later check can still tell a
  // rule that is too long. The text gets no terminator and must be read by its length.
  rule->length = string.length;
  if (string.length < sizeof rule->text) std::memcpy(rule->text, string.bytes, string.length);
}

void check_plural_rule(const char* path, const source::PoLines* po_lines,
                       const source::Names& names, const PluralRuleText& text, bool is_translation,
                       const char* language, CheckedRule* checked) {
  checked->usable = false;
  checked->finding_count = 0;
  // Leaving usable false makes check_plural pass over every plural of this source.
  if (names.plural_rule < 0 || !text.given) return;
  long line = 0;
  place_of(path, 3 + static_cast<long>(names.plural_rule), po_lines, names.plural_rule, &path,
           &line);
  string_table::TableRuleProblem problem;
  checked->usable = string_table::take_table_plural_rule(
      text.text, text.length,
      is_translation ? string_table::TableRuleRole::kTranslation
                     : string_table::TableRuleRole::kOriginal,
      &checked->rule, &problem);
  if (!checked->usable) {
    // An original's rule that reads but has other than two forms is wrong
    // in its forms, not in itself.
    const bool forms = problem.fault == string_table::TableRuleFault::kOriginalNotTwoForms;
    Finding finding =
        finding_at(path, line, Severity::kError, forms ? "plural-forms" : "plural-rule");
    if (text.length == 0) {
      say(&finding,
          "the plural rule is empty: give the value of a Plural-Forms header, such as "
          "nplurals=2; plural=(n != 1);");
    } else {
      char why[300];
      string_table::word_table_rule_problem(problem, "the plural rule", why, sizeof why);
      say(&finding, "%s", why);
    }
    // An unusable rule ends here, as the checks below evaluate it.
    checked->findings[checked->finding_count++] = finding;
    return;
  }
  check_header_form(path, line, text, checked);
  if (is_translation) check_usual(path, line, checked->rule, language, checked);
}

void report_plural_rule(const CheckedRule& checked, Report* report) {
  for (std::size_t i = 0; i < checked.finding_count; ++i) add_finding(report, checked.findings[i]);
}

// The dot is sought only after the last separator, so a dot in a directory's name does not count,
// and only the last one cuts: "a.b.tbl" gives "a.b". A name too long is cut to size - 1 bytes, so
// size must be at least 1.
void table_language(const char* target, char* language, std::size_t size) {
  const char* base = target;
  for (const char* p = target; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  std::size_t length = std::strlen(base);
  const char* dot = std::strrchr(base, '.');
  if (dot != nullptr) length = static_cast<std::size_t>(dot - base);
  if (length >= size) length = size - 1;
  std::memcpy(language, base, length);
  language[length] = 0;
}

void start_plural_reading(PluralReading* reading) {
  // The slots need no clearing, because each is written as its string is taken and none is read
  // before the last.
  reading->first = -1;
  reading->has_original = false;
}

bool take_plural_string(const char* path, long line, const source::PoLines* po_lines,
                        const source::Names& names, std::int32_t index, source::Line string,
                        const source::Line* original, const CheckedRule& rule, bool is_translation,
                        PluralReading* reading, Report* report) {
  if (index >= names.count) return false;
  // The rule's string is claimed here, so that the caller does not check it as plain text;
  // check_plural_rule has dealt with it.
  if (index == names.plural_rule) return true;
  const std::int32_t first = source::plural_of(names, index);
  if (first < 0) return false;
  // Slot 0 begins a new plural, so the original known for the one before must be forgotten.
  if (index == first) {
    reading->first = first;
    reading->format = names.format_flags[first];
    reading->has_original = false;
  }
  const auto k = static_cast<std::size_t>(index - first);
  place_of(path, line, po_lines, index, &reading->paths[k], &reading->lines[k]);
  reading->lengths[k] = string.length;
  // Each slot holds kMaxLineBytes and one more, so string must be no longer than that.
  std::memcpy(reading->forms[k], string.bytes, string.length);
  // Slot 1 of an original holds its plural, gettext's msgid_plural, and every form is held against
  // that, form 0 included.
  if (k == 1 && original != nullptr) {
    reading->has_original = true;
    reading->original_length = original->length;
    std::memcpy(reading->original_plural, original->bytes, original->length);
  }
  if (k + 1 == string_table::kPluralSlots) {
    check_plural(rule, is_translation, reading, report);
  }
  return true;
}

bool plural_imported(const CheckedRule& rule, const source::PoLines& lines, std::int32_t first) {
  if (!rule.usable) return false;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(rule.rule.nplurals); ++k) {
    if (first + k < lines.count && lines.lines[first + k] == 0) return false;
  }
  return true;
}

bool base_has_plural(const source::Names& names, std::int32_t first,
                     const string_table::Table* tables, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view text;
    string_table::PluralRule rule;
    string_table::TableRuleProblem problem;
    // A table whose rule the catalog cannot use gives no plural at all.
    if (names.plural_rule < 0 ||
        !string_table::find_checked_string(tables[i], names.plural_rule, &text) ||
        !string_table::take_table_plural_rule(
            text.data(), text.size(), string_table::TableRuleRole::kTranslation, &rule, &problem)) {
      continue;
    }
    bool whole = true;
    // The count of forms is this table's own, so tables of different rules are asked for different
    // numbers of strings. An empty form counts as a missing one, and the first such form ends the
    // loop.
    for (std::int32_t k = 0; whole && k < static_cast<std::int32_t>(rule.nplurals); ++k) {
      std::string_view form;
      whole = string_table::find_checked_string(tables[i], first + k, &form) && !form.empty();
    }
    if (whole) return true;
  }
  return false;
}

}  // namespace lint
