// End-to-end tests of PO files whose lines are longer than the reader's
// buffer: textbale-po import takes what msgfmt -c takes, and refuses what
// it refuses.

#include <gtest/gtest.h>

#include <string>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::source_of;

class LongLines : public test_support::TempDirTest {};

// 300 KB: longer than the reader's buffer of 256 KiB.
const std::string kLong(300000, 'x');

const std::string kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: en.tbl\\n\"\n"
    "\"PO-Revision-Date: 2025-12-25 00:00+0000\\n\"\n"
    "\"Last-Translator: A Translator <a@example.org>\\n\"\n"
    "\"Language-Team: German <de@example.org>\\n\"\n"
    "\"Language: de\\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";

// A comment line, a flags line and a msgstr's line of 300 KB each, and
// an obsolete entry's: the long comment is passed, the flags make their
// entry fuzzy, the long msgstr takes the fallback with its warning at the
// entry's line, as does one of 20,000 bytes on a line the buffer holds.
TEST_F(LongLines, ImportsWhatMsgfmtAcceptsWhateverItsLinesLength) {
  write("en.txt", source_of("en.tbl", {"Hello", "Open", "Close", "Quit", "Exit"}));
  std::string file = kHeader;
  file.append("\n# ").append(kLong).append("\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n");
  file.append("\n#, c-format, ")
      .append(kLong)
      .append(", fuzzy\nmsgid \"Open\"\nmsgstr \"Offen\"\n");
  file.append("\nmsgid \"Close\"\nmsgstr \"\"\n\"").append(kLong).append("\"\n");
  file.append("\nmsgid \"Quit\"\nmsgstr \"Ende\"\n");
  file.append("\nmsgid \"Exit\"\nmsgstr \"").append(20000, 'y').append("\"\n");
  file.append("\n#~ msgid \"Gone\"").append(300000, ' ').append("\n#~ msgstr \"Weg\"\n");
  write("de.po", file);
  if (!test_support::windows_programs()) {
    const Result checked = host("msgfmt", {"-c", "-o", "/dev/null", "de.po"});
    EXPECT_EQ(checked.status, 0) << checked.err;
  }
  const auto warnings = [](const std::string& name) {
    std::string text;
    for (const char* line : {":21", ":28"}) {
      text.append(name).append(line).append(
          ": warning: the msgstr is longer than a source line can hold: the string takes the "
          "fallback\n");
    }
    return text.append("2 translated, 1 fuzzy, 2 untranslated\n");
  };
  const Result result =
      po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl", "--statistics"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("de.tbl", {"Hallo", "Open", "Close", "Ende", "Exit"}));
  EXPECT_EQ(result.err, warnings("de.po"));
  // From a pipe, copied as it is read and read again from the copy, alike.
  if (test_support::windows_programs()) return;
  const Result piped = test_support::run_program(
      test_support::po_program(),
      {"import", "--reference", "en.txt", "/dev/stdin", "--target", "de.tbl", "--statistics"}, dir_,
      &file);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, result.out);
  EXPECT_EQ(piped.err, warnings("/dev/stdin"));
}

// An obsolete entry's key on a line of 300 KB is still a key that no
// live entry may repeat, as msgfmt finds it; a fault after a long line is
// at its own line.
TEST_F(LongLines, RefusesWhatMsgfmtRefusesAfterALongLine) {
  write("en.txt", source_of("en.tbl", {"Hello"}));
  struct Refused {
    std::string po;
    std::string err;
  };
  const Refused refused[] = {
      {kHeader + "\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n#~ msgid \"Hello\"" +
           std::string(300000, ' ') + "\n#~ msgstr \"Alt\"\n",
       "de.po:16: error: a duplicate of the entry at line 13\n"},
      {kHeader + "\n# " + kLong + "\nmsgid \"Hello\"\nmsgstr \"Hallo\\?\"\n",
       "de.po:15: error: unknown escape \\? in a string\n"},
  };
  for (const Refused& r : refused) {
    write("de.po", r.po);
    if (!test_support::windows_programs()) {
      EXPECT_NE(host("msgfmt", {"-c", "-o", "/dev/null", "de.po"}).status, 0);
    }
    const Result result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, r.err);
  }
}

}  // namespace
