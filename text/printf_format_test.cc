// The printf_format tests call snprintf with formats that hold %n, which a
// fortified snprintf would stop on.
#undef _FORTIFY_SOURCE

#include "text/printf_format.h"
#include "text/printf_writes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

text::Directives directives_of(const std::string& text,
                               text::Reading reading = text::Reading::kTranslation) {
  text::Directives directives;
  text::find_directives(text.data(), text.size(), &directives, reading);
  return directives;
}

TEST(PrintfFormat, ComparesConversionsByTheArgumentsTheyTake) {
  const auto same = [](const std::string& a, const std::string& b) {
    return text::same_arguments(directives_of(a), directives_of(b));
  };
  EXPECT_TRUE(same("%d%%", "%i"));
  EXPECT_TRUE(same("%x %o %u", "%u %X %x"));
  EXPECT_TRUE(same("%-08.3e", "%g"));
  EXPECT_TRUE(same("%2$s %1$d", "%1$d %2$s"));
  EXPECT_TRUE(same("%m: %s", "%s (%m)"));  // %m takes no argument
  EXPECT_TRUE(same("%.1lf", "%.1f"));      // l does nothing to a double
  EXPECT_FALSE(same("%Lf", "%f"));
  EXPECT_FALSE(same("%d", "%ld"));
  EXPECT_FALSE(same("%s %d", "%d %s"));
  EXPECT_FALSE(same("%*d", "%d"));
  EXPECT_FALSE(same("%s", "%s %s"));
  EXPECT_FALSE(same("%p", "%s"));
  EXPECT_FALSE(same("%#lx", "%#Lx"));
  // Kinds as msgfmt -c tells them apart.
  EXPECT_FALSE(same("%d", "%u"));
  EXPECT_TRUE(same("%hhhd", "%hhd"));
  EXPECT_FALSE(same("%d", "%Lhd"));  // the last length letter decides
  EXPECT_TRUE(same("%zd", "%jzd"));
  EXPECT_TRUE(same("%lld %Lf", "%qd %llf"));
  EXPECT_TRUE(same("%f", "%jf"));
  EXPECT_TRUE(same("%ls %lc %s %p", "%S %C %hs %lp"));
  EXPECT_TRUE(same("%*d", "%d %d"));
  EXPECT_TRUE(same("%<PRIdMAX> %<PRIuMAX>", "%jd %ju"));
  EXPECT_FALSE(same("%<PRIdPTR>", "%td"));
  EXPECT_FALSE(same("%<PRId8>", "%<PRIdLEAST8>"));
  EXPECT_TRUE(same("%d %s", "%Id %'I5s"));  // glibc's flag I, in a translation
  // Arguments a position skips are unknown, whatever came before.
  EXPECT_FALSE(same("%2$s", "%1$d %2$s"));
  EXPECT_TRUE(same("%2$s %1$d", "%d %s"));
  // As many conversions as a line holds, compared whole.
  std::string many;
  for (int i = 0; i < 5000; ++i) many += i % 7 == 0 ? "%s " : "%d ";
  std::string other = many;
  other[3 * 4001 + 1] = 'u';
  EXPECT_TRUE(same(many, many));
  EXPECT_FALSE(same(many, other));
  std::string stars;
  for (int i = 0; i < 5461; ++i) stars += "%*d";
  EXPECT_EQ(directives_of(stars).count, 10922u);
  EXPECT_FALSE(directives_of(stars).too_many);
}

// A plural form that serves one count may leave arguments out, as "one
// file" leaves out the count of "%d files".
TEST(PrintfFormat, TakesAFormWhoseArgumentsAreAmongTheOriginals) {
  const auto within = [](const std::string& form, const std::string& original) {
    return text::arguments_within(directives_of(form), directives_of(original));
  };
  EXPECT_TRUE(within("one file", "%d files"));
  EXPECT_TRUE(within("%d file", "%d files"));
  EXPECT_FALSE(within("in %s", "%d files in %s"));
  EXPECT_TRUE(within("%2$s", "%1$d files in %2$s"));
  EXPECT_TRUE(within("%1$d", "%1$d files in %2$s"));
  EXPECT_FALSE(within("%d %s", "%d"));
  EXPECT_FALSE(within("%ld", "%d"));
  EXPECT_FALSE(within("%2$d", "%1$d files in %2$s"));
}

// What is printf's, what printf lacks, and what xgettext flags c-format:
// every % starts a directive, whatever word follows it.
TEST(PrintfFormat, TellsConversionsFromDirectivesPrintfLacks) {
  const struct {
    const char* text;
    bool printf_any;      // a printf conversion
    const char* foreign;  // the directives printf lacks, in order found
    bool is_printf;       // an original that xgettext flags c-format
  } cases[] = {
      {"no percent", false, "", false},
      {"Allow volume above 100%", false, "", false},
      {"100% off", true, "", true},  // "% o", with the space flag
      {"% of total", true, "", true},
      {"Invalid %-encoding in URI", true, "", true},
      {"100% f\xc3\xb6l", true, "", true},
      {"99%% done", false, "", true},  // %% is a directive that takes no argument
      {"%2%", false, "", false},       // and one with something between is seldom meant
      {"%%%d %2%", true, "", false},
      {"%d items", true, "", true},
      {"% d items", true, "", true},
      {"%-10s|", true, "", true},
      {"%H:%M:%S", true, "H M", false},  // %S is the old wide %ls
      {"%OH:%OM", false, "OH OM", false},
      {"%a %b %e %H:%M:%S %Y", true, "b H M Y", false},
      {"%d %B(%A)", true, "B", false},
      {"%I:%M:%S %p", true, "I M", false},
      {"%h %l:%M", false, "h l M", false},
      {"%hu of %ld", true, "", true},
      {"%Id", true, "", false},  // the flag I is a translation's
      {"%w8i", false, "w", false},
      {"%0$d", true, "", false},
      {"%1$4x,%2$c,%1$s", true, "", false},
      {"%2$d %1$s", true, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const text::Directives found = directives_of(c.text);
    EXPECT_EQ(found.printf_any, c.printf_any);
    std::string foreign;
    for (std::size_t i = 0; i < found.foreign_count; ++i) {
      if (!foreign.empty()) foreign += ' ';
      foreign += found.foreign[i];
    }
    EXPECT_EQ(foreign, c.foreign);
    EXPECT_EQ(text::is_printf_format(c.text, std::char_traits<char>::length(c.text)), c.is_printf);
  }
  EXPECT_TRUE(text::same_foreign_directives(directives_of("%H:%M"), directives_of("%M.%H")));
  EXPECT_FALSE(text::same_foreign_directives(directives_of("%H:%M"), directives_of("%OH:%M")));
  // A time format by the directives printf lacks; a program's own are not.
  EXPECT_TRUE(text::looks_like_time_format(directives_of("%a %b %e %H:%M:%S %Y")));
  EXPECT_TRUE(text::looks_like_time_format(directives_of("%OH:%OM")));
  EXPECT_FALSE(text::looks_like_time_format(directives_of("%d %B(%A)")));
  EXPECT_FALSE(text::looks_like_time_format(directives_of("%F%P: %s: %E")));
}

// What msgfmt -c refuses in a string, each fault told at its directive:
// the first of them, read as an original or as a translation reads.
TEST(PrintfFormat, FindsWhatMsgfmtRefusesAtItsDirective) {
  using text::FormatFault;
  using text::Reading;
  const struct {
    const char* text;
    Reading reading;
    FormatFault fault;
    const char* described;
  } cases[] = {
      {"%d %s %%", Reading::kOriginal, FormatFault::kNone, ""},
      {"%Id", Reading::kTranslation, FormatFault::kNone, ""},
      {"%Id", Reading::kOriginal, FormatFault::kUnknownConversion,
       "\"%I\" is no printf conversion"},
      {"%5Id", Reading::kTranslation, FormatFault::kUnknownConversion,
       "\"%5I\" is no printf conversion"},
      {"\xc3\x96"
       "ffnen %k",
       Reading::kTranslation, FormatFault::kUnknownConversion, "\"%k\" is no printf conversion"},
      {"%s%\xc3\xa9", Reading::kTranslation, FormatFault::kUnknownConversion,
       "\"%\xc3\xa9\" is no printf conversion"},
      {"%w8i", Reading::kTranslation, FormatFault::kUnknownConversion,
       "\"%w\" is no printf conversion"},
      {"%wf64i", Reading::kTranslation, FormatFault::kUnknownConversion,
       "\"%w\" is no printf conversion"},
      {"%d %y %k", Reading::kTranslation, FormatFault::kUnknownConversion,
       "\"%y\" is no printf conversion"},
      {"%3d %", Reading::kTranslation, FormatFault::kUnfinished,
       "the string ends inside a printf conversion"},
      {"%Z", Reading::kTranslation, FormatFault::kUnfinished,
       "the string ends inside a printf conversion"},
      {"%<PRIq64>", Reading::kTranslation, FormatFault::kUnknownMacro,
       "\"%<PRIq64>\" names no <inttypes.h> macro"},
      {"%0$d", Reading::kTranslation, FormatFault::kArgumentZero,
       "\"%0$\" takes argument 0, where printf counts from 1"},
      {"%1$d %d", Reading::kTranslation, FormatFault::kMixedNumbering,
       "\"%d\" takes its argument by number or in turn, where others do not"},
      {"%*1$d", Reading::kTranslation, FormatFault::kMixedNumbering,
       "\"%*1$d\" takes its argument by number or in turn, where others do not"},
      {"%2$d", Reading::kTranslation, FormatFault::kSkippedArgument,
       "no conversion takes argument 1, where later ones do by number"},
      {"%1$4x,%2$c,%1$s", Reading::kOriginal, FormatFault::kTwoKinds,
       "\"%1$s\" takes argument 1 as another kind than before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const text::Directives found = directives_of(c.text, c.reading);
    EXPECT_EQ(found.fault, c.fault);
    char described[160];
    text::describe_fault(found, c.text, described, sizeof described);
    EXPECT_STREQ(described, c.described);
  }
}

// Every %n, as printf reads it: each case gives the argument that printf
// writes through (0 for none) and the conversion that does, held against
// this system's own printf where it is glibc's.
TEST(PrintfFormat, FindsEachPercentNAsPrintfReadsIt) {
  const struct {
    const char* text;
    std::size_t argument;
    const char* conversion;
  } cases[] = {
      {"Fertig%n", 1, "%n"},
      {"100%n fertig", 1, "%n"},
      {"zu 100 % nicht", 1, "% n"},  // a space flag, whatever word follows
      {"%-nfoo", 1, "%-n"},
      {"%#0+n", 1, "%#0+n"},
      {"%'n", 1, "%'n"},
      {"%In", 1, "%In"},      // glibc's flag I
      {"%I64n", 1, "%I64n"},  // and a width of 64
      {"%.3n", 1, "%.3n"},
      {"%hhn", 1, "%hhn"},
      {"%hn", 1, "%hn"},
      {"%ln", 1, "%ln"},
      {"%lln", 1, "%lln"},
      {"%Ln", 1, "%Ln"},
      {"%qn", 1, "%qn"},
      {"%jn", 1, "%jn"},
      {"%zn", 1, "%zn"},
      {"%Zn", 1, "%Zn"},
      {"%tn", 1, "%tn"},
      {"%2$n", 2, "%2$n"},
      {"%hd%n", 2, "%n"},
      {"%m%n", 1, "%n"},    // %m takes no argument
      {"%y: %n", 1, "%n"},  // nor does a conversion printf lacks
      {"%5$d%n", 1, "%n"},  // a numbered argument moves no other on
      {"%1$n%n", 1, "%1$n"},
      {"%%%n", 1, "%n"},
      {"%%n", 0, ""},
      {"%5-n", 0, ""},  // a flag behind the width: no conversion, and n is text
      {"%0$n", 0, ""},  // no argument 0: a flag 0, and $ no conversion
      {"%wn", 0, ""},
      {"100% done", 0, ""},
      {"%d %*d %n", 4, "%n"},
      {"%*3$d%n", 2, "%n"},
      {"%w32n", 1, "%w32n"},  // C23's lengths, as newer glibc reads them
      {"%wf16n", 1, "%wf16n"},
      {"%", 0, ""},
      {"%3", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t length = std::strlen(c.text);
    text::PrintfWrite added{0, 0, 0};
    const bool found = text::find_added_write("", 0, c.text, length, &added);
    EXPECT_EQ(found, c.argument != 0);
    if (found) {
      EXPECT_EQ(added.argument, c.argument);
      EXPECT_EQ(std::string(c.text + added.offset, added.length), c.conversion);
    }
#if defined(__GLIBC__)
    // A width or precision of * takes an int from a pointer, the C23
    // lengths are newer than some glibc, and a string that ends inside a
    // directive is an error of printf's: those are left out.
    const char last = c.text[length - 1];
    if (std::strchr(c.text, '*') != nullptr || std::strstr(c.text, "%w") != nullptr ||
        last == '%' || (last >= '0' && last <= '9')) {
      continue;
    }
    long long slots[6];
    const long long untouched = 0x5555555555555555;
    for (long long& slot : slots) slot = untouched;
    char out[64];
    std::snprintf(out, sizeof out, c.text, &slots[0], &slots[1], &slots[2], &slots[3], &slots[4],
                  &slots[5]);
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(slots[k] != untouched, k + 1 == c.argument) << "argument " << k + 1;
    }
#endif
  }
}

// A translation adds a %n where the original writes through none of that
// size at that argument: a pointer the program never passed for it.
TEST(PrintfFormat, TellsAPercentNThatATranslationAdds) {
  const struct {
    const char* original;
    const char* translation;
    bool added;
  } cases[] = {
      {"Done", "Fertig%n", true},
      {"Done", "Fertig", false},
      {"100% done", "100%n fertig", true},
      {"100% done", "100 % fertig", false},     // % f reads a double, but writes nothing
      {"% not done", "% nicht fertig", false},  // the original's own % n
      {"%s%n", "%s%n", false},
      {"%s%n", "%n%s", true},   // through the string's pointer
      {"%d%hn", "%d%n", true},  // an int stored where a short is
      {"%d%hn", "%d%hn", false},
      {"%1$s %2$n", "%2$n %1$s", false},
      {"%n", "%n%n", true},
      {"%1$n", "%1$n %1$n", false},
      {"%lln", "%Ln", false},  // both long long
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.original) + " -> " + c.translation);
    text::PrintfWrite added{0, 0, 0};
    EXPECT_EQ(text::find_added_write(c.original, std::strlen(c.original), c.translation,
                                     std::strlen(c.translation), &added),
              c.added);
  }
}

}  // namespace
