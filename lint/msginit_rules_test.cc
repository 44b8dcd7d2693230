// Every plural rule that gettext's msginit writes, from its own table and
// from CLDR's data, for every language it knows among the usual rules' and
// the system's locales: read, usable by a table, and not warned unusual by
// textbale-lint for its language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "string_table/table_plural_rule.h"
#include "string_table/usual_plural_rules.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;

// The folder of CLDR's data that msginit reads, or "" where there is none.
std::string cldr_folder() {
  std::vector<std::string> folders;
  if (const char* dir = std::getenv("GETTEXTCLDRDIR"); dir != nullptr && dir[0] != 0) {
    folders.push_back(dir);
  }
  folders.push_back("/usr/share/unicode/cldr");
  for (const std::string& folder : folders) {
    if (std::filesystem::exists(folder + "/common/supplemental/plurals.xml")) return folder;
  }
  return "";
}

// The header's Plural-Forms of a PO file that msginit wrote, its strings
// joined across the lines msginit wraps them on; "" where it gives none.
std::string plural_forms_of(const std::string& po) {
  std::string header;
  std::size_t at = po.find("msgstr \"\"\n");
  if (at == std::string::npos) return "";
  at = po.find('\n', at) + 1;
  while (at < po.size() && po[at] == '"') {
    const std::size_t end = po.find('\n', at);
    header += po.substr(at + 1, end - at - 2);
    at = end + 1;
  }
  const std::string field = "Plural-Forms: ";
  const std::size_t from = header.find(field);
  if (from == std::string::npos) return "";
  const std::size_t value = from + field.size();
  return header.substr(value, header.find("\\n", value) - value);
}

class MsginitRules : public test_support::TempDirTest {
 protected:
  // The rule msginit writes for language, with CLDR's data or without.
  std::string msginit_rule(const std::string& language, const std::string& cldr) {
    std::vector<std::string> args;
    if (cldr.empty()) {
      args = {"-u", "GETTEXTCLDRDIR"};
    } else {
      args = {"GETTEXTCLDRDIR=" + cldr};
    }
    for (const char* arg : {"msginit", "--no-translator", "-i", "tiny.pot", "-o", "-", "-l"}) {
      args.push_back(arg);
    }
    args.push_back(language);
    const Result result = host("env", args);
    return result.status == 0 ? plural_forms_of(result.out) : "";
  }
};

TEST_F(MsginitRules, AreTakenByEveryToolAndUsualForTheirLanguage) {
  if (host("msginit", {"--version"}).status != 0) GTEST_SKIP() << "no gettext msginit";
  const std::string cldr = cldr_folder();
  if (cldr.empty()) GTEST_SKIP() << "no CLDR data for msginit (Debian: unicode-cldr-core)";
  write("tiny.pot",
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n");
  write("en.names", "msg_files[plural]\nplural_rule[plural-rule]\n");
  write("en.txt", test_support::source_of("en.tbl", {"%d file", "%d files", "", "", "", "",
                                                     test_support::kGermanicRule}));
  std::set<std::string> languages;
  for (std::size_t i = 0; string_table::usual_plural_language(i) != nullptr; ++i) {
    languages.insert(string_table::usual_plural_language(i));
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/locale", error)) {
    if (entry.is_directory()) languages.insert(entry.path().filename().string());
  }
  std::set<std::pair<std::string, std::string>> rules;  // language, rule
  for (const std::string& language : languages) {
    for (const std::string& mode : {std::string(), cldr}) {
      const std::string rule = msginit_rule(language, mode);
      if (!rule.empty()) rules.emplace(language, rule);
    }
  }
  // msginit knows most of them; CLDR's Cornish and Welsh among them.
  EXPECT_GT(rules.size(), 150u);
  EXPECT_NE(rules.lower_bound({"kw", ""}), rules.end());
  for (const auto& [language, rule] : rules) {
    SCOPED_TRACE(language + ": " + rule);
    string_table::PluralRule parsed;
    string_table::TableRuleProblem problem;
    ASSERT_TRUE(string_table::take_table_plural_rule(
        rule.data(), rule.size(), string_table::TableRuleRole::kTranslation, &parsed, &problem))
        << static_cast<int>(problem.fault);
    std::vector<std::string> strings(string_table::kPluralSlots);
    for (unsigned k = 0; k < parsed.nplurals; ++k) strings[k] = "%d f" + std::to_string(k);
    strings.push_back(rule);
    write("tr.txt", test_support::source_of(language + ".tbl", strings));
    const Result linted = lint({"--no-table-file", "--names", "en.names", "--language", language,
                                "--reference", "en.txt", "tr.txt"});
    EXPECT_EQ(linted.out, "");
    EXPECT_EQ(linted.status, 0) << linted.err;
  }
}

}  // namespace
