#include "tool/build.h"

#include <filesystem>
#include <system_error>

namespace tool {

namespace {

// The files of a run, closed by run() whatever way the run ends.
struct Files {
  std::FILE* source;  // the string source file
  std::FILE* target;  // the string table file
};

// Ends a stopped run with the line every stopping message closes with.
int stop(std::FILE* out) {
  std::fputs("  Exiting!!!!\n", out);
  std::fflush(out);
  return 1;
}

// Prints the message for a failure and stops the run.
int report(std::FILE* out, const char* source_path, const Build& build, const Failure& failure) {
  switch (failure.fault) {
    case Fault::kNone:
      break;
    case Fault::kNoTargetName:
      std::fprintf(out, "%s:%ld: no target name\n", source_path, failure.line);
      break;
    case Fault::kTargetNameTooLong:
      std::fprintf(out, "%s:%ld: target name longer than %zu characters\n", source_path,
                   failure.line, source::kMaxTargetNameLength);
      break;
    case Fault::kNoStringCount:
      std::fprintf(out, "%s:%ld: no string count\n", source_path, failure.line);
      break;
    case Fault::kStringCountOutOfRange:
      std::fprintf(out, "%s:%ld: string count must be 0 to %ld\n", source_path, failure.line,
                   static_cast<long>(string_table::kMaxStringCount));
      break;
    case Fault::kLineTooLong:
      std::fprintf(out, "%s:%ld: line longer than %zu bytes\n", source_path, failure.line,
                   source::kMaxLineBytes);
      break;
    case Fault::kFileEndsEarly:
      std::fprintf(out, "%s:%ld: file ends after %ld of %ld strings\n", source_path, failure.line,
                   static_cast<long>(failure.strings_read), static_cast<long>(build.string_count));
      break;
    case Fault::kTargetIsSource:
      std::fprintf(out, "%s:%ld: target is the source file itself\n", source_path, failure.line);
      break;
    case Fault::kReadFailed:
      std::fprintf(out, "Couldn't read %s\n", source_path);
      break;
    case Fault::kWriteFailed:
      std::fprintf(out, "Couldn't write %s\n", build.target_name);
      break;
  }
  return stop(out);
}

// Stops the run for a fault found here rather than by a read.
int report_fault(std::FILE* out, const char* source_path, const Build& build, Fault fault,
                 long line) {
  return report(out, source_path, build, Failure{fault, line, 0});
}

bool fail(Failure* failure, Fault fault, long line) {
  failure->fault = fault;
  failure->line = line;
  return false;
}

// Records why a read gave no line; at_end is the fault of a file that ended.
bool fail_read(Failure* failure, source::ReadStatus status, long line, Fault at_end) {
  switch (status) {
    case source::ReadStatus::kLineTooLong:
      return fail(failure, Fault::kLineTooLong, line);
    case source::ReadStatus::kReadFailed:
      return fail(failure, Fault::kReadFailed, line);
    case source::ReadStatus::kEndOfFile:
    case source::ReadStatus::kLine:
      break;
  }
  return fail(failure, at_end, line);
}

// Runs a build once the command line has named the source; files receives
// what it opens.
int build_table(const char* source_path, Build* build, Files* files, std::FILE* out) {
  std::error_code error;
  files->source = std::fopen(source_path, "rb");
  // Some systems open a directory for reading; it is still no source file.
  if (files->source != nullptr && std::filesystem::is_directory(source_path, error)) {
    std::fclose(files->source);
    files->source = nullptr;
  }
  if (files->source == nullptr) {
    std::fprintf(out, "Couldn't open %s for input\n", source_path);
    return stop(out);
  }
  // The reader and the writer buffer for themselves, in large blocks.
  std::setvbuf(files->source, nullptr, _IONBF, 0);

  // A source that can be positioned is checked to its last counted string
  // line before the table is touched; a pipe is built in the one pass it
  // allows.
  const long head_position = std::ftell(files->source);
  const bool rereadable = head_position >= 0;

  Failure failure{Fault::kNone, 0, 0};
  source::start_reading(&build->reader, files->source);
  if (!read_head(build, &failure)) return report(out, source_path, *build, failure);
  const long strings_position = head_position + static_cast<long>(build->reader.consumed);

  files->target = std::fopen(build->target_name, "r+b");
  if (files->target == nullptr) {
    std::fprintf(out, "Couldn't open %s to write\n", build->target_name);
    return stop(out);
  }
  std::setvbuf(files->target, nullptr, _IONBF, 0);
  // Writing over the source would destroy it while it is read.
  if (std::filesystem::equivalent(source_path, build->target_name, error)) {
    return report_fault(out, source_path, *build, Fault::kTargetIsSource, 1);
  }

  if (rereadable) {
    if (!read_strings(build, false, &failure)) return report(out, source_path, *build, failure);
    if (std::fseek(files->source, strings_position, SEEK_SET) != 0) {
      return report_fault(out, source_path, *build, Fault::kReadFailed, 0);
    }
    source::start_reading(&build->reader, files->source);
  }

  if (!string_table::begin_table(&build->writer, files->target, build->string_count)) {
    return report_fault(out, source_path, *build, Fault::kWriteFailed, 0);
  }
  if (!read_strings(build, true, &failure)) return report(out, source_path, *build, failure);
  if (!string_table::finish_table(&build->writer)) {
    return report_fault(out, source_path, *build, Fault::kWriteFailed, 0);
  }

  std::fclose(files->source);
  files->source = nullptr;
  const bool closed = std::fclose(files->target) == 0;
  files->target = nullptr;
  if (!closed) {
    return report_fault(out, source_path, *build, Fault::kWriteFailed, 0);
  }
  return 0;
}

}  // namespace

bool read_head(Build* build, Failure* failure) {
  source::Line line;
  source::ReadStatus status = source::read_line(&build->reader, &line);
  if (status != source::ReadStatus::kLine) {
    return fail_read(failure, status, 1, Fault::kNoTargetName);
  }
  switch (source::take_target_name(line, build->target_name)) {
    case source::NameStatus::kOk:
      break;
    case source::NameStatus::kMissing:
      return fail(failure, Fault::kNoTargetName, 1);
    case source::NameStatus::kTooLong:
      return fail(failure, Fault::kTargetNameTooLong, 1);
  }

  status = source::read_line(&build->reader, &line);
  if (status != source::ReadStatus::kLine) {
    return fail_read(failure, status, 2, Fault::kNoStringCount);
  }
  switch (source::take_string_count(line, &build->string_count)) {
    case source::CountStatus::kOk:
      break;
    case source::CountStatus::kMissing:
      return fail(failure, Fault::kNoStringCount, 2);
    case source::CountStatus::kOutOfRange:
      return fail(failure, Fault::kStringCountOutOfRange, 2);
  }
  return true;
}

bool read_strings(Build* build, bool write, Failure* failure) {
  for (std::int32_t index = 0; index < build->string_count; ++index) {
    source::Line line;
    const long line_number = 3 + static_cast<long>(index);
    const source::ReadStatus status = source::read_line(&build->reader, &line);
    if (status != source::ReadStatus::kLine) {
      failure->strings_read = index;
      return fail_read(failure, status, line_number, Fault::kFileEndsEarly);
    }
    if (write) {
      const source::Line string = source::take_string(line);
      if (!string_table::add_string(&build->writer, string.bytes, string.length)) {
        return fail(failure, Fault::kWriteFailed, line_number);
      }
    }
  }
  return true;
}

int run(int argc, char** argv, Build* build, std::FILE* out) {
  if (argc < 2) {
    std::fputs("Usage TEXTBALE.EXE <string source file>\n", out);
    return stop(out);
  }
  Files files{nullptr, nullptr};
  const int status = build_table(argv[1], build, &files, out);
  if (files.source != nullptr) std::fclose(files.source);
  if (files.target != nullptr) std::fclose(files.target);
  return status;
}

}  // namespace tool
