/*
 * Turns findings and statistics into text lines, one JSON array, a SARIF log or GitHub annotations
 * on a stdio stream, while counting errors and warnings. A report runs from start_report through
 * add_finding or add_statistics to finish_report, all sharing one Report: its any_written flag
 * decides whether an entry opens the JSON array or follows a comma, and how the array is closed.
 * The rule table backs both the name checks and the head of the SARIF log. append_quoted stands
 * apart from that sequence and works on a finding's message before it is reported.
 */
#include "lint/report.h"

#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"
#include "text/text_forms.h"
#include "textbale_version.h"

namespace lint {

namespace {

// Every finding's name, with what it means: --ignore takes the warnings'
// names, and a SARIF log lists each as a rule.
struct Rule {
  const char* name;         // as findings carry it
  bool error;               // an error, which --ignore refuses
  const char* description;  // one sentence
};

// The SARIF head prints these names and descriptions through plain %s with no JSON escaping, so
// none may hold a double quote, a backslash or a control byte. A new finding needs an entry here,
// or its name is unknown to both name checks and its SARIF result refers to no rule.
const Rule kRules[] = {
    {"target-name", true, "Line 1 holds no table name textbale can take."},
    {"string-count", true, "Line 2 holds no string count textbale can take."},
    {"line-length", true, "A line is longer than one read of textbale takes."},
    {"file-ends", true, "The source has fewer string lines than its count."},
    {"escape", true,
     "A string of a source in escapes holds an escape gettext does not know, a NUL, or a CR "
     "of its own."},
    {"string-length", true,
     "A string of a source in escapes stands for more bytes than a string "
     "holds."},
    {"table-file", true, "textbale cannot open the table file to write it."},
    {"same-file", true, "The table file is the source itself."},
    {"read", true, "The source cannot be read."},
    {"count-drift", true, "The translation holds another number of strings than the original."},
    {"drift", true,
     "From a string on, the translation's strings match the original's a few places away."},
    {"names", true,
     "The names file does not give each string of the original one name that code can use."},
    {"incomplete", true,
     "A PO file leaves a string untranslated that no more general language's table has."},
    {"format", true,
     "The translation's printf conversions take other arguments than the original's, or it "
     "holds a directive msgfmt refuses."},
    {"format-write", true,
     "The translation holds a %n conversion that the original lacks, through which printf "
     "writes to memory."},
    {"call-text", true,
     "A gettext call's text, in its context, is no string of the original, or its singular and "
     "plural no plural of it."},
    {"plural-rule", true,
     "The plural rule cannot be read, has other than one to six forms, or gives a count no "
     "form."},
    {"plural-forms", true,
     "A plural is filled in part or past its rule's forms, or an original's rule selects other "
     "than two forms."},
    {"lf-line-ends", false, "The string lines end in LF alone, which each string keeps."},
    {"mixed-line-ends", false, "A line ends in LF alone among lines that end in CR LF."},
    {"byte-order-mark", false, "The file starts with a byte order mark."},
    {"count-form", false, "The count is not plain decimal."},
    {"target-trailing-text", false,
     "Text behind the table name on line 1 is ignored: it is not the word that declares "
     "escapes."},
    {"lines-after-count", false, "Lines after the last counted string are not read."},
    {"cut-string", false, "A NUL or CR inside a line ends its string there."},
    {"table-location", false, "The table file is looked for from the working directory."},
    {"table-device", false, "The table file is a device, which keeps no table."},
    {"table-tail", false,
     "The table file is longer than the table the source makes, so an older table's bytes stay "
     "behind it."},
    {"utf8", false, "A string is not valid UTF-8."},
    {"base-table-layout", false,
     "A base table was built for another layout of the names, so the catalog passes it by and "
     "none of its strings counts."},
    {"empty-translation", false, "The translation leaves a string of the original empty."},
    {"untranslated", false, "A string is the same as the original's."},
    {"format-added", false,
     "The translation adds printf conversions to a string that has none in the original."},
    {"surrounding-space", false,
     "The white space at the start or end differs from the original's."},
    {"trailing-lf", false, "One of the translation and the original ends in an LF, the other not."},
    {"call-unchecked", false,
     "A gettext call stands in the domain arguments of more calls than the lint follows."},
    {"plural-rule-unusual", false,
     "The plural rule selects other forms than every usual rule of the table's language."},
};

// Compares whole names, case included. The result points into the static table, so it stays valid;
// an unknown name gives nullptr.
const Rule* rule_named(const char* name) {
  for (const Rule& rule : kRules) {
    if (std::strcmp(rule.name, name) == 0) return &rule;
  }
  return nullptr;
}

// Writes text inside a JSON string, in the one JSON form of the programs.
void put_json_text(std::FILE* out, const char* text) {
  // The buffer lasts only for this call, so what is left in it must be flushed before returning.
  // The escape is finished first, as it may still add bytes to the output.
  char buffer[512];
  text::Output written;
  text::start_output(&written, out, buffer, sizeof buffer);
  text::JsonEscape escape;
  text::start_json_escape(&escape);
  text::put_json_escaped(&escape, &written, reinterpret_cast<const unsigned char*>(text),
                         std::strlen(text));
  text::finish_json_escape(&escape, &written);
  // A failed write shows in the stream's error, which the report checks.
  text::flush_buffer(&written);
}

// Writes text as a GitHub Actions command takes it: %, CR and LF as %25,
// %0D and %0A, and in a property also : and , as %3A and %2C; other
// control bytes as C escapes, which no log shows as anything else.
void put_github_text(std::FILE* out, const char* text, bool property) {
  for (const char* p = text; *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Tested on the unsigned byte: where char is signed, bytes from 0x80 up would be negative and
    // count as control bytes. CR and LF are let through to their own branches below, while a tab
    // becomes \011 and ESC becomes \033.
    if ((c < 0x20 && c != '\r' && c != '\n') || c == 0x7F) {
      std::fprintf(out, "\\%03o", c);
    } else if (*p == '%') {
      std::fputs("%25", out);
    } else if (*p == '\r') {
      std::fputs("%0D", out);
    } else if (*p == '\n') {
      std::fputs("%0A", out);
    } else if (property && *p == ':') {
      std::fputs("%3A", out);
    } else if (property && *p == ',') {
      std::fputs("%2C", out);
    } else {
      std::fputc(*p, out);
    }
  }
}

// The head of a SARIF log, with every rule.
void start_sarif(std::FILE* out) {
  // Leaves the rules array open for the loop below.
  std::fputs(
      "{\"version\": \"2.1.0\", \"runs\": [{\"tool\": {\"driver\": {\"name\": \"textbale-lint\", "
      "\"version\": \"" TEXTBALE_VERSION "\", \"rules\": [\n",
      out);
  bool first = true;
  for (const Rule& rule : kRules) {
    std::fprintf(out,
                 "%s{\"id\": \"%s\", \"shortDescription\": {\"text\": \"%s\"}, "
                 "\"defaultConfiguration\": {\"level\": \"%s\"}}",
                 first ? "" : ",\n", rule.name, rule.description, rule.error ? "error" : "warning");
    first = false;
  }
  // Closes the rules array, the driver and the tool, then leaves the results array, the run, the
  // runs array and the log open for finish_report to close.
  std::fputs("\n]}}, \"results\": [", out);
}

// Writes one element of the results array. The comma goes in front of an element rather than
// behind it, so the last one needs no special care. The level comes from the finding's own
// severity, not from the rule table.
void write_sarif_result(std::FILE* out, const Finding& finding, bool first) {
  std::fprintf(out, "%s\n{\"ruleId\": \"%s\", \"level\": \"%s\", \"message\": {\"text\": \"",
               first ? "" : ",", finding.name,
               finding.severity == Severity::kError ? "error" : "warning");
  put_json_text(out, finding.message);
  std::fputs("\"}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": \"",
             out);
  // A relative URI reference: the path with its folder separators as /,
  // and every byte but the unreserved ones percent-encoded, those of UTF-8
  // characters among them, so that every reader takes it back whole.
  for (const char* p = finding.file; *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    // Separators are tested before the unreserved bytes and come out as a plain slash, so the
    // folders of the path stay visible in the URI.
    if (c == '/' || platform::is_folder_separator(*p)) {
      std::fputc('/', out);
    } else if (unreserved) {
      std::fputc(*p, out);
    } else {
      // A space becomes %20, and a percent sign itself becomes %25, so decoding once gives back
      // the same bytes. The two bytes C3 BC of a u with umlaut become %C3%BC.
      std::fprintf(out, "%%%02X", static_cast<unsigned>(c));
    }
  }
  std::fprintf(out, "\"}, \"region\": {\"startLine\": %ld}}}]}", finding.line);
}

}  // namespace

// False for an unknown name as well as for an error's, so a caller needs is_error_name too to tell
// those two apart.
bool is_warning_name(const char* name) {
  const Rule* rule = rule_named(name);
  return rule != nullptr && !rule->error;
}

bool is_error_name(const char* name) {
  const Rule* rule = rule_named(name);
  return rule != nullptr && rule->error;
}

// Clears the ignore list by setting its count to zero, so names to ignore must be added after this
// call. Only their pointers are kept, and add_finding reads through them, so the strings must
// outlive the last finding.
void start_report(Report* report, std::FILE* out, Style style, bool statistics) {
  report->out = out;
  report->style = style;
  report->statistics = statistics;
  report->any_written = false;
  report->ignored_count = 0;
  report->errors = 0;
  report->warnings = 0;
  // The SARIF head goes out at once, even if no finding follows; the JSON bracket waits for the
  // first entry. finish_report tests this same condition, and the two must stay alike for the log
  // to balance.
  if (style == Style::kSarif && !statistics) start_sarif(out);
}

void add_finding(Report* report, const Finding& finding) {
  const bool error = finding.severity == Severity::kError;
  // Errors skip the ignore list altogether, so a name in it can't hide one.
  if (!error) {
    for (std::size_t i = 0; i < report->ignored_count; ++i) {
      // Returns before the count below, so an ignored warning shows neither in the output nor in
      // the totals.
      if (std::strcmp(report->ignored[i], finding.name) == 0) return;
    }
  }
  ++(error ? report->errors : report->warnings);
  // Counted but not written, and any_written stays false, so the first statistics entry still
  // opens the JSON array.
  if (report->statistics) return;
  const char* severity = error ? "error" : "warning";
  std::FILE* out = report->out;
  switch (report->style) {
    case Style::kLines:
      diagnostics::put_shown(out, finding.file);
      std::fprintf(out, ":%ld: %s: ", finding.line, severity);
      diagnostics::put_shown(out, finding.message);
      std::fprintf(out, " [%s]\n", finding.name);
      break;
    case Style::kJson:
      // The first entry brings the opening bracket with it; later ones bring a comma.
      std::fputs(report->any_written ? ",\n{\"file\": \"" : "[\n{\"file\": \"", out);
      put_json_text(out, finding.file);
      std::fprintf(out, "\", \"line\": %ld, \"severity\": \"%s\", \"name\": \"%s\", ", finding.line,
                   severity, finding.name);
      std::fputs("\"message\": \"", out);
      put_json_text(out, finding.message);
      std::fputs("\"}", out);
      break;
    case Style::kSarif:
      write_sarif_result(out, finding, !report->any_written);
      break;
    case Style::kGithub:
      // The file is a property, where a colon or comma would end the value early, so it is escaped
      // more strictly than the message: the name "a,b.txt" is written as a%2Cb.txt.
      std::fprintf(out, "::%s file=", severity);
      put_github_text(out, finding.file, true);
      std::fprintf(out, ",line=%ld,title=%s::", finding.line, finding.name);
      put_github_text(out, finding.message, false);
      std::fputc('\n', out);
      break;
  }
  report->any_written = true;
}

void add_statistics(Report* report, const char* file, const Statistics& statistics) {
  std::FILE* out = report->out;
  if (report->style == Style::kJson) {
    std::fputs(report->any_written ? ",\n{\"file\": \"" : "[\n{\"file\": \"", out);
    put_json_text(out, file);
    // The counts are cast to long to match %ld, since std::int32_t need not be long. The number of
    // strings appears only in this JSON form, not in the text line below.
    std::fprintf(out,
                 "\", \"strings\": %ld, \"translated\": %ld, \"identical\": %ld, \"empty\": %ld, "
                 "\"with_findings\": %ld}",
                 static_cast<long>(statistics.strings), static_cast<long>(statistics.translated),
                 static_cast<long>(statistics.identical), static_cast<long>(statistics.empty),
                 static_cast<long>(statistics.with_findings));
  } else {
    // Every style but JSON gets this text line.
    diagnostics::put_shown(out, file);
    std::fprintf(out, ": %ld translated, %ld identical, %ld empty, %ld with findings\n",
                 static_cast<long>(statistics.translated), static_cast<long>(statistics.identical),
                 static_cast<long>(statistics.empty), static_cast<long>(statistics.with_findings));
  }
  report->any_written = true;
}

// Call it once, after the last entry. A JSON report without entries has no bracket open yet, so it
// is written whole as [].
bool finish_report(Report* report) {
  const bool json = report->style == Style::kJson;
  if (json) std::fputs(report->any_written ? "\n]\n" : "[]\n", report->out);
  if (report->style == Style::kSarif && !report->statistics) std::fputs("\n]}]}\n", report->out);
  // The stream's error indicator stays set after a failed write, so this one check also covers the
  // earlier writes whose results go unread. The flush comes first, so that a failure on the last
  // buffered bytes is seen too. The stream is left open.
  return std::fflush(report->out) == 0 && std::ferror(report->out) == 0;
}

// Expects message to be NUL-terminated already, with size the whole capacity of its buffer.
void append_quoted(char* message, std::size_t size, const char* text, std::size_t length) {
  constexpr std::size_t kShown = 40;
  const std::size_t used = std::strlen(message);
  // Needs room for at least one byte besides the terminator; otherwise the message stays as it is.
  if (used + 1 >= size) return;
  std::size_t shown = length;
  // text[shown] is the first byte left out, and as length is above 40 it lies within the text. If
  // a two-byte character fills bytes 39 and 40, byte 40 is a continuation byte, so shown drops to
  // 39 and the whole character is left out. A run of nothing but continuation bytes takes it down
  // to 0.
  if (shown > kShown) {
    // Cut before a character, not inside one.
    shown = kShown;
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  }
  // Allows sixteen bytes of output for each byte shown, and eight more for the quotes and the
  // dots.
  char quoted[kShown * 16 + 8];
  text::Output out;
  // With no stream given, the quoted text is gathered in the buffer and its length read from
  // out.used below.
  text::start_output(&out, nullptr, quoted, sizeof quoted);
  text::put(&out, "\"", 1);
  text::ListEscape escape;
  text::start_list_escape(&escape);
  text::put_list_escaped(&escape, &out, reinterpret_cast<const unsigned char*>(text), shown);
  text::finish_list_escape(&escape, &out);
  // The dots stand outside the quotes, so they can't be taken for part of the text: 50 plain
  // letters give the first 40 in quotes, then the dots.
  text::put(&out, shown < length ? "\"..." : "\"");
  // One byte is kept for the terminator. With a size of 600 and 590 bytes used, room is 9, so a
  // quoted text of 12 bytes loses its last 3 and the terminator lands on byte 599.
  const std::size_t room = size - used - 1;
  const std::size_t taken = out.used < room ? out.used : room;
  std::memcpy(message + used, quoted, taken);
  message[used + taken] = 0;
}

}  // namespace lint
