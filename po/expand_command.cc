// textbale-po expand: gettext's system-dependent directives (%<PRIu64>,
// %-8<PRIx32>) of a source in PO's escapes written as the directives of
// the program the table is built for, which its compiler's <inttypes.h>
// gives: %lu, %-8x. Sources and PO files keep the macros, as gettext
// writes them; the table a program loads holds what its printf takes.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/apart.h"
#include "output/output_file.h"
#include "po/commands.h"
#include "po/source_files.h"
#include "source/source_writer.h"
#include "text/printf_format.h"

namespace po {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether the length bytes at text are a C identifier, as a macro's name is.
bool is_name(const char* text, std::size_t length) {
  if (length == 0 || (text[0] >= '0' && text[0] <= '9')) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// Reads the macros file: a line for each macro, its name and the
// directive's letters it stands for ("PRIu64 lu"); # lines are comments.
int read_macros(const char* path, ExpandWork* work) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    diagnostics::report_system_error(kProgram, path, errno);
    return kFault;
  }
  work->macro_count = 0;
  char line[256];
  long number = 0;
  int status = kDone;
  while (status == kDone && std::fgets(line, sizeof line, file) != nullptr) {
    ++number;
    const char* p = line;
    while (is_blank(*p)) ++p;
    if (*p == '#' || *p == '\n' || *p == 0) continue;
    const char* name = p;
    while (*p != 0 && !is_blank(*p) && *p != '\n') ++p;
    const std::size_t name_length = static_cast<std::size_t>(p - name);
    while (is_blank(*p)) ++p;
    const char* value = p;
    while (*p != 0 && !is_blank(*p) && *p != '\n') ++p;
    const std::size_t value_length = static_cast<std::size_t>(p - value);
    if (name_length == 0 || name_length >= sizeof work->macros[0].name || value_length == 0 ||
        value_length >= sizeof work->macros[0].value ||
        !text::is_inttypes_macro(name, name_length)) {
      status = report(path, number, "a line is no macro of <inttypes.h> and its letters");
    } else if (work->macro_count == kMaxMacros) {
      status = report(path, number, "more macros than <inttypes.h> has");
    } else {
      Macro& macro = work->macros[work->macro_count++];
      std::memcpy(macro.name, name, name_length);
      macro.name[name_length] = 0;
      std::memcpy(macro.value, value, value_length);
      macro.value[value_length] = 0;
    }
  }
  if (status == kDone && std::ferror(file)) {
    diagnostics::report_system_error(kProgram, path, errno);
    status = kFault;
  }
  std::fclose(file);
  return status;
}

const Macro* find_macro(const ExpandWork& work, const char* name, std::size_t length) {
  for (std::size_t i = 0; i < work.macro_count; ++i) {
    const Macro& macro = work.macros[i];
    if (std::strlen(macro.name) == length && std::memcmp(macro.name, name, length) == 0) {
      return &macro;
    }
  }
  return nullptr;
}

// Writes string with each directive's macro expanded into work->expanded.
// Returns false, with the macro named in what, for one the file lacks.
bool expand_string(const ExpandWork& work, source::Line string, unsigned char* out,
                   std::size_t* out_length, char* what, std::size_t size) {
  const char* p = string.bytes;
  const char* const end = string.bytes + string.length;
  std::size_t used = 0;
  while (p != end) {
    const char* percent =
        static_cast<const char*>(std::memchr(p, '%', static_cast<std::size_t>(end - p)));
    const char* copy_end = percent != nullptr ? percent : end;
    std::memcpy(out + used, p, static_cast<std::size_t>(copy_end - p));
    used += static_cast<std::size_t>(copy_end - p);
    if (percent == nullptr) break;
    const std::size_t length =
        text::printf_directive_length(percent, static_cast<std::size_t>(end - percent));
    const char* directive_end = percent + (length > 0 ? length : 1);
    const char* open = static_cast<const char*>(
        std::memchr(percent, '<', static_cast<std::size_t>(directive_end - percent)));
    if (open == nullptr || directive_end[-1] != '>') {
      std::memcpy(out + used, percent, static_cast<std::size_t>(directive_end - percent));
      used += static_cast<std::size_t>(directive_end - percent);
      p = directive_end;
      continue;
    }
    const char* name = open + 1;
    const std::size_t name_length = static_cast<std::size_t>(directive_end - 1 - name);
    // Angles around what is no name, as a plural rule's "n%10<=4 &&
    // n%100>=20" has them, hold no macro: the % is text, and a directive
    // may follow inside them.
    if (!is_name(name, name_length)) {
      out[used++] = '%';
      p = percent + 1;
      continue;
    }
    const Macro* macro = find_macro(work, name, name_length);
    if (macro == nullptr) {
      std::snprintf(what, size, "%%<%.*s> is no macro the macros file gives",
                    static_cast<int>(name_length < 64 ? name_length : 64), name);
      return false;
    }
    // What stands before the macro, the position, flags, width and
    // precision, stays; the macro's letters take its place.
    std::memcpy(out + used, percent, static_cast<std::size_t>(open - percent));
    used += static_cast<std::size_t>(open - percent);
    const std::size_t value_length = std::strlen(macro->value);
    std::memcpy(out + used, macro->value, value_length);
    used += value_length;
    p = directive_end;
  }
  *out_length = used;
  return true;
}

}  // namespace

int expand_macros(const Request& request, ExpandWork* work) {
  const output::NamedFile inputs[] = {{request.original, "the source"},
                                      {request.macros, "the macros file"}};
  const output::NamedFile outputs[] = {{request.output, "-o"}};
  output::HeldPlaces places;
  if (!output::place_outputs(kProgram, inputs, 2, outputs, 1, &places)) return kUsage;
  int status = read_macros(request.macros, work);
  if (status != kDone) return status;
  SourceFile source_file;
  source::Head& head = work->original_head;
  if (!open_source(request.original, &source_file, &work->original, &head, &status)) {
    return status;
  }
  if (!head.escaped) {
    return report(request.original, 1,
                  "expand takes a source in PO's escapes (po-escapes on line 1), as gettext "
                  "expands these directives in its catalogs alone");
  }
  output::OutputFile output;
  if (!output::open_output(&output, kProgram, request.output, places.places[0])) return kFault;
  text::Output out;
  text::start_output(&out, output.stream, work->source_output, sizeof work->source_output);
  source::put_escaped_source_head(&out, head.target_name, std::strlen(head.target_name),
                                  static_cast<long>(head.string_count));
  for (std::int32_t i = 0; status == kDone && i < head.string_count; ++i) {
    source::Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, head, i, &string, &offset, &status)) {
      break;
    }
    std::size_t length = 0;
    char what[128];
    if (!expand_string(*work, string, work->expanded, &length, what, sizeof what)) {
      status = report(request.original, 3 + static_cast<long>(i), what);
      break;
    }
    source::put_string_line(&out, source::SourceForm{true}, work->expanded, length);
  }
  text::finish_output(&out);
  if (!output::close_output(&output, status == kDone) && status == kDone) return kFault;
  return status;
}

}  // namespace po
