#include "lint/names_check.h"

#include <cerrno>

#include "lint/findings.h"

namespace lint {

namespace {

void add_names_finding(void* caller, long line, const char* what) {
  NamesCheck* check = static_cast<NamesCheck*>(caller);
  Finding finding = finding_at(check->path, line, Severity::kError, "names");
  say(&finding, "%s", what);
  add_finding(check->report, finding);
}

}  // namespace

bool check_names(const char* path, NamesCheck* check, Report* report, int* why) {
  check->path = path;
  check->report = report;
  platform::FileStatus status;
  platform::InputFailure failure;
  if (!platform::open_input(path, source::kMaxCopiedNames, &check->input, &status, &failure)) {
    *why = failure.system_error;
    return false;
  }
  source::NameFaults faults{&add_names_finding, check, 0};
  const source::NamesRead read =
      source::read_names(&check->input, &check->reading, &check->names, &faults, why);
  if (read == source::NamesRead::kRead) return true;
  if (read == source::NamesRead::kTooLong) *why = EFBIG;
  close_names(check);
  return false;
}

void check_names_count(NamesCheck* check, std::int32_t string_count, const char* original) {
  source::NameFaults faults{&add_names_finding, check, 0};
  source::check_name_count(check->names, string_count, original, check->reading.line, &faults);
}

void close_names(NamesCheck* check) { platform::close_opened_input(&check->input); }

}  // namespace lint
