// Tests of the PO reader in this process on the files msgfmt refuses:
// each fault at the line and in the words the reader gives, the strings'
// bytes checked as the header's charset asks, and msgfmt -c held to the
// same verdict on the same file where it is installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "po_file/po_header.h"
#include "po_file/po_read.h"
#include "test_support/process.h"
#include "test_support/tables.h"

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
// must be obsolete as the entry is.
TEST_F(PoRefusals, RefusesAPreviousStringObsoleteUnlikeItsEntry) {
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

// The live entries of bytes other than the header, as msgunfmt shows a
// catalog's, sorted: "context#msgid=msgstr", a plural's ids and forms
// apart by "|".
std::string live_entries(const std::string& bytes) {
  const platform::File file = platform::open_temporary();
  EXPECT_NE(file, platform::kNoFile);
  EXPECT_TRUE(platform::write_all(file, bytes.data(), bytes.size()));
  const auto reading = std::make_unique<Reading>();
  po::start_po_reading(&reading->reader, file, 0, 0);
  const po::Entry& e = reading->entry;
  const auto text = [](const po::PoString& s) {
    return std::string(reinterpret_cast<const char*>(s.bytes), s.length);
  };
  std::vector<std::string> entries;
  po::PoError error{0, ""};
  po::EntryStatus status;
  while ((status = po::read_entry(&reading->reader, &reading->entry, &error)) ==
         po::EntryStatus::kEntry) {
    if (e.obsolete || (!e.has_context && e.id.length == 0)) continue;
    std::string shown;
    if (e.has_context) shown.append(text(e.context)).append("#");
    shown.append(text(e.id));
    if (e.plural) shown.append("|").append(text(e.plural_id));
    shown.append("=");
    const std::size_t forms = e.plural ? e.forms : 1;
    for (std::size_t k = 0; k < forms; ++k) {
      if (k > 0) shown.append("|");
      shown.append(text(po::entry_form(e, k)));
    }
    entries.push_back(shown);
  }
  platform::close_file(file);
  if (status == po::EntryStatus::kError) return "error " + std::to_string(error.line);
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& entry : entries) all += entry + ";";
  return all;
}

struct Syntax {
  const char* what;
  std::string entries;  // after the header, from line 13 on
  std::string read;     // what read_all gives
  std::string live;     // what live_entries gives of a file read whole
  long msgfmt_line;     // the line of msgfmt's first fault, or 0 where it takes the file
};

// Keywords beside and below their strings, several on a line, and domain
// directives, in live and obsolete entries: each read as msgfmt -c reads
// it, the entries of a file it takes those that msgunfmt finds in the
// catalogs it writes (one a domain, as it writes them given no output).
TEST_F(PoRefusals, ReadsKeywordsAndStringsWhereverMsgfmtTakesThem) {
  const std::string plural = "msgid \"a\" msgid_plural \"as\" msgstr[0] \"x\" msgstr[1] \"y\"\n";
  const Syntax cases[] = {
      {"a msgid and its msgstr on one line", "msgid \"a\" msgstr \"b\"\n", "entries at 1 13, end",
       "a=b;", 0},
      {"a msgctxt, msgid and msgstr on one line", "msgctxt \"c\" msgid \"a\"\tmsgstr \"b\"\n",
       "entries at 1 13, end", "c#a=b;", 0},
      {"a plural on one line", plural, "entries at 1 13, end", "a|as=x|y;", 0},
      {"two entries on one line, the next read from behind the first",
       "msgid \"a\" msgstr \"b\" msgid \"c\" msgstr \"d\"\nmsgid \"e\"\nmsgstr \"f\"\n",
       "entries at 1 13 13 14, end", "a=b;c=d;e=f;", 0},
      {"a string behind another on its line", "msgid \"a\" \"c\"\nmsgstr \"b\" \"d\"\n",
       "entries at 1 13, end", "ac=bd;", 0},
      {"each string on the line below its keyword",
       "msgctxt\n\"c\"\nmsgid\n\"a\"\n\"b\"\nmsgstr\n\n\"x\"\n", "entries at 1 13, end", "c#ab=x;",
       0},
      {"a plural form's string below it",
       "msgid \"a\"\nmsgid_plural\n\"as\"\nmsgstr[0]\n\"x\"\nmsgstr[1] \"y\"\n",
       "entries at 1 13, end", "a|as=x|y;", 0},
      {"an obsolete entry on one line", "#~ msgid \"a\" msgstr \"b\"\n", "entries at 1 13, end", "",
       0},
      {"an obsolete entry's strings below their keywords",
       "#~ msgid\n#~ \"a\"\n#~ msgstr\n#~ \"b\"\n", "entries at 1 13, end", "", 0},
      {"a domain directive before an entry", "domain \"d\"\nmsgid \"a\"\nmsgstr \"b\"\n",
       "entries at 1 14, end", "a=b;", 0},
      {"a domain directive between entries, its string below it",
       "msgid \"a\"\nmsgstr \"b\"\ndomain\n\"d\"\n# c\nmsgid \"e\" msgstr \"f\"\n",
       "entries at 1 13 18, end", "a=b;e=f;", 0},
      {"a domain directive and an entry on one line", "domain \"d\" msgid \"a\" msgstr \"b\"\n",
       "entries at 1 13, end", "a=b;", 0},
      {"a domain directive at the file's end", "msgid \"a\"\nmsgstr \"b\"\ndomain \"d\"\n",
       "entries at 1 13, end", "a=b;", 0},
      // What msgfmt refuses, refused in the words of a line of its own.
      {"a keyword whose string never comes", "msgid\nmsgstr \"b\"\n",
       "entries at 1, error 13: a string must start with a double quote", "error 13", 14},
      {"a keyword whose string never comes at the file's end", "msgid \"a\"\nmsgstr\n\n",
       "entries at 1, error 14: a string must start with a double quote", "error 14", 16},
      {"a keyword whose string a comment stands before", "msgid \"a\"\nmsgstr\n# c\n\"b\"\n",
       "entries at 1, error 14: a string must start with a double quote", "error 14", 16},
      {"a keyword behind a keyword", "msgid msgstr \"b\"\n",
       "entries at 1, error 13: a string must start with a double quote", "error 13", 13},
      {"a word behind a string and a keyword", "msgid \"a\" msgstr \"b\" x\n",
       "entries at 1, error 13: text behind the string's closing double quote", "error 13", 13},
      {"a msgid behind a msgid", "msgid \"a\" msgid \"b\"\nmsgstr \"x\"\n",
       "entries at 1, error 13: a msgid where the entry's msgstr should be", "error 13", 13},
      {"a domain directive inside an entry", "msgid \"a\"\ndomain \"d\"\nmsgstr \"b\"\n",
       "entries at 1, error 14: a domain directive inside the entry, where its msgstr should be",
       "error 14", 13},
      {"an obsolete line of keywords then a live one", "#~ msgid \"a\" msgstr \"b\"\n\"c\"\n",
       "entries at 1, error 14: inconsistent use of #~: an entry obsolete in part", "error 14", 14},
  };
  const bool msgfmt = host("msgfmt", {"--version"}).status == 0;
  for (const Syntax& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = header("UTF-8") + c.entries;
    EXPECT_EQ(read_all(bytes), c.read);
    EXPECT_EQ(live_entries(bytes), c.live);
    if (!msgfmt) continue;
    for (const char* mo : {"messages.mo", "d.mo"}) std::filesystem::remove(path(mo));
    write("de.po", bytes);
    const test_support::Result checked = host("msgfmt", {"-c", "de.po"});
    if (c.msgfmt_line != 0) {
      EXPECT_NE(checked.status, 0);
      const std::string at = "de.po:" + std::to_string(c.msgfmt_line) + ":";
      EXPECT_EQ(checked.err.compare(0, at.size(), at), 0) << checked.err;
      continue;
    }
    ASSERT_EQ(checked.status, 0) << checked.err;
    std::string shown;
    for (const char* mo : {"messages.mo", "d.mo"}) {
      if (!std::filesystem::exists(path(mo))) continue;
      const test_support::Result unfmt = host("msgunfmt", {mo});
      ASSERT_EQ(unfmt.status, 0) << unfmt.err;
      shown += live_entries(unfmt.out);
    }
    EXPECT_EQ(shown, c.live);
  }
}

// A string behind another keyword on its line, or below its own, is
// checked as the header's charset asks and refused at its line, as one
// standing alone.
TEST_F(PoRefusals, ChecksTheStringsOfKeywordsSharingALine) {
  EXPECT_EQ(read_all(header("ASCII") + "msgid \"a\" msgstr \"\xc3\xa9\"\n"),
            "entries at 1, error 13: a byte above 0x7F, which ASCII, the charset the header "
            "names, lacks");
  EXPECT_EQ(read_all(header("UTF-8") + "msgid\n\"a\\q\"\nmsgstr \"b\"\n"),
            "entries at 1, error 14: unknown escape \\q in a string");
}

// import takes a file of these, as msgfmt -c does, its domain directive
// warned of at its line and the entries behind it imported as the others.
TEST_F(PoRefusals, ImportsAFileOfKeywordsSharingLinesAndADomain) {
  write("en.txt", test_support::source_of("en.tbl", {"one", "two", "three", "four"}));
  const std::string bytes = header("UTF-8") +
                            "domain \"de\"\n"
                            "msgid \"one\" msgstr \"eins\" msgid \"two\"\n"
                            "msgstr\n"
                            "\"zwei\"\n"
                            "\n"
                            "#~ msgid \"old\" msgstr\n"
                            "#~ \"alt\"\n"
                            "\n"
                            "domain \"other\" msgid\n"
                            "\"three\" msgstr \"drei\" \"!\" msgid \"four\"\n"
                            "msgstr \"vier\"\n";
  write("de.po", bytes);
  const test_support::Result imported =
      po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, test_support::source_of("de.tbl", {"eins", "zwei", "drei!", "vier"}));
  EXPECT_EQ(imported.err,
            "de.po:13: warning: a domain directive, ignored: the entries behind it go into the "
            "same table as those before it\n"
            "de.po:21: warning: a domain directive, ignored: the entries behind it go into the "
            "same table as those before it\n");
  if (host("msgfmt", {"--version"}).status == 0) {
    EXPECT_EQ(host("msgfmt", {"-c", "de.po"}).status, 0);
  }
}

}  // namespace
