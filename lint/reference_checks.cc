#include "lint/reference_checks.h"

#include <cstring>

#include "lint/findings.h"
#include "text/printf_format.h"
#include "text/printf_writes.h"
#include "text/string_hash.h"

namespace lint {

namespace {

using source::Line;

bool holds_letters(Line string) {
  for (std::size_t i = 0; i < string.length; ++i) {
    const unsigned char c = static_cast<unsigned char>(string.bytes[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80) return true;
  }
  return false;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool ends_in_lf(Line string) {
  return string.length > 0 && string.bytes[string.length - 1] == '\n';
}

// The string without a trailing LF, which has a check of its own.
Line without_lf(Line string) {
  return Line{string.bytes, ends_in_lf(string) ? string.length - 1 : string.length};
}

std::size_t leading_blanks(Line string) {
  std::size_t n = 0;
  while (n < string.length && is_blank(string.bytes[n])) ++n;
  return n;
}

std::size_t trailing_blanks(Line string) {
  std::size_t n = 0;
  while (n < string.length && is_blank(string.bytes[string.length - 1 - n])) ++n;
  return n;
}

// Reports that the translation's conversions take other arguments than
// the original's.
void report_arguments(const char* path, long line_number, const text::Directives& ours,
                      const text::Directives& theirs, const char* original_path, Report* report) {
  Finding finding = finding_at(path, line_number, Severity::kError, "format");
  if (ours.written[0] == 0) {
    say(&finding, "no conversions where %s has \"%s\"", original_path, theirs.written);
  } else if (theirs.written[0] == 0) {
    say(&finding, "conversions \"%s\" where %s has none", ours.written, original_path);
  } else {
    say(&finding, "conversions \"%s\" differ from \"%s\" in %s", ours.written, theirs.written,
        original_path);
  }
  add_finding(report, finding);
}

// A translation that ends inside a directive, which msgfmt refuses.
void report_unfinished(const char* path, long line_number, const char* original_path,
                       const text::Directives& theirs, Report* report) {
  Finding finding = finding_at(path, line_number, Severity::kError, "format");
  say(&finding,
      "the string ends inside a printf conversion, which msgfmt refuses and printf does not "
      "define, where %s has \"%s\"",
      original_path, theirs.written);
  add_finding(report, finding);
}

// A translation of a format, read as printf reads it and held to the
// original as msgfmt -c holds it: a directive msgfmt refuses is told, and
// the arguments compared all the same, since it would hide a conversion
// lost beside it.
void compare_with_format(const char* path, long line_number, Line string,
                         const text::Directives& ours, const text::Directives& theirs,
                         const char* original_path, Report* report) {
  if (ours.fault == text::FormatFault::kUnfinished) {
    report_unfinished(path, line_number, original_path, theirs, report);
  } else if (ours.fault != text::FormatFault::kNone) {
    char fault[160];
    text::describe_fault(ours, string.bytes, fault, sizeof fault);
    Finding finding = finding_at(path, line_number, Severity::kError, "format");
    say(&finding, "%s, which msgfmt refuses in a translation of a printf format", fault);
    add_finding(report, finding);
  }
  if (!text::same_arguments(ours, theirs)) {
    report_arguments(path, line_number, ours, theirs, original_path, report);
  }
}

// The printf conversions, and the time formats and program's own
// directives that look like them.
void compare_formats(const char* path, long line_number, Line string, Line original,
                     const char* original_path, source::FormatFlag format, Report* report) {
  text::Directives ours;
  text::Directives theirs;
  text::find_directives(string.bytes, string.length, &ours);
  text::find_directives(original.bytes, original.length, &theirs, text::Reading::kOriginal);
  // A %n that the translation brings in makes printf write to memory
  // through whatever the program passes in its place, whether the
  // original is a format or not; that fault is the one told. In a time
  // format, strftime's %n is a line break.
  text::PrintfWrite added;
  if (text::adds_printf_write(original.bytes, original.length, string.bytes, string.length,
                              &added)) {
    Finding finding = finding_at(path, line_number, Severity::kError, "format-write");
    say(&finding,
        "the conversion \"%.*s\" makes printf write through its argument %zu, where %s's string "
        "has no such %%n",
        static_cast<int>(added.length < 64 ? added.length : 64), string.bytes + added.offset,
        added.argument, original_path);
    add_finding(report, finding);
    return;
  }
  // A flag says what the text would: no C format is compared, whatever
  // it holds.
  if (format == source::FormatFlag::kNoCFormat) return;
  if (format == source::FormatFlag::kCFormat || text::is_printf_format(theirs)) {
    compare_with_format(path, line_number, string, ours, theirs, original_path, report);
    return;
  }
  if (!theirs.printf_any) {
    // An original with no % at all is no format; conversions that the
    // translation adds read arguments that are not there if the program
    // passes it to printf all the same.
    if (!theirs.any_percent && ours.printf_any) {
      Finding finding = finding_at(path, line_number, Severity::kWarning, "format-added");
      say(&finding,
          "conversions \"%s\" where %s has none: they read arguments that are not there if the "
          "program passes the string to printf",
          ours.written, original_path);
      add_finding(report, finding);
    }
    return;
  }
  // An original that is no printf format but holds conversions: directives
  // printf lacks, other in the translation, or a time format's in the
  // original make a time format, whose directives may be reordered and
  // localised freely; a program's own formatter's are compared as a set,
  // with the printf conversions beside them.
  if (!text::same_foreign_directives(ours, theirs) || text::looks_like_time_format(theirs)) {
    return;
  }
  // An original that ends inside a conversion too is the original's own
  // fault, which the translation only follows.
  if (ours.unfinished && !theirs.unfinished) {
    report_unfinished(path, line_number, original_path, theirs, report);
    return;
  }
  if (!text::same_arguments(ours, theirs)) {
    report_arguments(path, line_number, ours, theirs, original_path, report);
  }
}

// White space at either end, and a trailing LF, as the original has them.
void compare_ends(const char* path, long line_number, Line string, Line original,
                  const char* original_path, bool lf_file, Report* report) {
  const Line ours = without_lf(string);
  const Line theirs = without_lf(original);
  const std::size_t ours_lead = leading_blanks(ours);
  const std::size_t theirs_lead = leading_blanks(theirs);
  const std::size_t ours_trail = trailing_blanks(ours);
  const std::size_t theirs_trail = trailing_blanks(theirs);
  const bool lead_differs =
      ours_lead != theirs_lead || std::memcmp(ours.bytes, theirs.bytes, ours_lead) != 0;
  const bool trail_differs =
      ours_trail != theirs_trail ||
      std::memcmp(ours.bytes + ours.length - ours_trail,
                  theirs.bytes + theirs.length - theirs_trail, ours_trail) != 0;
  if ((lead_differs || trail_differs) && ours_lead < ours.length && theirs_lead < theirs.length) {
    Finding finding = finding_at(path, line_number, Severity::kWarning, "surrounding-space");
    say(&finding, "the white space at the %s differs from %s's (%zu and %zu spaces or tabs)",
        lead_differs && trail_differs ? "start and end"
        : lead_differs                ? "start"
                                      : "end",
        original_path, lead_differs ? ours_lead : ours_trail,
        lead_differs ? theirs_lead : theirs_trail);
    add_finding(report, finding);
  }
  if (ends_in_lf(string) != ends_in_lf(original) && !(lf_file && ends_in_lf(string))) {
    Finding finding = finding_at(path, line_number, Severity::kWarning, "trailing-lf");
    if (ends_in_lf(string)) {
      say(&finding, "the string ends in an LF (its line ends in LF alone) where %s's does not",
          original_path);
    } else {
      say(&finding, "%s's string ends in an LF where this one does not", original_path);
    }
    add_finding(report, finding);
  }
}

}  // namespace

Translated classify_translation(Line string, Line original) {
  if (string.length == 0) return original.length == 0 ? Translated::kBothEmpty : Translated::kEmpty;
  if (string.length == original.length &&
      std::memcmp(string.bytes, original.bytes, string.length) == 0) {
    return Translated::kIdentical;
  }
  return Translated::kTranslated;
}

Translated compare_strings(const char* path, long line_number, Line string, Line original,
                           const char* original_path, const StringContext& context,
                           Report* report) {
  if (string.length == 0) {
    if (original.length == 0) return Translated::kBothEmpty;
    if (context.base_has_it) return Translated::kEmpty;
    Finding finding = finding_at(path, line_number, Severity::kWarning, "empty-translation");
    say(&finding, "the string is empty where %s has one", original_path);
    add_finding(report, finding);
    return Translated::kEmpty;
  }
  compare_formats(path, line_number, string, original, original_path, context.format, report);
  if (string.length == original.length &&
      std::memcmp(string.bytes, original.bytes, string.length) == 0) {
    if (holds_letters(string) && !context.given_by_entry) {
      Finding finding = finding_at(path, line_number, Severity::kWarning, "untranslated");
      say(&finding, "the string is the same as in %s: not translated?", original_path);
      add_finding(report, finding);
    }
    return Translated::kIdentical;
  }
  if (original.length > 0) {
    compare_ends(path, line_number, string, original, original_path, context.lf_file, report);
  }
  return Translated::kTranslated;
}

std::uint32_t string_mark(Line string) {
  text::Directives directives;
  text::find_directives(string.bytes, string.length, &directives);
  // The shared hash over the argument kinds and the directives printf
  // lacks, each behind its NUL so that no two lists run together.
  text::StringHash hash;
  text::start_hash(&hash, text::kPublicHashKey);
  const auto mix = [&hash](const char* text) {
    text::add_to_hash(&hash, reinterpret_cast<const unsigned char*>(text), std::strlen(text) + 1);
  };
  for (std::size_t i = 0; i < directives.count; ++i) mix(directives.kinds[i]);
  mix(directives.printf_any ? "printf" : "none");
  mix(string.length == 0 ? "empty" : "text");
  // The directives printf lacks count as a set, in any order.
  std::uint64_t foreign = 0;
  for (std::size_t i = 0; i < directives.foreign_count; ++i) {
    text::StringHash one;
    text::start_hash(&one, text::kPublicHashKey);
    text::add_to_hash(&one, reinterpret_cast<const unsigned char*>(directives.foreign[i]),
                      std::strlen(directives.foreign[i]));
    foreign += text::finish_hash(&one);
  }
  const std::uint64_t mark = text::finish_hash(&hash) ^ foreign;
  return static_cast<std::uint32_t>(mark ^ mark >> 32);
}

}  // namespace lint
