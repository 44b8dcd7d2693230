// libFuzzer target: the plural rule reader on arbitrary bytes, as a whole
// header value and as an expression alone. A rule it takes stays within
// its bounds, and each count gives a form below nplurals or none, the same
// at every evaluation.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "textbale/plural_rule.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check(const string_table::PluralRule& rule, const std::uint8_t* data, std::size_t size) {
  require(rule.step_count > 0 && rule.step_count <= string_table::kMaxPluralSteps);
  require(rule.nplurals >= 1 && rule.nplurals <= string_table::kMaxPluralForms);
  const std::uint64_t counts[] = {0, 1, 2, 5, 11, 21, 101, 4294967297u, UINT64_MAX};
  for (std::uint64_t n : counts) {
    const int form = string_table::plural_form(rule, n);
    require(form >= -1 && form < static_cast<int>(rule.nplurals));
    require(string_table::plural_form(rule, n) == form);
  }
  // Counts taken from the input itself.
  for (std::size_t at = 0; at + 8 <= size && at < 64; at += 8) {
    std::uint64_t n;
    std::memcpy(&n, data + at, 8);
    const int form = string_table::plural_form(rule, n);
    require(form >= -1 && form < static_cast<int>(rule.nplurals));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static string_table::PluralRule rule;
  string_table::PluralRuleError error{0, nullptr};
  const char* text = reinterpret_cast<const char*>(data);
  if (string_table::parse_plural_rule(text, size, &rule, &error)) {
    check(rule, data, size);
  } else {
    require(error.what != nullptr && error.offset <= size);
  }
  error = {0, nullptr};
  if (string_table::parse_plural_expression(text, size, 3, &rule, &error)) {
    check(rule, data, size);
  } else {
    require(error.what != nullptr && error.offset <= size);
  }
  return 0;
}
