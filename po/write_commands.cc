// template and export: a PO template of an original source, and a PO file
// of a translated source held against its original.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "format/printf_format.h"
#include "format/utf8.h"
#include "output/output_file.h"
#include "po/commands.h"
#include "po/po_write.h"
#include "po/source_files.h"

namespace po {

namespace {

using source::Line;

// A string in UTF-8, converted from the sources' code page where one is
// given into buffer.
bool in_utf8(const Request& request, Work* work, const char* path, long line, Line* string,
             unsigned char* buffer, int* status) {
  if (request.charset == nullptr) return true;
  std::size_t written = 0;
  if (!platform::code_page_to_utf8(&work->code_page,
                                   reinterpret_cast<const unsigned char*>(string->bytes),
                                   string->length, buffer, 4 * kMaxString, &written)) {
    char what[160];
    std::snprintf(what, sizeof what, "the string does not convert from %s to UTF-8",
                  request.charset);
    *status = report(path, line, what);
    return false;
  }
  *string = Line{reinterpret_cast<char*>(buffer), written};
  return true;
}

// A string that a PO file, which is UTF-8, can carry.
bool check_carried(const char* path, long line, Line string, int* status) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(string.bytes);
  if (!po_can_carry(bytes, string.length)) {
    *status = report(path, line,
                     "the string holds the byte 0x04, which gettext takes for a context's end "
                     "and no PO file can carry");
    return false;
  }
  if (format::first_invalid_utf8(bytes, string.length) < string.length) {
    *status = report(path, line,
                     "the string is not valid UTF-8, which PO files are; give --charset with the "
                     "source's code page");
    return false;
  }
  return true;
}

void write_header(std::FILE* out, const source::Head& head, const char* language) {
  char text[1024];
  std::size_t used = 0;
  const auto add = [&](const char* format, const char* value) {
    const int n = std::snprintf(text + used, sizeof text - used, format, value);
    if (n > 0)
      used += static_cast<std::size_t>(n) < sizeof text - used ? static_cast<std::size_t>(n)
                                                               : sizeof text - used - 1;
  };
  add("Project-Id-Version: %s\n", head.target_name);
  // A date only when the build asks for one, so that one original gives
  // the same bytes every time.
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != 0) {
    const std::time_t when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    char date[64];
    const std::tm* utc = std::gmtime(&when);
    if (utc != nullptr && std::strftime(date, sizeof date, "%Y-%m-%d %H:%M+0000", utc) > 0) {
      add("POT-Creation-Date: %s\n", date);
    }
  }
  if (language != nullptr) add("Language: %s\n", language);
  add("%s", "MIME-Version: 1.0\n");
  add("%s", "Content-Type: text/plain; charset=UTF-8\n");
  add("%s", "Content-Transfer-Encoding: 8bit\n");
  std::fputs("msgid \"\"\n", out);
  write_po_string(out, "msgstr", reinterpret_cast<const unsigned char*>(text), used);
}

bool ends_in_lf(Line string) {
  return string.length > 0 && string.bytes[string.length - 1] == '\n';
}

// Whether a translation must be looked at before a program uses it, and
// why: so it is exported fuzzy, as msgfmt --check would refuse it.
const char* doubt(Line original, Line translation) {
  if (ends_in_lf(original) != ends_in_lf(translation)) {
    return "one of the string and the original ends in an LF, the other not";
  }
  // An LF ends a source line's string, so a string that begins with one is
  // that LF alone; msgfmt wants both or neither to begin so.
  if ((original.length > 0 && original.bytes[0] == '\n') !=
      (translation.length > 0 && translation.bytes[0] == '\n')) {
    return "one of the string and the original begins with an LF, the other not";
  }
  if (format::is_printf_format(original.bytes, original.length)) {
    format::Directives ours;
    format::Directives theirs;
    format::find_directives(translation.bytes, translation.length, &ours);
    format::find_directives(original.bytes, original.length, &theirs);
    if (!format::same_arguments(ours, theirs))
      return "its printf conversions differ from the original's";
  }
  return nullptr;
}

// Writes the entry of string i, not empty, whose bytes lie at offset in
// the original, with its translation's string as msgstr, or reports why
// it cannot be written.
int write_entry(const Request& request, Work* work, std::int32_t i, Line original, Line translation,
                std::uint64_t offset, std::FILE* out) {
  int status = kDone;
  const long line = 3 + static_cast<long>(i);
  const std::size_t file_length = original.length;
  if (!in_utf8(request, work, request.original, line, &original, work->converted, &status) ||
      !in_utf8(request, work, request.translation, line, &translation, work->converted_other,
               &status)) {
    return status;
  }
  if (!check_carried(request.original, line, original, &status)) return status;
  if (translation.length > 0 && !check_carried(request.translation, line, translation, &status)) {
    return status;
  }
  const char* fuzzy = translation.length > 0 ? doubt(original, translation) : nullptr;
  if (fuzzy != nullptr) {
    std::fprintf(stderr, "%s:%ld: warning: exported as fuzzy: %s\n", request.translation, line,
                 fuzzy);
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(original.bytes);
  const Context name = name_context(names_of(request, *work), i);
  std::uint32_t occurrence = 1;
  if (!name.given) {
    occurrence = count_occurrence(&work->occurrences, bytes, original.length, offset, file_length);
    if (occurrence == 0) {
      return report(request.original, line,
                    work->occurrences.failed ? "the string cannot be read again"
                                             : "more distinct strings than 32768");
    }
  }
  const bool c_format = format::is_printf_format(original.bytes, original.length);
  std::fputc('\n', out);
  if (!name.given) {
    std::fprintf(out, "#. string %ld\n", static_cast<long>(i));
  } else {
    std::size_t note_length = 0;
    if (!source::read_loaded_note(work->names, i, work->note, sizeof work->note, &note_length)) {
      diagnostics::report_failed_action(kProgram, request.names, "read again", errno);
      return kFault;
    }
    if (note_length > 0) write_po_comment(out, "#.", work->note, note_length);
  }
  std::fprintf(out, "#: %s:%ld\n", request.original, line);
  if (fuzzy != nullptr || c_format) {
    std::fprintf(out, "#, %s%s%s\n", fuzzy != nullptr ? "fuzzy" : "",
                 fuzzy != nullptr && c_format ? ", " : "", c_format ? "c-format" : "");
  }
  if (name.given) {
    write_po_string(out, "msgctxt", reinterpret_cast<const unsigned char*>(name.bytes),
                    name.length);
  } else if (occurrence != 1) {
    char context[32];
    occurrence_context(occurrence, context, sizeof context);
    write_po_string(out, "msgctxt", reinterpret_cast<const unsigned char*>(context),
                    std::strlen(context));
  }
  write_po_string(out, "msgid", bytes, original.length);
  write_po_string(out, "msgstr", reinterpret_cast<const unsigned char*>(translation.bytes),
                  translation.length);
  return kDone;
}

// Writes the header and an entry for every string of the original that is
// not empty, with the translation's string as msgstr where there is one.
int write_entries(const Request& request, Work* work, bool with_translation) {
  int status = kDone;
  SourceFile original_file;
  SourceFile translation_file;
  if (!open_source(request.original, &original_file, &work->original, &work->original_head,
                   &status)) {
    return status;
  }
  if (!load_names_of(request.names, request.original, work->original_head.string_count,
                     &work->names)) {
    return kFault;
  }
  if (with_translation && !open_source(request.translation, &translation_file, &work->translation,
                                       &work->translation_head, &status)) {
    return status;
  }
  output::OutputFile output;
  if (!output::open_output(&output, kProgram, request.output)) {
    return kFault;
  }
  std::FILE* out = output.stream;
  write_header(out, work->original_head, request.language);
  start_occurrences(&work->occurrences, reread_file(original_file),
                    request.charset != nullptr ? &work->code_page : nullptr);
  const std::int32_t count = work->original_head.string_count;
  const std::int32_t translated = with_translation ? work->translation_head.string_count : 0;
  for (std::int32_t i = 0; status == kDone && i < count; ++i) {
    Line original;
    Line translation{nullptr, 0};
    std::uint64_t original_offset = 0;
    std::uint64_t translation_offset = 0;
    if (!read_string(request.original, &work->original, work->original_head, i, &original,
                     &original_offset, &status)) {
      break;
    }
    if (i < translated &&
        !read_string(request.translation, &work->translation, work->translation_head, i,
                     &translation, &translation_offset, &status)) {
      break;
    }
    // An empty string needs no translation, and an entry with an empty
    // msgid would be the header.
    if (original.length == 0) continue;
    status = write_entry(request, work, i, original, translation,
                         reread_offset(original_file, original_offset), out);
  }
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

bool open_charset(const Request& request, Work* work) {
  work->code_page = platform::CodePage{nullptr, nullptr, 0};
  if (request.charset == nullptr) return true;
  if (!platform::is_code_page_name(request.charset)) {
    diagnostics::report_quoted_usage_error(kProgram, platform::kCodePageNameRule, request.charset);
    return false;
  }
  if (platform::open_code_page(request.charset, &work->code_page)) return true;
  diagnostics::report_usage_error(kProgram, "the system has no converter for the code page ",
                                  request.charset);
  return false;
}

int report(const char* file, long line, const char* what) {
  diagnostics::report_finding(file, line, "error", what);
  return kFault;
}

int write_template(const Request& request, Work* work) {
  return write_entries(request, work, false);
}

int write_export(const Request& request, Work* work) { return write_entries(request, work, true); }

}  // namespace po
