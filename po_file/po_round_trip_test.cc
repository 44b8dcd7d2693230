// Tests of the PO codec in this process: every entry that the writer puts
// down reads back as the same entry, for strings that stress its escapes,
// its controls, its wrapping and its keywords; and gettext's own tools take
// the file as the writer wrote it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "po_file/po_read.h"
#include "po_file/po_write.h"
#include "test_support/process.h"

namespace {

// An entry as a test states it.
struct Given {
  std::string what;
  bool has_context = false;
  std::string context;
  std::string id;
  bool plural = false;
  std::string plural_id;
  std::vector<std::string> forms;  // msgstr, or msgstr[0] on
  bool fuzzy = false;
  bool obsolete = false;
  bool c_format = false;
};

const std::string kHeader =
    "Project-Id-Version: test\n"
    "PO-Revision-Date: 2024-01-01 00:00+0000\n"
    "Last-Translator: A Translator <a@example.org>\n"
    "Language-Team: German <de@example.org>\n"
    "Language: de\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\n";

// One string written under keyword, as the writer gives it.
std::string written_string(po::PoStringBuffer* buffer, const char* keyword,
                           const std::string& bytes, bool c_format) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&text, &size);
  EXPECT_NE(out, nullptr);
  EXPECT_TRUE(po::po_can_carry(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  po::write_po_string(out, buffer, keyword, reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), c_format);
  std::fclose(out);
  std::string written(text, size);
  std::free(text);
  return written;
}

// Each line of text behind "#~ ", as gettext's tools write an obsolete entry.
std::string obsolete_lines(const std::string& text) {
  std::string lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines += "#~ " + text.substr(at, end - at + 1);
    at = end + 1;
  }
  return lines;
}

// The entry as the writer writes it, its flags line included.
std::string written_entry(po::PoStringBuffer* buffer, const Given& entry) {
  std::string lines;
  if (entry.has_context) lines += written_string(buffer, "msgctxt", entry.context, false);
  lines += written_string(buffer, "msgid", entry.id, entry.c_format);
  if (entry.plural) {
    lines += written_string(buffer, "msgid_plural", entry.plural_id, entry.c_format);
    for (std::size_t k = 0; k < entry.forms.size(); ++k) {
      const std::string keyword = "msgstr[" + std::to_string(k) + "]";
      lines += written_string(buffer, keyword.c_str(), entry.forms[k], entry.c_format);
    }
  } else {
    lines += written_string(buffer, "msgstr", entry.forms[0], entry.c_format);
  }
  if (entry.obsolete) lines = obsolete_lines(lines);
  std::string flags;
  if (entry.fuzzy) flags = "fuzzy";
  if (entry.c_format) flags += flags.empty() ? "c-format" : ", c-format";
  if (flags.empty()) return lines;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&text, &size);
  po::write_po_comment(out, "#,", flags.data(), flags.size());
  std::fclose(out);
  std::string flag_line(text, size);
  std::free(text);
  return flag_line + lines;
}

std::string text_of(const po::PoString& string) {
  EXPECT_FALSE(string.too_long);
  return std::string(reinterpret_cast<const char*>(string.bytes), string.length);
}

// What an entry read holds, stated as a test states it.
Given read_back(const po::Entry& entry) {
  Given read;
  read.has_context = entry.has_context;
  read.context = text_of(entry.context);
  read.id = text_of(entry.id);
  read.plural = entry.plural;
  read.plural_id = text_of(entry.plural_id);
  const std::size_t forms = entry.plural ? entry.forms : 1;
  for (std::size_t k = 0; k < forms && k < po::kMaxKeptForms; ++k) {
    read.forms.push_back(text_of(po::entry_form(entry, k)));
  }
  read.fuzzy = entry.fuzzy;
  read.obsolete = entry.obsolete;
  return read;
}

std::string shown(const Given& entry) {
  std::string text = entry.has_context ? "[" + entry.context + "] " : "";
  text += "\"" + entry.id + "\"";
  if (entry.plural) text += " / \"" + entry.plural_id + "\"";
  for (const std::string& form : entry.forms) text += " -> \"" + form + "\"";
  if (entry.fuzzy) text += " fuzzy";
  if (entry.obsolete) text += " obsolete";
  return text;
}

std::vector<Given> cases() {
  const std::string long_words =
      "A sentence long enough that the writer has to wrap it over several lines of the page, "
      "where each line ends at a space and none runs past column seventy-nine.";
  const std::string long_word(150, 'w');
  return {
      {"the escapes that C names", false, "", "\a\b\f\n\r\t\v end", false, "", {"\\ and \" too"}},
      {"controls with no C name, and DEL",
       false,
       "",
       "\x01\x02\x1b[0m\x1f\x7f",
       false,
       "",
       {"\x05x\x06"}},
      {"a quote and a backslash at each end", false, "", "\"\\", false, "", {"\\\""}},
      {"UTF-8 of two, three and four bytes",
       false,
       "",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       false,
       "",
       {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}},
      {"an LF inside the string, which puts its lines apart",
       false,
       "",
       "one\ntwo\nthree\n",
       false,
       "",
       {"eins\nzwei\ndrei\n"}},
      {"an LF alone", false, "", "\n", false, "", {"\n"}},
      {"a string that wraps at its spaces", false, "", long_words, false, "", {long_words}},
      {"a word longer than a line, which no break parts",
       false,
       "",
       long_word,
       false,
       "",
       {long_word}},
      {"ideographs that wrap between themselves",
       false,
       "",
       [] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\xe6\xbc\xa2";
         return s;
       }(),
       false,
       "",
       {"x"}},
      {"a c-format string whose directives stand across the page's edge",
       false,
       "",
       std::string(70, 'a') + " %1$-10.3lld %2$s %%" + std::string(60, 'b'),
       false,
       "",
       {std::string(70, 'c') + " %1$-10.3lld %2$s %%"},
       false,
       false,
       true},
      {"an empty msgstr, untranslated", false, "", "Untranslated", false, "", {""}},
      {"blanks at both ends", false, "", "  padded\t", false, "", {" "}},
      {"a context",
       true,
       "menu|File",
       "Open",
       false,
       "",
       {"\xc3\x96"
        "ffnen"}},
      {"an empty context, which is a context still", true, "", "Open", false, "", {"Auf"}},
      {"a context of a long string", true, long_words, "Save", false, "", {"Sichern"}},
      {"a plural of three forms",
       false,
       "",
       "%d file",
       true,
       "%d files",
       {"%d Datei", "%d Dateien", "%d Dateien!"},
       false,
       false,
       true},
      {"a plural with empty forms", false, "", "one", true, "many", {"", "", ""}},
      {"a plural in a context, fuzzy",
       true,
       "ctx",
       "apple",
       true,
       "apples",
       {"Apfel", "\xc3\x84pfel", "\xc3\x84pfeln"},
       true},
      {"a fuzzy entry", false, "", "Fuzzy", false, "", {"Unscharf"}, true},
      {"an obsolete entry", false, "", "Gone", false, "", {"Weg"}, false, true},
      {"an obsolete entry that wraps, with controls",
       false,
       "",
       long_words + "\n\t\"",
       false,
       "",
       {"\x01" + long_words},
       false,
       true},
      {"an obsolete fuzzy plural in a context",
       true,
       "old",
       "day",
       true,
       "days",
       {"Tag", "Tage", "Tagen"},
       true,
       true},
  };
}

struct Reading {
  po::PoReader reader;
  po::Entry entry;
};

// The entries of a file of bytes, each read back; empty with a failure
// where the file is refused.
std::vector<Given> read_file_entries(const std::string& bytes, po::TextCheck check) {
  const platform::File file = platform::open_temporary();
  EXPECT_NE(file, platform::kNoFile);
  EXPECT_TRUE(platform::write_all(file, bytes.data(), bytes.size()));
  const auto reading = std::make_unique<Reading>();
  po::start_po_reading(&reading->reader, file, 0, 0);
  reading->reader.check = check;
  reading->reader.keys_only = false;
  std::vector<Given> entries;
  for (;;) {
    po::PoError error{0, ""};
    const po::EntryStatus status = po::read_entry(&reading->reader, &reading->entry, &error);
    if (status == po::EntryStatus::kEnd) break;
    if (status == po::EntryStatus::kError) {
      ADD_FAILURE() << "line " << error.line << ": " << error.what;
      break;
    }
    entries.push_back(read_back(reading->entry));
  }
  platform::close_file(file);
  return entries;
}

class PoRoundTrip : public test_support::TempDirTest {
 protected:
  // The whole file: the header, then each case's entry, or each but the
  // obsolete, which gettext wraps narrower behind their #~.
  static std::string written_file(bool obsolete = true) {
    const auto buffer = std::make_unique<po::PoStringBuffer>();
    std::string file = written_string(buffer.get(), "msgid", "", false) +
                       written_string(buffer.get(), "msgstr", kHeader, false);
    for (const Given& entry : cases()) {
      if (obsolete || !entry.obsolete) file.append("\n").append(written_entry(buffer.get(), entry));
    }
    return file;
  }
};

// Each entry written reads back as it was written, the header first, the
// file read as its header's UTF-8 asks.
TEST_F(PoRoundTrip, ReadsBackEachEntryAsWritten) {
  const std::vector<Given> given = cases();
  const std::vector<Given> read = read_file_entries(written_file(), po::TextCheck::kUtf8);
  ASSERT_EQ(read.size(), given.size() + 1);
  EXPECT_EQ(shown(read[0]), shown(Given{"", false, "", "", false, "", {kHeader}}));
  for (std::size_t i = 0; i < given.size(); ++i) {
    EXPECT_EQ(shown(read[i + 1]), shown(given[i])) << given[i].what;
  }
}

// Each entry alone reads back too, with no blank line or header around
// it to hide where a string's reading stops short.
TEST_F(PoRoundTrip, ReadsBackEachEntryAlone) {
  const auto buffer = std::make_unique<po::PoStringBuffer>();
  for (const Given& entry : cases()) {
    const std::vector<Given> read =
        read_file_entries(written_entry(buffer.get(), entry), po::TextCheck::kUtf8);
    ASSERT_EQ(read.size(), 1u) << entry.what;
    EXPECT_EQ(shown(read[0]), shown(entry)) << entry.what;
  }
}

// gettext takes the file as written: msgfmt -c checks it and finds no
// fault, and msgcat, which rewrites it as gettext writes, changes nothing.
TEST_F(PoRoundTrip, WritesWhatGettextTakesAsItWritesIt) {
  const std::string file = written_file();
  write("de.po", file);
  const test_support::Result checked = host("msgfmt", {"-c", "-o", "/dev/null", "de.po"});
  if (checked.status == 127) GTEST_SKIP() << "no msgfmt";
  EXPECT_EQ(checked.status, 0) << checked.err;
  if (!test_support::msgcat_unlike_gettext_0_21().empty()) return;
  const std::string live = written_file(false);
  write("live.po", live);
  const test_support::Result rewritten = host("msgcat", {"live.po"});
  EXPECT_EQ(rewritten.status, 0) << rewritten.err;
  EXPECT_EQ(rewritten.out, live);
}

}  // namespace
