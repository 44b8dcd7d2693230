/*
 * Turns one plural of a string table into a PO entry, and settles beforehand which rule gives the
 * number of its forms. The rule step runs first: it reads ahead in the translation, leaves its
 * result in WriteWork and puts the translation back at its start. After that, each plural is read
 * from both sources, converted to UTF-8, checked and written, with as many msgstr lines as the
 * rule has forms. WriteWork also holds the buffers of the strings, so one plural must be finished
 * before the next is begun.
 */
#include "po/plural_writing.h"

#include <cerrno>
#include <cstring>

#include "po_file/po_write.h"
#include "string_table/table_plural_rule.h"
#include "string_table/usual_plural_rules.h"
#include "text/printf_format.h"

namespace po {

namespace {

using source::Line;

// The strings of a plural as its entry takes them: the original's
// singular and plural, and the translation's forms, in UTF-8.
struct PluralStrings {
  Line singular;
  Line plural;
  Line forms[kMaxKeptForms];
  // Set before read_plural runs, which fills only this many forms. It must not exceed
  // kMaxKeptForms, the length of forms.
  std::size_t form_count;  // forms the entry writes
};

// Reads the rest of the plural whose first strings, of the original and
// the translation, are string i, and converts all of them to UTF-8.
int read_plural(const Request& request, WriteWork* work, std::int32_t i, std::int32_t translated,
                Line original, Line translation, PluralStrings* strings) {
  int status = kDone;
  Line originals[kMaxKeptForms];
  Line translations[kMaxKeptForms];
  // The buffers follow one layout, here and in plural_utf8: 0 for the singular, 1 for the plural,
  // 2 + k for form k of the translation. The caller has already read string i from both sources,
  // so the loop starts at the second string.
  originals[0] = kept(original, work->plural_bytes[0]);
  translations[0] = kept(translation, work->plural_bytes[2]);
  for (std::size_t k = 1; k < kMaxKeptForms; ++k) {
    const std::int32_t at = i + static_cast<std::int32_t>(k);
    std::uint64_t offset = 0;
    Line line{nullptr, 0};
    if (!read_string(request.original, &work->original, work->original_head, at, &line, &offset,
                     &status)) {
      return status;
    }
    // Past the plural, the original's strings are read only to move the source on; nothing uses
    // them, so they get no buffer.
    originals[k] = k == 1 ? kept(line, work->plural_bytes[1]) : line;
    translations[k] = Line{nullptr, 0};
    // A translation may end inside the plural: with i = 5 and translated = 8, forms 0 to 2 are
    // read and the later ones stay empty.
    if (at < translated) {
      if (!read_string(request.translation, &work->translation, work->translation_head, at, &line,
                       &offset, &status)) {
        return status;
      }
      translations[k] = kept(line, work->plural_bytes[2 + k]);
    }
  }
  const long line = 3 + static_cast<long>(i);
  strings->singular = originals[0];
  strings->plural = originals[1];
  if (!in_utf8(request, work, request.original, line, &strings->singular, work->plural_utf8[0],
               &status) ||
      !in_utf8(request, work, request.original, line + 1, &strings->plural, work->plural_utf8[1],
               &status)) {
    return status;
  }
  // Strings past form_count are read but neither converted nor handed on, so text in those slots
  // is left out of the entry without a message.
  for (std::size_t k = 0; k < strings->form_count; ++k) {
    strings->forms[k] = translations[k];
    if (!in_utf8(request, work, request.translation, line + static_cast<long>(k),
                 &strings->forms[k], work->plural_utf8[2 + k], &status)) {
      return status;
    }
  }
  return kDone;
}

// Why a translated plural must be looked at before a program uses it, or
// nullptr: each form held against the original's plural as msgfmt holds
// it, strictly where the form serves more than one count.
const char* plural_doubt(const WriteWork& work, const PluralStrings& strings, bool c_format) {
  for (std::size_t k = 0; k < strings.form_count; ++k) {
    // An empty form is merely untranslated, which is no reason for doubt.
    if (strings.forms[k].length == 0) continue;
    // In Arabic, form 2 serves only n = 2 and may leave out the %d; the form of 3, 4, 5 and so on
    // may not. The first form in doubt decides the message for the whole entry.
    const char* why =
        doubt(strings.plural, strings.forms[k], c_format,
              string_table::serves_several_counts(work.translation_rule, static_cast<int>(k)));
    if (why != nullptr) return why;
  }
  return nullptr;
}

// Writes the entry of a plural: its name, its singular and plural as
// msgid and msgid_plural, and a msgstr[k] for each form of the
// translation's rule, two in a template.
int write_plural_entry(const Request& request, WriteWork* work, std::int32_t i,
                       const PluralStrings& strings, std::FILE* out) {
  const long line = 3 + static_cast<long>(i);
  int status = kDone;
  // The strings are checked before the first byte of the entry goes out, so one that is refused
  // leaves no partial entry behind.
  if (!check_carried(request.original, line, strings.singular, &status) ||
      !check_carried(request.original, line + 1, strings.plural, &status)) {
    return status;
  }
  // A single form with text makes the entry translated, and only then can it become fuzzy.
  bool translated = false;
  for (std::size_t k = 0; k < strings.form_count; ++k) {
    if (strings.forms[k].length == 0) continue;
    translated = true;
    if (!check_carried(request.translation, line + static_cast<long>(k), strings.forms[k],
                       &status)) {
      return status;
    }
  }
  // A flag given in the names wins over the text, whichever way it decides. Without one, a
  // conversion in either string is enough: "One file" with "%d files" counts as c-format because
  // of its plural.
  const source::FormatFlag flag = work->names.names.format_flags[i];
  const bool c_format =
      flag != source::FormatFlag::kNone
          ? flag == source::FormatFlag::kCFormat
          : text::is_printf_format(strings.singular.bytes, strings.singular.length) ||
                text::is_printf_format(strings.plural.bytes, strings.plural.length);
  const char* fuzzy = translated ? plural_doubt(*work, strings, c_format) : nullptr;
  if (fuzzy != nullptr) {
    char what[512];
    std::snprintf(what, sizeof what, "exported as fuzzy: %s", fuzzy);
    diagnostics::report_finding(request.translation, line, "warning", what);
  }
  std::fputc('\n', out);
  std::size_t note_length = 0;
  if (!source::read_loaded_note(work->names, i, work->note, sizeof work->note, &note_length)) {
    diagnostics::report_failed_action(kProgram, request.names, "read again", errno);
    return kFault;
  }
  if (note_length > 0) write_po_comment(out, "#.", work->note, note_length);
  std::fprintf(out, "#: %s:%ld\n", request.original, line);
  // With both flags the line reads "#, fuzzy, c-format"; with neither there is no such line.
  if (fuzzy != nullptr || c_format) {
    std::fprintf(out, "#, %s%s%s\n", fuzzy != nullptr ? "fuzzy" : "",
                 fuzzy != nullptr && c_format ? ", " : "", c_format ? "c-format" : "");
  }
  Context name;
  if (!key_context(&work->names, i, &work->context, &name)) return kFault;
  if (name.given) {
    write_po_string(out, &work->po_string, "msgctxt",
                    reinterpret_cast<const unsigned char*>(name.bytes), name.length, false);
  }
  write_po_string(out, &work->po_string, "msgid",
                  reinterpret_cast<const unsigned char*>(strings.singular.bytes),
                  strings.singular.length, c_format);
  write_po_string(out, &work->po_string, "msgid_plural",
                  reinterpret_cast<const unsigned char*>(strings.plural.bytes),
                  strings.plural.length, c_format);
  // Empty forms are written too: msgfmt wants the indices to count up from 0 without a gap.
  for (std::size_t k = 0; k < strings.form_count; ++k) {
    char keyword[16];
    std::snprintf(keyword, sizeof keyword, "msgstr[%zu]", k);
    write_po_string(out, &work->po_string, keyword,
                    reinterpret_cast<const unsigned char*>(strings.forms[k].bytes),
                    strings.forms[k].length, c_format);
  }
  return kDone;
}

}  // namespace

void write_plural_comment(std::FILE* out, const string_table::PluralRule& rule,
                          const char* language) {
  std::fputs("# Plural forms, by the rule of Plural-Forms below:\n", out);
  for (int form = 0; form < rule.nplurals; ++form) {
    std::fprintf(out, "# form %d: %s (", form, string_table::plural_category(rule, form, language));
    int shown = 0;
    // Each form is tried against the same small counts. The dots appear only once a sixth match
    // turns up, so a form with exactly five lists them without dots, and one with no match shows
    // empty parentheses.
    for (std::uint64_t n = 0; n <= string_table::kLastSmallSample; ++n) {
      if (string_table::plural_form(rule, n) != form) continue;
      if (shown == 5) {
        std::fputs(", ...", out);
        break;
      }
      std::fprintf(out, "%s%llu", shown > 0 ? ", " : "", static_cast<unsigned long long>(n));
      ++shown;
    }
    std::fputs(")\n", out);
  }
}

int take_translation_rule(const Request& request, WriteWork* work, const WriteFiles& files,
                          std::int32_t translated, PluralHeader* header) {
  // Cleared first, so that each early return leaves the plurals without a rule.
  work->has_translation_rule = false;
  const std::int32_t at = work->names.names.plural_rule;
  int status = kDone;
  Line rule{nullptr, 0};
  if (at < translated) {
    // A translation copied as it is read (a pipe) is read whole, so that
    // the copy holds every string when it is read again.
    const bool copied = files.translation.input.copy != platform::kNoFile;
    // With the rule at string 7 of 200, a file is read up to string 7 and a pipe through string
    // 199.
    const std::int32_t last = copied ? work->translation_head.string_count - 1 : at;
    for (std::int32_t i = 0; i <= last; ++i) {
      std::uint64_t offset = 0;
      Line line{nullptr, 0};
      if (!read_string(request.translation, &work->translation, work->translation_head, i, &line,
                       &offset, &status)) {
        return status;
      }
      if (i != at) continue;
      // A rule too long to read is kept by its length alone.
      rule = string_table::plural_rule_fits(line.length)
                 ? kept(line, reinterpret_cast<unsigned char*>(work->rule_text))
                 : Line{nullptr, line.length};
    }
    // The entries are read later from string 0, so the reading ahead must be undone. The head read
    // here is dropped, as work->translation_head already holds it.
    source::Head head;
    if (!read_from_start(files.translation, &work->translation, &head)) {
      diagnostics::report_failed_action(kProgram, request.translation, "read again", errno);
      return kFault;
    }
  }
  string_table::TableRuleProblem problem;
  // This does more than test: on success work->translation_rule holds the rule of the text passed
  // in. The translation's own rule is therefore tried first, and the usual one only if that fails.
  const auto usable = [&](const char* text, std::size_t length) {
    return string_table::take_table_plural_rule(
        text, length, string_table::TableRuleRole::kTranslation, &work->translation_rule, &problem);
  };
  const string_table::UsualPluralRule* usual[string_table::kMaxUsualRules];
  const std::size_t usual_count =
      request.language != nullptr
          ? string_table::usual_plural_rules(request.language, std::strlen(request.language), usual)
          : 0;
  if (usable(rule.bytes, rule.length)) {
    // The rule lies in rule_text already.
    work->rule_length = rule.length;
  } else if (usual_count > 0 && usable(usual[0]->text, std::strlen(usual[0]->text))) {
    work->rule_length = std::strlen(usual[0]->text);
    // Replaces the refused text, so that rule_text and translation_rule describe the same rule.
    std::memcpy(work->rule_text, usual[0]->text, work->rule_length);
    // An empty rule string is filled from the language silently; only a rule that was there and is
    // set aside earns the warning. An overlong rule counts as there, since its length was kept.
    if (rule.length > 0) {
      char what[300];
      std::snprintf(what, sizeof what,
                    "the plural rule cannot be used: the plurals are exported by the usual rule "
                    "of %s, %s",
                    request.language, usual[0]->text);
      diagnostics::report_finding(request.translation, 3 + static_cast<long>(at), "warning", what);
    }
  } else {
    *header = PluralHeader::kPlaceholder;
    diagnostics::report_finding(
        request.translation, 3 + static_cast<long>(at), "warning",
        rule.length > 0 ? "the plural rule cannot be used, and --language names no language "
                          "whose rule is known: the plurals are exported untranslated"
                        : "the plural rule is empty, and --language names no language whose "
                          "rule is known: the plurals are exported untranslated");
    return kDone;
  }
  // The terminator takes one byte beyond the rule, so rule_text must have room for the longest
  // rule and that byte.
  work->rule_text[work->rule_length] = 0;
  work->has_translation_rule = true;
  *header = PluralHeader::kRule;
  return kDone;
}

int write_plural(const Request& request, WriteWork* work, std::int32_t i, std::int32_t translated,
                 Line original, Line translation, std::FILE* out) {
  PluralStrings strings;
  // A translation without a usable rule has its forms at unknown places.
  strings.form_count = work->has_translation_rule ? work->translation_rule.nplurals : 2;
  const int status = read_plural(request, work, i, translated, original, translation, &strings);
  // An empty singular writes no entry, because an empty msgid is the PO header's. The test comes
  // after the reading, so that both sources have still moved past the whole plural.
  if (status != kDone || strings.singular.length == 0) return status;
  if (!work->has_translation_rule) {
    // Without this, the first two strings of the translation would go out as msgstr[0] and
    // msgstr[1], whatever counts they were meant for.
    for (Line& form : strings.forms) form = Line{nullptr, 0};
  }
  return write_plural_entry(request, work, i, strings, out);
}

}  // namespace po
