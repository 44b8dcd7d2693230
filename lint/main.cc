// textbale-lint: finds what in a string source file textbale would refuse,
// and the traps that build a table other than the one meant.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "lint/lint.h"
#include "lint/report.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace {

constexpr const char kProgram[] = "textbale-lint";
constexpr const char kVersion[] = TEXTBALE_VERSION;

constexpr int kFound = 1;
constexpr int kBadUsage = 2;

// The one place that explains the command line.
void print_usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s [--strict] [--utf8] [--json] [--reference ORIGINAL]\n"
               "                     [--no-table-file] [--ignore NAME]... SOURCE...\n"
               "       %s --help | --version\n"
               "\n"
               "Finds what textbale would refuse in each string source file (errors) and what\n"
               "would build a table other than the one meant (warnings), as SOURCE:LINE: lines.\n"
               "\n"
               "  --reference ORIGINAL  each SOURCE translates ORIGINAL: the same count, and\n"
               "                        the same printf conversions in each string\n"
               "  --utf8                warn of strings that are not valid UTF-8\n"
               "  --no-table-file       do not look at the table file each SOURCE names, as in\n"
               "                        a build that makes it\n"
               "  --ignore NAME         report no warning of that name\n"
               "  --strict              exit 1 on warnings too\n"
               "  --json                one JSON array of findings\n"
               "\n"
               "Warnings: lf-line-ends mixed-line-ends byte-order-mark count-form\n"
               "target-trailing-text lines-after-count cut-string table-location utf8\n"
               "empty-translation untranslated.\n"
               "Exit status: 0 no errors, 1 errors (or any finding with --strict), 2 bad usage\n"
               "or a file that cannot be read.\n",
               kProgram, kProgram);
}

int usage_error(const char* what, const char* argument) {
  std::fprintf(stderr, "%s: %s%s\nTry '%s --help'.\n", kProgram, what, argument, kProgram);
  return kBadUsage;
}

// The one place that reports a file that cannot be read.
void unreadable(const char* path, int why) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgram, path, std::strerror(why));
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!platform::open_standard_descriptors()) return 2;
  platform::set_binary_mode(stdout);
  platform::set_binary_mode(stderr);
  static lint::Report report;
  lint::Options options{false, true, nullptr};
  bool strict = false;
  bool json = false;
  const char* ignored[lint::kMaxIgnored];
  std::size_t ignored_count = 0;
  int first_source = argc;
  bool options_done = false;
  // Options come first or among the sources; sources are collected in a
  // second look at argv.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_done || !argument.starts_with("-") || argument.size() == 1) {
      if (first_source == argc) first_source = i;
      continue;
    }
    if (argument == "--") {
      options_done = true;
    } else if (argument == "--help") {
      print_usage(stdout);
      return std::fflush(stdout) == 0 ? 0 : kFound;
    } else if (argument == "--version") {
      std::printf("%s %s\n", kProgram, kVersion);
      return std::fflush(stdout) == 0 ? 0 : kFound;
    } else if (argument == "--strict") {
      strict = true;
    } else if (argument == "--json") {
      json = true;
    } else if (argument == "--utf8") {
      options.utf8 = true;
    } else if (argument == "--no-table-file") {
      options.table_file = false;
    } else if (argument == "--reference" || argument == "--ignore") {
      if (i + 1 == argc) return usage_error(argv[i], " needs a value");
      const char* value = argv[++i];
      if (argument == "--reference") {
        options.reference = value;
      } else if (lint::is_error_name(value)) {
        return usage_error("an error cannot be ignored: ", value);
      } else if (!lint::is_warning_name(value)) {
        return usage_error("no warning is named ", value);
      } else if (ignored_count < lint::kMaxIgnored) {
        ignored[ignored_count++] = value;
      }
    } else {
      return usage_error("unknown option: ", argv[i]);
    }
  }
  if (first_source == argc) return usage_error("no source given", "");

  lint::start_report(&report, stdout, json);
  for (std::size_t i = 0; i < ignored_count; ++i) report.ignored[i] = ignored[i];
  report.ignored_count = ignored_count;

  void* memory = platform::take_work_memory(sizeof(lint::Work));
  if (memory == nullptr) {
    std::fprintf(stderr, "%s: not enough memory to run\n", kProgram);
    return kBadUsage;
  }
  lint::Work& work = *new (memory) lint::Work;
  int status = 0;
  bool original_usable = false;
  lint::Opened original;
  int original_why = 0;
  if (options.reference != nullptr &&
      !lint::check_original(options.reference, &work, &report, &original, &original_usable,
                            &original_why)) {
    unreadable(options.reference, original_why);
    status = kBadUsage;
    options.reference = nullptr;
  }
  options_done = false;
  for (int i = first_source; status == 0 && i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!options_done && argument.starts_with("-") && argument.size() > 1) {
      if (argument == "--") options_done = true;
      if (argument == "--reference" || argument == "--ignore") ++i;
      continue;
    }
    int why = 0;
    if (!lint::lint_source(argv[i], options, original_usable ? &original : nullptr, &work, &report,
                           &why)) {
      unreadable(argv[i], why);
      status = kBadUsage;
    }
  }
  if (options.reference != nullptr) lint::close_source(&original);
  if (!lint::finish_report(&report)) {
    std::fprintf(stderr, "%s: standard output: %s\n", kProgram, std::strerror(errno));
    return kBadUsage;
  }
  if (status != 0) return status;
  if (report.errors > 0 || (strict && report.warnings > 0)) return kFound;
  return 0;
}
