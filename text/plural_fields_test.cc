// Tests of finding a Plural-Forms value's two fields where gettext finds
// them, of the rule written again from them, and of a fault's place told
// in the text that was read.

#include "text/plural_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The rule written from the fields of text, or why it gives none, with
// the offset of the fault.
std::string fields_of(const std::string& text, bool blanks_before_equals = false) {
  text::PluralFields fields;
  text::PluralFieldsError error{0, nullptr};
  if (!text::find_plural_fields(text.data(), text.size(), blanks_before_equals, &fields, &error)) {
    return std::string(error.what) + " @" + std::to_string(error.offset);
  }
  char out[256];
  const std::size_t length = text::write_plural_fields(text.data(), fields, out, sizeof out);
  return std::string(out, length);
}

// Either order, a word that holds a field's name, the expression cut at
// its ';' or the line's end, blanks before the number and the expression,
// and whatever stands behind either: as ngettext reads them. A blank
// before a field's '=' hides the field from gettext, not from a table's
// reader.
TEST(PluralFields, FindsTheFieldsWhereGettextFindsThem) {
  const struct {
    std::string text;
    std::string strict;
    std::string loose;
  } cases[] = {
      {"nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;"},
      {"plural=n%3; nplurals=3;", "nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;"},
      {"nplurals=3;plural=n%3", "nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=(n != 1) ;; extra", "nplurals=3; plural=(n != 1);",
       "nplurals=3; plural=(n != 1);"},
      {"nplurals=3 plural=n%3\nX: y", "nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;"},
      {"nplurals=\t 03x; plural=\t n%3\t;", "nplurals=03; plural=n%3;", "nplurals=03; plural=n%3;"},
      {"xnplurals=3; xplural=n%3;", "nplurals=3; plural=n%3;", "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural=;", "nplurals=3; plural=;", "nplurals=3; plural=;"},
      {"nplurals = 3; plural = n%3;",
       "a blank before the = of nplurals, which msgfmt -c refuses and ngettext ignores @0",
       "nplurals=3; plural=n%3;"},
      {"nplurals=3; plural\t=n%3;",
       "a blank before the = of plural, which msgfmt -c refuses and ngettext ignores @12",
       "nplurals=3; plural=n%3;"},
      {"nplural=4; plural=n%4;", "nplurals= expected @0", "nplurals= expected @0"},
      {"nplurals=3;", "plural= expected @0", "plural= expected @0"},
      {"nplurals=INTEGER; plural=EXPRESSION;", "a number expected after nplurals= @9",
       "a number expected after nplurals= @9"},
      {"nplurals=; plural=n;", "a number expected after nplurals= @9",
       "a number expected after nplurals= @9"},
      {"", "nplurals= expected @0", "nplurals= expected @0"},
      // A NUL ends the header for gettext.
      {std::string("nplurals=2; \0plural=n;", 22), "plural= expected @0", "plural= expected @0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fields_of(c.text), c.strict) << c.text;
    EXPECT_EQ(fields_of(c.text, true), c.loose) << c.text;
  }
}

// A byte of the rule written is told at the same byte of the text: the
// number's, the expression's, and the first of either for what lies
// between.
TEST(PluralFields, TellsAFaultWhereTheTextHasIt) {
  const std::string text = "plural= n%10==1 ? 0 : (1; nplurals = 12;";
  text::PluralFields fields;
  text::PluralFieldsError error{0, nullptr};
  ASSERT_TRUE(text::find_plural_fields(text.data(), text.size(), true, &fields, &error));
  char out[128];
  const std::string written(out, text::write_plural_fields(text.data(), fields, out, sizeof out));
  ASSERT_EQ(written, "nplurals=12; plural=n%10==1 ? 0 : (1;");
  const struct {
    std::size_t offset;
    std::size_t in_text;
  } cases[] = {
      {0, 37}, {9, 37}, {10, 38}, {11, 39}, {13, 8}, {20, 8}, {21, 9}, {36, 24}, {37, 25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::offset_in_text(fields, c.offset), c.in_text) << c.offset;
    // Inside the number and the expression, the very byte.
    if ((c.offset >= 9 && c.offset < 11) || (c.offset >= 20 && c.offset < 37)) {
      EXPECT_EQ(written[c.offset], text[c.in_text]) << c.offset;
    }
  }
}

// A header holds a rule as it stands where gettext reads it so, else its
// fields written again; a rule cut to the room given says its length.
TEST(PluralFields, GivesTheRuleAsAHeaderMayHoldIt) {
  const struct {
    std::string rule;
    std::string header;
  } cases[] = {
      {"nplurals=2; plural=(n != 1);", "nplurals=2; plural=(n != 1);"},
      {"nplurals=2;plural=n != 1", "nplurals=2;plural=n != 1"},
      {"nplurals = 2; plural = (n != 1);", "nplurals=2; plural=(n != 1);"},
      {"nplurals=3; plural =n%3 ;", "nplurals=3; plural=n%3;"},
      {"", ""},
      {"nplurals=2", "nplurals=2"},
  };
  for (const auto& c : cases) {
    char out[64];
    const std::size_t length =
        text::plural_header_value(c.rule.data(), c.rule.size(), out, sizeof out);
    EXPECT_EQ(std::string(out, length), c.header) << c.rule;
  }
  char small[8];
  EXPECT_EQ(text::plural_header_value("nplurals = 2; plural = n;", 25, small, sizeof small), 21u);
  EXPECT_STREQ(small, "nplural");
}

}  // namespace
