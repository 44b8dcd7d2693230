/*
 * Runs each text form over strings given in pieces and compares what lands in a temporary file
 * with the expected text. The helpers list_form, json_form and utf8 each take a string and its
 * cuts, start one state, feed it the pieces in order and finish it. The main test sends one table
 * through all three, so that a string's forms and its validity are checked together.
 */
#include "text/text_forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a form wrote for a string given in pieces cut at the positions in
// cuts.
template <typename Write>
std::string written(const std::string& bytes, const std::vector<std::size_t>& cuts, Write write) {
  std::FILE* file = std::tmpfile();
  auto out = std::make_unique<text::Output>();
  auto buffer = std::make_unique<char[]>(64 * 1024);
  text::start_output(out.get(), file, buffer.get(), 64 * 1024);
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    // Cuts must ascend and stay within the string: cut - from is unsigned, and substr throws for a
    // start past the end. A cut at either end makes an empty piece, which the forms must take too.
    pieces.push_back(bytes.substr(from, cut - from));
    from = cut;
  }
  pieces.push_back(bytes.substr(from));
  write(out.get(), pieces);
  // The output is finished before the file is read back, as bytes may still wait in the buffer.
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(text::finish_output(out.get()));
  std::rewind(file);
  std::string text;
  // c is an int so that the byte 0xFF, which the raw UTF-8 tests could write, stays distinct from
  // EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

const unsigned char* bytes_of(const std::string& piece) {
  return reinterpret_cast<const unsigned char*>(piece.data());
}

std::string list_form(const std::string& bytes, const std::vector<std::size_t>& cuts = {}) {
  return written(bytes, cuts, [](text::Output* out, const std::vector<std::string>& pieces) {
    // One state serves all pieces, since it carries a sequence cut off by one piece into the next.
    text::ListEscape escape;
    text::start_list_escape(&escape);
    for (const std::string& piece : pieces) {
      text::put_list_escaped(&escape, out, bytes_of(piece), piece.size());
    }
    // Needed even for a string in one piece: of "ab\xe2\x82" the last two bytes are held back as a
    // possible start, and only this call writes them.
    text::finish_list_escape(&escape, out);
  });
}

std::string json_form(const std::string& bytes, const std::vector<std::size_t>& cuts = {}) {
  return written(bytes, cuts, [](text::Output* out, const std::vector<std::string>& pieces) {
    text::JsonEscape escape;
    text::start_json_escape(&escape);
    for (const std::string& piece : pieces) {
      text::put_json_escaped(&escape, out, bytes_of(piece), piece.size());
    }
    text::finish_json_escape(&escape, out);
  });
}

bool utf8(const std::string& bytes, const std::vector<std::size_t>& cuts = {}) {
  text::Utf8Check check;
  text::start_utf8_check(&check);
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  ends.push_back(bytes.size());
  for (std::size_t end : ends) {
    text::check_utf8(&check, bytes_of(bytes) + from, end - from);
    from = end;
  }
  // The carry counts here: "ab\xe2\x82" contains no byte found wrong so far, but its unfinished
  // sequence makes the answer false.
  return text::finish_utf8_check(&check);
}

// Validity and escaping are separate: a C1 control is valid UTF-8 and yet escaped in both forms,
// while a direction override is escaped in the listing alone.
struct Case {
  std::string bytes;  // a string of a table
  std::string list;   // its listing form
  bool utf8;          // whether it is valid UTF-8
  std::string json;   // its JSON form
};

// Every form, whole and cut into two pieces anywhere, and a long run of
// plain bytes in front so that the word-at-a-time paths see it too.
TEST(TextForms, EscapeWhatWouldConfuseATerminalOrAReader) {
  // Some literals are broken in two because a \x escape takes in every hexadecimal digit after it:
  // without the break, the e after \x9f would join it.
  const Case cases[] = {
      {"plain text ~", "plain text ~", true, "plain text ~"},
      {"say \"hi\" \\ now", "say \\\"hi\\\" \\\\ now", true, "say \\\"hi\\\" \\\\ now"},
      {"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r", true, "\\u0007\\b\\t\\n\\u000b\\f\\r"},
      {std::string("\x01\x1b[31m\x7f", 7), "\\001\\033[31m\\177", true,
       "\\u0001\\u001b[31m\\u007f"},
      {"Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80",
       "Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80",
       true,
       "Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80"},
      // C1 controls, a direction override and a line separator.
      {"\xc2\x9b"
       "2J \xe2\x80\xae"
       "abc \xe2\x80\xa8",
       "\\302\\233"
       "2J \\342\\200\\256abc \\342\\200\\250",
       true,
       "\\u009b"
       "2J \xe2\x80\xae"
       "abc \xe2\x80\xa8"},
      // Bytes outside valid UTF-8: stray, overlong, surrogate, too large, cut off.
      {"\xff\x80", "\\377\\200", false, "\\u00ff\\u0080"},
      {"\xc0\xaf", "\\300\\257", false, "\\u00c0\\u00af"},
      {"\xed\xa0\x80", "\\355\\240\\200", false, "\\u00ed\\u00a0\\u0080"},
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200", false, "\\u00f4\\u0090\\u0080\\u0080"},
      {"ab\xe2\x82", "ab\\342\\202", false, "ab\\u00e2\\u0082"},
      {"\xe2\x82x", "\\342\\202x", false, "\\u00e2\\u0082x"},
      {"", "", true, ""},
  };
  // Uncut, the 100 bytes pass as one block of 64 and two steps of 16. The case's own bytes then
  // come up in a last step of 16 or byte by byte.
  const std::string run(100, 'r');
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    for (const std::string& prefix : {std::string(), run}) {
      const std::string bytes = prefix + c.bytes;
      EXPECT_EQ(list_form(bytes), prefix + c.list);
      EXPECT_EQ(utf8(bytes), c.utf8);
      EXPECT_EQ(json_form(bytes), prefix + c.json);
      // Cuts fall inside sequences too. With "\xe2\x82x" cut at 2, the first piece leaves E2 82 in
      // the carry. The x shows E2 to be invalid, so it goes out alone; 82 is tried again with x
      // and goes out as well, and x follows as plain text.
      for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        // ASSERT ends the test at the first wrong cut, which the traces name along with the
        // string.
        ASSERT_EQ(list_form(bytes, {cut}), prefix + c.list);
        ASSERT_EQ(utf8(bytes, {cut}), c.utf8);
        ASSERT_EQ(json_form(bytes, {cut}), prefix + c.json);
      }
    }
  }
}

TEST(TextForms, WritesHexAndHashesInAnySplit) {
  // The length is given because the string begins with a zero byte, at which a plain C string
  // would end.
  const std::string binary(
      "\x00\x7f\xff"
      "a",
      4);
  EXPECT_EQ(written(binary, {},
                    [](text::Output* out, const std::vector<std::string>& pieces) {
                      text::put_hex(out, bytes_of(pieces[0]), pieces[0].size());
                    }),
            "007fff61");
}

// One byte's C escape, as PO files and the listing write it.
TEST(TextForms, EscapesOneByteAsC) {
  // An empty escape stands for a returned length of 0: the byte is written as it is.
  const std::pair<unsigned char, std::string> cases[] = {
      {'a', ""},       {' ', ""},       {'~', ""},     {'"', "\\\""},   {'\\', "\\\\"},
      {'\a', "\\a"},   {'\b', "\\b"},   {'\f', "\\f"}, {'\n', "\\n"},   {'\r', "\\r"},
      {'\t', "\\t"},   {'\v', "\\v"},   {0, "\\000"},  {0x1B, "\\033"}, {0x7F, "\\177"},
      {0x80, "\\200"}, {0xFF, "\\377"},
  };
  for (const auto& [byte, escape] : cases) {
    char text[4];
    const std::size_t length = text::c_escape(byte, text);
    // c_escape writes no terminating zero, and an octal escape fills all four bytes, so the string
    // is built from the returned length.
    EXPECT_EQ(std::string(text, length), escape) << static_cast<int>(byte);
  }
}

}  // namespace
