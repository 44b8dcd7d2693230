// template and export: a PO template of an original source, and a PO file
// of a translated source held against its original.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "output/apart.h"
#include "output/output_file.h"
#include "po/commands.h"
#include "po/entry_groups.h"
#include "po/entry_writing.h"
#include "po/plural_writing.h"
#include "po/source_files.h"
#include "po_file/po_write.h"
#include "text/plural_fields.h"
#include "text/printf_format.h"

namespace po {

namespace {

using source::Line;

// The template's creation date, "2026-12-25 13:00+0000": SOURCE_DATE_EPOCH
// where it is set, else the original's modification time, so that one
// original gives the same template every time. False for an original that
// has no time (a pipe) where SOURCE_DATE_EPOCH is not set.
bool creation_date(const SourceFile& original, char* date, std::size_t size) {
  std::time_t when = 0;
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != 0) {
    when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  } else {
    platform::FileStatus status;
    if (!platform::file_status(original.input.file, &status) || !status.regular) return false;
    when = static_cast<std::time_t>(status.modified_ns / 1000000000);
  }
  const std::tm* utc = std::gmtime(&when);
  return utc != nullptr && std::strftime(date, size, "%Y-%m-%d %H:%M+0000", utc) > 0;
}

// The header entry. A template's holds the fields that xgettext writes,
// with its placeholders, for msginit to fill.
void write_header(std::FILE* out, WriteWork* work, const char* language, const char* date,
                  bool is_template, PluralHeader plurals) {
  const source::Head& head = work->original_head;
  char text[2048];
  std::size_t used = 0;
  const auto add = [&](const char* format, const char* value) {
    const int n = std::snprintf(text + used, sizeof text - used, format, value);
    if (n > 0)
      used += static_cast<std::size_t>(n) < sizeof text - used ? static_cast<std::size_t>(n)
                                                               : sizeof text - used - 1;
  };
  add("Project-Id-Version: %s\n", head.target_name);
  if (date != nullptr) add("POT-Creation-Date: %s\n", date);
  if (is_template) {
    add("%s", "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n");
    add("%s", "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n");
    add("%s", "Language-Team: LANGUAGE <LL@li.org>\n");
    add("%s", "Language: \n");
  } else if (language != nullptr) {
    add("Language: %s\n", language);
  }
  add("%s", "MIME-Version: 1.0\n");
  add("%s", "Content-Type: text/plain; charset=UTF-8\n");
  add("%s", "Content-Transfer-Encoding: 8bit\n");
  if (plurals == PluralHeader::kPlaceholder) {
    add("%s", "Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n");
  } else if (plurals == PluralHeader::kRule) {
    // A rule string that a table reads and gettext would not, such as
    // "plural = ...", goes out as gettext reads it, which msgfmt -c takes.
    char value[string_table::kMaxPluralRuleLength + 32];
    text::plural_header_value(work->rule_text, work->rule_length, value, sizeof value);
    add("Plural-Forms: %s\n", value);
    write_plural_comment(out, work->translation_rule, language);
  }
  std::fputs("msgid \"\"\n", out);
  write_po_string(out, &work->po_string, "msgstr", reinterpret_cast<const unsigned char*>(text),
                  used, false);
}

// What one entry carries.
struct EntryPlan {
  std::int32_t i;    // the string it is written for
  Line original;     // its text, in UTF-8
  Line translation;  // the msgstr, in UTF-8
  Context context;   // its msgctxt
  bool whole_group;  // #: lists every string of its text, not string i alone
};

// Writes #: with the line of each string of the entry, as many on a line
// as gettext puts there.
void write_references(std::FILE* out, const Request& request, const WriteWork& work,
                      const EntryPlan& plan) {
  std::size_t width = 2;
  std::fputs("#:", out);
  for (std::int32_t i = plan.i; i >= 0; i = plan.whole_group ? work.groups.next[i] : -1) {
    char reference[64];
    std::snprintf(reference, sizeof reference, ":%ld", 3 + static_cast<long>(i));
    const std::size_t length = 1 + std::strlen(request.original) + std::strlen(reference);
    if (width > 2 && width + length > kPageWidth) {
      std::fputs("\n#:", out);
      width = 2;
    }
    std::fprintf(out, " %s%s", request.original, reference);
    width += length;
  }
  std::fputc('\n', out);
}

// Writes one entry, or reports why it cannot be written.
int write_entry(const Request& request, WriteWork* work, const EntryPlan& plan, std::FILE* out) {
  const long line = 3 + static_cast<long>(plan.i);
  const Line original = plan.original;
  const Line translation = plan.translation;
  int status = kDone;
  if (!check_carried(request.original, line, original, &status)) return status;
  if (translation.length > 0 && !check_carried(request.translation, line, translation, &status)) {
    return status;
  }
  const bool c_format =
      is_c_format(names_of(request, *work), plan.i, original.bytes, original.length);
  const char* fuzzy = translation.length > 0 ? doubt(original, translation, c_format) : nullptr;
  if (fuzzy != nullptr) {
    char what[512];
    std::snprintf(what, sizeof what, "exported as fuzzy: %s", fuzzy);
    diagnostics::report_finding(request.translation, line, "warning", what);
  }
  std::fputc('\n', out);
  const bool alone = !plan.whole_group || work->groups.next[plan.i] < 0;
  if (request.names == nullptr) {
    // The index, for an entry of one string; #: gives the lines of many.
    if (alone) std::fprintf(out, "#. string %ld\n", static_cast<long>(plan.i));
  } else {
    std::size_t note_length = 0;
    if (!source::read_loaded_note(work->names, plan.i, work->note, sizeof work->note,
                                  &note_length)) {
      diagnostics::report_failed_action(kProgram, request.names, "read again", errno);
      return kFault;
    }
    if (note_length > 0) write_po_comment(out, "#.", work->note, note_length);
  }
  write_references(out, request, *work, plan);
  if (fuzzy != nullptr || c_format) {
    std::fprintf(out, "#, %s%s%s\n", fuzzy != nullptr ? "fuzzy" : "",
                 fuzzy != nullptr && c_format ? ", " : "", c_format ? "c-format" : "");
  }
  if (plan.context.given) {
    write_po_string(out, &work->po_string, "msgctxt",
                    reinterpret_cast<const unsigned char*>(plan.context.bytes), plan.context.length,
                    false);
  }
  write_po_string(out, &work->po_string, "msgid",
                  reinterpret_cast<const unsigned char*>(original.bytes), original.length,
                  c_format);
  write_po_string(out, &work->po_string, "msgstr",
                  reinterpret_cast<const unsigned char*>(translation.bytes), translation.length,
                  c_format);
  return kDone;
}

// The second pass: an entry for each string that is not empty, or, without
// names, for each text, written where it first occurs. Both sources are
// read again front to back; only the translations of a repeated text are
// read where they lie.
int write_strings(const Request& request, WriteWork* work, const WriteFiles& files, bool grouped,
                  std::int32_t translated, std::FILE* out) {
  int status = kDone;
  source::Head head;
  // Without groups there was no first pass, and the sources stand at their
  // strings already.
  if (grouped &&
      (!read_from_start(files.original, &work->original, &head) ||
       (translated > 0 && !read_from_start(files.translation, &work->translation, &head)))) {
    diagnostics::report_failed_action(kProgram, request.original, "read again", errno);
    return kFault;
  }
  for (std::int32_t i = 0; status == kDone && i < work->original_head.string_count; ++i) {
    Line original;
    Line translation{nullptr, 0};
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, work->original_head, i, &original, &offset,
                     &status) ||
        (i < translated &&
         !read_string(request.translation, &work->translation, work->translation_head, i,
                      &translation, &offset, &status))) {
      return status;
    }
    const source::NameKind kind =
        request.names != nullptr ? work->names.names.kinds[i] : source::NameKind::kString;
    // The rule is the header's, never an entry.
    if (kind == source::NameKind::kPluralRule) continue;
    if (kind == source::NameKind::kPlural) {
      status = write_plural(request, work, i, translated, original, translation, out);
      i += static_cast<std::int32_t>(kMaxKeptForms) - 1;
      continue;
    }
    // An empty string needs no translation, and an entry with an empty
    // msgid would be the header.
    if (original.length == 0) continue;
    const std::int32_t first = grouped ? work->groups.first[i] : i;
    // A text translated one way is written once, where it first occurs.
    if (first != i && !work->group_apart[first]) continue;
    EntryPlan plan{i, original, translation, Context{false, nullptr, 0}, false};
    if (!key_context(names_of(request, *work), i, &work->context, &plan.context)) return kFault;
    if (grouped && first == i) {
      bool apart = false;
      std::int32_t source_of_translation = i;
      if (!group_translation(request, work, files, i, translated, &source_of_translation, &apart)) {
        diagnostics::report_failed_action(kProgram, request.translation, "read again", errno);
        return kFault;
      }
      work->group_apart[i] = apart;
      plan.whole_group = !apart;
      // The text's translation, where its first string has none.
      if (!apart && source_of_translation != i &&
          !translation_again(*work, files, source_of_translation, translated, work->other_bytes,
                             &plan.translation)) {
        diagnostics::report_failed_action(kProgram, request.translation, "read again", errno);
        return kFault;
      }
    }
    char context[32];
    if (grouped && first != i) {
      occurrence_context(work->old_occurrences[i], context, sizeof context);
      plan.context = Context{true, context, std::strlen(context)};
    }
    const long line = 3 + static_cast<long>(i);
    if (!in_utf8(request, work, request.original, line, &plan.original, work->converted, &status) ||
        !in_utf8(request, work, request.translation, line, &plan.translation, work->converted_other,
                 &status)) {
      return status;
    }
    status = write_entry(request, work, plan, out);
  }
  return status;
}

// Writes the header and the entries of the original's strings, with the
// translation's strings as msgstr where there are.
int write_entries(const Request& request, WriteWork* work, bool with_translation) {
  // Where -o goes is found once, before anything is read, and held apart
  // from the inputs: a link changed meanwhile cannot move it onto one.
  const output::NamedFile inputs[] = {{request.original, "the original"},
                                      {request.translation, "the translation"},
                                      {request.names, "the names file"}};
  const output::NamedFile po_file[] = {{request.output, "-o"}};
  output::HeldPlaces place;
  if (!output::place_outputs(kProgram, inputs, 3, po_file, 1, &place)) return kUsage;
  int status = kDone;
  WriteFiles files;
  if (!open_source(request.original, &files.original, &work->original, &work->original_head,
                   &status)) {
    return status;
  }
  if (!load_names_of(request.names, request.original, work->original_head.string_count,
                     work->hash_key, &work->names)) {
    return kFault;
  }
  if (with_translation && !open_source(request.translation, &files.translation, &work->translation,
                                       &work->translation_head, &status)) {
    return status;
  }
  const std::int32_t count = work->original_head.string_count;
  const std::int32_t translated = with_translation ? work->translation_head.string_count : 0;
  const std::int32_t paired = translated < count ? translated : count;
  // Without names a text is one entry, as gettext's tools make it, and by
  // gettext's contexts a context and text.
  const bool by_context = request.names != nullptr && work->names.names.contexts;
  if (by_context) {
    files.keys = platform::open_temporary();
    if (files.keys == platform::kNoFile) {
      diagnostics::report_failed_action(kProgram, request.original, "keyed in a temporary file",
                                        errno);
      return kFault;
    }
  }
  const bool grouped = request.names == nullptr || by_context;
  status = grouped ? place_strings(request, work, files, grouped, paired) : kDone;
  if (status != kDone) return status;
  // Plurals, which only names give.
  PluralHeader plurals = PluralHeader::kNone;
  work->has_translation_rule = false;
  if (request.names != nullptr && work->names.names.first_plural >= 0) {
    plurals = PluralHeader::kPlaceholder;
    if (with_translation) status = take_translation_rule(request, work, files, paired, &plurals);
    if (status != kDone) return status;
  }
  output::OutputFile output;
  if (!output::open_output(&output, kProgram, request.output, place.places[0])) return kFault;
  std::FILE* out = output.stream;
  if (out != stdout) std::setvbuf(out, work->output_buffer, _IOFBF, sizeof work->output_buffer);
  // The template's date comes from its original; an export's only from
  // SOURCE_DATE_EPOCH, as before.
  char date[64];
  const bool dated = with_translation ? std::getenv("SOURCE_DATE_EPOCH") != nullptr &&
                                            creation_date(files.original, date, sizeof date)
                                      : creation_date(files.original, date, sizeof date);
  write_header(out, work, request.language, dated ? date : nullptr, !with_translation, plurals);
  status = write_strings(request, work, files, grouped, paired, out);
  if (status == kDone && translated > count) {
    std::fprintf(
        stderr,
        "%s:%ld: warning: %ld strings from this line on lie past the %ld of %s and are not "
        "exported\n",
        request.translation, 3 + static_cast<long>(count), static_cast<long>(translated - count),
        static_cast<long>(count), request.original);
  }
  if (!output::close_output(&output, status == kDone) && status == kDone) return kFault;
  return status;
}

}  // namespace

int write_template(const Request& request, WriteWork* work) {
  return write_entries(request, work, false);
}

int write_export(const Request& request, WriteWork* work) {
  return write_entries(request, work, true);
}

}  // namespace po
