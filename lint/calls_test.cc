// textbale-lint --calls held against xgettext, which finds the calls of
// the same tree of C and C++ files, and against originals that lack some
// of their strings.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lint/calls.h"
#include "lint/calls_scan.h"
#include "test_support/gettext_catalogs.h"
#include "test_support/process.h"

namespace {

using test_support::Result;

// A tree of a gettext program: literals joined across lines and in a
// spliced macro, the keywords inside macros, comments, strings and
// characters that look like calls, contexts, plurals, PRIu64, escapes, a
// raw string and a digit separator of C++.
const char kMainC[] =
    "/* main: a program that calls gettext. */\n"
    "#include <inttypes.h>\n"
    "#include <libintl.h>\n"
    "#define _(text) gettext(text)\n"
    "#define N_(text) text\n"
    "#define GREETING _(\"Hello from a macro\")\n"
    "#define SHOW(x) puts(_(x))\n"
    "\n"
    "static const char* const colours[] = {N_(\"red\"), N_(\"green\"),\n"
    "                                      N_(\"blue\")};\n"
    "\n"
    "int main(int argc, char** argv) {\n"
    "  uint64_t n = 3;\n"
    "  /* _(\"a comment that looks like a call\") */\n"
    "  // pgettext(\"ctx\", \"a line comment\")\n"
    "  const char* decoy = \"_(\\\"a string that looks like a call\\\")\";\n"
    "  char quote = '\"';\n"
    "  printf(_(\"Hello, \"\n"
    "           \"%s!\\n\"), argv[0]);\n"
    "  printf(ngettext(\"%\" PRIu64 \" file\\n\",\n"
    "                  \"%\" PRIu64 \" files\\n\", n), n);\n"
    "  puts(pgettext(\"menu\", \"Open\"));\n"
    "  puts(pgettext(\"door\",\n"
    "                \"Open\"));\n"
    "  puts(_(\"Open\"));\n"
    "  puts(dgettext(\"hello\", \"Goodbye.\"));\n"
    "  printf(npgettext(\"status\", \"%d error\", \"%d errors\", argc), argc);\n"
    "  puts(GREETING);\n"
    "  puts(_(\"Tab\\there, \\\"quoted\\\", back\\\\slash\"));\n"
    "  puts(_(\"caf\\303\\251 \\x41\"));\n"
    "  SHOW(\"not a literal of a call\");\n"
    "  return 0;\n"
    "}\n";

const char kUiCc[] =
    "// ui: the C++ side, with raw strings and a context.\n"
    "#include <cinttypes>\n"
    "const char* title() { return pgettext(\"window\", R\"(The \"main\" window)\"); }\n"
    "const char* help() {\n"
    "  return _(R\"(Usage:\n"
    "  ui [FILE])\");\n"
    "}\n"
    "const char* size(std::uint64_t bytes) {\n"
    "  return dcngettext(\"ui\", \"%\" PRIu64 \" byte\", \"%\" PRIu64 \" bytes\", bytes, "
    "LC_MESSAGES);\n"
    "}\n"
    "const char* noted() { return gettext_noop(\"Saved\"); }\n"
    "int digits = 1'000; const char* after() { return _(\"after digits\"); }\n"
    "const char* red() { return _(\"red\"); }\n";

const char kMacrosH[] =
    "#define ERROR_TEXT dcgettext(NULL, \"Something went \" \\\n"
    "  \"wrong\", LC_MESSAGES)\n";

// One found call: FILE:LINE, then its context (or -), msgid and plural (or -).
using Key = std::string;

std::string key_of(const std::string& reference, const std::string* context,
                   const std::string& msgid, const std::string* plural) {
  return reference + "|" + (context ? "\"" + *context + "\"" : "-") + "|" + msgid + "|" +
         (plural ? *plural : "-");
}

struct PotEntry {
  std::vector<std::string> references;
  bool has_context = false;
  std::string context;
  std::string msgid;
  bool plural = false;
  std::string msgid_plural;
  std::string block;  // as the file writes it
};

// The entries of a template that xgettext wrote, the header left out.
std::vector<PotEntry> pot_entries(const std::string& pot) {
  std::vector<PotEntry> entries;
  std::size_t start = 0;
  while (start < pot.size()) {
    std::size_t end = pot.find("\n\n", start);
    if (end == std::string::npos) end = pot.size();
    PotEntry entry;
    entry.block = pot.substr(start, end - start);
    std::istringstream lines(entry.block);
    std::string line;
    std::string* field = nullptr;
    while (std::getline(lines, line)) {
      if (line.rfind("#: ", 0) == 0) {
        std::istringstream references(line.substr(3));
        std::string reference;
        while (references >> reference) entry.references.push_back(reference);
        continue;
      }
      const std::size_t quote = line.find('"');
      if (quote == std::string::npos) continue;
      const std::string keyword = line.substr(0, quote);
      if (keyword == "msgctxt ") {
        entry.has_context = true;
        field = &entry.context;
      } else if (keyword == "msgid ") {
        field = &entry.msgid;
      } else if (keyword == "msgid_plural ") {
        entry.plural = true;
        field = &entry.msgid_plural;
      } else if (keyword != "") {
        field = nullptr;
      }
      if (field != nullptr) *field += test_support::unescaped(line.substr(quote));
    }
    if (!entry.msgid.empty()) entries.push_back(entry);
    start = end + 2;
  }
  return entries;
}

std::multiset<Key> keys_of(const std::vector<PotEntry>& entries) {
  std::multiset<Key> keys;
  for (const PotEntry& entry : entries) {
    for (const std::string& reference : entry.references) {
      keys.insert(key_of(reference, entry.has_context ? &entry.context : nullptr, entry.msgid,
                         entry.plural ? &entry.msgid_plural : nullptr));
    }
  }
  return keys;
}

struct Scanned {
  std::string file;
  std::multiset<Key>* keys;
};

void take_call(void* caller, const lint::Call& call) {
  const Scanned& scanned = *static_cast<Scanned*>(caller);
  const auto text = [&](int role) {
    const lint::CallText& t = call.texts[role];
    return std::string(t.bytes, t.length);
  };
  const std::string context = text(lint::kContextRole);
  const std::string plural = text(lint::kPluralRole);
  scanned.keys->insert(key_of(scanned.file + ":" + std::to_string(call.line),
                              call.texts[lint::kContextRole].given ? &context : nullptr,
                              text(lint::kMsgidRole),
                              call.texts[lint::kPluralRole].given ? &plural : nullptr));
}

void take_unchecked(void*, long line, const char*) { ADD_FAILURE() << "unchecked at " << line; }

// The calls the lint's reading finds in a file, as keys.
void scan_file(const std::string& name, const std::string& bytes, std::multiset<Key>* keys) {
  auto scan = std::make_unique<lint::Scan>();
  Scanned scanned{name, keys};
  lint::start_scan(scan.get(), lint::is_cplusplus_file(name.c_str()), take_call, take_unchecked,
                   &scanned);
  lint::scan_bytes(scan.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  lint::end_scan(scan.get());
}

// The FILE:LINE of each finding the lint wrote, which must all be
// call-text errors.
std::multiset<std::string> finding_places(const std::string& out) {
  std::multiset<std::string> places;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_NE(line.find(" error: "), std::string::npos) << line;
    EXPECT_TRUE(line.size() > 12 && line.compare(line.size() - 12, 12, " [call-text]") == 0)
        << line;
    const std::size_t colon = line.find(':', line.find(':') + 1);
    places.insert(line.substr(0, colon));
  }
  return places;
}

class LintCalls : public test_support::TempDirTest {
 protected:
  void write_tree() {
    std::filesystem::create_directories(path("src/inc"));
    write("src/main.c", kMainC);
    write("src/ui.cc", kUiCc);
    write("src/inc/macros.h", kMacrosH);
  }
  Result xgettext(const std::string& output) {
    return host("xgettext", {"-k_", "-kN_", "--from-code=UTF-8", "-o", output, "src/main.c",
                             "src/ui.cc", "src/inc/macros.h"});
  }
  Result lint_calls(const std::vector<std::string>& front) {
    std::vector<std::string> args = front;
    for (const char* file : {"src/main.c", "src/ui.cc", "src/inc/macros.h"}) args.push_back(file);
    return lint(args);
  }
};

TEST_F(LintCalls, FindsTheCallsXgettextFinds) {
  write_tree();
  ASSERT_EQ(xgettext("messages.pot").status, 0);
  const std::vector<PotEntry> entries = pot_entries(read("messages.pot"));
  std::multiset<Key> found;
  scan_file("src/main.c", kMainC, &found);
  scan_file("src/ui.cc", kUiCc, &found);
  scan_file("src/inc/macros.h", kMacrosH, &found);
  EXPECT_EQ(found, keys_of(entries));
  // The tree holds what it is meant to.
  EXPECT_EQ(found.count("src/main.c:20|-|%<PRIu64> file\n|%<PRIu64> files\n"), 1u);
  EXPECT_EQ(found.count("src/main.c:24|\"door\"|Open|-"), 1u);
  EXPECT_EQ(found.count("src/ui.cc:5|-|Usage:\n  ui [FILE]|-"), 1u);
  EXPECT_EQ(found.count("src/inc/macros.h:1|-|Something went wrong|-"), 1u);
  EXPECT_EQ(found.size(), 20u);
  // The lint itself, against an original of no strings, reports each of them.
  write("empty.txt", "en.tbl\r\n0\r\n");
  std::multiset<std::string> references;
  for (const PotEntry& entry : entries) {
    references.insert(entry.references.begin(), entry.references.end());
  }
  const Result result = lint_calls({"--calls", "empty.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(finding_places(result.out), references);
}

// The original adopted from xgettext's template has every call's text; one
// adopted from a template that lacks some entries has all but theirs, and
// the lint reports exactly the calls of those.
TEST_F(LintCalls, ReportsExactlyTheCallsAnOriginalLacks) {
  write_tree();
  ASSERT_EQ(xgettext("messages.pot").status, 0);
  const std::string pot = read("messages.pot");
  Result adopted =
      po({"adopt", "messages.pot", "--target", "en.tbl", "-o", "en.txt", "--names", "en.names"});
  ASSERT_EQ(adopted.status, 0) << adopted.err;
  Result result = lint_calls({"--names", "en.names", "--calls", "en.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");

  const std::vector<PotEntry> entries = pot_entries(pot);
  const std::string dropped_ids[] = {
      "Open",    "%<PRIu64> file\n",    "Tab\there, \"quoted\", back\\slash",
      "red",     "The \"main\" window", "Something went wrong",
      "%d error"};
  std::string lacking = pot.substr(0, pot.find("\n\n") + 2);
  std::multiset<std::string> expected;
  for (const PotEntry& entry : entries) {
    const bool drop = std::find(std::begin(dropped_ids), std::end(dropped_ids), entry.msgid) !=
                          std::end(dropped_ids) &&
                      !(entry.msgid == "Open" && entry.context != "door");
    if (!drop) {
      lacking += entry.block + "\n\n";
      continue;
    }
    for (const std::string& reference : entry.references) expected.insert(reference);
  }
  ASSERT_EQ(expected.size(), 8u);
  write("lacking.pot", lacking);
  adopted =
      po({"adopt", "lacking.pot", "--target", "en.tbl", "-o", "en.txt", "--names", "en.names"});
  ASSERT_EQ(adopted.status, 0) << adopted.err;
  result = lint_calls({"--names", "en.names", "--calls", "en.txt"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(finding_places(result.out), expected) << result.out;
  EXPECT_NE(result.out.find("src/main.c:24: error: pgettext() is called with \"Open\" in the "
                            "context \"door\", which is no string of en.txt: no translation is "
                            "found for it [call-text]\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("src/main.c:20: error: ngettext() is called with \"%<PRIu64> "
                            "file\\n\" and \"%<PRIu64> files\\n\", which is no plural of en.txt: "
                            "no translation is found for it [call-text]\n"),
            std::string::npos)
      << result.out;
}

}  // namespace

namespace {

// How a call matches the strings of an original: by its text as the
// original holds it, plain or in escapes; by its context, where the names
// file gives contexts; a plural by the singular and plural of a
// NAME[plural], whose singular a call of one text finds too, as gettext
// finds a plural's entry by its msgid.
TEST_F(LintCalls, MatchesTextsContextsAndPluralsAsTheNamesFileGivesThem) {
  const std::string plain = "en.tbl\r\n4\r\nOpen\r\nSave\r\n%<PRIu64> file\r\nTab\there\r\n";
  const std::string lf = "en.tbl\n1\nOpen\n";
  const std::string escaped =
      "en.tbl po-escapes\n10\nOpen\nOpen\n%lu file\n%lu files\n\n\n\n\nnplurals=2; "
      "plural=(n != 1);\nLine\\none\\t\\\"q\\\"\n";
  const char contexts[] =
      "#! gettext-contexts\nmenu_open \"menu\"\nplain_open -\nfile[plural] -\nrule[plural-rule] -\n"
      "line -\n";
  const char no_contexts[] = "menu_open\nplain_open\nfile[plural]\nrule[plural-rule]\nline\n";
  const struct {
    const char* what;
    const std::string* original;
    const char* names;  // or nullptr
    std::string code;
    std::string lines;  // the lines of the calls reported, in order, ":N" each
  } cases[] = {
      {"a plain original's strings, without names", &plain, nullptr,
       "_(\"Open\");\n_(\"Save\");\n_(\"%\" PRIu64 \" file\");\n_(\"Tab\\there\");\n_(\"Opne\");\n"
       "pgettext(\"menu\", \"Open\");\nngettext(\"Open\", \"Save\", n);\n_(\"Open\\n\");\n",
       ":5:6:7:8"},
      {"a string of a line that ends in LF alone keeps it", &lf, nullptr,
       "_(\"Open\\n\");\n_(\"Open\");\n", ":2"},
      {"contexts and plurals of a names file of contexts", &escaped, contexts,
       "pgettext(\"menu\", \"Open\");\n_(\"Open\");\npgettext(\"door\", \"Open\");\n"
       "pgettext(\"\", \"Open\");\nngettext(\"%lu file\", \"%lu files\", n);\n"
       "npgettext(\"menu\", \"%lu file\", \"%lu files\", n);\n_(\"%lu file\");\n"
       "_(\"%lu files\");\nngettext(\"%lu file\", \"%lu filez\", n);\n"
       "_(\"nplurals=2; plural=(n != 1);\");\n_(\"\");\n_(\"Line\\none\\t\\\"q\\\"\");\n",
       ":3:4:6:8:9:10:11"},
      {"a names file without contexts gives no string a context", &escaped, no_contexts,
       "pgettext(\"menu\", \"Open\");\n_(\"Open\");\nngettext(\"%lu file\", \"%lu files\", n);\n",
       ":1"},
      {"without names an original has no plural", &escaped, nullptr,
       "ngettext(\"%lu file\", \"%lu files\", n);\n_(\"%lu files\");\n_(\"\");\n", ":1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("en.txt", *c.original);
    write("a.c", c.code);
    std::vector<std::string> args;
    if (c.names != nullptr) {
      write("en.names", c.names);
      args = {"--names", "en.names"};
    }
    args.insert(args.end(), {"--calls", "en.txt", "a.c"});
    const Result result = lint(args);
    EXPECT_EQ(result.err, "");
    std::string lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) {
      lines += line.substr(3, line.find(':', 4) - 3);
    }
    EXPECT_EQ(lines, c.lines) << result.out;
    EXPECT_EQ(result.status, c.lines.empty() ? 0 : 1);
  }
}

// What a call that matches nothing is told names what would make it
// match, where the original cannot hold it as it stands: without names it
// has no plurals, and without a names file of contexts no contexts.
TEST_F(LintCalls, TellsWhatACallOfAPluralOrAContextLacks) {
  write("en.txt",
        "en.tbl po-escapes\n8\nOpen\n%lu apple\\n\n%lu apples\\n\n\n\n\n\nnplurals=2; "
        "plural=(n != 1);\n");
  const char names[] = "open_label\napple[plural]\nrule[plural-rule]\n";
  const std::string without_names =
      ", as plurals and contexts are known from a names file alone: give --names [call-text]\n";
  const struct {
    const char* what;
    const char* names;  // or nullptr
    const char* code;
    std::string message;
  } cases[] = {
      {"a plural call without names", nullptr,
       "ngettext(\"%lu apple\\n\", \"%lu apples\\n\", n);\n",
       "a.c:1: error: ngettext() is called with \"%lu apple\\n\" and \"%lu apples\\n\", which "
       "is no plural of en.txt: no translation is found for it" +
           without_names},
      {"a plural call of a context without names", nullptr,
       "npgettext(\"fruit\", \"%lu apple\\n\", \"%lu apples\\n\", n);\n",
       "a.c:1: error: npgettext() is called with \"%lu apple\\n\" and \"%lu apples\\n\" in the "
       "context \"fruit\", which is no plural of en.txt: no translation is found for it" +
           without_names},
      {"a plural call that names do not give", names,
       "ngettext(\"%lu apple\\n\", \"%lu apple\\n\", n);\n",
       "a.c:1: error: ngettext() is called with \"%lu apple\\n\" and \"%lu apple\\n\", which "
       "is no plural of en.txt: no translation is found for it [call-text]\n"},
      {"a context that names without contexts do not give", names,
       "pgettext(\"menu\", \"Open\");\n",
       "a.c:1: error: pgettext() is called with \"Open\" in the context \"menu\", which is no "
       "string of en.txt: no translation is found for it, as only a names file of gettext "
       "contexts gives a string a context [call-text]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("a.c", c.code);
    std::vector<std::string> args;
    if (c.names != nullptr) {
      write("en.names", c.names);
      args = {"--names", "en.names"};
    }
    args.insert(args.end(), {"--calls", "en.txt", "a.c"});
    const Result result = lint(args);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.message);
    EXPECT_EQ(result.status, 1);
  }
}

}  // namespace

namespace {

// A file many times larger than one read of it, whose literals run across
// the reads' ends, holds the calls xgettext finds in it, with their texts.
TEST_F(LintCalls, ReadsAFileLargerThanItsReadsAsXgettextDoes) {
  std::string code;
  for (int i = 0; code.size() < 4 * lint::kCallsReadBytes; ++i) {
    const std::string padding(static_cast<std::size_t>(i % 97) * 7, 'p');
    code += "  puts(_(\"call " + std::to_string(i) + " " + padding + "\"\n       \"" + padding +
            " end\"));\n";
    if (i % 50 == 0) code += "  /* " + padding + " _(\"not a call\") */\n";
  }
  write("big.c", code);
  ASSERT_EQ(host("xgettext", {"-k_", "-kN_", "--from-code=UTF-8", "-o", "big.pot", "big.c"}).status,
            0);
  std::multiset<std::string> references;
  for (const PotEntry& entry : pot_entries(read("big.pot"))) {
    references.insert(entry.references.begin(), entry.references.end());
  }
  ASSERT_GT(references.size(), 300u);
  write("empty.txt", "en.tbl\r\n0\r\n");
  Result result = lint({"--calls", "empty.txt", "big.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(finding_places(result.out), references);
  ASSERT_EQ(
      po({"adopt", "big.pot", "--target", "en.tbl", "-o", "en.txt", "--names", "en.names"}).status,
      0);
  result = lint({"--names", "en.names", "--calls", "en.txt", "big.c"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
}

// A text as long as a table's longest string, longer than a line of the
// file that holds it, and longer than a read of its original in escapes,
// is found whole; one a byte longer is no string of any table.
TEST_F(LintCalls, TakesTextsAsLongAsATableString) {
  const std::size_t longest = source::kMaxStringBytes;
  const std::string text(longest, 'x');
  write("en.txt", "en.tbl\r\n2\r\n" + text + "\r\n" + text.substr(1) + "y\r\n");
  std::string tabs;
  for (std::size_t i = 0; i < longest; ++i) tabs += "\\t";
  write("escaped.txt", "en.tbl po-escapes\n1\n" + tabs + "\n");
  const auto split = [](const std::string& literal) {
    std::string pieces;
    for (std::size_t i = 0; i < literal.size(); i += 5000) {
      pieces += '"';
      pieces += literal.substr(i, 5000);
      pieces += "\"\n";
    }
    return pieces;
  };
  write("a.c", "_(" + split(text) + ");\n_(" + split(text.substr(1) + "y") + ");\n_(" +
                   split(text + "x") + ");\n_(" + split(text.substr(1)) + ");\n");
  Result result = lint({"--calls", "en.txt", "a.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(finding_places(result.out), (std::multiset<std::string>{"a.c:11", "a.c:16"}));
  EXPECT_NE(result.out.find("a.c:11: error: _() is called with \"xxxxxxxx"), std::string::npos);
  EXPECT_NE(result.out.find(", longer than any string of a table (16381 bytes), so no translation "
                            "is ever found for it [call-text]\n"),
            std::string::npos)
      << result.out;
  write("tabs.c", "_(" + split(tabs) + ");\n_(" + split(tabs.substr(2)) + ");\n");
  result = lint({"--calls", "escaped.txt", "tabs.c"});
  EXPECT_EQ(finding_places(result.out), (std::multiset<std::string>{"tabs.c:9"})) << result.out;
}

// An original of as many strings as a table holds is indexed whole.
TEST_F(LintCalls, IndexesAsManyStringsAsATableHolds) {
  std::string original = "en.tbl\r\n" + std::to_string(string_table::kMaxStringCount) + "\r\n";
  for (std::int32_t i = 0; i < string_table::kMaxStringCount; ++i) {
    original += 's';
    original += std::to_string(i);
    original += "\r\n";
  }
  write("en.txt", original);
  const std::string last = std::to_string(string_table::kMaxStringCount - 1);
  const std::string past = std::to_string(string_table::kMaxStringCount);
  write("a.c", "_(\"s0\"); _(\"s" + last + "\");\n_(\"s" + past + "\");\n");
  const Result result = lint({"--calls", "en.txt", "a.c"});
  EXPECT_EQ(finding_places(result.out), (std::multiset<std::string>{"a.c:2"})) << result.out;
}

// Calls nested in the domains of more calls than the lint follows: the
// deepest is warned of, the rest checked.
TEST_F(LintCalls, WarnsOfACallNestedDeeperThanItFollows) {
  write("en.txt", "en.tbl\r\n1\r\nt\r\n");
  std::string code;
  for (std::size_t i = 0; i <= lint::kMaxWaitingCalls; ++i) code += "dgettext(\n";
  code += "\"d\"";
  for (std::size_t i = 0; i <= lint::kMaxWaitingCalls; ++i) code += ", \"t\")";
  write("a.c", code + ";\n");
  const std::string warning =
      "a.c:17: warning: this dgettext() call is not checked: it stands in the domain arguments "
      "of 16 calls around it, more than the lint follows [call-unchecked]\n";
  EXPECT_EQ(lint({"--calls", "en.txt", "a.c"}).out, warning);
  EXPECT_EQ(lint({"--calls", "en.txt", "a.c"}).status, 0);
  EXPECT_EQ(lint({"--strict", "--calls", "en.txt", "a.c"}).status, 1);
  EXPECT_EQ(lint({"--ignore", "call-unchecked", "--calls", "en.txt", "a.c"}).out, "");
}

TEST_F(LintCalls, RefusesWhatIsNoFileOfCode) {
  write("en.txt", "en.tbl\r\n0\r\n");
  write("a.c", "_(\"x\");\n");
  std::filesystem::create_directory(path("folder.c"));
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--calls", "en.txt", "folder.c"},
       "textbale-lint: folder.c: is a folder, not a C or C++ file\n"},
      {{"--calls", "en.txt", "missing.c"}, "textbale-lint: missing.c: No such file or directory\n"},
      {{"--calls", "missing.txt", "a.c"},
       "textbale-lint: missing.txt: No such file or directory\n"},
      {{"--calls", "en.txt"},
       "textbale-lint: --calls takes the ORIGINAL, then the C or C++ files\n"},
      {{"--calls", "--reference", "en.txt", "en.txt", "a.c"},
       "textbale-lint: --calls holds code against an original, and takes none of --reference, "
       "--statistics, --po-lines, --base-table and --language\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result result = lint(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(result.out, "");
  }
}

// A FIFO among the files is refused without a wait for a writer, under a
// time limit that a wait would meet.
TEST_F(LintCalls, RefusesAFifoWithoutWaiting) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX FIFOs";
  write("en.txt", "en.tbl\r\n0\r\n");
  write("case.sh", "L=$1\nmkfifo calls.c\nexec \"$L\" --calls en.txt calls.c\n");
  const Result result = test_support::run_host_program(
      "/bin/sh", {"-c", "exec timeout 20 sh case.sh \"$0\"", test_support::lint_program()}, dir_);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "textbale-lint: calls.c: is no regular file, whose calls could be read: a FIFO or a "
            "device is not waited for\n");
}

}  // namespace

namespace {

// An original whose strings cannot all be read is reported as a source is,
// and no call is held against the strings that could be read.
TEST_F(LintCalls, HoldsNoCallAgainstAnOriginalThatCannotBeRead) {
  write("en.txt", "en.tbl\r\n3\r\nOpen\r\n");
  write("a.c", "_(\"Open\"); _(\"Save\");\n");
  const Result result = lint({"--calls", "en.txt", "a.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "en.txt:4: error: file ends after 1 of 3 strings [file-ends]\n");
}

}  // namespace

namespace {

// The names file is checked against the original as ever, and a call
// still finds the strings it names.
TEST_F(LintCalls, ChecksTheNamesAgainstTheOriginal) {
  write("en.txt", "en.tbl\r\n2\r\nOpen\r\nSave\r\n");
  write("en.names", "open_text\n");
  write("a.c", "_(\"Open\");\n_(\"Save\");\n");
  const Result result = lint({"--names", "en.names", "--calls", "en.txt", "a.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "en.names:1: error: 1 names for the 2 strings of en.txt: string 1 (line 4) and the "
            "rest have no name [names]\n");
}

}  // namespace
