// The finding of gettext calls and their texts in C and C++ source, case
// by case as xgettext 0.21 reads each (-k_ -kN_, its default keywords),
// but for the texts xgettext reads otherwise than the compilers, whose
// text is the one the program looks up: \e, \U beyond 16 bits, a line
// splice inside a C++ raw string, and C23's digit separators.

#include "lint/calls_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One reported call, flattened to a single string and its line. The defaulted comparison takes in
// both, so a right text at a wrong line still fails a case, and whole vectors can be compared in
// one expectation.
struct Found {
  std::string text;  // context|msgid|plural, - for a text the keyword does not take
  long line;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Found.
// A failed comparison then prints a call as 2:ctx|onetwothree|- and not as raw bytes.
void PrintTo(const Found& found, std::ostream* out) { *out << found.line << ":" << found.text; }

// What one scan reports, in the order of its callbacks. Its address is the caller pointer handed
// to start_scan, so it must outlive the scan, and both callbacks cast back to exactly this type.
struct Seen {
  std::vector<Found> calls;
  std::vector<long> unchecked;
};

// The bytes are taken by their length, not up to a NUL. A text that is given but empty becomes an
// empty string, which keeps it apart from the dash of one not given, and the dots keep a cut text
// from equalling one that fits.
std::string text_of(const lint::CallText& text) {
  if (!text.given) return "-";
  return std::string(text.bytes, text.length) + (text.too_long ? "..." : "");
}

// Copies the texts into strings of its own during the callback, so nothing here depends on how
// long the scan keeps the bytes of a call.
void take_call(void* caller, const lint::Call& call) {
  static_cast<Seen*>(caller)->calls.push_back({text_of(call.texts[lint::kContextRole]) + "|" +
                                                   text_of(call.texts[lint::kMsgidRole]) + "|" +
                                                   text_of(call.texts[lint::kPluralRole]),
                                               call.line});
}

void take_unchecked(void* caller, long line, const char*) {
  static_cast<Seen*>(caller)->unchecked.push_back(line);
}

// The calls of source, read whole and read a byte at a time, which must
// agree: no token depends on where a read ends.
Seen scan(const std::string& source, bool cplusplus) {
  // Both results are filled by the same Scan object, started anew for the second reading. State
  // left over from the first reading would show up as a difference between the two.
  Seen whole;
  Seen bytewise;
  auto work = std::make_unique<lint::Scan>();
  lint::start_scan(work.get(), cplusplus, take_call, take_unchecked, &whole);
  lint::scan_bytes(work.get(), reinterpret_cast<const unsigned char*>(source.data()),
                   source.size());
  lint::end_scan(work.get());
  lint::start_scan(work.get(), cplusplus, take_call, take_unchecked, &bytewise);
  // Feeding single bytes puts a read's end inside every token longer than a byte: between a
  // backslash and its line end, between CR and LF, and within a raw string's closing delimiter.
  for (char c : source) {
    const unsigned char byte = static_cast<unsigned char>(c);
    lint::scan_bytes(work.get(), &byte, 1);
  }
  lint::end_scan(work.get());
  // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which a
  // function that returns Seen does not allow.
  EXPECT_EQ(whole.calls, bytewise.calls);
  EXPECT_EQ(whole.unchecked, bytewise.unchecked);
  return whole;
}

TEST(CallsScan, FindsEachCallAndItsTexts) {
  const struct {
    const char* what;
    bool cplusplus;
    std::string source;
    // Calls stand in the order they are reported, which is not always the order they open in. In
    // dgettext(_("dom"), "text") the inner call comes first, as the outer still waits for its
    // msgid; in ngettext("s", "p", count(_("n"))) the outer comes first, as its texts are complete
    // before the third argument. An empty list means that nothing may be reported.
    std::vector<Found> calls;
  } cases[] = {
      {"each keyword's arguments",
       false,
       "_(\"a\"); N_(\"b\"); gettext(\"c\"); dgettext(\"d\", \"e\"); dcgettext(\"d\", \"f\", 5);\n"
       "ngettext(\"g\", \"h\", n); dngettext(\"d\", \"i\", \"j\", n);\n"
       "dcngettext(\"d\", \"k\", \"l\", n, 5); gettext_noop(\"m\"); pgettext(\"c\", \"n\");\n"
       "dpgettext(\"d\", \"c\", \"o\"); dcpgettext(\"d\", \"c\", \"p\", 5);\n"
       "npgettext(\"c\", \"q\", \"r\", n); dnpgettext(\"d\", \"c\", \"s\", \"t\", n);\n"
       "dcnpgettext(\"d\", \"c\", \"u\", \"v\", n, 5);",
       {{"-|a|-", 1},
        {"-|b|-", 1},
        {"-|c|-", 1},
        {"-|e|-", 1},
        {"-|f|-", 1},
        {"-|g|h", 2},
        {"-|i|j", 2},
        {"-|k|l", 3},
        {"-|m|-", 3},
        {"c|n|-", 3},
        {"c|o|-", 4},
        {"c|p|-", 4},
        {"c|q|r", 5},
        {"c|s|t", 5},
        {"c|u|v", 6}}},
      {"literals concatenated across lines and comments, at the msgid's first line",
       false,
       "x = pgettext(\"ctx\",\n  \"one\" /* a */\n  \"two\" // b\n  \"three\");",
       {{"ctx|onetwothree|-", 2}}},
      {"C's escapes undone, a NUL ending the text",
       false,
       "_(\"\\t\\x41\\101\\n\\u00e9\\U0001F600\\\\\\\"\\'\\?\\e|\"); _(\"a\\0b\" \"c\");",
       {{"-|\tAA\n\xc3\xa9\xf0\x9f\x98\x80\\\"'?\x1b"
         "||-",
         1},
        {"-|a|-", 1}}},
      {"<inttypes.h> macros as xgettext writes them, others ending nothing",
       false,
       "_(\"%\" PRIu64 \" of %\" PRIdMAX); _(PRIxPTR \"x\"); _(\"a\" PRIu128); _(\"b\" SCNd32);",
       {{"-|%<PRIu64> of %<PRIdMAX>|-", 1}, {"-|<PRIxPTR>x|-", 1}}},
      {"comments, strings and characters that look like calls",
       false,
       "/* _(\"c1\") */ // _(\"c2\")\ns = \"_(\\\"s\\\")\"; c = '\"'; d = '\\''; _(\"real\");",
       {{"-|real|-", 2}}},
      {"a keyword in a macro definition, with a literal, is a call",
       false,
       "#define MSG _(\"in macro\")\n#define _(x) gettext(x)\n#define N(x) N_(\"n\" x)\n",
       {{"-|in macro|-", 1}}},
      {"arguments that are no literals alone, passed over",
       false,
       "_(x); _(\"a\" x); _(x \"b\"); _((\"c\")); _(f(\"d\")); ngettext(\"e\", y, n); _();",
       {}},
      {"calls with too few arguments, or with more",
       false,
       "ngettext(\"only\"); pgettext(\"ctx\"); gettext(\"g1\", \"g2\");",
       {{"-|g1|-", 1}}},
      {"calls inside calls",
       false,
       "_(\"outer\" _(\"inner\")); f(_(\"a\"), _(\"b\")); dgettext(_(\"dom\"), \"text\");\n"
       "ngettext(\"s\", \"p\", count(_(\"n\")));",
       {{"-|inner|-", 1},
        {"-|a|-", 1},
        {"-|b|-", 1},
        {"-|dom|-", 1},
        {"-|text|-", 1},
        {"-|s|p", 2},
        {"-|n|-", 2}}},
      {"a keyword not called, or called across blanks and comments",
       false,
       "p = gettext; _ /* c */\n(\"late\"); obj._(\"member\"); std::gettext(\"scoped\");",
       {{"-|late|-", 2}, {"-|member|-", 2}, {"-|scoped|-", 2}}},
      {"names that hold a keyword", false, "my_gettext(\"a\"); gettext2(\"b\"); x_(\"c\");", {}},
      {"lines spliced by a backslash, in code and literals",
       false,
       "_(\"con\\\ntinued\"); get\\\ntext(\"spliced\");\n_(\"back\\\\\"\\\r\n\"slash\");",
       {{"-|continued|-", 1}, {"-|spliced|-", 3}, {"-|back\\slash|-", 4}}},
      {"prefixes of literals",
       false,
       "_(L\"w\"); _(u8\"u\"); _(U\"big\"); _(u\"small\"); _(x\"y\");",
       {{"-|w|-", 1}, {"-|u|-", 1}, {"-|big|-", 1}, {"-|small|-", 1}}},
      {"a literal left open ends at its line",
       false,
       "_(\"open\n); _(\"next\");",
       {{"-|open|-", 1}, {"-|next|-", 2}}},
      {"C reads no raw strings", false, "_(R\"(raw)\"); _(\"plain\");", {{"-|plain|-", 1}}},
      {"C++ raw strings, with their delimiters, lines and quotes",
       true,
       "_(R\"(a \"q\" \\n)\"); _(R\"d(x)\"d)d\"); _(u8R\"(u8)\");\n_(R\"(two\nlines)\");",
       {{"-|a \"q\" \\n|-", 1}, {"-|x)\"d|-", 1}, {"-|u8|-", 1}, {"-|two\nlines|-", 2}}},
      {"a C++ raw string's longest delimiter, and a false end as long in its text",
       true,
       "_(R\"abcdefghijklmnop(x)abcdefghijklmnoq)abcdefghijklmnop\");",
       {{"-|x)abcdefghijklmnoq|-", 1}}},
      {"a name longer than those kept is no keyword",
       false,
       "gettext_________________________________________(\"long\"); _(\"short\");",
       {{"-|short|-", 1}}},
      {"C++ raw strings that xgettext takes no text of",
       true,
       "_(LR\"(w)\"); _(uR\"(u)\"); _(UR\"(U)\"); _(\"after\");",
       {{"-|after|-", 1}}},
      {"C++ digit separators are no character literal",
       true,
       "int n = 1'000'000; _(\"after\"); char c = 'x';",
       {{"-|after|-", 1}}},
      {"C23's digit separators are no character literal either",
       false,
       "int n = 1'000;\n_(\"after\");",
       {{"-|after|-", 2}}},
      {"a backslash before a line end in a raw string stays",
       true,
       "_(R\"(a\\\nb)\");",
       {{"-|a\\\nb|-", 1}}},
      {"the end of the file ends what is open", false, "_(\"no close\" ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the calls are held against the case here; scan itself has checked that both readings
    // agree on the unchecked lines.
    EXPECT_EQ(scan(c.source, c.cplusplus).calls, c.calls);
  }
}

// A text one byte longer than a table's longest string is kept as far as
// that and known to be longer; one that fits is kept whole.
TEST(CallsScan, KeepsTextsUpToOneByteBeyondAString) {
  const std::string longest(lint::kMaxCallText, 'x');
  // The text is split over two literals on two lines, so the limit is shown to hold for the joined
  // text. The split needs kMaxCallText to be at least 9000, or substr throws.
  const Seen fits =
      scan("_(\"" + longest.substr(0, 9000) + "\"\n\"" + longest.substr(9000) + "\");", false);
  ASSERT_EQ(fits.calls.size(), 1u);
  EXPECT_EQ(fits.calls[0].text, "-|" + longest + "|-");
  // Two bytes past the limit: neither y nor z is kept, and only the dots tell that there was more.
  const Seen beyond = scan("_(\"" + longest + "yz\");", false);
  ASSERT_EQ(beyond.calls.size(), 1u);
  EXPECT_EQ(beyond.calls[0].text, "-|" + longest + "...|-");
}

// Calls in the domain arguments of others wait for their texts, as many as
// the scan holds; one deeper is told of as unchecked, and the rest are
// found all the same.
TEST(CallsScan, TellsOfCallsNestedPastThoseItHolds) {
  for (std::size_t depth : {lint::kMaxWaitingCalls, lint::kMaxWaitingCalls + 1}) {
    SCOPED_TRACE(depth);
    std::string source;
    // Call i opens on line i + 1, so the innermost opens on line depth, and all the texts follow
    // on line depth + 1.
    for (std::size_t i = 0; i < depth; ++i) source += "dgettext(\n";
    source += "\"d\"";
    std::vector<Found> expected;
    // Counts down from the innermost call, which closes first and so is reported first. The test
    // comes before the decrement, so the body sees depth - 1 down to 0 and the unsigned index
    // never wraps inside it.
    for (std::size_t i = depth; i-- > 0;) {
      source += ", \"t" + std::to_string(i) + "\")";
      // Only the innermost call of the deeper source fails this test. Its text is still written,
      // but no call is expected for it.
      if (i < lint::kMaxWaitingCalls) {
        expected.push_back({"-|t" + std::to_string(i) + "|-", static_cast<long>(depth) + 1});
      }
    }
    const Seen seen = scan(source, false);
    EXPECT_EQ(seen.calls, expected);
    // The line told is the one where the call's keyword stands, not the line of its text, which is
    // one further down.
    EXPECT_EQ(seen.unchecked, depth > lint::kMaxWaitingCalls
                                  ? std::vector<long>{static_cast<long>(depth)}
                                  : std::vector<long>{});
  }
}

TEST(CallsScan, TakesTheMacrosOfInttypes) {
  for (const char* name :
       {"PRId8", "PRIi16", "PRIo32", "PRIu64", "PRIxLEAST8", "PRIXFAST64", "PRIdMAX", "PRIuPTR"}) {
    EXPECT_TRUE(lint::is_inttypes_macro(name, std::strlen(name))) << name;
  }
  // Near misses, one for each part of a name: no width, a width that does not exist, a length
  // modifier as conversion, the scanning macros, a trailing letter, the bare prefix, and LEAST
  // without its width.
  for (const char* name : {"PRIu", "PRIu128", "PRIzu", "SCNd32", "PRIu64x", "PRI", "PRIdLEAST"}) {
    EXPECT_FALSE(lint::is_inttypes_macro(name, std::strlen(name))) << name;
  }
}

TEST(CallsScan, TellsCxxFilesByTheirNames) {
  for (const char* name : {"a.cc", "a.cpp", "a.cxx", "a.c++", "a.C", "a.hh", "a.hpp", "a.hxx",
                           "a.h++", "a.H", "dir.c/a.cc"}) {
    EXPECT_TRUE(lint::is_cplusplus_file(name)) << name;
  }
  // The last suffix of the file's own name decides, and its case counts: a.C is C++ and a.c is
  // not. A folder's suffix has no say, and a.h is read as C.
  for (const char* name : {"a.c", "a.h", "a", "dir.cc/a", "a.txt", "a.cc.c"}) {
    EXPECT_FALSE(lint::is_cplusplus_file(name)) << name;
  }
}

}  // namespace
