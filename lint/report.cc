#include "lint/report.h"

#include <cstring>

namespace lint {

namespace {

const char* const kWarningNames[] = {
    "lf-line-ends",      "mixed-line-ends", "byte-order-mark", "count-form", "target-trailing-text",
    "lines-after-count", "cut-string",      "table-location",  "utf8",       "empty-translation",
    "untranslated",
};

const char* const kErrorNames[] = {
    "target-name", "string-count", "line-length", "file-ends", "table-file",
    "same-file",   "read",         "count-drift", "format",
};

template <std::size_t n>
bool listed(const char* const (&names)[n], const char* name) {
  for (const char* listed_name : names) {
    if (std::strcmp(listed_name, name) == 0) return true;
  }
  return false;
}

// The length of the UTF-8 sequence at p, or 0 when p starts none.
std::size_t sequence_length(const unsigned char* p) {
  std::size_t length = 0;
  if (*p >= 0xC2 && *p <= 0xDF) length = 2;
  if (*p >= 0xE0 && *p <= 0xEF) length = 3;
  if (*p >= 0xF0 && *p <= 0xF4) length = 4;
  for (std::size_t i = 1; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return length;
}

// Writes text inside a JSON string: UTF-8 as it is, other bytes outside
// printable ASCII as \u00XX escapes, so that the document is valid
// whatever a file holds.
void put_json_text(std::FILE* out, const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const std::size_t length = *p >= 0x80 ? sequence_length(p) : 0;
    if (length > 0) {
      std::fwrite(p, 1, length, out);
      p += length - 1;
    } else if (*p == '"' || *p == '\\') {
      std::fprintf(out, "\\%c", *p);
    } else if (*p < 0x20 || *p >= 0x7F) {
      std::fprintf(out, "\\u%04x", *p);
    } else {
      std::fputc(*p, out);
    }
  }
}

}  // namespace

bool is_warning_name(const char* name) { return listed(kWarningNames, name); }

bool is_error_name(const char* name) { return listed(kErrorNames, name); }

void start_report(Report* report, std::FILE* out, bool json) {
  report->out = out;
  report->json = json;
  report->any_written = false;
  report->ignored_count = 0;
  report->errors = 0;
  report->warnings = 0;
}

void add_finding(Report* report, const Finding& finding) {
  const bool error = finding.severity == Severity::kError;
  if (!error) {
    for (std::size_t i = 0; i < report->ignored_count; ++i) {
      if (std::strcmp(report->ignored[i], finding.name) == 0) return;
    }
  }
  ++(error ? report->errors : report->warnings);
  const char* severity = error ? "error" : "warning";
  if (!report->json) {
    std::fprintf(report->out, "%s:%ld: %s: %s [%s]\n", finding.file, finding.line, severity,
                 finding.message, finding.name);
    report->any_written = true;
    return;
  }
  std::fputs(report->any_written ? ",\n{\"file\": \"" : "[\n{\"file\": \"", report->out);
  put_json_text(report->out, finding.file);
  std::fprintf(report->out, "\", \"line\": %ld, \"severity\": \"%s\", \"name\": \"%s\", ",
               finding.line, severity, finding.name);
  std::fputs("\"message\": \"", report->out);
  put_json_text(report->out, finding.message);
  std::fputs("\"}", report->out);
  report->any_written = true;
}

bool finish_report(Report* report) {
  if (report->json) std::fputs(report->any_written ? "\n]\n" : "[]\n", report->out);
  return std::fflush(report->out) == 0 && std::ferror(report->out) == 0;
}

void append_quoted(char* message, std::size_t size, const char* text, std::size_t length) {
  constexpr std::size_t kShown = 40;
  std::size_t used = std::strlen(message);
  const auto add = [&](const char* piece) {
    const std::size_t piece_length = std::strlen(piece);
    if (used + piece_length + 1 > size) return;
    std::memcpy(message + used, piece, piece_length + 1);
    used += piece_length;
  };
  add("\"");
  for (std::size_t i = 0; i < length && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char piece[8];
    if (c == '"' || c == '\\') {
      std::snprintf(piece, sizeof piece, "\\%c", c);
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(piece, sizeof piece, "\\%03o", c);
    } else {
      piece[0] = static_cast<char>(c);
      piece[1] = 0;
    }
    add(piece);
  }
  add(length > kShown ? "\"..." : "\"");
}

}  // namespace lint
