/*
 * Runs the checks of a names file and turns each fault they hand back into an error finding;
 * check_names has to come first, since it sets the report and loads the names that the other two
 * checks use.
 */
#include "lint/names_check.h"

#include "lint/findings.h"

namespace lint {

namespace {

void add_names_finding(void* caller, long line, const char* what) {
  NamesCheck* check = static_cast<NamesCheck*>(caller);
  Finding finding = finding_at(check->loaded.path, line, Severity::kError, "names");
  // Passed as an argument and not as the format, so a percent sign in the text stays as it is.
  say(&finding, "%s", what);
  add_finding(check->report, finding);
}

}  // namespace

bool check_names(const char* path, const text::HashKey& key, NamesCheck* check, Report* report,
                 int* why) {
  check->report = report;
  source::NameFaults faults{&add_names_finding, check, 0};
  return source::read_names_file(path, key, &check->loaded, &faults, why);
}

void check_names_prefix(NamesCheck* check, const char* prefix) {
  source::NameFaults faults{&add_names_finding, check, 0};
  source::check_prefix(check->loaded.names, prefix, &faults);
}

void check_names_count(NamesCheck* check, std::int32_t string_count, const char* original) {
  source::NameFaults faults{&add_names_finding, check, 0};
  source::check_name_count(check->loaded.names, string_count, original, check->loaded.reading.line,
                           &faults);
}

}  // namespace lint
