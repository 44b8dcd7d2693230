#include "text/line_break.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace {

// The text with a | at each place the rules let a line break, read back
// from the breaker one character at a time.
std::string marked_breaks(const std::string& text) {
  std::string marked;
  text::LineBreakState state{};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    const text::Utf8Sequence sequence = text::decode_utf8(bytes + at, text.size() - at);
    const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
    const text::CharacterBreaking breaking =
        text::character_breaking(static_cast<std::uint32_t>(sequence.code_point));
    if (text::may_break_before(&state, breaking.line_break)) marked += '|';
    marked.append(text, at, length);
    at += length;
  }
  return marked;
}

std::string unmarked(std::string text) {
  std::erase(text, '|');
  return text;
}

// Where gettext's tools break the lines of a PO file, as found against
// msgcat on this machine's catalogs: after spaces, hyphens and slashes,
// between ideographs; never before closing marks or inside numbers.
TEST(LineBreak, BreaksWhereGettextsToolsBreak) {
  const char* cases[] = {
      "word |word  |word",
      "torn-|off",
      "/|usr/|share/|locale",
      "right-|to-|left",
      "3-4 |pages",
      "50% |done, |$5 |each",
      "(in |\"password |mode\")",
      "f(x) |[y] |{z}",
      "end. |Next?",
      "from .|netrc",
      "e.|g.",
      "\"quoted\" |text",
      "a ) |b",
      "( a",
      "\xe6\x97\xa5|\xe6\x9c\xac|\xe8\xaa\x9e",               // 日本語
      "\xe3\x83\x86|\xe3\x82\xad|\xe3\x82\xb9|\xe3\x83\x88",  // テキスト
      "\xe3\x83\x9e\xe3\x83\xbc|\xe3\x82\xb8",                // マージ: no break before ー
      "\xe8\xa1\xa8\xe3\x80\x82|\xe6\x96\x87",                // 表。文: none before 。
      "\xe3\x80\x8c\xe8\xa1\xa8\xe3\x80\x8d|\xe6\x96\x87",    // 「表」文
      "inner-|border |\xe3\x82\xb9",                          // inner-border ス
      "e\xcc\x81t\xc3\xa9 |\xcc\x81x",                        // a mark joins what it follows
      "\xd0\xbf\xd1\x80\xd0\xb8-|\xd0\xbc\xd0\xb5\xd1\x80",   // при-мер
      "a\u00a0b |c",                                          // no break at a no-break space
      "zero\xe2\x80\x8b|width",                               // after a zero width space
      // Flags, pairs of regional indicators, from the text's start; one that
      // a mark follows pairs with no other.
      "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa|\xf0\x9f\x87\xab\xf0\x9f\x87\xb7",
      "\xf0\x9f\x87\xa9\xcc\x81|\xf0\x9f\x87\xaa\xf0\x9f\x87\xab",
      // A Khmer sign that breaks after parts from the coeng behind it.
      "\xe1\x9e\x80\xe1\x9f\x94|\xe1\x9f\x92\xe1\x9e\x80",
  };
  for (const char* marked : cases) {
    EXPECT_EQ(marked_breaks(unmarked(marked)), marked);
  }
}

TEST(LineBreak, GivesEachCharacterItsColumns) {
  struct Case {
    std::uint32_t code_point;
    std::size_t columns;
  };
  const Case cases[] = {
      {'a', 1},    {0xE9, 1},   {0x0301, 0}, {0x200B, 0},  {0x00AD, 0},  {0x0085, 0},
      {0x2028, 0}, {0x2029, 0}, {0x1100, 2}, {0x1160, 0},  {0x3042, 2},  {0x65E5, 2},
      {0xAC00, 2}, {0xFF21, 2}, {0xFF61, 1}, {0x20000, 2}, {0x1F600, 2}, {0x10FFFF, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::character_breaking(c.code_point).columns, c.columns)
        << std::hex << c.code_point;
  }
}

}  // namespace
