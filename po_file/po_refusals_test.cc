// Tests of the PO reader in this process on the files msgfmt refuses:
// each fault at the line and in the words the reader gives, the strings'
// bytes checked as the header's charset asks, and msgfmt -c held to the
// same verdict on the same file where it is installed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "po_file/po_header.h"
#include "po_file/po_read.h"
#include "test_support/process.h"

namespace {

// A header that msgfmt -c finds whole, in charset, then a blank line: the
// entries of a case start at line 13.
std::string header(const std::string& charset) {
  return "msgid \"\"\n"
         "msgstr \"\"\n"
         "\"Project-Id-Version: test\\n\"\n"
         "\"PO-Revision-Date: 2024-01-01 00:00+0000\\n\"\n"
         "\"Last-Translator: A Translator <a@example.org>\\n\"\n"
         "\"Language-Team: German <de@example.org>\\n\"\n"
         "\"Language: de\\n\"\n"
         "\"MIME-Version: 1.0\\n\"\n"
         "\"Content-Type: text/plain; charset=" +
         charset +
         "\\n\"\n"
         "\"Content-Transfer-Encoding: 8bit\\n\"\n"
         "\"Plural-Forms: nplurals=2; plural=n != 1;\\n\"\n"
         "\n";
}

struct Reading {
  po::PoReader reader;
  po::Entry entry;
};

// What the reader makes of bytes: the lines of the entries it reads, then
// "end" or the fault with its line. The strings after the header are
// checked as its charset asks, as a command reads them.
std::string read_all(const std::string& bytes) {
  const platform::File file = platform::open_temporary();
  EXPECT_NE(file, platform::kNoFile);
  EXPECT_TRUE(platform::write_all(file, bytes.data(), bytes.size()));
  const auto reading = std::make_unique<Reading>();
  po::start_po_reading(&reading->reader, file, 0, 0);
  reading->reader.check = po::TextCheck::kNone;
  reading->reader.keys_only = false;
  std::string text = "entries at";
  for (;;) {
    po::PoError error{0, ""};
    const po::EntryStatus status = po::read_entry(&reading->reader, &reading->entry, &error);
    if (status == po::EntryStatus::kEnd) {
      text += ", end";
      break;
    }
    if (status == po::EntryStatus::kError) {
      text.append(", error ").append(std::to_string(error.line)).append(": ").append(error.what);
      break;
    }
    text.append(" ").append(std::to_string(reading->entry.line));
    if (reading->entry.line == 1) {
      char charset[64];
      po::header_charset(reading->entry.string, charset, sizeof charset);
      reading->reader.check = po::text_check(charset);
    }
  }
  platform::close_file(file);
  return text;
}

struct Case {
  const char* what;
  std::string entries;  // after the header, from line 13 on
  std::string read;     // what read_all gives
  long msgfmt_line;     // the line of msgfmt's first fault, or 0 where it takes the file
  std::string charset = "UTF-8";
};

std::vector<Case> cases() {
  const std::string ok = "entries at 1 13, end";
  const std::string plural = "msgid \"a\"\nmsgid_plural \"b\"\n";
  return {
      {"an unknown escape", "msgid \"a\\qb\"\nmsgstr \"x\"\n",
       "entries at 1, error 13: unknown escape \\q in a string", 13},
      {"\\x with no hex digit", "msgid \"a\"\nmsgstr \"\\xg\"\n",
       "entries at 1, error 14: unknown escape \\x in a string", 14},
      {"a string not closed", "msgid \"ab\nmsgstr \"x\"\n",
       "entries at 1, error 13: the string is not closed: no double quote ends it", 14},
      {"a string whose line ends in a backslash", "msgid \"ab\\\nmsgstr \"x\"\n",
       "entries at 1, error 13: the string is not closed: it ends in a backslash", 14},
      {"a comment inside an entry", "msgid \"a\"\n# c\nmsgstr \"x\"\n",
       "entries at 1, error 14: a comment inside the entry, where its msgstr should be", 13},
      {"a msgstr without msgid", "msgid \"a\"\nmsgstr \"x\"\nmsgstr \"y\"\n",
       "entries at 1, error 15: msgstr without msgid", 15},
      {"a msgid twice", "msgid \"a\"\nmsgid \"b\"\nmsgstr \"x\"\n",
       "entries at 1, error 14: a msgid where the entry's msgstr should be", 13},
      {"a msgctxt after the msgid", "msgid \"a\"\nmsgctxt \"c\"\nmsgstr \"x\"\n",
       "entries at 1, error 14: msgctxt after the entry's msgid", 13},
      {"an entry with no msgstr at the file's end", "msgid \"a\"\n",
       "entries at 1, error 13: the entry has no msgstr", 13},
      {"a string outside any keyword", "msgid \"a\"\nmsgstr \"x\"\n# c\n\"b\"\n",
       "entries at 1 13, error 16: a string outside any keyword", 16},
      {"a line that is no keyword", "msgid \"a\"\nmsgstr \"x\"\nmsgfoo \"y\"\n",
       "entries at 1, error 15: a line that is no keyword, string or comment", 15},
      {"text behind a closing quote", "msgid \"a\" x\nmsgstr \"x\"\n",
       "entries at 1, error 13: text behind the string's closing double quote", 13},
      {"a keyword with no string", "msgid a\nmsgstr \"x\"\n",
       "entries at 1, error 13: a string must start with a double quote", 13},
      {"an entry obsolete in one line but not the next", "#~ msgid \"a\"\nmsgstr \"x\"\n",
       "entries at 1, error 14: inconsistent use of #~: an entry obsolete in part", 14},
      // The reader takes both: telling a key that another entry has is the
      // index's, which holds every key (po/entry_index.h).
      {"a duplicate entry", "msgid \"a\"\nmsgstr \"x\"\n\nmsgid \"a\"\nmsgstr \"y\"\n",
       "entries at 1 13 16, end", 16},
      {"gettext's context separator in a msgid", "msgid \"a\\004b\"\nmsgstr \"x\"\n",
       "entries at 1, error 13: the key holds the byte 0x04, gettext's context separator, which "
       "msgfmt refuses",
       13},
      // msgfmt takes it, though its catalog's key cannot be split back
      // into the context and the msgid.
      {"gettext's context separator in a msgctxt",
       "msgctxt \"a\\x04b\"\nmsgid \"a\"\nmsgstr \"x\"\n",
       "entries at 1, error 13: the key holds the byte 0x04, gettext's context separator, which "
       "msgfmt refuses",
       0},
      {"bytes that are no UTF-8 where the header says UTF-8", "msgid \"a\"\nmsgstr \"\xc3x\"\n",
       "entries at 1, error 14: bytes that are no UTF-8, the charset the header names", 14},
      {"a UTF-8 character cut at the string's end", "msgid \"a\"\nmsgstr \"x\xe2\x82\"\n",
       "entries at 1, error 14: bytes that are no UTF-8, the charset the header names", 14},
      {"a byte above 0x7F where the header says ASCII", "msgid \"a\"\nmsgstr \"\xc3\xa9\"\n",
       "entries at 1, error 14: a byte above 0x7F, which ASCII, the charset the header names, "
       "lacks",
       14, "ASCII"},
      {"the same bytes where the header says ISO-8859-1", "msgid \"a\"\nmsgstr \"\xc3x\"\n", ok, 0,
       "ISO-8859-1"},
      {"a first plural form of index 1", plural + "msgstr[1] \"x\"\n",
       "entries at 1, error 15: msgstr[1] where msgstr[0] belongs: a plural's forms count up "
       "from 0",
       15},
      {"a plural form repeated", plural + "msgstr[0] \"x\"\nmsgstr[0] \"y\"\n",
       "entries at 1, error 16: msgstr[0] where msgstr[1] belongs: a plural's forms count up "
       "from 0",
       16},
      {"a plural form left out", plural + "msgstr[0] \"x\"\nmsgstr[2] \"y\"\n",
       "entries at 1, error 16: msgstr[2] where msgstr[1] belongs: a plural's forms count up "
       "from 0",
       16},
      {"a plural form with no index", plural + "msgstr[] \"x\"\n",
       "entries at 1, error 15: msgstr[] where msgstr[0] belongs: a plural's forms count up "
       "from 0",
       15},
      {"a plural form with no ]", plural + "msgstr[0 \"x\"\n",
       "entries at 1, error 15: msgstr[ without its ]", 15},
      {"a plain msgstr after msgid_plural", plural + "msgstr \"x\"\n",
       "entries at 1, error 15: a plain msgstr after msgid_plural, where msgstr[0] belongs", 15},
      {"msgstr[0] without msgid_plural", "msgid \"a\"\nmsgstr[0] \"x\"\n",
       "entries at 1, error 14: msgstr[] without msgid_plural", 13},
      {"msgid_plural without msgid", "msgid \"a\"\nmsgstr \"x\"\nmsgid_plural \"b\"\n",
       "entries at 1, error 15: msgid_plural without msgid", 15},
      // What msgfmt takes, read as it reads it.
      {"plural forms counted with blanks around them",
       plural + "msgstr[ 0 ] \"x\"\nmsgstr[\t1] \"y\"\n", ok, 0},
      {"every escape gettext knows",
       "msgid \"\\a\\b\\f\\n\\r\\t\\v\\\\\\\"\\101\\x41\\7\"\nmsgstr \"x\"\n", ok, 0},
      {"CR LF line ends", "msgid \"a\"\r\nmsgstr \"x\"\r\n", ok, 0},
      {"a blank line inside a continued string", "msgid \"a\"\nmsgstr \"x\"\n\n\"y\"\n", ok, 0},
      {"an obsolete entry whose key a comment stands before",
       "msgid \"a\"\nmsgstr \"x\"\n\n# c\n#~ msgid \"b\"\n#~ msgstr \"y\"\n",
       "entries at 1 13 17, end", 0},
  };
}

class PoRefusals : public test_support::TempDirTest {};

// Each file is refused at its line in the reader's words, or read whole,
// and msgfmt -c gives the same verdict; where it refuses, its first fault
// is at the line the table gives, which for a missing msgstr is the
// entry's.
TEST_F(PoRefusals, RefusesWhatMsgfmtRefusesAtItsLine) {
  const bool msgfmt = host("msgfmt", {"--version"}).status == 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const std::string bytes = header(c.charset) + c.entries;
    EXPECT_EQ(read_all(bytes), c.read);
    if (!msgfmt) continue;
    write("de.po", bytes);
    const test_support::Result checked = host("msgfmt", {"-c", "-o", "/dev/null", "de.po"});
    if (c.msgfmt_line == 0) {
      EXPECT_EQ(checked.status, 0) << checked.err;
      continue;
    }
    EXPECT_NE(checked.status, 0);
    const std::string at = std::string("de.po:").append(std::to_string(c.msgfmt_line)).append(":");
    EXPECT_EQ(checked.err.compare(0, at.size(), at), 0) << checked.err;
  }
}

// msgfmt reads a previous string (#| or #~|) as belonging to its entry, which
// must be obsolete as the entry is; the reader passes it as a comment and
// takes the entry. Disabled until the reader refuses it as msgfmt does.
TEST_F(PoRefusals, DISABLED_RefusesAPreviousStringObsoleteUnlikeItsEntry) {
  const Case refused[] = {
      {"an obsolete previous string before a live entry",
       "#~| msgid \"o\"\nmsgid \"a\"\nmsgstr \"x\"\n",
       "entries at 1, error 14: inconsistent use of #~: an entry obsolete in part", 14},
      {"a live previous string before an obsolete entry",
       "#| msgid \"o\"\n#~ msgid \"a\"\n#~ msgstr \"x\"\n",
       "entries at 1, error 14: inconsistent use of #~: an entry obsolete in part", 14},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const std::string bytes = header(c.charset) + c.entries;
    EXPECT_EQ(read_all(bytes), c.read);
    write("de.po", bytes);
    const test_support::Result checked = host("msgfmt", {"-c", "-o", "/dev/null", "de.po"});
    if (checked.status == 127) continue;
    EXPECT_EQ(checked.err.rfind("de.po:14: inconsistent use of #~", 0), 0u) << checked.err;
  }
}

}  // namespace
