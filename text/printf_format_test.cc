#include "text/printf_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

text::Directives directives_of(const std::string& text) {
  text::Directives directives;
  text::find_directives(text.data(), text.size(), &directives);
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

// What is text, what is printf's, and what printf lacks.
TEST(PrintfFormat, TellsConversionsFromTextAndFromDirectivesPrintfLacks) {
  const struct {
    const char* text;
    bool printf_any;      // a printf conversion
    const char* foreign;  // the directives printf lacks, in order found
    bool is_printf;       // a printf format alone
  } cases[] = {
      {"no percent", false, "", false},
      {"Allow volume above 100%", false, "", false},
      {"100% off", false, "", false},
      {"% of total", false, "", false},
      {"Invalid %-encoding in URI", false, "", false},
      {"100% f\xc3\xb6l", false, "", false},
      {"99%% done", false, "", false},
      {"%d items", true, "", true},
      {"% d items", true, "", true},  // the space flag before a number
      {"%-10s|", true, "", true},
      {"%H:%M:%S", false, "H M S", false},
      {"%OH:%OM", false, "OH OM", false},
      {"%a %b %e %H:%M:%S %Y", true, "b H M S Y", false},
      {"%d %B(%A)", true, "B", false},
      {"%I:%M:%S %p", true, "I M S", false},
      {"%h %l:%M", false, "h l M", false},
      {"%hu of %ld", true, "", true},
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

}  // namespace
