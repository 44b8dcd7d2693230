#include "tool/build.h"

#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"
#include "program/command_line.h"
#include "source/target_check.h"

namespace tool {

namespace {

// What textbale says of itself with --help, behind its usage lines.
const char kHelp[] =
    "Builds the string table file that line 1 of the string source file SOURCE\n"
    "names, from the strings on the lines behind the count on line 2. The table\n"
    "file must exist: it is written over, never created or truncated. Nothing is\n"
    "printed when the table is built; otherwise one message and \"  Exiting!!!!\".\n"
    "Exit status: 0 built, 1 stopped. textbale-lint checks a source first,\n"
    "textbale-dump reads a table back.";

// The files of a run, closed by run() whatever way the run ends.
struct Files {
  platform::OpenedInput source;  // the string source file, and its copy where it is read once
  platform::File target;         // the string table file
};

// Ends a stopped run with the line every stopping message closes with.
int stop(std::FILE* out) {
  std::fputs("  Exiting!!!!\n", out);
  std::fflush(out);
  return 1;
}

// Prints the message for a failure and stops the run.
int report(std::FILE* out, const char* source_path, const Build& build, const Failure& failure) {
  source::FaultMessage message;
  source::describe_fault(failure, source_path, build.head, &message);
  // A name from the command line or from line 1 is shown with its control
  // bytes as C escapes, so that no source can move a terminal's cursor.
  if (message.at_line) {
    diagnostics::put_shown(out, source_path);
    std::fprintf(out, ":%ld: ", failure.line);
  }
  diagnostics::put_shown(out, message.text);
  std::fputc('\n', out);
  return stop(out);
}

// Stops the run for a fault found here rather than by a read.
int report_fault(std::FILE* out, const char* source_path, const Build& build, Fault fault,
                 long line) {
  return report(out, source_path, build, Failure{fault, line, 0});
}

using source::fail;
using source::fail_read;

// The last line a complete source's passes read.
long last_line(const Build& build) { return 2 + static_cast<long>(build.head.string_count); }

// Runs a build once the command line has named the source; files receives
// what it opens.
int build_table(const char* source_path, Build* build, Files* files, std::FILE* out) {
  // A regular file is read twice where it lies; anything else is copied as
  // it is read, and read again from the copy. A folder is no source file.
  platform::FileStatus source_before;
  platform::Input* input = &files->source.input;
  platform::InputFailure opening;
  if (!platform::open_input(source_path, source::kMaxSourceReadBytes, input, &source_before,
                            &opening)) {
    return report_fault(out, source_path, *build,
                        opening.copying ? Fault::kCopyFailed : Fault::kSourceNotOpened, 0);
  }
  const bool rereadable = !platform::is_copied(*input);

  Failure failure{Fault::kNone, 0, 0};
  source::start_reading(&build->reader, input);
  if (!source::read_head(&build->reader, &build->head, &failure)) {
    return report(out, source_path, *build, failure);
  }
  const std::uint64_t strings_position = build->reader.consumed;

  files->target = platform::open_for_update(build->head.target_name);
  if (files->target == platform::kNoFile) {
    return report_fault(out, source_path, *build, Fault::kTargetNotOpened, 1);
  }
  // Held until the file is closed: a second build of this table waits for
  // this one, and readers that lock wait for the finished table. A file
  // system without locks still gets its table.
  platform::lock_exclusive(files->target);
  // Writing over the source, or over the copy the table is built from,
  // would destroy it while it is read. The open files are compared, so no
  // renaming in between, and no name of a descriptor, can slip past.
  if (source::target_is_source(source_before, input->copy, files->target)) {
    return report_fault(out, source_path, *build, Fault::kTargetIsSource, 1);
  }

  if (!check_strings(build, &failure)) return report(out, source_path, *build, failure);
  if (build->between_passes != nullptr) build->between_passes(source_path);

  const platform::File again = platform::reread_input(input, strings_position);
  if (again == platform::kNoFile) {
    return report_fault(out, source_path, *build, Fault::kReadFailed, 0);
  }
  source::start_rereading(&build->reader, again);
  if (build->head.escaped) source::allow_escaped_lines(&build->reader);
  // From here until finish_table the table file reads as unfinished.
  if (!string_table::begin_table(&build->writer, files->target, build->head.string_count,
                                 build->string_lengths)) {
    return report_fault(out, source_path, *build, Fault::kWriteFailed, 0);
  }
  if (!write_strings(build, &failure)) return report(out, source_path, *build, failure);
  // A change that kept every line's length shows in the file's size or
  // times; the status-change time moves with every write, even one whose
  // writer put the modification time back.
  platform::FileStatus source_after;
  if (rereadable && (!platform::file_status(input->file, &source_after) ||
                     !platform::same_contents(source_before, source_after))) {
    return report_fault(out, source_path, *build, Fault::kSourceChanged, last_line(*build));
  }
  if (!string_table::finish_table(&build->writer)) {
    return report_fault(out, source_path, *build, Fault::kWriteFailed, 0);
  }

  platform::close_opened_input(input);
  const bool closed = platform::close_file(files->target);
  files->target = platform::kNoFile;
  if (!closed) return report_fault(out, source_path, *build, Fault::kWriteFailed, 0);
  return 0;
}

}  // namespace

bool check_strings(Build* build, Failure* failure) {
  for (std::int32_t index = 0; index < build->head.string_count; ++index) {
    source::Line line;
    const long line_number = 3 + static_cast<long>(index);
    const source::ReadStatus status = source::read_line(&build->reader, &line);
    if (status != source::ReadStatus::kLine) {
      failure->strings_read = index;
      return fail_read(failure, status, line_number, Fault::kFileEndsEarly);
    }
    const std::size_t slot = static_cast<std::size_t>(index);
    source::Line string = source::take_string(line);
    if (build->head.escaped &&
        !source::take_checked_escaped_string(line, false, line_number, &string, failure)) {
      return false;
    }
    build->line_lengths[slot] = static_cast<std::uint16_t>(line.length);
    build->string_lengths[slot] = static_cast<std::uint16_t>(string.length);
  }
  return true;
}

bool write_strings(Build* build, Failure* failure) {
  for (std::int32_t index = 0; index < build->head.string_count; ++index) {
    const long line_number = 3 + static_cast<long>(index);
    const std::size_t slot = static_cast<std::size_t>(index);
    source::Line line;
    source::ReadStatus status = source::take_buffered_line(&build->reader, &line);
    if (status == source::ReadStatus::kBufferEmpty) {
      // The queued strings point into the buffer that is about to move.
      if (!string_table::flush_strings(&build->writer)) {
        return fail(failure, Fault::kWriteFailed, line_number);
      }
      status = source::fill_buffer(&build->reader);
      if (status == source::ReadStatus::kLine) {
        status = source::take_buffered_line(&build->reader, &line);
      }
    }
    if (status == source::ReadStatus::kReadFailed) {
      return fail(failure, Fault::kReadFailed, line_number);
    }
    // The line must be as long as in the check pass, and its string must
    // end where it ended then: at a CR or NUL inside the line, or at its
    // end; an escaped string must stand for as many bytes. A change that
    // keeps both shows in the file's size or time.
    const std::size_t string_length = build->string_lengths[slot];
    if (status != source::ReadStatus::kLine || line.length != build->line_lengths[slot]) {
      return fail(failure, Fault::kSourceChanged, line_number);
    }
    source::Line string{line.bytes, string_length};
    if (build->head.escaped) {
      // Undone in place: the bytes an escape stands for are never more
      // than its own.
      Failure changed{Fault::kNone, 0, 0};
      if (!source::take_checked_escaped_string(line, true, line_number, &string, &changed) ||
          string.length != string_length) {
        return fail(failure, Fault::kSourceChanged, line_number);
      }
    } else if (string_length < line.length && line.bytes[string_length] != '\r' &&
               line.bytes[string_length] != 0) {
      return fail(failure, Fault::kSourceChanged, line_number);
    }
    if (!string_table::add_string(&build->writer, string.bytes, string.length,
                                  source::has_spare_byte(line, string))) {
      return fail(failure, Fault::kWriteFailed, line_number);
    }
  }
  return true;
}

namespace {

// What a build needs besides its source.
struct Run {
  Build* build;
  std::FILE* out;
};

// Builds the table of the source the first operand names; the others are
// ignored, as the tool has always ignored them.
int build_source(void* context, const program::Operands& operands) {
  const Run& run = *static_cast<const Run*>(context);
  if (operands.count == 0) {
    std::fputs("Usage TEXTBALE.EXE <string source file>\n", run.out);
    return stop(run.out);
  }
  Files files;
  files.target = platform::kNoFile;
  const int status = build_table(operands.values[0], run.build, &files, run.out);
  if (files.target != platform::kNoFile) platform::close_file(files.target);
  return status;
}

}  // namespace

int run(int argc, char** argv, Build* build, std::FILE* out) {
  // Every argument is a source, as the tool always took them: only a
  // first --help, -h or --version that names no file is what a user types
  // to learn what the tool is. Its usage is its own, on standard output.
  const program::Command rows[] = {
      {nullptr, {}, {}, nullptr, 0, program::kAnyCount, "", "SOURCE", kHelp, build_source}};
  const program::Commands commands{rows,    1,      program::Choice::kOnly, true, nullptr, nullptr,
                                   nullptr, nullptr};
  Run context{build, out};
  return program::run_command(program::Program{"textbale", 1}, commands, argc, argv, &context);
}

}  // namespace tool
