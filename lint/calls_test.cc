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
