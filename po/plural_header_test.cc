// End-to-end tests of a PO header's Plural-Forms as gettext's tools read
// it: import takes the rule that glibc's ngettext finds in each way of
// writing the header, and warns of one that msgfmt -c refuses, where
// ngettext takes its own; export writes a header that msgfmt -c takes,
// whatever blanks the table's rule string has.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <libintl.h>
#include <locale.h>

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

#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"

namespace {

using test_support::Result;
using test_support::source_of;

// The counts whose forms are compared.
constexpr std::uint64_t kLastCount = 200;

// An original of one plural and its rule, its names, and PO files of that
// plural translated in three forms under a header's Plural-Forms.
class PluralHeader : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.txt",
          source_of("en.tbl", {"one", "many", "", "", "", "", test_support::kGermanicRule}));
    write("en.names", "msg[plural]\nrule[plural-rule]\n");
  }

  static std::string po_file(const std::string& plural_forms) {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Plural-Forms: " +
           plural_forms +
           "\\n\"\n\nmsgctxt \"msg\"\nmsgid \"one\"\nmsgid_plural \"many\"\n"
           "msgstr[0] \"a\"\nmsgstr[1] \"b\"\nmsgstr[2] \"c\"\n";
  }

  // Whether this system has gettext's msgfmt and glibc's ngettext, which
  // the header is held against.
  bool has_gettext() const {
#if defined(__GLIBC__)
    return !test_support::windows_programs() && host("msgfmt", {"--version"}).status == 0;
#else
    return false;
#endif
  }

  // The forms that ngettext gives for 0 to kLastCount from the catalog
  // that msgfmt makes of the PO file po, as domain, one word a count.
  std::string ngettext_forms(const std::string& po, const std::string& domain) {
    std::string forms;
#if defined(__GLIBC__)
    const std::string messages = "mo-" + domain + "/xx/LC_MESSAGES";
    std::filesystem::create_directories(path(messages));
    const Result made = host("msgfmt", {"-o", messages + "/" + domain + ".mo", po});
    EXPECT_EQ(made.status, 0) << made.err;
    // LANGUAGE counts where the locale is not C; C.UTF-8 is no C to glibc.
    const char* before = setlocale(LC_ALL, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    setlocale(LC_ALL, "C.UTF-8");
    bindtextdomain(domain.c_str(), path("mo-" + domain).c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    setenv("LANGUAGE", "xx", 1);
    // glibc keeps what it found before a change of LANGUAGE unless told.
    ++_nl_msg_cat_cntr;
#if defined(TEXTBALE_LEAKS_CHECKED)
    // glibc's reader of plural rules drops what it built of a rule it
    // refuses: its leak, not ours.
    __lsan_disable();
#endif
    for (std::uint64_t n = 0; n <= kLastCount; ++n) {
      if (n > 0) forms += ' ';
      forms += dngettext(domain.c_str(), "msg\004one", "many", static_cast<unsigned long>(n));
    }
#if defined(TEXTBALE_LEAKS_CHECKED)
    __lsan_enable();
#endif
    unsetenv("LANGUAGE");
    setlocale(LC_ALL, saved.c_str());
#else
    (void)po;
    (void)domain;
#endif
    return forms;
  }

  // The forms that the catalog gives for the same counts from the table
  // of the translation source xx.txt, with the original's below it.
  std::string catalog_forms() {
    write("en.tbl", "");
    write("xx.tbl", "");
    EXPECT_EQ(test_support::run_program(test_support::textbale_program(), {"en.txt"}, dir_).status,
              0);
    EXPECT_EQ(test_support::run_program(test_support::textbale_program(), {"xx.txt"}, dir_).status,
              0);
    auto catalog = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    if (!string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "xx", "en", nullptr, 0,
                                    catalog.get(), &error)) {
      ADD_FAILURE() << error.what;
      return "";
    }
    string_table::catalog_use_plural_rule(catalog.get(), 6);
    std::string forms;
    for (std::uint64_t n = 0; n <= kLastCount; ++n) {
      if (n > 0) forms += ' ';
      forms += string_table::catalog_plural(*catalog, 0, n);
    }
    string_table::close_catalog(catalog.get());
    return forms;
  }

  Result import(const std::string& po_name) {
    return po({"import", "--reference", "en.txt", "--names", "en.names", po_name, "--target",
               "xx.tbl", "-o", "xx.txt"});
  }
};

// A domain of its own for each catalog, which glibc keeps once loaded.
std::string domain_of(char test, int k) {
  std::string domain(1, test);
  domain += std::to_string(k);
  return domain;
}

// The line of err that the header's line 1 begins, "" for none.
std::string header_warning(const std::string& err) {
  const std::string at = "x.po:1: warning: ";
  const std::size_t start = err.find(at);
  if (start == std::string::npos) return "";
  return err.substr(start + at.size(), err.find('\n', start) - start - at.size());
}

// Each way of writing the header: the fields in either order, inside
// longer words, the expression ended by its ';' whatever follows, or by
// the line's end, the number with blanks before it or letters behind it.
// Where ngettext finds the rule, msgfmt -c takes the header and the import
// takes the rule, written in the form a table reads; where it does not
// (a blank before a field's '=', a field or its number missing, an
// expression that does not read), msgfmt -c refuses the header and the
// import warns of it at its line and takes gettext's rule, which ngettext
// takes too. Either way the catalog gives every count the form that
// ngettext gives.
TEST_F(PluralHeader, TakesTheRuleNgettextFindsInEachFormOfTheHeader) {
  struct Case {
    std::string plural_forms;
    bool accepted;     // by msgfmt -c
    std::string rule;  // the table's rule string, where accepted, or the warning's reason
  };
  const Case cases[] = {
      {"nplurals=3; plural=n%3;", true, "nplurals=3; plural=n%3;"},
      {"plural=n%3; nplurals=3;", true, "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=n%3;;", true, "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=n%3; extra", true, "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=n%3", true, "nplurals=3; plural=n%3"},
      {"nplurals=3;plural=n%3;", true, "nplurals=3;plural=n%3;"},
      {"nplurals=3 plural=n%3", true, "nplurals=3; plural=n%3;"},
      {"nplurals= 3; plural= n%3 ;", true, "nplurals= 3; plural= n%3 ;"},
      {"nplurals=03x; plural=n%3;", true, "nplurals=03; plural=n%3;"},
      {"xnplurals=3; xplural=n%3;", true, "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=n%3; nplurals=2", true, "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural = n%3;", false,
       "a blank before the = of plural, which msgfmt -c refuses and ngettext ignores, at its "
       "byte 13"},
      {"nplurals =3; plural=n%3;", false,
       "a blank before the = of nplurals, which msgfmt -c refuses and ngettext ignores, at its "
       "byte 1"},
      {"plural=n%3;", false, "nplurals= expected, at its byte 1"},
      {"nplurals=3;", false, "plural= expected, at its byte 1"},
      {"nplurals=; plural=n%3;", false, "a number expected after nplurals=, at its byte 10"},
      {"nplurals=INTEGER; plural=EXPRESSION;", false,
       "a number expected after nplurals=, at its byte 10"},
      {"nplurals=3; plural=n%3 extra;", false, "an operator expected, at its byte 24"},
      {"plural=n%3 extra; nplurals=3;", false, "an operator expected, at its byte 12"},
      {"nplurals=3; plural=;", false, "the rule ends where an operand is expected, at its byte 20"},
  };
  const bool gettext = has_gettext();
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plural_forms);
    write("x.po", po_file(c.plural_forms));
    if (gettext) {
      EXPECT_EQ(host("msgfmt", {"-c", "-o", "c.mo", "x.po"}).status == 0, c.accepted);
    }
    const Result imported = import("x.po");
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string rule = c.accepted ? c.rule : test_support::kGermanicRule;
    EXPECT_EQ(test_support::read_file(path("xx.txt")),
              source_of("xx.tbl", {"a", "b", c.accepted ? "c" : "", "", "", "", rule}));
    if (c.accepted) {
      EXPECT_EQ(imported.err, "");
    } else {
      EXPECT_EQ(header_warning(imported.err),
                "the header's rule cannot be read: " + c.rule +
                    "; the plurals take gettext's rule, nplurals=2; plural=(n != 1);");
    }
    if (gettext) {
      EXPECT_EQ(catalog_forms(), ngettext_forms("x.po", domain_of('h', k++)));
    }
  }
  if (!gettext) GTEST_SKIP() << "held against gettext's msgfmt and glibc's ngettext";
}

// A rule string that a table reads but that gettext would not find in a
// header, blanks before an '=', goes out as gettext reads it; one that
// gettext reads goes out as it stands. msgfmt -c takes the header, and
// ngettext gives from it the forms that the catalog gives from the table.
TEST_F(PluralHeader, ExportsAHeaderMsgfmtTakes) {
  const struct {
    std::string rule;
    std::string header;
  } cases[] = {
      {"nplurals = 3; plural = n%3;", "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural\t=n%3 ;", "nplurals=3; plural=n%3;"},
      {"nplurals =3;plural=n%3", "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;"},
      {"nplurals=3;plural= n%3", "nplurals=3;plural= n%3"},
  };
  const bool gettext = has_gettext();
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    write("xx.txt", source_of("xx.tbl", {"a", "b", "c", "", "", "", c.rule}));
    const Result exported =
        po({"export", "--names", "en.names", "--reference", "en.txt", "xx.txt", "-o", "x.po"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const std::string po = read("x.po");
    EXPECT_NE(po.find("\"Plural-Forms: " + c.header + "\\n\"\n"), std::string::npos) << po;
    if (!gettext) continue;
    const Result checked = host("msgfmt", {"-c", "-o", "c.mo", "x.po"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(catalog_forms(), ngettext_forms("x.po", domain_of('e', k++)));
    // The header read back gives the same rule.
    const Result back = import("x.po");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(read("xx.txt"), source_of("xx.tbl", {"a", "b", "c", "", "", "", c.header}));
  }
  if (!gettext) GTEST_SKIP() << "held against gettext's msgfmt and glibc's ngettext";
}

}  // namespace
