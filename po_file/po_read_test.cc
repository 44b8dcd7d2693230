// Tests of the PO reader on lines around and past the length of its
// buffer: every line reads in the reader's fixed memory, as msgfmt reads
// it, with the faults after it at their lines.

#include "po_file/po_read.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

namespace {

using po::kReadSize;

// 300 KB: a line longer than the reader's buffer.
constexpr std::size_t kLong = 300000;

// Const, so that a sum such as "#" + repeated(...) builds a new string
// rather than inserting into this one, which GCC 12's restrict check
// takes for an overlap.
const std::string repeated(std::size_t count, char c) { return std::string(count, c); }

// A string of an entry as the cases show it: its bytes where it is short,
// else how many were kept and how it begins.
std::string shown(const po::PoString& s) {
  const std::string bytes(reinterpret_cast<const char*>(s.bytes), s.length);
  std::string text;
  if (s.too_long) {
    text.append("[").append(std::to_string(s.length)).append(" kept of more, from \"");
    return text.append(bytes.substr(0, 5)).append("\"]");
  }
  if (s.length == 0 && s.given > 0) {
    text.append("[").append(std::to_string(s.given)).append(" given");
    return text.append(s.ends_lf ? ", LF last]" : "]");
  }
  if (s.length > 40) return text.append("[").append(std::to_string(s.length)).append(" bytes]");
  return text.append("\"").append(bytes).append("\"");
}

std::string shown(const po::Entry& entry) {
  std::string text =
      std::to_string(entry.line) + ": " + shown(entry.id) + " " + shown(entry.string);
  if (entry.fuzzy) text += " fuzzy";
  if (entry.obsolete) text += " obsolete";
  return text;
}

struct Readers {
  po::PoReader reader;
  po::PoReader again;
  po::Entry entry;
  po::Entry reread;
};

// Every entry of bytes, one a line, then "end" or the fault with its line;
// each entry read again from where it starts reads alike.
std::string read_all(const std::string& bytes, po::TextCheck check, bool keys_only) {
  const platform::File file = platform::open_temporary();
  EXPECT_NE(file, platform::kNoFile);
  EXPECT_TRUE(platform::write_all(file, bytes.data(), bytes.size()));
  const auto readers = std::make_unique<Readers>();
  po::start_po_reading(&readers->reader, file, 0, 0);
  readers->reader.check = check;
  readers->reader.keys_only = keys_only;
  std::string text;
  for (int entries = 0; entries < 8; ++entries) {
    po::PoError error{0, ""};
    const po::EntryStatus status = po::read_entry(&readers->reader, &readers->entry, &error);
    if (status == po::EntryStatus::kEnd) {
      text += "end";
      break;
    }
    if (status == po::EntryStatus::kError) {
      text += "error " + std::to_string(error.line) + ": " + error.what;
      break;
    }
    text += shown(readers->entry) + "\n";
    po::start_po_reading_at(&readers->again, file, readers->entry.offset,
                            readers->entry.first_line - 1);
    readers->again.check = check;
    readers->again.keys_only = keys_only;
    EXPECT_EQ(po::read_entry(&readers->again, &readers->reread, &error), po::EntryStatus::kEntry)
        << error.line << ": " << error.what;
    EXPECT_EQ(shown(readers->reread), shown(readers->entry));
  }
  platform::close_file(file);
  return text;
}

struct Case {
  std::string what;
  std::string bytes;
  std::string read;  // what read_all gives
  po::TextCheck check = po::TextCheck::kNone;
  bool keys_only = false;
};

const std::string kHello = "msgid \"Hello\"\nmsgstr \"Hallo\"\n";

// A msgstr continued on a line of length bytes, its string's quotes and
// line end included, its bytes from "Start" on.
std::string long_msgstr(std::size_t length, const std::string& line_end) {
  const std::size_t inside = length - 2 - line_end.size();
  return "msgid \"Hello\"\nmsgstr \"\"\n\"Start" + repeated(inside - 5, 'a') + "\"" + line_end;
}

std::vector<Case> cases() {
  const std::string too_long = "[16384 kept of more, from \"Start\"]";
  std::vector<Case> all = {
      {"a comment line of 300 KB is passed", "# " + repeated(kLong, 'c') + "\n" + kHello,
       "2: \"Hello\" \"Hallo\"\nend"},
      {"a previous string's line of 300 KB is passed",
       "#| msgid \"" + repeated(kLong, 'p') + "\"\n" + kHello, "2: \"Hello\" \"Hallo\"\nend"},
      {"a flags line of 300 KB with fuzzy at its end",
       "#, " + repeated(kLong / 3, 'x') + ", " + repeated(kLong / 3, 'y') + " fuzzy\n" + kHello,
       "2: \"Hello\" \"Hallo\" fuzzy\nend"},
      {"a flags line whose fuzzy stands across the buffer's end",
       "#," + repeated(kReadSize - 5, ' ') + "fuzzy,c-format\n" + kHello,
       "2: \"Hello\" \"Hallo\" fuzzy\nend"},
      {"a flags line of one word of 300 KB that ends in fuzzy is no fuzzy entry",
       "#, " + repeated(kLong, 'x') + "fuzzy\n" + kHello, "2: \"Hello\" \"Hallo\"\nend"},
      {"a msgid continued on a line of 300 KB is too long, its first bytes kept",
       "msgid \"\"\n\"Start" + repeated(kLong, 'i') + "\"\nmsgstr \"Hallo\"\n",
       "1: " + too_long + " \"Hallo\"\nend"},
      {"a msgstr continued on a line of 300 KB is too long, its first bytes kept",
       long_msgstr(kLong, "\n"), "1: \"Hello\" " + too_long + "\nend"},
      {"a msgstr of one run longer than a string holds keeps its first bytes",
       long_msgstr(20000, "\n"), "1: \"Hello\" " + too_long + "\nend"},
      {"a msgstr of 300 KB not kept is counted, its last LF noted",
       "msgid \"Hello\"\nmsgstr \"" + repeated(kLong, 'a') + "\\n\"\n",
       "1: \"Hello\" [300001 given, LF last]\nend", po::TextCheck::kNone, true},
      {"an obsolete msgid on a line of 300 KB, blanks behind its string",
       kHello + "\n#~ msgid \"Hello\"" + repeated(kLong, ' ') + "\n#~ msgstr \"x\"\n",
       "1: \"Hello\" \"Hallo\"\n4: \"Hello\" \"x\" obsolete\nend"},
      {"an obsolete line of 300 KB of blanks behind its #~",
       kHello + "\n#~" + repeated(kLong, '\t') + "msgid \"Hello\"\n#~ msgstr \"x\"\n",
       "1: \"Hello\" \"Hallo\"\n4: \"Hello\" \"x\" obsolete\nend"},
      {"a line of 300 KB of blanks before its keyword",
       repeated(kLong, ' ') + "msgid \"Hello\"\nmsgstr" + repeated(kLong, ' ') + "\"Hallo\"\n",
       "1: \"Hello\" \"Hallo\"\nend"},
      {"a #~ and 300 KB of blanks is a comment, which inside an entry is refused",
       "msgid \"Hello\"\n#~" + repeated(kLong, ' ') + "\nmsgstr \"Hallo\"\n",
       "error 2: a comment inside the entry, where its msgstr should be"},
      {"a fault after a long comment line is at its line",
       "# " + repeated(kLong, 'c') + "\n\n" + kHello + "msgstr \"again\"\n",
       "error 5: msgstr without msgid"},
      {"a fault at the end of a long string line is at its line",
       "# " + repeated(kLong, 'c') + "\nmsgid \"Hello\"\nmsgstr \"" + repeated(kLong, 'a') +
           "\\?\"\n",
       "error 3: unknown escape \\? in a string"},
      {"a long string line that is not closed is refused at its line",
       kHello + "msgid \"Bye\"\nmsgstr \"" + repeated(kLong, 'a') + "\n",
       "1: \"Hello\" \"Hallo\"\nerror 4: the string is not closed: no double quote ends it"},
      {"text behind a long string line's closing quote is refused at its line",
       "msgid \"Hello\"\nmsgstr \"" + repeated(kLong, 'a') + "\"" + repeated(kLong, ' ') + "x\n",
       "error 2: text behind the string's closing double quote"},
      {"a byte that is no UTF-8 past the buffer's end is refused at its line",
       "msgid \"\"\n\"" + repeated(kLong, 'a') + "\xe2\x82\"\nmsgstr \"x\"\n",
       "error 2: bytes that are no UTF-8, the charset the header names", po::TextCheck::kUtf8},
      {"a plural form's index of 300 KB of zeros",
       "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[" + repeated(kLong, '0') + "] \"x\"\n" +
           "msgstr[ " + repeated(kLong, '0') + "1" + repeated(kLong, ' ') + "]\"y\"\n",
       "1: \"a\" \"x\"\nend"},
      {"a plural form's index out of order after 300 KB of blanks is shown by its first bytes",
       "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[" + repeated(kLong, ' ') + "1] \"x\"\n",
       "error 3: msgstr[" + repeated(24, ' ') +
           "] where msgstr[0] belongs: a plural's forms "
           "count up from 0"},
      {"a plural form's index of 300 KB with no ] is refused at its line",
       "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[" + repeated(kLong, '0') + "\n" + kHello,
       "error 3: msgstr[ without its ]"},
  };
  // Keywords sharing a line past the buffer's end, where a keyword behind a
  // string may be cut by a piece's end, and a keyword whose string stands
  // on the line below it, behind a long run of blanks.
  for (std::size_t at = kReadSize - 20; at <= kReadSize + 2; ++at) {
    const std::string blanks = repeated(at - 13, ' ');
    all.push_back({"a msgstr behind its msgid at byte " + std::to_string(at) + " of their line",
                   "msgid \"Hello\"" + blanks + "msgstr \"Hallo\"\n",
                   "1: \"Hello\" \"Hallo\"\nend"});
    all.push_back({"an entry behind another at byte " + std::to_string(at) + " of their line",
                   "msgid \"a\" msgstr \"b\"" + repeated(at - 20, ' ') +
                       "msgid \"Hello\"\tmsgstr[0] \"Hallo\"\n",
                   "1: \"a\" \"b\"\nerror 1: msgstr[] without msgid_plural"});
  }
  all.push_back({"an entry behind another behind 300 KB of blanks, read again from where it starts",
                 "msgid \"a\" msgstr \"b\"" + repeated(kLong, ' ') + kHello + kHello,
                 "1: \"a\" \"b\"\n1: \"Hello\" \"Hallo\"\n3: \"Hello\" \"Hallo\"\nend"});
  all.push_back({"a keyword whose string follows 300 KB of blanks and a line end",
                 "msgid" + repeated(kLong, ' ') + "\n\"Hello\"\nmsgstr\t\n" + repeated(kLong, ' ') +
                     "\"Hallo\"\n",
                 "1: \"Hello\" \"Hallo\"\nend"});
  all.push_back(
      {"a string of 300 KB with a keyword behind it",
       "msgid \"Hello\" msgstr \"" + repeated(kLong, 'a') + "\" msgid \"x\" msgstr \"y\"\n",
       "1: \"Hello\" [16384 kept of more, from \"aaaaa\"]\n1: \"x\" \"y\"\nend"});
  // Strings continued over many lines, which the reader takes one after
  // another while they lie whole in its buffer, and line by line where the
  // buffer ends inside one: entries of about 34 KB, the eighth across the
  // buffer's end, each read again from where it starts.
  std::string continued;
  std::string continued_read;
  for (int entry = 0; entry < 8; ++entry) {
    const std::string line_end = entry % 2 == 0 ? "\n" : "\r\n";
    continued += "msgid \"\"" + line_end;
    for (int line = 0; line < 245; ++line) {
      continued += "\"" + repeated(69 - static_cast<std::size_t>(line % 7), 'i') + "\"" + line_end;
    }
    continued += "msgstr \"\"" + line_end;
    for (int line = 0; line < 245; ++line) {
      continued +=
          "\"" + repeated(60 + static_cast<std::size_t>(line % 5), 's') + "\\n\"" + line_end;
    }
    continued += line_end;
    continued_read += std::to_string(1 + 493 * entry) + ": [16170 bytes] [15435 bytes]\n";
  }
  all.push_back({"entries of strings continued over 245 lines each", continued, continued_read});
  all.push_back({"a fault on a continued string's third line is at its line",
                 "msgid \"\"\n\"a\"\n\"b\\?\"\nmsgstr \"x\"\n",
                 "error 3: unknown escape \\? in a string"});
  all.push_back({"a continued string's line with the next keyword behind it",
                 "msgid \"\"\n\"a\" msgstr \"b\"\n", "1: \"a\" \"b\"\nend"});
  all.push_back({"a continued string's line with the next entry behind it",
                 "msgid \"a\"\nmsgstr \"\"\n\"b\" msgid \"c\" msgstr \"d\"\n",
                 "1: \"a\" \"b\"\n3: \"c\" \"d\"\nend"});
  all.push_back({"a live string line continuing an obsolete entry's string",
                 "#~ msgid \"\"\n#~ \"a\"\n\"b\"\n#~ msgstr \"x\"\n",
                 "error 3: inconsistent use of #~: an entry obsolete in part"});
  // A string's bytes are searched for a quote or a backslash sixteen at a
  // time, and the last sixteen before the line's end at once: two escapes,
  // and an escape and a byte that is no UTF-8, at every two places of a
  // string of 40 bytes, so that each stands at every place of a search.
  const std::size_t kShort = 40;
  for (std::size_t first = 0; first + 2 <= kShort; ++first) {
    for (std::size_t other = 0; other < kShort; ++other) {
      if (other + 1 >= first && other <= first + 1) continue;
      const std::string places =
          " at bytes " + std::to_string(first) + " and " + std::to_string(other) + " of a string";
      std::string escaped = repeated(kShort, 'a');
      escaped.replace(first, 2, "\\t");
      std::string faulty = escaped;
      faulty[other] = '\xff';
      all.push_back({"an escape and a byte that is no UTF-8" + places,
                     "msgid \"Hello\"\nmsgstr \"" + faulty + "\"\n",
                     "error 2: bytes that are no UTF-8, the charset the header names",
                     po::TextCheck::kUtf8});
      if (other < first + 2 || other + 2 > kShort) continue;
      escaped.replace(other, 2, "\\t");
      std::string unescaped = repeated(kShort - 2, 'a');
      unescaped[first] = '\t';
      unescaped[other - 1] = '\t';
      all.push_back({"two escapes" + places, "msgid \"Hello\"\nmsgstr \"" + escaped + "\"\n",
                     "1: \"Hello\" \"" + unescaped + "\"\nend"});
    }
  }
  // Lines of the buffer's length and one byte either side, ended by LF,
  // by CR LF, whose CR may end the buffer and its LF lie past it, or by
  // the file's end, where a long line's last piece may hold no byte.
  for (const std::size_t length : {kReadSize - 1, kReadSize, kReadSize + 1, kReadSize + 2}) {
    for (const std::string line_end : {"\n", "\r\n", ""}) {
      const std::string ends = std::to_string(length) + " bytes ended by " +
                               (line_end.empty()   ? "the file's end"
                                : line_end == "\n" ? "LF"
                                                   : "CR LF");
      const std::string comment = "#" + repeated(length - 1 - line_end.size(), 'c') + line_end;
      all.push_back(
          {"a comment line of " + ends, line_end.empty() ? kHello + comment : comment + kHello,
           line_end.empty() ? "1: \"Hello\" \"Hallo\"\nend" : "2: \"Hello\" \"Hallo\"\nend"});
      all.push_back({"a string line of " + ends, long_msgstr(length, line_end),
                     "1: \"Hello\" " + too_long + "\nend"});
    }
  }
  // An escape or a character whose bytes stand on both sides of where a
  // piece of the line ends reads whole, its bytes counted once.
  struct Straddling {
    const char* what;
    std::string bytes;      // as the file has them
    std::size_t unescaped;  // the string's bytes they give
    po::TextCheck check;
  };
  const Straddling straddling[] = {
      {"an escape \\x41", "\\x41", 1, po::TextCheck::kNone},
      {"an escape \\101", "\\101", 1, po::TextCheck::kNone},
      {"a character of UTF-8", "\xe2\x82\xac", 3, po::TextCheck::kUtf8},
      // A character of Shift_JIS whose second byte reads as a backslash.
      {"a Shift_JIS character", "\x95\x5c", 2, po::TextCheck::kShiftJis},
  };
  for (const Straddling& s : straddling) {
    for (std::size_t at = kReadSize - 12; at <= kReadSize + 1; ++at) {
      all.push_back({std::string(s.what) + " at byte " + std::to_string(at) + " of its line",
                     "msgid \"Hello\"\nmsgstr \"" + repeated(at - 8, 'a') + s.bytes +
                         repeated(100, 'b') + "\\n\"\n",
                     "1: \"Hello\" [" + std::to_string(at - 8 + s.unescaped + 100 + 1) +
                         " given, LF last]\nend",
                     s.check, true});
    }
  }
  return all;
}

TEST(PoRead, ReadsLinesOfAnyLengthInFixedMemory) {
  for (const Case& c : cases()) {
    EXPECT_EQ(read_all(c.bytes, c.check, c.keys_only), c.read)
        << c.what << " (" << c.bytes.size() << " bytes)";
  }
}

}  // namespace
