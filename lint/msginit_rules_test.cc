// Every plural rule that gettext's msginit writes, from its own table and
// from CLDR's data, for every language it knows among the usual rules' and
// the system's locales: read, usable by a table, not warned unusual by
// textbale-lint for its language, and imported by textbale-po into the
// forms that glibc's ngettext gives of msgfmt's catalog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    std::string line = text.substr(from, at - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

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

// The strings of a source file as source_of writes them.
std::vector<std::string> strings_of_source(const std::string& source) {
  const std::vector<std::string> lines = split_lines(source);
  if (lines.size() < 2) return {};
  return std::vector<std::string>(lines.begin() + 2, lines.end());
}

class MsginitRules : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("tiny.pot",
          "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
          "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n");
    write("en.names", "msg_files[plural]\nplural_rule[plural-rule]\n");
    write("en.txt", test_support::source_of("en.tbl", {"%d file", "%d files", "", "", "", "",
                                                       test_support::kGermanicRule}));
  }

  // Every rule msginit writes, with the language it writes it for.
  std::set<std::pair<std::string, std::string>> msginit_rules(const std::string& cldr) {
    std::set<std::string> languages;
    for (std::size_t i = 0; string_table::usual_plural_language(i) != nullptr; ++i) {
      languages.insert(string_table::usual_plural_language(i));
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/locale", error)) {
      if (entry.is_directory()) languages.insert(entry.path().filename().string());
    }
    std::set<std::pair<std::string, std::string>> rules;
    for (const std::string& language : languages) {
      for (const std::string& mode : {std::string(), cldr}) {
        const std::string rule = msginit_rule(language, mode);
        if (!rule.empty()) rules.emplace(language, rule);
      }
    }
    return rules;
  }

  // The form glibc's ngettext gives for n from the catalog in mo/.
  std::string ngettext(std::uint64_t n) {
    const Result result =
        host("env", {"LC_ALL=C.UTF-8", "LANGUAGE=xx", "TEXTDOMAINDIR=" + path("mo").string(),
                     "ngettext", "-d", "t", "%d file", "%d files", std::to_string(n)});
    return result.out;
  }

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
  const std::set<std::pair<std::string, std::string>> rules = msginit_rules(cldr);
  // msginit knows most of them; CLDR's Cornish and Welsh among them.
  EXPECT_GT(rules.size(), 150u);
  for (const char* language : {"kw", "cy"}) {
    EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [&](const auto& known) {
      return known.first == language;
    })) << language;
  }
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

// Each rule's plural, compiled by msgfmt and looked up by glibc, and
// imported by textbale-po: the same form for every count tried.
TEST_F(MsginitRules, ImportGivesTheFormsGlibcGives) {
  if (host("msginit", {"--version"}).status != 0 || host("msgfmt", {"--version"}).status != 0) {
    GTEST_SKIP() << "no gettext msginit and msgfmt";
  }
  const std::string cldr = cldr_folder();
  if (cldr.empty()) GTEST_SKIP() << "no CLDR data for msginit (Debian: unicode-cldr-core)";
  std::set<std::string> rules;
  for (const auto& language_rule : msginit_rules(cldr)) rules.insert(language_rule.second);
  const std::uint64_t counts[] = {
      0,   1,   2,   3,    4,    5,     6,     7,     10,     11,      12,      14,         19,
      20,  21,  22,  23,   40,   42,    61,    62,    83,     100,     101,     102,        103,
      111, 112, 200, 1000, 3000, 20000, 21000, 40000, 100000, 1000000, 1100000, 4294967297u};
  std::filesystem::create_directories(path("mo/xx/LC_MESSAGES"));
  for (const std::string& rule : rules) {
    SCOPED_TRACE(rule);
    string_table::PluralRule parsed;
    string_table::PluralRuleError error{0, nullptr};
    ASSERT_TRUE(string_table::parse_plural_rule(rule.data(), rule.size(), &parsed, &error));
    // The import finds the plural by its name, msgctxt; ngettext by its
    // msgid alone.
    std::string entry = "msgid \"%d file\"\nmsgid_plural \"%d files\"\n";
    for (unsigned k = 0; k < parsed.nplurals; ++k) {
      entry += "msgstr[" + std::to_string(k) + "] \"f" + std::to_string(k) + "\"\n";
    }
    const std::string header =
        "msgid \"\"\nmsgstr \"\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Plural-Forms: " +
        rule + "\\n\"\n\n";
    write("xx.po", header + "msgctxt \"msg_files\"\n" + entry);
    write("mo.po", header + entry);
    ASSERT_EQ(host("msgfmt", {"-o", "mo/xx/LC_MESSAGES/t.mo", "mo.po"}).status, 0);
    if (ngettext(1) == "%d file") GTEST_SKIP() << "ngettext takes no catalog in the C.UTF-8 locale";
    const Result imported = po(
        {"import", "--reference", "en.txt", "--names", "en.names", "xx.po", "--target", "xx.tbl"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    const std::vector<std::string> strings = strings_of_source(imported.out);
    ASSERT_EQ(strings.size(), string_table::kPluralSlots + 1);
    string_table::PluralRule taken;
    ASSERT_TRUE(string_table::parse_plural_rule(strings.back().data(), strings.back().size(),
                                                &taken, &error));
    for (const std::uint64_t n : counts) {
      const int form = string_table::plural_form(taken, n);
      ASSERT_GE(form, 0) << n;
      EXPECT_EQ(strings[static_cast<std::size_t>(form)], ngettext(n)) << n;
    }
  }
}

}  // namespace
