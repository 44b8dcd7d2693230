// Tests of adopting a gettext template: the names derived from its
// entries, and the whole way a gettext project comes over, from xgettext's
// template and msginit's catalog to an import that msgfmt's catalog agrees
// with, and a second adoption after the template changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "po/adopted_names.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;

TEST(AdoptedNames, AreTheWordsOfContextAndMsgid) {
  const struct {
    const char* context;  // nullptr for none
    const char* msgid;
    const char* name;
  } cases[] = {
      {nullptr, "Hello, %s!\n", "hello"},
      {nullptr, "Open", "open_text"},  // open() is the C library's
      {nullptr, "switch", "switch_text"},
      {nullptr, "string_count", "string_count_text"},
      {nullptr, "3 files", "text_3_files"},
      {nullptr, "...", "string_7"},
      {nullptr, "%d%%", "string_7"},
      {nullptr, "Größe ändern", "grosse_andern"},
      {nullptr, "Сохранить", "string_7"},
      {nullptr, "Œuvre, café", "uvre_cafe"},
      {"menu|File", "Open", "menu_file_open"},
      {"", "Save", "save"},
      {nullptr, "The quick brown fox jumps over the lazy dog again and again",
       "the_quick_brown_fox_jumps_over_the_lazy"},
      {nullptr, "Pneumonoultramicroscopicsilicovolcanoconiosis is a word",
       "pneumonoultramicroscopicsilicovolcanocon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msgid);
    char name[po::kMaxDerivedName + 1];
    const std::string context = c.context != nullptr ? c.context : "";
    const std::string msgid = c.msgid;
    const std::size_t length = po::derive_name(c.context != nullptr, context.data(), context.size(),
                                               msgid.data(), msgid.size(), 7, name);
    EXPECT_EQ(std::string(name, length), c.name);
    EXPECT_LE(length, po::kMaxDerivedName);
  }
}

TEST(AdoptedNames, AreGivenOnceEach) {
  auto given = std::make_unique<po::GivenNames>();
  po::start_given_names(given.get(), text::HashKey{5, 6});
  char unique[source::kMaxNameLength + 1];
  EXPECT_EQ(std::string(unique, po::give_unique_name(given.get(), nullptr, "open", 4, unique)),
            "open");
  EXPECT_EQ(std::string(unique, po::give_unique_name(given.get(), nullptr, "open", 4, unique)),
            "open_2");
  EXPECT_TRUE(po::give_name(given.get(), "open_3", 6));
  EXPECT_EQ(std::string(unique, po::give_unique_name(given.get(), nullptr, "open", 4, unique)),
            "open_4");
  EXPECT_TRUE(po::name_given(*given, "open_2", 6));
  EXPECT_FALSE(po::give_name(given.get(), "open", 4));
}

// A small gettext program's strings: a line break inside, a plural, two
// contexts, a text twice, a C keyword and a C library name.
constexpr const char kProgram[] =
    "#include <libintl.h>\n"
    "#include <stdio.h>\n"
    "#define _(s) gettext(s)\n"
    "int main(int argc, char** argv) {\n"
    "  /* TRANSLATORS: the greeting.\n"
    "     Keep it short. */\n"
    "  printf(_(\"Hello, %s!\\n\"), argv[0]);\n"
    "  fputs(_(\"Usage: hello [OPTION]\\n\\n  -h  help\\n\"), stdout);\n"
    "  printf(ngettext(\"%d file\", \"%d files\", argc), argc);\n"
    "  fputs(pgettext(\"menu|File\", \"Open\"), stdout);\n"
    "  fputs(pgettext(\"abbreviated month name\", \"May\"), stdout);\n"
    "  fputs(_(\"Open\"), stdout);\n"
    "  fputs(_(\"switch\"), stdout);\n"
    "  return 0;\n"
    "}\n";

class Adopt : public test_support::TempDirTest {
 protected:
  // xgettext's template of the program.
  void write_template(const std::string& program) {
    write("hello.c", program);
    const Result made = host(
        "xgettext", {"--keyword=_", "--keyword=pgettext:1c,2",
                     "--add-comments=TRANSLATORS:", "--omit-header", "-o", "hello.pot", "hello.c"});
    ASSERT_EQ(made.status, 0) << made.err;
  }

  Result adopt() const {
    return po({"adopt", "hello.pot", "--target", "en.tbl", "-o", "en.txt", "--names", "en.names"});
  }
};

TEST_F(Adopt, TakesAGettextTemplateOverWhole) {
  write_template(kProgram);
  const Result adopted = adopt();
  ASSERT_EQ(adopted.status, 0) << adopted.err;
  EXPECT_EQ(adopted.out, "");
  EXPECT_EQ(read("en.txt"),
            "en.tbl po-escapes\r\n13\r\n"
            "Hello, %s!\\n\r\n"
            "Usage: hello [OPTION]\\n\\n  -h  help\\n\r\n"
            "%d file\r\n%d files\r\n\r\n\r\n\r\n\r\n"
            "Open\r\nMay\r\nOpen\r\nswitch\r\n"
            "nplurals=2; plural=(n != 1);\r\n");
  EXPECT_EQ(read("en.names"),
            "# The names of en.txt, adopted from hello.pot\n"
            "#! gettext-contexts\n"
            "#, c-format\n"
            "hello - TRANSLATORS: the greeting.\\nKeep it short.\n"
            "usage_hello_option_h_help -\n"
            "#, c-format\n"
            "file[plural] -\n"
            "menu_file_open \"menu|File\"\n"
            "abbreviated_month_name_may \"abbreviated month name\"\n"
            "open_text -\n"
            "switch_text -\n"
            "plural_rule[plural-rule] -\n");
  // The pair checks as the lint and the header of names check it, and the
  // table builds.
  EXPECT_EQ(lint({"--names", "en.names", "--no-table-file", "en.txt"}).out, "");
  write("en.tbl", "");
  EXPECT_EQ(test_support::run_program(test_support::textbale_program(), {"en.txt"}, dir_).status,
            0);

  // msginit's catalog, translated, imports unchanged: each string gets the
  // msgstr of its entry, as msgunfmt reads msgfmt's catalog.
  ASSERT_EQ(
      host("msginit", {"--no-translator", "-l", "de", "-i", "hello.pot", "-o", "de.po"}).status, 0);
  std::string de = read("de.po");
  const auto translate = [&de](const std::string& entry, const std::string& msgstr) {
    const std::size_t at = de.find(entry);
    ASSERT_NE(at, std::string::npos) << entry;
    const std::size_t empty = de.find("msgstr \"\"", at);
    de.replace(empty, 9, "msgstr \"" + msgstr + "\"");
  };
  translate("msgid \"Hello, %s!\\n\"", "Hallo, %s!\\n");
  translate("msgctxt \"menu|File\"", "\\303\\226ffnen");
  translate("msgctxt \"abbreviated month name\"", "Mai");
  translate("#: hello.c:12\nmsgid \"Open\"", "Aufmachen");
  const std::size_t plural = de.find("msgstr[0] \"\"");
  de.replace(plural, 12, "msgstr[0] \"%d Datei\"");
  const std::size_t other = de.find("msgstr[1] \"\"");
  de.replace(other, 12, "msgstr[1] \"%d Dateien\"");
  for (std::size_t at; (at = de.find("charset=ASCII")) != std::string::npos;) {
    de.replace(at, 13, "charset=UTF-8");
  }
  write("de.po", de);
  ASSERT_EQ(host("msgfmt", {"-c", "-o", "de.mo", "de.po"}).status, 0);
  const Result imported =
      po({"import", "--reference", "en.txt", "de.po", "--names", "en.names", "--target", "de.tbl"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out,
            "de.tbl po-escapes\r\n13\r\n"
            "Hallo, %s!\\n\r\n"
            "Usage: hello [OPTION]\\n\\n  -h  help\\n\r\n"
            "%d Datei\r\n%d Dateien\r\n\r\n\r\n\r\n\r\n"
            "\xc3\x96"
            "ffnen\r\nMai\r\nAufmachen\r\nswitch\r\n"
            "nplurals=2; plural=(n != 1);\r\n");

  // The template written from the pair is one msgmerge matches to the
  // catalog without a fuzzy or obsolete entry.
  ASSERT_EQ(po({"template", "en.txt", "--names", "en.names", "-o", "en.pot"}).status, 0);
  EXPECT_NE(read("en.pot").find("#. TRANSLATORS: the greeting.\n#. Keep it short.\n#: en.txt:3\n"),
            std::string::npos)
      << read("en.pot");
  ASSERT_EQ(host("msgmerge", {"-q", "-o", "merged.po", "de.po", "en.pot"}).status, 0);
  const std::string merged = read("merged.po");
  EXPECT_EQ(merged.find("#, fuzzy\nmsgid \""), std::string::npos) << merged;
  EXPECT_EQ(merged.find("#~"), std::string::npos) << merged;
}

// Adopting again after the template changed keeps every name given before,
// however the entries moved, and names the new ones alone.
TEST_F(Adopt, KeepsTheNamesGivenBefore) {
  write_template(kProgram);
  ASSERT_EQ(adopt().status, 0);
  // A name the user chose stays too.
  std::string names = read("en.names");
  const std::string old_name = "abbreviated_month_name_may";
  names.replace(names.find(old_name), old_name.size(), "month_may");
  write("en.names", names);
  std::string program = kProgram;
  program.replace(program.find("  /* TRANSLATORS"), 0,
                  "  fputs(_(\"Open\"), stderr);\n  fputs(_(\"Quit\"), stdout);\n");
  write_template(program);
  const Result again = adopt();
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read("en.names"),
            "# The names of en.txt, adopted from hello.pot\n"
            "#! gettext-contexts\n"
            "open_text -\n"
            "quit -\n"
            "#, c-format\n"
            "hello - TRANSLATORS: the greeting.\\nKeep it short.\n"
            "usage_hello_option_h_help -\n"
            "#, c-format\n"
            "file[plural] -\n"
            "menu_file_open \"menu|File\"\n"
            "month_may \"abbreviated month name\"\n"
            "switch_text -\n"
            "plural_rule[plural-rule] -\n");
}

// Whether msgmerge carried each live entry of a merged catalog over
// exactly, its translation kept and not fuzzy, in the catalog's order.
std::vector<bool> merged_exactly(const std::string& merged) {
  std::vector<bool> exact;
  std::size_t at = 0;
  while (at < merged.size()) {
    std::size_t end = merged.find("\n\n", at);
    if (end == std::string::npos) end = merged.size();
    const std::string entry = merged.substr(at, end - at);
    at = end + 2;
    if (entry.find("\n#~") != std::string::npos || entry.rfind("#~", 0) == 0) continue;
    if (entry.find("msgid \"\"\nmsgstr") != std::string::npos) continue;  // the header
    const bool fuzzy = entry.find("#, fuzzy") != std::string::npos;
    const bool untranslated = entry.find("msgstr \"\"") != std::string::npos ||
                              entry.find("msgstr[0] \"\"") != std::string::npos;
    exact.push_back(!fuzzy && !untranslated);
  }
  return exact;
}

// The names of a names file, in its order.
std::vector<std::string> names_in(const std::string& names) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while (at < names.size()) {
    std::size_t end = names.find('\n', at);
    if (end == std::string::npos) end = names.size();
    const std::string line = names.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    found.push_back(line.substr(0, line.find_first_of(" [")));
  }
  return found;
}

// A msgid edited is a new entry, as msgmerge has it: adopting again gives
// it a new name even where its words derive the old one, so that the
// layout changes and no translation of the old text stands at its index.
TEST_F(Adopt, GivesAnEditedMsgidANewName) {
  constexpr const char kBefore[] =
      "#include <libintl.h>\n"
      "#include <stdio.h>\n"
      "#define _(s) gettext(s)\n"
      "int main(int argc, char** argv) {\n"
      "  fputs(_(\"Open file\"), stdout);\n"
      "  printf(_(\"%s: %s\"), argv[0], argv[1]);\n"
      "  fputs(_(\"The quick brown fox jumps over the lazy dog\"), stdout);\n"
      "  fputs(_(\"Quit\"), stdout);\n"
      "  printf(ngettext(\"%d file\", \"%d files\", argc), argc);\n"
      "  fputs(_(\"Cancel\"), stdout);\n"
      "  return 0;\n"
      "}\n";
  write_template(kBefore);
  ASSERT_EQ(adopt().status, 0);
  const std::vector<std::string> old_names = names_in(read("en.names"));
  EXPECT_EQ(old_names, (std::vector<std::string>{"open_file", "string_2",
                                                 "the_quick_brown_fox_jumps_over_the_lazy", "quit",
                                                 "file", "cancel", "plural_rule"}));
  // Every entry translated, as a translator's catalog would be.
  ASSERT_EQ(
      host("msginit", {"--no-translator", "-l", "de", "-i", "hello.pot", "-o", "de.po"}).status, 0);
  std::string de = read("de.po");
  // An empty msgstr line with no line of it behind, which is the header's.
  for (std::size_t at = 0; (at = de.find(" \"\"\n", at)) != std::string::npos; ++at) {
    if (de.compare(de.rfind('\n', at) + 1, 6, "msgstr") == 0 && de[at + 4] != '"') {
      de.replace(at + 1, 2, "\"x\"");
    }
  }
  for (std::size_t at; (at = de.find("charset=ASCII")) != std::string::npos;) {
    de.replace(at, 13, "charset=UTF-8");
  }
  write("de.po", de);

  // Edits whose words derive the same name: punctuation, a directive's
  // neighbour, and words past the 40 bytes a name takes; "Cancel" goes.
  std::string after = kBefore;
  const auto edit = [&after](const std::string& from, const std::string& to) {
    after.replace(after.find(from), from.size(), to);
  };
  edit("\"Open file\"", "\"Open file...\"");
  edit("\"%s: %s\"", "\"%s - %s\"");
  edit("lazy dog\"", "lazy cat\"");
  edit("  fputs(_(\"Cancel\"), stdout);\n", "  fputs(_(\"Open\"), stdout);\n");
  write_template(after);
  const Result again = adopt();
  ASSERT_EQ(again.status, 0) << again.err;
  const std::vector<std::string> new_names = names_in(read("en.names"));
  EXPECT_EQ(new_names, (std::vector<std::string>{"open_file_2", "string_2_2",
                                                 "the_quick_brown_fox_jumps_over_the_lazy_2",
                                                 "quit", "file", "open_text", "plural_rule"}));

  // Held against msgmerge: an entry it carries over exactly keeps its
  // name, and one it makes fuzzy or new has a name the old file gave none.
  ASSERT_EQ(host("msgmerge", {"-q", "-o", "merged.po", "de.po", "hello.pot"}).status, 0);
  const std::vector<bool> exact = merged_exactly(read("merged.po"));
  ASSERT_EQ(exact.size() + 1, new_names.size()) << read("merged.po");
  for (std::size_t i = 0; i < exact.size(); ++i) {
    SCOPED_TRACE(new_names[i]);
    const bool kept =
        std::find(old_names.begin(), old_names.end(), new_names[i]) != old_names.end();
    EXPECT_EQ(kept, exact[i]);
  }
}

TEST_F(Adopt, RefusesWhatItCannotAdopt) {
  std::string many = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (int i = 0; i < 2731; ++i) {
    many += "\nmsgid \"" + std::to_string(i) + " file\"\nmsgid_plural \"files\"\nmsgstr[0] \"\"\n";
  }
  write("hello.pot", many);
  Result result = adopt();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "hello.pot:1: error: the template's entries take 16387 strings, more than the 16381 a "
            "table holds\n");
  EXPECT_FALSE(std::filesystem::exists(path("en.txt")));

  write("hello.pot", "msgid \"Hi\"\nmsgstr \"\"\n");
  write("en.names", "hi\n");
  result = adopt();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("en.names:1: error: adopting again reads the original"),
            std::string::npos)
      << result.err;
  write("en.txt", "en.tbl\r\n1\r\nHi\r\n");
  result = adopt();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("en.names:1: error: the names file gives no gettext contexts"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(read("en.names"), "hi\n");

  EXPECT_EQ(po({"adopt", "hello.pot", "--target", "en.tbl", "-o", "-", "--names", "n"}).status, 2);
  EXPECT_EQ(po({"adopt", "hello.pot", "-o", "x.txt", "--names", "n"}).status, 2);
}

}  // namespace
