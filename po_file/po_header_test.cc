// Tests of what the PO header says in this process: its fields by name,
// the charset its Content-Type names, and what that charset asks of every
// string's bytes, for headers as gettext's tools and translators write them.

#include "po_file/po_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A header's msgstr, unescaped, as the reader gives it.
std::unique_ptr<po::PoString> header_of(const std::string& text) {
  auto header = std::make_unique<po::PoString>();
  std::memcpy(header->bytes, text.data(), text.size());
  header->length = text.size();
  return header;
}

// The field's value, or "(none)".
std::string field(const std::string& text, const char* name) {
  const auto header = header_of(text);
  const char* value = nullptr;
  std::size_t length = 0;
  if (!po::header_field(*header, name, &value, &length)) return "(none)";
  return std::string(value, length);
}

std::string charset(const std::string& text, std::size_t size = 64) {
  const auto header = header_of(text);
  char name[64];
  po::header_charset(*header, name, size);
  return name;
}

const std::string kHeader =
    "Project-Id-Version: demo 1.0\n"
    "Language-Team: French <fr@example.org>\n"
    "Language: fr\n"
    "Content-Type: text/plain; charset=ISO-8859-1\n"
    "Plural-Forms:  nplurals=2; plural=(n > 1);\t \n"
    "X-Empty:\n"
    "Last: no LF after it";

// A field is a line of its own that starts with its name and a colon: not
// a longer name that starts alike, nor the name inside another line; its
// value has the blanks around it taken off.
TEST(PoHeader, ReadsAFieldByItsWholeNameAtALinesStart) {
  const struct {
    const char* name;
    std::string value;
  } cases[] = {
      {"Project-Id-Version", "demo 1.0"},
      {"Language", "fr"},
      {"Language-Team", "French <fr@example.org>"},
      {"Plural-Forms", "nplurals=2; plural=(n > 1);"},
      {"X-Empty", ""},
      {"Last", "no LF after it"},
      {"Team", "(none)"},
      {"language", "(none)"},
      {"Content", "(none)"},
      {"Missing", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(field(kHeader, c.name), c.value) << c.name;
  EXPECT_EQ(field("", "Language"), "(none)");
  EXPECT_EQ(field("Language-Team: x\nLanguage: de\n", "Language"), "de");
  // The first line that gives a field is the one read.
  EXPECT_EQ(field("Language: de\nLanguage: fr\n", "Language"), "de");
}

// The charset is what follows "charset=" up to a blank, a semicolon or the
// line's end, wherever the header has it, as gettext finds it.
TEST(PoHeader, ReadsTheCharsetItsContentTypeNames) {
  const struct {
    std::string header;
    std::string charset;
  } cases[] = {
      {kHeader, "ISO-8859-1"},
      {"Content-Type: text/plain; charset=UTF-8\n", "UTF-8"},
      {"Content-Type: text/plain; charset=CHARSET\n", "CHARSET"},
      {"Content-Type: text/plain; charset=utf-8; format=flowed\n", "utf-8"},
      {"Content-Type: text/plain; charset=KOI8-R extra\n", "KOI8-R"},
      {"Content-Type: text/plain; charset=big5", "big5"},
      {"Content-Type: text/plain; charset=\n", ""},
      {"Content-Type: text/plain\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(charset(c.header), c.charset) << c.header;
  // A name longer than the room given keeps what fits.
  EXPECT_EQ(charset("charset=ABCDEFGHIJ\n", 5), "ABCD");
}

// Which charsets leave the strings as they stand, and what each asks of
// their bytes: names compared whatever their case; a name of no charset
// known here, or one longer than any, asks nothing.
TEST(PoHeader, TellsWhatEachCharsetAsksOfTheBytes) {
  const struct {
    const char* charset;
    bool utf8;
    po::TextCheck check;
  } cases[] = {
      {"UTF-8", true, po::TextCheck::kUtf8},
      {"utf-8", true, po::TextCheck::kUtf8},
      {"UTF8", true, po::TextCheck::kUtf8},
      {"ASCII", true, po::TextCheck::kAscii},
      {"US-ASCII", true, po::TextCheck::kAscii},
      {"", true, po::TextCheck::kNone},
      {"CHARSET", true, po::TextCheck::kNone},
      {"ISO-8859-1", false, po::TextCheck::kNone},
      {"KOI8-R", false, po::TextCheck::kNone},
      {"Shift_JIS", false, po::TextCheck::kShiftJis},
      {"SJIS", false, po::TextCheck::kShiftJis},
      {"CP932", false, po::TextCheck::kShiftJis},
      {"Windows-31J", false, po::TextCheck::kShiftJis},
      {"BIG5", false, po::TextCheck::kDoubleByte},
      {"Big5-HKSCS", false, po::TextCheck::kDoubleByte},
      {"GBK", false, po::TextCheck::kDoubleByte},
      {"GB18030", false, po::TextCheck::kDoubleByte},
      {"JOHAB", false, po::TextCheck::kDoubleByte},
      {"EUC-JP", false, po::TextCheck::kNone},
      {"UTF-8UTF-8UTF-8UTF-8UTF-8UTF-8UTF-8", false, po::TextCheck::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(po::is_utf8_name(c.charset), c.utf8) << c.charset;
    EXPECT_EQ(po::text_check(c.charset), c.check) << c.charset;
  }
}

}  // namespace
