#include "lint/source_checks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lint/findings.h"
#include "platform/file_replacement.h"
#include "source/escaped_strings.h"
#include "source/target_check.h"
#include "text/utf8.h"

namespace lint {

using source::Failure;
using source::Fault;
using source::Head;
using source::Line;
using source::ReadStatus;

namespace {

bool is_relative(const char* path) {
  if (path[0] == '/' || path[0] == '\\') return false;
  // A drive letter, as Windows programs take.
  return !(((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')) &&
           path[1] == ':');
}

// The length of the directory part of path, its last separator included.
std::size_t directory_length(const char* path) {
  std::size_t length = 0;
  for (std::size_t i = 0; path[i] != 0; ++i) {
    if (path[i] == '/' || path[i] == '\\') length = i + 1;
  }
  return length;
}

// Whether path names a file that stands in a folder of the source's own:
// not a descriptor's name, such as /dev/stdin or /proc/self/fd/0.
bool in_a_folder(const char* path, const Opened& opened) {
  return opened.status.regular && std::strncmp(path, "/dev/", 5) != 0 &&
         std::strncmp(path, "/proc/", 6) != 0;
}

}  // namespace

bool ends_in_cr_lf(Line line) {
  return line.length >= 2 && line.bytes[line.length - 2] == '\r' &&
         line.bytes[line.length - 1] == '\n';
}

bool ends_in_lf_alone(Line line) {
  return line.bytes[line.length - 1] == '\n' && !ends_in_cr_lf(line);
}

// A count that is not plain decimal: octal, hexadecimal, signed, or with
// text behind it, as the source reader found its form. Fills finding and
// returns true when there is one.
bool check_count_form(Line line, std::int32_t count, const source::CountForm& form,
                      Finding* finding) {
  const char* end = line.bytes + source::text_length(line);
  const char* digits = line.bytes + form.digits;
  const char* digits_end = line.bytes + form.end;
  // A 0 alone is zero in any base; a digit behind it, octal or not, shows
  // that the number was meant as decimal.
  const bool octal = form.base == 8 && end - digits >= 2 && digits[1] >= '0' && digits[1] <= '9';
  const unsigned base = form.base == 8 && !octal ? 10 : form.base;
  const char* p = digits_end;
  while (p != end && source::is_white_space(*p)) ++p;
  const bool text_behind =
      p != end || source::text_length(line) < line.length - (ends_in_cr_lf(line) ? 2 : 0) -
                                                  (ends_in_lf_alone(line) ? 1 : 0);
  if (!form.sign && base == 10 && !text_behind) return false;
  const char* first = line.bytes + form.first;
  const char* shown_end = digits_end;
  while (shown_end != end && *shown_end != '\r' && *shown_end != '\n') ++shown_end;
  char reasons[160] = "";
  const auto reason = [&](const char* text) {
    if (reasons[0] != 0) std::strncat(reasons, "; ", sizeof reasons - std::strlen(reasons) - 1);
    std::strncat(reasons, text, sizeof reasons - std::strlen(reasons) - 1);
  };
  if (base == 8) reason("a leading 0 makes it octal");
  if (base == 16) reason("0x makes it hexadecimal");
  if (form.sign) reason("it has a sign");
  if (text_behind) reason("the text behind the number is ignored");
  say(finding, "the count ");
  append_quoted(finding->message, sizeof finding->message, first,
                static_cast<std::size_t>(shown_end - first));
  const std::size_t used = std::strlen(finding->message);
  std::snprintf(finding->message + used, sizeof finding->message - used,
                " is not plain decimal and is read as %ld: %s", static_cast<long>(count), reasons);
  return true;
}

// Whether the text behind the name looks meant as the word that declares
// escapes: the word in other case, cut short, or with more behind it.
bool near_escapes_word(const char* tail, const char* end) {
  const char* word = source::kEscapesWord;
  const std::size_t stem = sizeof "po-escape" - 1;
  std::size_t i = 0;
  while (tail + i != end && word[i] != 0 && (tail[i] | 0x20) == word[i]) {
    ++i;
  }
  return i >= stem;
}

// Text behind the target name on line 1, which textbale ignores, unless
// it is the word that declares escapes.
bool check_target_tail(Line line, Finding* finding) {
  if (source::declares_escapes(line)) return false;
  const char* end = line.bytes + source::text_length(line);
  const char* p = line.bytes + source::target_name_end(line);
  while (p != end && source::is_white_space(*p)) ++p;
  const char* tail = p;
  const char* tail_end = end;
  while (tail_end != tail && source::is_white_space(tail_end[-1])) --tail_end;
  if (tail == tail_end && source::text_length(line) == line.length) return false;
  say(finding, "text behind the target name is ignored: ");
  if (tail == tail_end) {
    std::strncat(finding->message, "a NUL and what follows it",
                 sizeof finding->message - std::strlen(finding->message) - 1);
  } else {
    append_quoted(finding->message, sizeof finding->message, tail,
                  static_cast<std::size_t>(tail_end - tail));
    if (near_escapes_word(tail, tail_end)) {
      const std::size_t used = std::strlen(finding->message);
      std::snprintf(finding->message + used, sizeof finding->message - used,
                    "; a source in PO's escapes says %s alone behind the name, so this one is "
                    "read plain",
                    source::kEscapesWord);
    }
  }
  return true;
}

// Whether the table file that can be opened is one a table can be written
// into; a FIFO or a socket, where textbale stops without writing, is an
// error; a device, which textbale writes into and no program can load a
// table from, a warning.
bool table_file_holds_a_table(const char* path, const char* name, HeadFindings* held) {
  const platform::OutputKind kind = platform::output_kind(name);
  if (kind == platform::OutputKind::kFifo || kind == platform::OutputKind::kSocket) {
    Finding finding = finding_at(path, 1, Severity::kError, "table-file");
    say(&finding,
        "the table file %s is %s, where textbale cannot write a table: it stops with "
        "\"Couldn't write %s\"",
        name, kind == platform::OutputKind::kFifo ? "a FIFO" : "a socket", name);
    hold(held, finding);
    return false;
  }
  if (kind == platform::OutputKind::kDevice || kind == platform::OutputKind::kBlockDevice) {
    Finding finding = finding_at(path, 1, Severity::kWarning, "table-device");
    say(&finding,
        "the table file %s is a device: textbale writes the table into it, and no "
        "program can load it from there",
        name);
    hold(held, finding);
    return false;
  }
  return true;
}

// The table file's faults, as textbale meets them, and whether it is where
// the source's author likely meant it.
void check_table_file(const char* path, const Opened& opened, const Head& head,
                      HeadFindings* held) {
  const char* name = head.target_name;
  int why = 0;
  if (!platform::can_update(name, &why)) {
    Finding finding = fault_finding(path, Failure{Fault::kTargetNotOpened, 1, 0}, head);
    const std::size_t used = std::strlen(finding.message);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
    if (why == ENOENT && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      // A command would carry the invisible mark into the file's name.
      std::snprintf(finding.message + used, sizeof finding.message - used,
                    ": %s; the name starts with the file's byte order mark: save the source "
                    "without it",
                    std::strerror(why));
    } else if (why == ENOENT) {
      std::snprintf(finding.message + used, sizeof finding.message - used,
                    ": %s; textbale writes over a table file but never creates one, so make it "
                    "first: %s%s",
                    std::strerror(why), platform::empty_file_command(), name);
    } else {
      std::snprintf(finding.message + used, sizeof finding.message - used, ": %s",
                    std::strerror(why));
    }
    hold(held, finding);
  } else if (!table_file_holds_a_table(path, name, held)) {
    // Reported: a FIFO or a device, which is no table file.
  } else {
    // The same file by any name, the source's copy among them: the open
    // source against the table, opened so that a FIFO cannot hold it up.
    const platform::File target = platform::open_without_waiting(name);
    if (target != platform::kNoFile &&
        source::target_is_source(opened.status, opened.input.copy, target)) {
      hold(held, fault_finding(path, Failure{Fault::kTargetIsSource, 1, 0}, head));
    }
    if (target != platform::kNoFile) platform::close_file(target);
  }
  // textbale takes a relative name from the working directory, not from
  // the source's folder.
  const std::size_t folder = directory_length(path);
  if (!is_relative(name) || folder == 0 || !in_a_folder(path, opened)) return;
  char beside[4096];
  if (folder + std::strlen(name) + 1 > sizeof beside) return;
  std::memcpy(beside, path, folder);
  std::strcpy(beside + folder, name);
  const bool here = platform::path_exists(name);
  const bool there = platform::path_exists(beside);
  if (here == there) return;
  Finding finding = finding_at(path, 1, Severity::kWarning, "table-location");
  if (there) {
    say(&finding,
        "textbale looks for %s from the working directory, where it does not exist; %s beside "
        "the source does",
        name, beside);
  } else {
    say(&finding, "textbale takes %s from the working directory; there is no %s beside the source",
        name, beside);
  }
  hold(held, finding);
}

// A string line's own findings.
void check_string_line(const char* path, long line_number, Line line, Line string,
                       const LineEnds& ends, const Options& options, Report* report) {
  if (line.bytes != nullptr && line_number == ends.first_lf_alone) {
    Finding finding = finding_at(path, line_number, Severity::kWarning,
                                 ends.cr_lf == 0 ? "lf-line-ends" : "mixed-line-ends");
    if (ends.cr_lf == 0) {
      say(&finding,
          "string lines end in LF alone, not CR LF, so each string keeps its LF (this line and "
          "%ld more); save the file with CR LF line ends (for git, '*.txt text eol=crlf' in "
          ".gitattributes)",
          ends.lf_alone - 1);
    } else {
      say(&finding,
          "this line ends in LF alone where %ld others end in CR LF, so its string keeps the LF "
          "(this line and %ld more like it)",
          ends.cr_lf, ends.lf_alone - 1);
    }
    add_finding(report, finding);
  }
  // The line's end, which the string may drop: CR LF, an LF, or a CR at the
  // file's end.
  std::size_t end_length = 0;
  if (line.bytes == nullptr) {
    // A string of a source in escapes, whose line is no longer at hand.
  } else if (ends_in_cr_lf(line)) {
    end_length = 2;
  } else if (line.bytes[line.length - 1] == '\n' || line.bytes[line.length - 1] == '\r') {
    end_length = 1;
  }
  if (line.bytes != nullptr && string.length < line.length - end_length) {
    const bool nul = line.bytes[string.length] == 0;
    Finding finding = finding_at(path, line_number, Severity::kWarning, "cut-string");
    say(&finding, "a %s at column %zu ends the string; the %zu bytes after it are dropped",
        nul ? "NUL" : "CR", string.length + 1, line.length - end_length - string.length - 1);
    add_finding(report, finding);
  }
  if (options.utf8) {
    const std::size_t bad = text::first_invalid_utf8(
        reinterpret_cast<const unsigned char*>(string.bytes), string.length);
    if (bad < string.length) {
      Finding finding = finding_at(path, line_number, Severity::kWarning, "utf8");
      say(&finding, "the string is not valid UTF-8: byte 0x%02x at column %zu",
          static_cast<unsigned>(static_cast<unsigned char>(string.bytes[bad])), bad + 1);
      add_finding(report, finding);
    }
  }
}

bool check_head_lines(const char* path, const Opened& opened, const Options& options,
                      const Head* original_head, source::Reader* reader, Head* head,
                      HeadFindings* held) {
  Failure failure{Fault::kNone, 0, 0};
  bool stopped = false;
  Line line;
  // Line 1.
  ReadStatus status = source::read_line(reader, &line);
  if (status != ReadStatus::kLine) {
    source::fail_read(&failure, status, 1, Fault::kNoTargetName);
    hold(held, fault_finding(path, failure, *head));
    stopped = true;
  } else {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line.bytes);
    Finding mark = finding_at(path, 1, Severity::kWarning, "byte-order-mark");
    if (line.length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      say(&mark,
          "the file starts with a UTF-8 byte order mark, which textbale takes as part "
          "of the table file's name");
      hold(held, mark);
    } else if (line.length >= 2 &&
               ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
      say(&mark,
          "the file starts with a UTF-16 byte order mark; textbale reads bytes, and a "
          "source must be in an 8-bit encoding such as UTF-8");
      hold(held, mark);
    }
    switch (source::take_target_name(line, head->target_name)) {
      case source::NameStatus::kOk: {
        head->escaped = source::declares_escapes(line);
        Finding tail = finding_at(path, 1, Severity::kWarning, "target-trailing-text");
        if (check_target_tail(line, &tail)) hold(held, tail);
        break;
      }
      case source::NameStatus::kMissing:
        hold(held, fault_finding(path, Failure{Fault::kNoTargetName, 1, 0}, *head));
        stopped = true;
        break;
      case source::NameStatus::kTooLong:
        hold(held, fault_finding(path, Failure{Fault::kTargetNameTooLong, 1, 0}, *head));
        stopped = true;
        break;
    }
  }
  // Line 2.
  if (!stopped) {
    status = source::read_line(reader, &line);
    source::CountStatus count_status = source::CountStatus::kMissing;
    source::CountForm count_form;
    if (status == ReadStatus::kLine) {
      count_status = source::take_string_count(line, &head->string_count, &count_form);
    }
    if (status != ReadStatus::kLine) {
      source::fail_read(&failure, status, 2, Fault::kNoStringCount);
      hold(held, fault_finding(path, failure, *head));
      stopped = true;
    } else if (count_status != source::CountStatus::kOk) {
      const Fault fault = count_status == source::CountStatus::kMissing
                              ? Fault::kNoStringCount
                              : Fault::kStringCountOutOfRange;
      hold(held, fault_finding(path, Failure{fault, 2, 0}, *head));
      stopped = true;
    } else {
      Finding form = finding_at(path, 2, Severity::kWarning, "count-form");
      if (check_count_form(line, head->string_count, count_form, &form)) hold(held, form);
      if (original_head != nullptr && original_head->string_count != head->string_count) {
        Finding count_drift = finding_at(path, 2, Severity::kError, "count-drift");
        say(&count_drift, "%ld strings where %s has %ld", static_cast<long>(head->string_count),
            options.reference, static_cast<long>(original_head->string_count));
        hold(held, count_drift);
      }
      if (options.table_file) check_table_file(path, opened, *head, held);
      if (head->escaped) source::allow_escaped_lines(reader);
    }
  }
  return !stopped;
}

}  // namespace lint
