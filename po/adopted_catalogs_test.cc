// An end-to-end test of taking this machine's gettext catalogs over: each
// catalog, written back as PO by msgunfmt, adopted as the original and
// imported as its translation, gives through the catalog library what
// glibc's gettext gives from the .mo itself, entry by entry and count by
// count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <libintl.h>
#include <locale.h>
#include <strings.h>

extern "C" int _nl_msg_cat_cntr;
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TEXTBALE_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXTBALE_LEAKS_CHECKED 1
#endif
#endif
#if defined(TEXTBALE_LEAKS_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

#include "string_table/table_plural_rule.h"
#include "test_support/gettext_catalogs.h"
#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"
#include "textbale/plural_rule.h"

namespace {

using test_support::entries_of;
using test_support::expanded;
using test_support::header_field;
using test_support::in_charset;
using test_support::NamedString;
using test_support::names_macros;
using test_support::names_of;
using test_support::PoEntry;
using test_support::Result;
using test_support::rule_as_gettext_reads;
using test_support::shown;

// The catalogs a run takes by default, chosen for what they hold: contexts
// (glib20, gtk20, PackageKit), plural rules of one to six forms (Chinese,
// German, French's n > 1, Russian, Slovenian, Irish, Arabic, Welsh's
// n==2, Hebrew, Brazilian Portuguese's millions), plurals by the dozen
// (git, postgres), messages with line breaks inside (coreutils, tar,
// dpkg, gnupg2), <inttypes.h> macros (coreutils, tar, libc, git),
// charsets other than UTF-8 (tar's ISO-8859-1, Greek's ISO-8859-7,
// Czech's ISO-8859-2), a header without a Plural-Forms (Afrikaans
// coreutils, libc), and thousands of plain strings (iso_3166-1,
// xkeyboard-config, gtk20-properties).
constexpr const char* kSample[] = {
    "de/LC_MESSAGES/coreutils.mo",
    "ru/LC_MESSAGES/glib20.mo",
    "ar/LC_MESSAGES/gtk20.mo",
    "pl/LC_MESSAGES/dpkg.mo",
    "sl/LC_MESSAGES/glib20.mo",
    "ga/LC_MESSAGES/gtk20.mo",
    "fr/LC_MESSAGES/apt.mo",
    "da/LC_MESSAGES/tar.mo",
    "el/LC_MESSAGES/gettext-runtime.mo",
    "cs/LC_MESSAGES/gettext-tools.mo",
    "af/LC_MESSAGES/coreutils.mo",
    "uk/LC_MESSAGES/iso_3166-1.mo",
    "zh_CN/LC_MESSAGES/gnupg2.mo",
    "cs/LC_MESSAGES/libc.mo",
    "lt/LC_MESSAGES/bash.mo",
    "cy/LC_MESSAGES/gtk20.mo",
    "ko/LC_MESSAGES/gtk20-properties.mo",
    "he/LC_MESSAGES/gdk-pixbuf.mo",
    "es/LC_MESSAGES/xkeyboard-config.mo",
    "pt_BR/LC_MESSAGES/PackageKit.mo",
    "fi/LC_MESSAGES/sed.mo",
    "pl/LC_MESSAGES/git.mo",
    "ja/LC_MESSAGES/postgres-15.mo",
};

constexpr char kLocales[] = "/usr/share/locale";

// The catalogs to take over: the sample, those of it this machine has
// (or, where it has none of them, every twentieth of its catalogs); every
// catalog with TEXTBALE_ALL_CATALOGS set; the one TEXTBALE_CATALOG names.
std::vector<std::string> catalogs_to_adopt() {
  if (const char* one = std::getenv("TEXTBALE_CATALOG")) return {one};
  std::vector<std::string> all;
  std::error_code error;
  for (const auto& language : std::filesystem::directory_iterator(kLocales, error)) {
    std::error_code inner;
    for (const auto& file :
         std::filesystem::directory_iterator(language.path() / "LC_MESSAGES", inner)) {
      if (file.path().extension() == ".mo") all.push_back(file.path().string());
    }
  }
  std::sort(all.begin(), all.end());
  if (std::getenv("TEXTBALE_ALL_CATALOGS") != nullptr) return all;
  std::vector<std::string> sample;
  for (const char* catalog : kSample) {
    const std::string path = std::string(kLocales) + "/" + catalog;
    if (std::filesystem::is_regular_file(path)) sample.push_back(path);
  }
  if (sample.empty()) {
    for (std::size_t k = 0; k < all.size(); k += std::max<std::size_t>(1, all.size() / 20)) {
      sample.push_back(all[k]);
    }
  }
  return sample;
}

// Whether a plain source line can hold a translation as its string: no line
// break before its end, no CR.
bool plain_line_holds(const std::string& text) {
  const std::size_t lf = text.find('\n');
  return text.find('\r') == std::string::npos && (lf == std::string::npos || lf == text.size() - 1);
}

// What the run found, over every catalog: what was compared, and each
// difference from glibc that the tools intend, counted by its cause.
struct Tally {
  long catalogs = 0;
  long entries = 0;
  long contexts = 0;
  long plurals = 0;
  long line_breaks = 0;     // a msgid or msgid_plural with a line break before its end
  long macros = 0;          // entries naming an <inttypes.h> macro
  long converted_keys = 0;  // keys looked up in a charset other than UTF-8
  long untranslated = 0;    // entries glibc gives the original of
  long lookups = 0;         // plain lookups and plural lookups at one count
  long disagreements = 0;
  long too_many_strings = 0;  // catalogs adopt refuses, past what a table holds
  long no_messages = 0;       // catalogs msgunfmt writes no file for
  long not_written_back = 0;  // catalogs msgunfmt cannot read whole, of no charset
  // Differences the tools intend, each a lookup:
  long too_long = 0;             // a translation longer than a string, which takes the fallback
  long plain_line_break = 0;     // a line break inside a translation of a plain original
  long plural_incomplete = 0;    // a plural with a form empty or missing, taken whole from en
  long rule_refused = 0;         // a rule the catalog refuses, its plurals taken from en
  long rule_read_otherwise = 0;  // plural lookups not compared: the header's rule read otherwise
};

class AdoptedCatalogs : public test_support::TempDirTest {
 protected:
  // Takes one catalog over and holds it against glibc, adding its numbers
  // to tally: the .mo at catalog, written back by msgunfmt, or, where
  // made_from is given, a .mo that msgfmt makes of that PO file, which is
  // taken over as it stands, its fuzzy and untranslated entries with it.
  void adopt_one(std::string catalog, const std::string* made_from, int number, Tally* tally);
};

#if defined(__GLIBC__)
// The locale under which glibc honours LANGUAGE (C.UTF-8 is no C to it),
// for one test.
class MessagesLocale {
 public:
  MessagesLocale() {
    const char* before = setlocale(LC_ALL, nullptr);
    saved_ = before != nullptr ? before : "C";
    setlocale(LC_ALL, "C.UTF-8");
  }
  ~MessagesLocale() {
    unsetenv("LANGUAGE");
    setlocale(LC_ALL, saved_.c_str());
  }
  MessagesLocale(const MessagesLocale&) = delete;
  MessagesLocale& operator=(const MessagesLocale&) = delete;

 private:
  std::string saved_;
};

// While glibc reads a catalog: its reader of plural rules drops what it
// built of a rule it refuses, glibc's leak, not ours.
class GlibcLookups {
 public:
  GlibcLookups() {
#if defined(TEXTBALE_LEAKS_CHECKED)
    __lsan_disable();
#endif
  }
  ~GlibcLookups() {
#if defined(TEXTBALE_LEAKS_CHECKED)
    __lsan_enable();
#endif
  }
  GlibcLookups(const GlibcLookups&) = delete;
  GlibcLookups& operator=(const GlibcLookups&) = delete;
};
#endif

// The counts each plural is looked up at: every count to 30, where the
// rules tell their forms apart, and the edges of 32 and 64 bits.
std::vector<std::uint64_t> counts_looked_up() {
  std::vector<std::uint64_t> counts;
  for (std::uint64_t n = 0; n <= 30; ++n) counts.push_back(n);
  for (const std::uint64_t n :
       {std::uint64_t{100}, std::uint64_t{1000}, std::uint64_t{1} << 31, std::uint64_t{1} << 32,
        std::uint64_t{1} << 63, ~std::uint64_t{0}}) {
    counts.push_back(n);
  }
  return counts;
}

// How many disagreements of one catalog are told one by one.
constexpr long kToldDisagreements = 10;

#if defined(__GLIBC__)
void AdoptedCatalogs::adopt_one(std::string catalog, const std::string* made_from, int number,
                                Tally* tally) {
  const std::filesystem::path folder = dir_ / ("catalog-" + std::to_string(number));
  std::filesystem::create_directories(folder);
  const auto in_folder = [&folder](const std::string& program,
                                   const std::vector<std::string>& args) {
    return test_support::run_program(program, args, folder);
  };
  const auto host = [&folder](const std::string& tool, const std::vector<std::string>& args) {
    return test_support::run_host_program(tool, args, folder);
  };

  // 1. The catalog as PO, in UTF-8.
  if (made_from != nullptr) {
    test_support::write_file(folder / "that.po", *made_from);
    catalog = (folder / "that.mo").string();
    const Result made = host("msgfmt", {"-o", catalog, "that.po"});
    ASSERT_EQ(made.status, 0) << made.err;
  } else {
    const Result written_back = host("msgunfmt", {catalog, "-o", "that.po"});
    ASSERT_EQ(written_back.status, 0) << written_back.err;
    // A catalog with no charset in its header whose bytes are no UTF-8:
    // msgunfmt drops what it cannot read, so the PO file is not the
    // catalog.
    if (written_back.err.find("invalid multibyte sequence") != std::string::npos) {
      ++tally->not_written_back;
      return;
    }
  }
  if (!std::filesystem::exists(folder / "that.po")) {
    ++tally->no_messages;
    return;
  }
  std::vector<PoEntry> entries = entries_of(test_support::read_file(folder / "that.po"));
  ASSERT_FALSE(entries.empty());
  const std::string header =
      entries[0].id.empty() && !entries[0].has_context && !entries[0].forms.empty()
          ? entries[0].forms[0]
          : "";
  std::string charset = header_field(header, "charset=");
  charset.erase(std::find_if(charset.begin(), charset.end(),
                             [](char c) { return c == ' ' || c == ';' || c == '\r'; }),
                charset.end());
  std::string po = "that.po";
  if (!charset.empty() && strcasecmp(charset.c_str(), "UTF-8") != 0) {
    const Result converted = host("msgconv", {"-t", "UTF-8", "that.po", "-o", "utf8.po"});
    ASSERT_EQ(converted.status, 0) << converted.err;
    po = "utf8.po";
    entries = entries_of(test_support::read_file(folder / po));
  }

  // 2. and 3. Adopted as the original, imported unchanged as the
  // translation, both built.
  const Result adopted =
      in_folder(test_support::po_program(),
                {"adopt", po, "--target", "en.tbl", "-o", "en.txt", "--names", "en.names"});
  if (adopted.status == 1 &&
      adopted.err.find("more than the 16381 a table holds") != std::string::npos) {
    ++tally->too_many_strings;
    return;
  }
  ASSERT_EQ(adopted.status, 0) << adopted.err;
  const Result imported =
      in_folder(test_support::po_program(), {"import", "--reference", "en.txt", po, "--names",
                                             "en.names", "--target", "xx.tbl", "-o", "xx.txt"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  for (const char* table : {"en", "xx"}) {
    test_support::write_file(folder / (std::string(table) + ".tbl"), "");
    const Result built = in_folder(test_support::textbale_program(), {std::string(table) + ".txt"});
    ASSERT_EQ(built.status, 0) << table << ": " << built.err;
  }
  const std::string en_source = test_support::read_file(folder / "en.txt");
  const bool escaped =
      en_source.substr(0, en_source.find_first_of("\r\n")).find("po-escapes") != std::string::npos;
  // Where the header's rule does not read, the import takes the usual
  // rule of its Language, where glibc takes n != 1: their plurals are
  // compared only where the two agree.
  const bool rule_read_otherwise =
      imported.err.find("the plurals take the usual rule of ") != std::string::npos;
  const bool rule_replaced = imported.err.find("the plurals take ") != std::string::npos;

  // The names file says which strings each entry's are.
  std::vector<const PoEntry*> live;
  bool any_plural = false;
  for (const PoEntry& entry : entries) {
    if (entry.id.empty() && !entry.has_context) continue;
    live.push_back(&entry);
    any_plural = any_plural || entry.plural;
  }
  const std::vector<NamedString> names = names_of(test_support::read_file(folder / "en.names"));
  ASSERT_EQ(names.size(), live.size() + (any_plural ? 1 : 0));
  for (std::size_t e = 0; e < live.size(); ++e) {
    ASSERT_EQ(names[e].plural, live[e]->plural) << live[e]->id;
    ASSERT_EQ(names[e].has_context, live[e]->has_context) << live[e]->id;
    ASSERT_EQ(names[e].context, live[e]->context) << live[e]->id;
  }
  string_table::PluralRule en_rule{};
  string_table::PluralRule xx_rule{};
  bool xx_rule_taken = false;
  std::int32_t rule_index = -1;
  if (any_plural) {
    ASSERT_TRUE(names.back().rule);
    rule_index = names.back().index;
    const std::vector<std::string> en =
        test_support::strings_of(test_support::read_file(folder / "en.tbl"));
    const std::vector<std::string> xx =
        test_support::strings_of(test_support::read_file(folder / "xx.tbl"));
    ASSERT_GT(en.size(), static_cast<std::size_t>(rule_index));
    ASSERT_GT(xx.size(), static_cast<std::size_t>(rule_index));
    string_table::TableRuleProblem problem;
    ASSERT_TRUE(string_table::take_table_plural_rule(
        en[static_cast<std::size_t>(rule_index)].data(),
        en[static_cast<std::size_t>(rule_index)].size(), string_table::TableRuleRole::kOriginal,
        &en_rule, &problem));
    // The plurals follow the header's rule where the import read it, and
    // none where a table cannot take it, whatever rule string the import
    // writes in its place; else the rule the import took instead.
    const std::string rule =
        rule_replaced ? xx[static_cast<std::size_t>(rule_index)] : rule_as_gettext_reads(header);
    xx_rule_taken = string_table::take_table_plural_rule(
        rule.data(), rule.size(), string_table::TableRuleRole::kTranslation, &xx_rule, &problem);
  }

  // 4. Each entry through the catalog and through glibc, on the .mo
  // installed as language xx, as the table is.
  auto opened = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(folder.string().c_str(), "{lang}.tbl", "xx", "en", nullptr,
                                         0, opened.get(), &error))
      << error.what;
  if (any_plural) {
    ASSERT_TRUE(string_table::catalog_use_plural_rule(opened.get(), rule_index));
  }
  const std::string domain = "adopted-" + std::to_string(number);
  const std::filesystem::path messages = folder / "locale" / "xx" / "LC_MESSAGES";
  std::filesystem::create_directories(messages);
  std::filesystem::copy_file(catalog, messages / (domain + ".mo"));
  bindtextdomain(domain.c_str(), (folder / "locale").string().c_str());
  bind_textdomain_codeset(domain.c_str(), "UTF-8");
  setenv("LANGUAGE", "xx", 1);
  // glibc keeps what it found before a change of LANGUAGE unless told.
  ++_nl_msg_cat_cntr;
  {
    // glibc reads the .mo and its rule at the domain's first lookup.
    const GlibcLookups glibc;
    (void)dgettext(domain.c_str(), "");
  }

  long disagreements = 0;
  const std::vector<std::uint64_t> counts = counts_looked_up();
  const auto hold = [&](const PoEntry& entry, const std::string& count, std::string_view ours,
                        const std::string& expected, const std::string& theirs, long* cause) {
    ++tally->lookups;
    if (ours == expected) {
      if (cause != nullptr && expected != theirs) ++*cause;
      return;
    }
    ++tally->disagreements;
    if (++disagreements > kToldDisagreements) return;
    ADD_FAILURE() << catalog << ": "
                  << (entry.has_context ? "msgctxt " + shown(entry.context) + " " : "") << "msgid "
                  << shown(entry.id) << count << "\n  the catalog gives " << shown(ours)
                  << "\n  expected          " << shown(expected) << "\n  glibc gives       "
                  << shown(theirs);
  };
  // A translation of more bytes than a string holds, or, in a plain
  // original, with a line break inside, takes the fallback, with a
  // warning at its line.
  const auto fits = [escaped](const std::string& text) {
    return text.size() <= 16381 && (escaped || plain_line_holds(text));
  };
  const auto holds_line_break = [](const std::string& text) {
    return text.find('\n') < text.size() - 1;
  };
  for (std::size_t e = 0; e < live.size(); ++e) {
    const PoEntry& entry = *live[e];
    const std::int32_t index = names[e].index;
    ++tally->entries;
    if (entry.has_context) ++tally->contexts;
    if (entry.plural) ++tally->plurals;
    if (holds_line_break(entry.id) || (entry.plural && holds_line_break(entry.plural_id))) {
      ++tally->line_breaks;
    }
    const bool macros = names_macros(entry.id) || (entry.plural && names_macros(entry.plural_id));
    if (macros) ++tally->macros;
    bool failed = false;
    const std::string id = expanded(entry.id);
    // glibc has no dpgettext: pgettext's key is the context, an EOT and
    // the msgid.
    const std::string key =
        in_charset((entry.has_context ? entry.context + "\004" : "") + id, charset, &failed);
    ASSERT_FALSE(failed) << "the key does not convert to " << charset << ": " << entry.id;
    if (key != (entry.has_context ? entry.context + "\004" : "") + id) ++tally->converted_keys;
    if (!entry.plural) {
      const char* got = dgettext(domain.c_str(), key.c_str());
      const bool translated = got != key.c_str();
      if (!translated) ++tally->untranslated;
      const std::string theirs = translated ? got : id;
      const std::string& translation = entry.forms.at(0);
      long* cause = nullptr;
      std::string expected = theirs;
      if (translated && translation.size() > 16381) {
        cause = &tally->too_long;
        expected = id;
      } else if (translated && !fits(translation)) {
        cause = &tally->plain_line_break;
        expected = id;
      }
      hold(entry, "", expanded(string_table::catalog_string(*opened, index)), expected, theirs,
           cause);
      continue;
    }
    const std::string plural_id = expanded(entry.plural_id);
    const std::string plural_key = in_charset(plural_id, charset, &failed);
    ASSERT_FALSE(failed) << "the plural does not convert to " << charset << ": " << entry.id;
    // A plural that the table cannot give whole comes whole from the
    // original, by the original's rule, where glibc gives what its form
    // holds.
    bool whole = xx_rule_taken && entry.forms.size() >= xx_rule.nplurals;
    for (std::size_t f = 0; whole && f < xx_rule.nplurals; ++f) {
      whole = !entry.forms[f].empty() && fits(entry.forms[f]);
    }
    bool untranslated = false;
    for (const std::uint64_t n : counts) {
      const char* got =
          dngettext(domain.c_str(), key.c_str(), plural_key.c_str(), static_cast<unsigned long>(n));
      const bool translated = got != key.c_str() && got != plural_key.c_str();
      untranslated = untranslated || !translated;
      const std::string theirs = translated ? got : got == key.c_str() ? id : plural_id;
      const std::string ours = expanded(string_table::catalog_plural(*opened, index, n));
      // Where the two rules agree on n, the plural is compared as any other.
      if (rule_read_otherwise &&
          !(xx_rule_taken && string_table::plural_form(xx_rule, n) == (n != 1 ? 1 : 0))) {
        ++tally->lookups;
        if (ours != theirs) ++tally->rule_read_otherwise;
        continue;
      }
      const std::string original = string_table::plural_form(en_rule, n) == 0 ? id : plural_id;
      const std::string at = " n=" + std::to_string(n);
      if (!xx_rule_taken) {
        hold(entry, at, ours, original, theirs, &tally->rule_refused);
      } else if (!whole || !translated) {
        hold(entry, at, ours, original, theirs, &tally->plural_incomplete);
      } else {
        hold(entry, at, ours, theirs, theirs, nullptr);
      }
    }
    if (untranslated) ++tally->untranslated;
  }
  unsetenv("LANGUAGE");
  string_table::close_catalog(opened.get());
  ++tally->catalogs;
}
#endif

// Each catalog of a sample of this machine's (every one with
// TEXTBALE_ALL_CATALOGS set), written back as PO by msgunfmt and taken
// over by adopt and import, gives through the catalog what glibc's
// dgettext, pgettext's key and dngettext give from the .mo installed as
// the same language: each plain entry, each entry of a context, and each
// plural at every count to 30 and at the edges of 32 and 64 bits. Where
// the tools intend to differ, the catalog must give what they say it
// gives, and the difference is counted by its cause:
// - a translation longer than a string (16,381 bytes), or one holding a
//   line break in a plain original (which adopt never writes), takes the
//   original, with the import's warning;
// - a plural with a form empty or missing, and the plurals of a rule the
//   catalog refuses (more than six forms, or a count it gives no form),
//   come from the original by its rule, where glibc gives what the .mo
//   holds; every count looked up is one a rule is checked at, so a rule
//   the catalog takes gives each a form;
// - a header whose rule does not read makes the import take the usual
//   rule of its Language where glibc takes n != 1: their plurals are
//   compared at the counts where the two rules agree, and counted at the
//   others;
// - a catalog whose header names no charset and whose bytes are no UTF-8
//   is counted and passed: msgunfmt drops the bytes it cannot read, so
//   the PO file taken over is not the catalog.
TEST_F(AdoptedCatalogs, GiveWhatGlibcGivesFromTheirCatalogs) {
  if (test_support::windows_programs()) GTEST_SKIP() << "the catalogs are this system's";
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's gettext is the reference";
#else
  if (host("msgunfmt", {"--version"}).status != 0) GTEST_SKIP() << "gettext's msgunfmt is missing";
  const std::vector<std::string> catalogs = catalogs_to_adopt();
  if (catalogs.empty()) GTEST_SKIP() << "this machine has no catalogs";
  const MessagesLocale locale;
  Tally tally;
  int number = 0;
  for (const std::string& catalog : catalogs) {
    SCOPED_TRACE(catalog);
    adopt_one(catalog, nullptr, number++, &tally);
    // The catalog's files are not needed again.
    std::filesystem::remove_all(dir_ / ("catalog-" + std::to_string(number - 1)));
  }
  const struct {
    const char* name;
    long value;
  } numbers[] = {
      {"catalogs", tally.catalogs},
      {"entries", tally.entries},
      {"contexts", tally.contexts},
      {"plurals", tally.plurals},
      {"line breaks", tally.line_breaks},
      {"macros", tally.macros},
      {"keys converted", tally.converted_keys},
      {"untranslated", tally.untranslated},
      {"lookups", tally.lookups},
      {"disagreements", tally.disagreements},
      {"refused as too many strings", tally.too_many_strings},
      {"no messages", tally.no_messages},
      {"not written back whole", tally.not_written_back},
      {"too long", tally.too_long},
      {"line break in a plain original", tally.plain_line_break},
      {"plural incomplete", tally.plural_incomplete},
      {"rule refused", tally.rule_refused},
      {"rule read otherwise", tally.rule_read_otherwise},
  };
  for (const auto& number_of : numbers) {
    RecordProperty(number_of.name, std::to_string(number_of.value));
  }
  EXPECT_GT(tally.catalogs, 0);
#endif
}

// A catalog made by hand of every kind of entry that real catalogs hold
// too rarely to count on, under the header's Plural-Forms: a context, a
// fuzzy and an untranslated entry, a translation with a line break inside
// where no msgid holds one (which the adopted original, in escapes,
// carries), a plural whole, one with a form left empty,
// and one of an <inttypes.h> macro.
std::string made_catalog(const std::string& plural_forms, unsigned forms) {
  std::string po =
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Language: ru\\n\"\n\"Plural-Forms: " +
      plural_forms +
      "\\n\"\n\n"
      "msgid \"Open\"\nmsgstr \"\xd0\x9e\xd1\x82\xd0\xba\xd1\x80\xd1\x8b\xd1\x82\xd1\x8c\"\n\n"
      "msgctxt \"menu|File\"\nmsgid \"Open\"\nmsgstr \"Open file\"\n\n"
      "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Close it\"\n\n"
      "msgid \"Quit\"\nmsgstr \"\"\n\n"
      "msgid \"One line\"\nmsgstr \"Two\\nlines\"\n\n";
  const auto plural = [&po, forms](const std::string& flag, const std::string& id,
                                   const std::string& plural_id, unsigned empty) {
    po += flag + "msgid \"" + id + "\"\nmsgid_plural \"" + plural_id + "\"\n";
    for (unsigned k = 0; k < forms; ++k) {
      po += "msgstr[" + std::to_string(k) + "] \"" +
            (k == empty ? "" : "form " + std::to_string(k) + " of " + id) + "\"\n";
    }
    po += "\n";
  };
  plural("#, c-format\n", "%d file", "%d files", forms);
  plural("#, c-format\n", "%d folder", "%d folders", 1);
  plural("#, c-format\n", "%<PRIu64> byte", "%<PRIu64> bytes", forms);
  return po;
}

// The differences that the tools intend show where they are meant to, and
// are counted by their cause: each cause of the run over real catalogs,
// held here on catalogs made for it, under rules the catalog takes, one it
// refuses and one of a header that glibc does not read.
TEST_F(AdoptedCatalogs, CountWhatTheyIntendToGiveOtherwise) {
  if (test_support::windows_programs()) GTEST_SKIP() << "glibc is this system's";
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's gettext is the reference";
#else
  if (host("msgfmt", {"--version"}).status != 0) GTEST_SKIP() << "gettext's msgfmt is missing";
  const struct {
    const char* plural_forms;
    unsigned forms;
    long plain_line_break;
    long plural_incomplete;
    long rule_refused;
    long rule_read_otherwise;
  } cases[] = {
      // Russian's three forms: the folder, its form 1 empty, comes from
      // the original at every count.
      {test_support::kRussianRule, 3, 0, 37, 0, 0},
      // Seven forms, more than a plural's six slots.
      {"nplurals=7; plural=n%7;", 7, 0, 0, 111, 0},
      // A blank before an =: glibc takes n != 1, the import Russian's
      // usual rule; the two agree at 1 to 4 and 22 to 24 alone, where the
      // folder is compared, and come from the original.
      {"nplurals = 3; plural = n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
       "n%100>=20) ? 1 : 2;",
       3, 0, 7, 0, 90},
  };
  const MessagesLocale locale;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plural_forms);
    const std::string po = made_catalog(c.plural_forms, c.forms);
    Tally tally;
    adopt_one("", &po, number++, &tally);
    EXPECT_EQ(tally.catalogs, 1);
    EXPECT_EQ(tally.disagreements, 0);
    EXPECT_EQ(tally.entries, 8);
    EXPECT_EQ(tally.contexts, 1);
    EXPECT_EQ(tally.plurals, 3);
    EXPECT_EQ(tally.macros, 1);
    EXPECT_EQ(tally.untranslated, 2);
    EXPECT_EQ(tally.plain_line_break, c.plain_line_break);
    EXPECT_EQ(tally.plural_incomplete, c.plural_incomplete);
    EXPECT_EQ(tally.rule_refused, c.rule_refused);
    EXPECT_EQ(tally.rule_read_otherwise, c.rule_read_otherwise);
  }
#endif
}

}  // namespace
