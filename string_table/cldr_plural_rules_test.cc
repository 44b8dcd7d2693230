// The usual rules' categories held against CLDR's own plural rules, read
// from its plurals.xml where the system has it (Debian's unicode-cldr-core),
// by an evaluator of CLDR's conditions for whole numbers written here apart
// from the rules' own reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "string_table/usual_plural_rules.h"

namespace {

// CLDR's plurals.xml: $GETTEXTCLDRDIR's, as msginit reads it, else
// Debian's.
std::string plurals_xml() {
  std::vector<std::string> folders;
  if (const char* dir = std::getenv("GETTEXTCLDRDIR"); dir != nullptr && dir[0] != 0) {
    folders.push_back(dir);
  }
  folders.push_back("/usr/share/unicode/cldr");
  for (const std::string& folder : folders) {
    std::ifstream in(folder + "/common/supplemental/plurals.xml", std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return "";
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size()) {
    parts.push_back(text.substr(from, at - from));
  }
  parts.push_back(text.substr(from));
  return parts;
}

// One relation of a condition, for the whole number n: "n % 10 = 1",
// "i != 11", "n = 2..4", "n % 100 = 3..10,13". Of whole numbers i is n and
// the fraction's operands (v, w, f, t) and the exponent's (e, c) are 0.
bool relation_holds(const std::string& relation, std::uint64_t n, bool* valid) {
  const std::size_t not_equal = relation.find("!=");
  const std::size_t equal = not_equal != std::string::npos ? not_equal : relation.find('=');
  if (equal == std::string::npos) {
    *valid = false;
    return false;
  }
  const std::string left = trimmed(relation.substr(0, equal));
  const std::string right =
      trimmed(relation.substr(equal + (not_equal != std::string::npos ? 2 : 1)));
  const std::vector<std::string> operand = split(left, "%");
  const std::string name = trimmed(operand[0]);
  std::uint64_t value = 0;
  if (name == "n" || name == "i") {
    value = n;
  } else if (name.size() != 1 || std::string("vwftec").find(name) == std::string::npos) {
    *valid = false;
  }
  if (operand.size() == 2) value %= std::stoull(trimmed(operand[1]));
  bool in_list = false;
  for (const std::string& item : split(right, ",")) {
    const std::vector<std::string> range = split(item, "..");
    const std::uint64_t low = std::stoull(trimmed(range[0]));
    const std::uint64_t high = range.size() == 2 ? std::stoull(trimmed(range[1])) : low;
    if (value >= low && value <= high) in_list = true;
  }
  return not_equal != std::string::npos ? !in_list : in_list;
}

bool condition_holds(const std::string& condition, std::uint64_t n, bool* valid) {
  for (const std::string& alternative : split(condition, " or ")) {
    bool all = true;
    for (const std::string& relation : split(alternative, " and ")) {
      if (!relation_holds(relation, n, valid)) all = false;
    }
    if (all) return true;
  }
  return false;
}

// A language's rules: each category but other, with its condition.
using CldrRules = std::vector<std::pair<std::string, std::string>>;

std::string cldr_category(const CldrRules& rules, std::uint64_t n, bool* valid) {
  for (const auto& [category, condition] : rules) {
    if (condition_holds(condition, n, valid)) return category;
  }
  return "other";
}

// Each locale's cardinal rules.
std::map<std::string, CldrRules> read_cldr(const std::string& xml) {
  std::map<std::string, CldrRules> locales;
  const std::string open = "<pluralRules locales=\"";
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const std::size_t names_end = xml.find('"', at + open.size());
    const std::size_t end = xml.find("</pluralRules>", names_end);
    const std::string body = xml.substr(names_end, end - names_end);
    CldrRules rules;
    const std::string rule_open = "<pluralRule count=\"";
    for (std::size_t r = body.find(rule_open); r != std::string::npos;
         r = body.find(rule_open, r + 1)) {
      const std::size_t count_end = body.find('"', r + rule_open.size());
      const std::string category =
          body.substr(r + rule_open.size(), count_end - r - rule_open.size());
      const std::size_t text = body.find('>', count_end) + 1;
      const std::string condition =
          trimmed(body.substr(text, body.find_first_of("@<", text) - text));
      if (category != "other") rules.emplace_back(category, condition);
    }
    std::istringstream names(xml.substr(at + open.size(), names_end - at - open.size()));
    for (std::string name; names >> name;) locales[name] = rules;
  }
  return locales;
}

// For every language that CLDR and the table both know, one of the
// language's usual rules is CLDR's: its forms and the categories the
// table names them by, for that language, are CLDR's at every count from
// 0 to 1,000.
TEST(CldrPluralRules, HoldTheUsualRulesCategoriesToCldrs) {
  const std::string xml = plurals_xml();
  if (xml.empty()) GTEST_SKIP() << "no CLDR plurals.xml (Debian: unicode-cldr-core)";
  const std::map<std::string, CldrRules> cldr = read_cldr(xml);
  ASSERT_GT(cldr.size(), 100u);
  std::size_t held = 0;
  for (const auto& [language, rules] : cldr) {
    SCOPED_TRACE(language);
    const string_table::UsualPluralRule* usual[string_table::kMaxUsualRules];
    const std::size_t count =
        string_table::usual_plural_rules(language.c_str(), language.size(), usual);
    if (count == 0) continue;
    std::string mismatches;
    bool matched = false;
    for (std::size_t r = 0; r < count && !matched; ++r) {
      const string_table::PluralRule& rule = usual[r]->rule;
      std::vector<std::string> names;
      for (int form = 0; form < rule.nplurals; ++form) {
        names.push_back(string_table::plural_category(rule, form, language.c_str()));
      }
      bool all = true;
      for (std::uint64_t n = 0; n <= string_table::kLastSmallSample && all; ++n) {
        bool valid = true;
        const std::string category = cldr_category(rules, n, &valid);
        ASSERT_TRUE(valid) << "a condition this evaluator does not read";
        const int form = string_table::plural_form(rule, n);
        const std::string ours = form < 0 ? "(none)" : names[static_cast<std::size_t>(form)];
        if (ours != category) {
          all = false;
          mismatches += "  " + std::string(usual[r]->text) + ": n = " + std::to_string(n) + " is " +
                        ours + ", CLDR's " + category + "\n";
        }
      }
      matched = all;
    }
    EXPECT_TRUE(matched) << "no usual rule of " << language << " is CLDR's:\n" << mismatches;
    ++held;
  }
  EXPECT_GT(held, 80u);
}

}  // namespace
