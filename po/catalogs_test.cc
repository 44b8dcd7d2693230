// End-to-end tests of import against what gettext's own tools accept: the
// entries msgfmt takes that a source line cannot hold, and the catalogs
// of this machine, written back as PO files by msgunfmt, each held
// against a reading of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <libintl.h>
#include <locale.h>

extern "C" int _nl_msg_cat_cntr;
#endif

#include "test_support/gettext_catalogs.h"
#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"

namespace {

using test_support::Result;
using test_support::source_of;

struct CatalogEntry;

class Catalogs : public test_support::TempDirTest {
 protected:
  std::vector<CatalogEntry> written_back(const std::string& catalog) const;
};

// A plural entry gives the string of its msgid the form of n = 1 by the
// file's rule, gettext's where the header gives none, with a warning; an entry
// a source line cannot hold gives its string the fallback, with a warning
// at its line; a blank line inside a string continues it.
TEST_F(Catalogs, ImportsWhatMsgfmtAcceptsThatALineCannotHold) {
  write("en.txt", source_of("en.tbl", {"%d file", "Two lines", "Carriage", "Nul", "Blank", "Tab",
                                       "%d file"}));
  write("de.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "#, c-format\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
        "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n\n"
        "msgid \"Two lines\"\nmsgstr \"Zwei\\n\"\n\"Zeilen\"\n\n"
        "msgid \"Carriage\"\nmsgstr \"Wagen\\r\"\n\n"
        "msgid \"Nul\"\nmsgstr \"N\\0ull\"\n\n"
        "msgid \"Blank\"\nmsgstr \"Lee\"\n\n\"r\"\n\n"
        "msgid \"Tab\"\nmsgstr \"Tabu\\tlator\"\n");
  if (!test_support::windows_programs()) {
    EXPECT_EQ(host("msgfmt", {"-o", "de.mo", "de.po"}).status, 0);
  }
  const Result result =
      po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl", "--statistics"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("de.tbl", {"%d Datei", "Two lines", "Carriage", "Nul", "Leer",
                                             "Tabu\tlator", "%d Datei"}));
  EXPECT_EQ(result.err,
            "de.po:1: warning: the header gives no Plural-Forms: the plurals take gettext's rule, "
            "nplurals=2; plural=(n != 1);\n"
            "de.po:10: warning: the msgstr holds an LF before its end, which ends a source line: "
            "the string takes the fallback\n"
            "de.po:14: warning: the msgstr holds a CR, which ends a source line's string: the "
            "string takes the fallback\n"
            "de.po:17: warning: the msgstr holds a NUL, which ends a source line's string: the "
            "string takes the fallback\n"
            "4 translated, 0 fuzzy, 3 untranslated\n");
}

// In Shift_JIS the second byte of a character may be a backslash: the PO
// file is read by characters, as msgfmt reads it, not by bytes.
TEST_F(Catalogs, ReadsCharsetsWhoseCharactersHoldBackslashes) {
  write("en.txt", source_of("en.tbl", {"Table", "Software"}));
  // U+8868 and U+30BD: 0x95 0x5C and 0x83 0x5C in Shift_JIS.
  write("ja.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=SHIFT_JIS\\n\"\n\n"
        "msgid \"Table\"\nmsgstr \"\x95\x5c\"\n\n"
        "msgid \"Software\"\nmsgstr \"\x83\x5c\x83t\x83g\\t\"\n");
  if (!test_support::windows_programs()) {
    EXPECT_EQ(host("msgfmt", {"-o", "ja.mo", "ja.po"}).status, 0);
  }
  const Result result = po({"import", "--reference", "en.txt", "ja.po", "--target", "ja.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            source_of("ja.tbl", {"\xe8\xa1\xa8", "\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88\t"}));
}

// One entry of a catalog as msgunfmt writes it.
struct CatalogEntry {
  bool has_context = false;
  std::string id;
  std::string plural_id;           // msgid_plural, of a plural entry
  std::string first_form;          // msgstr, or msgstr[0]
  std::vector<std::string> forms;  // msgstr[0], msgstr[1], ... of a plural entry
  bool macros = false;             // a string of it holds an <inttypes.h> macro (%<PRIuMAX>)
};

// The entries of a PO file that msgunfmt wrote, as the model reads them.
std::vector<CatalogEntry> entries_of(const std::string& file) {
  std::vector<CatalogEntry> entries;
  const auto holds_macro = [](const std::string& text) {
    return text.find("<PRI") != std::string::npos || text.find("<SCN") != std::string::npos;
  };
  for (const test_support::PoEntry& read : test_support::entries_of(file)) {
    CatalogEntry entry;
    entry.has_context = read.has_context;
    entry.id = read.id;
    entry.plural_id = read.plural_id;
    if (!read.forms.empty()) entry.first_form = read.forms[0];
    if (read.plural) entry.forms = read.forms;
    entry.macros = holds_macro(read.context) || holds_macro(read.id) || holds_macro(read.plural_id);
    for (const std::string& form : read.forms) entry.macros = entry.macros || holds_macro(form);
    entries.push_back(entry);
  }
  return entries;
}

// Whether a source line can hold text as its string, and a PO file's
// translation as that string's.
bool line_holds(const std::string& text) {
  const std::size_t lf = text.find('\n');
  return text.find('\r') == std::string::npos && text.find('\0') == std::string::npos &&
         (lf == std::string::npos || lf == text.size() - 1) && text.size() <= 16000;
}

// A catalog written back as PO by msgunfmt, as catalog.po in the charset it
// was made in, and its entries read from a copy in UTF-8, which the model
// reads (import reads catalog.po as it is).
std::vector<CatalogEntry> Catalogs::written_back(const std::string& catalog) const {
  // msgunfmt writes no file at all for a catalog of no messages: none of
  // an earlier catalog may stand in for it.
  std::filesystem::remove(path("catalog.po"));
  std::filesystem::remove(path("utf8.po"));
  EXPECT_EQ(host("msgunfmt", {catalog, "-o", "catalog.po"}).status, 0);
  if (!std::filesystem::exists(path("catalog.po"))) {
    write("catalog.po", "");
    return {};
  }
  EXPECT_EQ(host("msgconv", {"-t", "UTF-8", "catalog.po", "-o", "utf8.po"}).status, 0);
  return entries_of(read("utf8.po"));
}

// A sample of this machine's catalogs (under /usr/share), forty of them
// spread over the sorted list, or with TEXTBALE_ALL_CATALOGS set every
// catalog there is, or with TEXTBALE_CATALOG the one it names.
std::vector<std::string> sample_of_catalogs() {
  // One catalog alone, to look into what a run over all of them found.
  if (const char* one = std::getenv("TEXTBALE_CATALOG")) return {one};
  std::vector<std::string> catalogs;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           "/usr/share", std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().extension() == ".mo") catalogs.push_back(it->path().string());
  }
  std::sort(catalogs.begin(), catalogs.end());
  const std::size_t step = std::getenv("TEXTBALE_ALL_CATALOGS") != nullptr
                               ? 1
                               : std::max<std::size_t>(1, catalogs.size() / 40);
  std::vector<std::string> sample;
  for (std::size_t k = 0; k < catalogs.size(); k += step) sample.push_back(catalogs[k]);
  return sample;
}

// The form of a plural entry that glibc's dngettext gives for n = 1 from
// the catalog itself, in UTF-8; "" where this system has no glibc.
std::string form_of_one(const std::string& catalog, const CatalogEntry& entry) {
#if defined(__GLIBC__)
  // .../LANGUAGE/LC_MESSAGES/DOMAIN.mo
  const std::filesystem::path path(catalog);
  const std::string domain = path.stem().string();
  const std::string language = path.parent_path().parent_path().filename().string();
  const std::string base = path.parent_path().parent_path().parent_path().string();
  bindtextdomain(domain.c_str(), base.c_str());
  bind_textdomain_codeset(domain.c_str(), "UTF-8");
  setenv("LANGUAGE", language.c_str(), 1);
  // glibc keeps what it found by locale, not by LANGUAGE: a change of
  // LANGUAGE is told to it, as its manual says.
  ++_nl_msg_cat_cntr;
  const std::string form = dngettext(domain.c_str(), entry.id.c_str(), entry.plural_id.c_str(), 1);
  unsetenv("LANGUAGE");
  return form;
#else
  (void)catalog;
  return entry.first_form;
#endif
}

// The locale glibc honours LANGUAGE under, for one test.
class MessagesLocale {
 public:
  MessagesLocale() {
#if defined(__GLIBC__)
    const char* before = setlocale(LC_ALL, nullptr);
    saved_ = before != nullptr ? before : "C";
    setlocale(LC_ALL, "C.UTF-8");
#endif
  }
  ~MessagesLocale() {
#if defined(__GLIBC__)
    setlocale(LC_ALL, saved_.c_str());
#endif
  }

 private:
  std::string saved_;
};

// Every catalog of a sample of this machine's (under /usr/share), written
// back as PO by msgunfmt, in UTF-8 or the charset it was made in, imports:
// each string takes its entry's msgstr, of a plural entry the form that
// glibc's ngettext gives for n = 1 from the same catalog, or the fallback
// where no source line can hold it. Catalogs whose header gives no rule
// that can be read, where this tool takes the language's usual rule and
// gettext its own, have their plural entries left out, as have plurals
// that gettext gives only by the expansion of an <inttypes.h> macro.
TEST_F(Catalogs, ImportsTheCatalogsOfThisMachine) {
  if (test_support::windows_programs()) GTEST_SKIP() << "the catalogs are this system's";
  const std::vector<std::string> catalogs = sample_of_catalogs();
  if (catalogs.empty()) GTEST_SKIP() << "this machine has no catalogs";
  const MessagesLocale locale;
  long imported = 0;
  long plurals = 0;
  for (const std::string& catalog : catalogs) {
    SCOPED_TRACE(catalog);
    const std::vector<CatalogEntry> entries = written_back(catalog);
    for (const bool with_plurals : {true, false}) {
      std::vector<std::string> strings;
      std::vector<std::string> expected;
      std::set<std::string> seen;
      long taken_plurals = 0;
      for (const CatalogEntry& entry : entries) {
        // A plural that holds an <inttypes.h> macro (%<PRIuMAX>) is one
        // gettext gives by the macro's expansion alone.
        const bool plural_aside = !entry.plural_id.empty() && (!with_plurals || entry.macros);
        if (entry.has_context || entry.id.empty() || !line_holds(entry.id) || plural_aside ||
            !seen.insert(entry.id).second) {
          continue;
        }
        strings.push_back(entry.id);
        const bool plural = !entry.plural_id.empty();
        const std::string form = plural ? form_of_one(catalog, entry) : entry.first_form;
        const bool held = line_holds(form) && !form.empty();
        expected.push_back(held ? form : entry.id);
        if (plural) ++taken_plurals;
      }
      write("original.txt", source_of("en.tbl", strings));
      const Result result =
          po({"import", "--reference", "original.txt", "catalog.po", "--target", "xx.tbl"});
      ASSERT_EQ(result.status, 0) << result.err;
      if (with_plurals && result.err.find(": the plurals take ") != std::string::npos) continue;
      ASSERT_EQ(result.out, source_of("xx.tbl", expected)) << result.err;
      plurals += taken_plurals;
      break;
    }
    ++imported;
  }
  RecordProperty("catalogs", static_cast<int>(imported));
  RecordProperty("plural entries", static_cast<int>(plurals));
}

// The translations of the same sample, each string that a source line can
// hold, exported as PO: msgcat rewrites the file to the same bytes, in
// every script the catalogs are written in, and msgfmt -c accepts it, its
// printf checks included: what it would refuse went out fuzzy.
TEST_F(Catalogs, ExportsTheCatalogsOfThisMachineAsMsgcatWritesThem) {
  const std::string unlike = test_support::msgcat_unlike_gettext_0_21();
  if (!unlike.empty()) GTEST_SKIP() << unlike;
  if (test_support::windows_programs()) GTEST_SKIP() << "the catalogs are this system's";
  const std::vector<std::string> catalogs = sample_of_catalogs();
  if (catalogs.empty()) GTEST_SKIP() << "this machine has no catalogs";
  for (const std::string& catalog : catalogs) {
    SCOPED_TRACE(catalog);
    std::vector<std::string> originals;
    std::vector<std::string> translations;
    std::set<std::string> seen;
    for (const CatalogEntry& entry : written_back(catalog)) {
      if (entry.has_context || entry.id.empty() || !line_holds(entry.id) ||
          !line_holds(entry.first_form) || !seen.insert(entry.id).second) {
        continue;
      }
      originals.push_back(entry.id);
      translations.push_back(entry.first_form);
    }
    write("original.txt", source_of("en.tbl", originals));
    write("translation.txt", source_of("xx.tbl", translations));
    const Result result =
        po({"export", "--reference", "original.txt", "translation.txt", "-o", "out.po"});
    ASSERT_EQ(result.status, 0) << result.err;
    // msgcat writes no file for a header alone: an earlier catalog's
    // cat.po may not stand in for it.
    if (originals.empty()) continue;
    std::filesystem::remove(path("cat.po"));
    ASSERT_EQ(host("msgcat", {"out.po", "-o", "cat.po"}).status, 0);
    const Result checked = host("msgfmt", {"-c", "--check-format", "-o", "/dev/null", "out.po"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    const std::string ours = read("out.po");
    const std::string theirs = read("cat.po");
    const test_support::Parting parting = test_support::where_they_part(ours, theirs);
    ASSERT_EQ(parting.ours, parting.theirs);
  }
}

#if defined(__GLIBC__)
// A string as one line of a PO file in UTF-8.
std::string po_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\':
        quoted += "\\\\";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + "\"";
}
#endif

// The plural entries of a sample of this machine's catalogs, each given a
// name as its msgctxt and imported into the six strings of that name, give
// through the catalog, for counts from 0 to past 2^32, the form that
// glibc's ngettext gives from the catalog itself. Aside: catalogs whose
// header gives no rule this tool can read (it takes the language's, gettext
// its own), plurals that a source line cannot hold, plurals of
// <inttypes.h> macros, and plurals with an empty form or other than their
// rule's number of forms, which the catalog takes whole from the next
// table where gettext gives what the catalog holds.
TEST_F(Catalogs, GivesThePluralsOfThisMachinesCatalogsAsNgettextDoes) {
  if (test_support::windows_programs()) GTEST_SKIP() << "the catalogs are this system's";
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's ngettext is the reference";
#else
  const std::vector<std::string> catalogs = sample_of_catalogs();
  if (catalogs.empty()) GTEST_SKIP() << "this machine has no catalogs";
  const MessagesLocale locale;
  const std::uint64_t counts[] = {0,  1,  2,  3,  4,   5,   6,   7,    11,      12,
                                  14, 21, 22, 25, 101, 102, 111, 1000, 1000000, 4294967297u};
  long compared = 0;
  for (const std::string& catalog : catalogs) {
    SCOPED_TRACE(catalog);
    const std::vector<CatalogEntry> entries = written_back(catalog);
    std::string header;
    std::vector<const CatalogEntry*> plurals;
    std::set<std::string> seen;
    for (const CatalogEntry& entry : entries) {
      if (!entry.has_context && entry.id.empty()) header = entry.first_form;
      bool held = !entry.forms.empty() && line_holds(entry.id) && line_holds(entry.plural_id) &&
                  !entry.macros && !entry.has_context && !entry.id.empty();
      for (const std::string& form : entry.forms) held = held && !form.empty() && line_holds(form);
      if (held && seen.insert(entry.id).second) plurals.push_back(&entry);
    }
    if (plurals.empty() || plurals.size() > 2000) continue;
    // The original: each plural's singular and plural, and a rule; the PO
    // file: each entry named, its line kept to tell its warnings.
    std::vector<std::string> strings;
    std::string names;
    std::string named = "msgid \"\"\nmsgstr " + po_quoted(header) + "\n";
    long line = 2;
    std::vector<long> lines;
    for (std::size_t k = 0; k < plurals.size(); ++k) {
      const std::string name = "p" + std::to_string(k);
      strings.insert(strings.end(), {plurals[k]->id, plurals[k]->plural_id, "", "", "", ""});
      names += name + "[plural]\n";
      named += "\nmsgctxt \"" + name + "\"\nmsgid " + po_quoted(plurals[k]->id) +
               "\nmsgid_plural " + po_quoted(plurals[k]->plural_id) + "\n";
      lines.push_back(line + 2);
      line += 4;
      for (std::size_t f = 0; f < plurals[k]->forms.size(); ++f) {
        named += "msgstr[" + std::to_string(f) + "] " + po_quoted(plurals[k]->forms[f]) + "\n";
        ++line;
      }
    }
    strings.push_back("nplurals=2; plural=(n != 1);");
    names += "rule[plural-rule]\n";
    write("en.txt", source_of("en.tbl", strings));
    write("en.names", names);
    write("named.po", named);
    const Result imported = po({"import", "--reference", "en.txt", "--names", "en.names",
                                "named.po", "--target", "xx.tbl", "-o", "xx.txt"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    if (imported.err.find(": the plurals take ") != std::string::npos) continue;
    write("en.tbl", "");
    write("xx.tbl", "");
    ASSERT_EQ(test_support::run_program(test_support::textbale_program(), {"en.txt"}, dir_).status,
              0);
    ASSERT_EQ(test_support::run_program(test_support::textbale_program(), {"xx.txt"}, dir_).status,
              0);
    auto opened = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "xx", "en", nullptr,
                                           0, opened.get(), &error))
        << error.what;
    string_table::catalog_use_plural_rule(opened.get(),
                                          static_cast<std::int32_t>(strings.size() - 1));
    const std::filesystem::path path(catalog);
    const std::string domain = path.stem().string();
    bindtextdomain(domain.c_str(), path.parent_path().parent_path().parent_path().c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    setenv("LANGUAGE", path.parent_path().parent_path().filename().c_str(), 1);
    ++_nl_msg_cat_cntr;
    for (std::size_t k = 0; k < plurals.size(); ++k) {
      // An entry of other than its rule's count of forms, which the import
      // told at its line.
      const std::string at = "named.po:" + std::to_string(lines[k]) + ": warning: ";
      if (imported.err.find(at) != std::string::npos) continue;
      for (const std::uint64_t n : counts) {
        const std::string theirs =
            dngettext(domain.c_str(), plurals[k]->id.c_str(), plurals[k]->plural_id.c_str(),
                      static_cast<unsigned long>(n));
        const std::string_view ours =
            string_table::catalog_plural(*opened, static_cast<std::int32_t>(6 * k), n);
        ASSERT_EQ(ours, theirs) << plurals[k]->id << " n=" << n;
        ++compared;
      }
    }
    unsetenv("LANGUAGE");
    string_table::close_catalog(opened.get());
  }
  RecordProperty("lookups compared", static_cast<int>(compared));
#endif
}

}  // namespace
