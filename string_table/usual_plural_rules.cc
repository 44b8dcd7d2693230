/*
 * Keeps two constant tables, gettext plural rules and the languages that refer to them by id, and
 * answers lookups over both. The rules are parsed during compilation, and static assertions stop
 * the build if a rule does not read or the languages are out of order, so the lookups need no such
 * checks. A language name is trimmed, searched for and turned into pointers to rows of the rule
 * table. To name a form's category, a rule is matched by the forms it selects, first with its
 * language's rules, then with the whole table; failing both, its counts decide.
 */
#include "string_table/usual_plural_rules.h"

#include <cstring>

#include "string_table/plural_parser.h"

namespace string_table {

namespace {

// The rules, each once.
enum RuleId : std::uint8_t {
  // Has to stay first, with value 0: a language row that lists fewer than kMaxUsualRules ids has
  // the rest zeroed by aggregate initialization, and usual_plural_rules() skips those as kNone.
  kNone,
  kOneForm,
  kNotOne,
  kAboveOne,
  kEastSlavic,
  kEastSlavicOld,
  kPolish,
  kCzech,
  kSlovenian,
  kSlovenianOneFirst,
  kLithuanian,
  kLithuanianFour,
  kLatvian,
  kRomanian,
  kArabic,
  kIrish,
  kWelsh,
  kScottishGaelic,
  kBreton,
  kMaltese,
  kMacedonian,
  kIcelandic,
  kHebrewFour,
  kManx,
  kOneTwoOther,
  kSerboCroatian,
  kIrishCldr,
  kWelshCldr,
  kCornishCldr,
  kLatvianCldr,
  kRomanianCldr,
  kFilipinoCldr,
  kZeroOrOneCldr,
  kIcelandicCldr,
  // Sizes kRules and bounds the loops over it, so it stays last. A new id goes before it, with its
  // row at the same position in kRules.
  kRuleCount,
};

// A strlen for constant expressions: std::strlen is not constexpr in the standard library, and
// usual() has to run while kRules is being compiled.
constexpr std::size_t text_length(const char* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// A rule of the table, read as the library is built; one that does not
// read is left without steps, which all_read() below refuses.
constexpr UsualPluralRule usual(const char* text, const char* categories) {
  UsualPluralRule entry{text, categories, {}};
  PluralRuleError error{0, nullptr};
  plural_parser::parse_rule(text, text_length(text), &entry.rule, &error);
  return entry;
}

// Indexed by RuleId, so the rows follow the enum and both change together. Order matters to
// plural_category() as well, which takes the first row that selects the same forms: kEastSlavic,
// whose form 2 is many, answers ahead of kSerboCroatian, whose form 2 is other. Word f of a row's
// categories belongs to form f, whatever CLDR's order; kSlovenian begins with other because its
// form 0 serves the counts that do not end in 01 to 04.
constexpr UsualPluralRule kRules[kRuleCount] = {
    {"", "", {}},
    usual("nplurals=1; plural=0;", "other"),
    usual("nplurals=2; plural=(n != 1);", "one other"),
    usual("nplurals=2; plural=(n > 1);", "one other"),
    usual("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
          "n%100>=20) ? 1 : 2);",
          "one few many"),
    usual("nplurals=4; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
          "n%100>=20) ? 1 : n%10==0 || (n%10>=5 && n%10<=9) || (n%100>=11 && n%100<=14) ? 2 : 3);",
          "one few many other"),
    usual("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
          "one few many"),
    usual("nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", "one few other"),
    usual("nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : n%100==3 || n%100==4 ? 3 : 0);",
          "other one two few"),
    usual("nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
          "one two few other"),
    usual("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : "
          "2);",
          "one few other"),
    usual("nplurals=4; plural=(n%10==1 && (n%100<11 || n%100>19) ? 0 : n%10>=2 && n%10<=9 && "
          "(n%100<11 || n%100>19) ? 1 : n%1!=0 ? 2 : 3);",
          "one few many other"),
    usual("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);", "one other zero"),
    usual("nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);",
          "one few other"),
    usual("nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
          "n%100>=11 ? 4 : 5);",
          "zero one two few many other"),
    usual("nplurals=5; plural=(n==1 ? 0 : n==2 ? 1 : n<7 ? 2 : n<11 ? 3 : 4);",
          "one two few many other"),
    usual("nplurals=4; plural=(n==1) ? 0 : (n==2) ? 1 : (n != 8 && n != 11) ? 2 : 3;",
          "one two other many"),
    usual(
        "nplurals=4; plural=(n==1 || n==11) ? 0 : (n==2 || n==12) ? 1 : (n > 2 && n < 20) ? 2 : 3;",
        "one two few other"),
    usual(
        "nplurals=5; plural=(n % 10 == 1 && n % 100 != 11 && n % 100 != 71 && n % 100 != 91 ? 0 : "
        "n % 10 == 2 && n % 100 != 12 && n % 100 != 72 && n % 100 != 92 ? 1 : ((n % 10 >= 3 && "
        "n % 10 <= 4) || n % 10 == 9) && (n % 100 < 10 || n % 100 > 19) && (n % 100 < 70 || "
        "n % 100 > 79) && (n % 100 < 90 || n % 100 > 99) ? 2 : n != 0 && n % 1000000 == 0 ? 3 : "
        "4);",
        "one two few many other"),
    usual(
        "nplurals=4; plural=(n==1 ? 0 : n==0 || (n%100>1 && n%100<11) ? 1 : (n%100>10 && n%100<20) "
        "? 2 : 3);",
        "one few many other"),
    usual("nplurals=2; plural=(n%10==1 && n%100!=11) ? 0 : 1;", "one other"),
    usual("nplurals=2; plural=(n%10!=1 || n%100==11);", "one other"),
    usual("nplurals=4; plural=(n==1 ? 0 : n==2 ? 1 : n>10 && n%10==0 ? 2 : 3);",
          "one two many other"),
    usual("nplurals=4; plural=(n%10==1 ? 0 : n%10==2 ? 1 : n%20==0 ? 2 : 3);", "one two few other"),
    usual("nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);", "one two other"),
    // Russian's rule, which gettext gives Bosnian, Croatian and Serbian, by
    // CLDR's names for them.
    usual("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
          "n%100>=20) ? 1 : 2);",
          "one few other"),
    // CLDR's rules as msginit writes them, where gettext's own differ.
    usual("nplurals=5; plural=(n==1 ? 0 : n==2 ? 1 : (n>=3 && n<=6) ? 2 : (n>=7 && n<=10) ? 3 : "
          "4);",
          "one two few many other"),
    usual("nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n==3 ? 3 : n==6 ? 4 : 5);",
          "zero one two few many other"),
    usual("nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n%100==2 || n%100==22 || n%100==42 || "
          "n%100==62 || n%100==82 || (n%1000==0 && ((n%100000>=1000 && n%100000<=20000) || "
          "n%100000==40000 || n%100000==60000 || n%100000==80000)) || (n!=0 && "
          "n%1000000==100000) ? 2 : n%100==3 || n%100==23 || n%100==43 || n%100==63 || n%100==83 "
          "? 3 : n!=1 && (n%100==1 || n%100==21 || n%100==41 || n%100==61 || n%100==81) ? 4 : 5);",
          "zero one two few many other"),
    usual("nplurals=3; plural=(n%10==0 || (n%100>=11 && n%100<=19) ? 0 : n%10==1 && n%100!=11 ? 1 "
          ": 2);",
          "zero one other"),
    usual("nplurals=3; plural=(n==1 ? 0 : n==0 || (n%100>=2 && n%100<=19) ? 1 : 2);",
          "one few other"),
    usual("nplurals=2; plural=(n==1 || n==2 || n==3 || (n%10!=4 && n%10!=6 && n%10!=9));",
          "other one"),
    // msginit writes CLDR's two-form rules as the test of "one", its form
    // 1.
    usual("nplurals=2; plural=(n==0 || n==1);", "other one"),
    usual("nplurals=2; plural=(n%10==1 && n%100!=11);", "other one"),
};

// Counts a word where a non-blank follows a blank or the start, so "one few many" gives 3 and fits
// nplurals=3. Were a list one word short, category_word() would quietly answer other for the last
// form.
constexpr bool words_match_forms(const UsualPluralRule& usual) {
  unsigned words = 0;
  bool in_word = false;
  for (const char* p = usual.categories; *p != 0; ++p) {
    if (*p != ' ' && !in_word) ++words;
    in_word = *p != ' ';
  }
  return words == usual.rule.nplurals;
}

// Every rule reads, within a table's slots, and names each of its forms.
constexpr bool all_read() {
  // Starts past row 0, the kNone placeholder, whose empty text is not parsed and names no forms.
  for (std::size_t id = kOneForm; id < kRuleCount; ++id) {
    if (kRules[id].rule.step_count == 0 || kRules[id].rule.nplurals > kPluralSlots ||
        !words_match_forms(kRules[id])) {
      return false;
    }
  }
  return true;
}
static_assert(all_read(), "each usual rule is read when the library is built");

// CLDR's categories.
constexpr const char* kCategories[] = {"zero", "one", "two", "few", "many", "other"};

// A language and its usual rules, most usual first.
struct LanguageRules {
  const char* language;
  // Handed out by usual_plural_rules() in this order. "en" lists one rule, so its other three
  // places hold kNone.
  RuleId rules[kMaxUsualRules];
};

// Sorted by language, for a binary search.
constexpr LanguageRules kLanguages[] = {
    {"af", {kNotOne}},
    {"ak", {kAboveOne}},
    {"am", {kAboveOne, kNotOne, kZeroOrOneCldr}},
    {"an", {kNotOne}},
    {"ar", {kArabic}},
    {"as", {kNotOne, kAboveOne, kZeroOrOneCldr}},
    {"ast", {kNotOne}},
    {"az", {kNotOne, kOneForm}},
    {"be", {kEastSlavic, kEastSlavicOld}},
    {"bg", {kNotOne}},
    {"bn", {kNotOne, kAboveOne, kZeroOrOneCldr}},
    {"bo", {kOneForm}},
    {"br", {kBreton, kAboveOne}},
    {"bs", {kSerboCroatian}},
    {"ca", {kNotOne}},
    {"cs", {kCzech}},
    {"cy", {kWelsh, kWelshCldr}},
    {"da", {kNotOne}},
    {"de", {kNotOne}},
    {"dz", {kOneForm}},
    {"el", {kNotOne}},
    {"en", {kNotOne}},
    {"eo", {kNotOne}},
    {"es", {kNotOne}},
    {"et", {kNotOne}},
    {"eu", {kNotOne}},
    {"fa", {kAboveOne, kNotOne, kOneForm, kZeroOrOneCldr}},
    {"ff", {kNotOne, kAboveOne}},
    {"fi", {kNotOne}},
    {"fil", {kAboveOne, kNotOne, kFilipinoCldr}},
    {"fo", {kNotOne}},
    {"fr", {kAboveOne}},
    {"fur", {kNotOne}},
    {"fy", {kNotOne}},
    {"ga", {kIrish, kOneTwoOther, kIrishCldr}},
    {"gd", {kScottishGaelic}},
    {"gl", {kNotOne}},
    {"gu", {kNotOne, kAboveOne, kZeroOrOneCldr}},
    {"gv", {kManx}},
    {"ha", {kNotOne}},
    {"he", {kNotOne, kHebrewFour}},
    {"hi", {kNotOne, kAboveOne, kZeroOrOneCldr}},
    {"hr", {kSerboCroatian}},
    {"hu", {kNotOne, kOneForm}},
    {"hy", {kAboveOne, kNotOne}},
    {"ia", {kNotOne}},
    {"id", {kOneForm}},
    {"ig", {kOneForm}},
    {"is", {kIcelandic, kIcelandicCldr}},
    {"it", {kNotOne}},
    {"ja", {kOneForm}},
    {"jv", {kOneForm}},
    {"ka", {kNotOne, kOneForm}},
    {"kk", {kNotOne, kOneForm}},
    {"km", {kOneForm}},
    {"kn", {kNotOne, kAboveOne, kZeroOrOneCldr}},
    {"ko", {kOneForm}},
    {"ku", {kNotOne}},
    {"kw", {kOneTwoOther, kCornishCldr}},
    {"ky", {kNotOne, kOneForm}},
    {"lb", {kNotOne}},
    {"ln", {kAboveOne}},
    {"lo", {kOneForm}},
    {"lt", {kLithuanian, kLithuanianFour}},
    {"lv", {kLatvian, kLatvianCldr}},
    {"mg", {kAboveOne}},
    {"mk", {kMacedonian, kIcelandicCldr}},
    {"ml", {kNotOne}},
    {"mn", {kNotOne}},
    {"mr", {kNotOne}},
    {"ms", {kOneForm}},
    {"mt", {kMaltese}},
    {"my", {kOneForm}},
    {"nb", {kNotOne}},
    {"nds", {kNotOne}},
    {"ne", {kNotOne}},
    {"nl", {kNotOne}},
    {"nn", {kNotOne}},
    {"no", {kNotOne}},
    {"oc", {kAboveOne}},
    {"or", {kNotOne}},
    {"pa", {kNotOne, kAboveOne}},
    {"pl", {kPolish}},
    {"ps", {kNotOne}},
    {"pt", {kNotOne, kAboveOne}},
    {"pt_BR", {kAboveOne}},
    {"rm", {kNotOne}},
    {"ro", {kRomanian, kRomanianCldr}},
    {"ru", {kEastSlavic, kEastSlavicOld}},
    {"rw", {kNotOne}},
    {"si", {kNotOne, kAboveOne}},
    {"sk", {kCzech}},
    {"sl", {kSlovenian, kSlovenianOneFirst}},
    {"so", {kNotOne}},
    {"sq", {kNotOne}},
    {"sr", {kSerboCroatian}},
    {"su", {kOneForm}},
    {"sv", {kNotOne}},
    {"sw", {kNotOne}},
    {"ta", {kNotOne}},
    {"te", {kNotOne}},
    {"tg", {kNotOne}},
    {"th", {kOneForm}},
    {"ti", {kAboveOne}},
    {"tk", {kNotOne}},
    {"tr", {kNotOne, kOneForm}},
    {"tt", {kOneForm}},
    {"ug", {kNotOne}},
    {"uk", {kEastSlavic, kEastSlavicOld}},
    {"ur", {kNotOne}},
    {"uz", {kNotOne}},
    {"vi", {kOneForm}},
    {"wa", {kAboveOne}},
    {"wo", {kOneForm}},
    {"xh", {kNotOne}},
    {"yo", {kOneForm}},
    {"zh", {kOneForm}},
    {"zu", {kAboveOne, kNotOne, kZeroOrOneCldr}},
};

// Checks at build time for the order compare() searches by: unsigned bytes, a shorter name ahead
// of a longer one that begins with it. For "pt" and "pt_BR" the walk stops at the end of "pt",
// where 0 is less than '_', and the pair passes. Equal names both stop at their closing 0 and are
// refused, so no language can have two rows.
constexpr bool sorted_by_language() {
  for (std::size_t i = 1; i < sizeof kLanguages / sizeof kLanguages[0]; ++i) {
    const char* a = kLanguages[i - 1].language;
    const char* b = kLanguages[i].language;
    while (*a != 0 && *a == *b) ++a, ++b;
    if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
  }
  return true;
}
static_assert(sorted_by_language(), "the languages are sorted for the search");

// Orders as strcmp would, but takes a length, since the name may run on into "_RS" or "@latin".
// The shared bytes decide first; if they agree, the shorter is the lesser, so "p" sorts before
// "pa" instead of matching it.
int compare(const char* name, std::size_t length, const char* language) {
  const std::size_t other = std::strlen(language);
  const int order = std::memcmp(name, language, length < other ? length : other);
  if (order != 0) return order;
  return length < other ? -1 : length > other ? 1 : 0;
}

// Halves the range from low up to but not including high until it finds a match or the range is
// empty. A name of length 0 sorts before each row and so ends in nullptr.
const LanguageRules* find_language(const char* name, std::size_t length) {
  std::size_t low = 0;
  std::size_t high = sizeof kLanguages / sizeof kLanguages[0];
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const int order = compare(name, length, kLanguages[middle].language);
    if (order == 0) return &kLanguages[middle];
    if (order < 0) {
      high = middle;
    } else {
      // middle is ruled out by now, and keeping it would loop forever on a range of one row: with
      // low 4 and high 5, middle is 4 again.
      low = middle + 1;
    }
  }
  return nullptr;
}

// The category that a usual rule's list of words names form by, one of
// kCategories; "other" past the list.
const char* category_word(const char* categories, int form) {
  const char* p = categories;
  // Each step moves p past one blank: for "one few many" and form 1 it ends at "few many". A form
  // past the list finds no further blank, so p becomes null and the loop stops.
  for (int f = 0; f < form && p != nullptr; ++f) {
    p = std::strchr(p, ' ');
    if (p != nullptr) ++p;
  }
  if (p != nullptr) {
    const std::size_t length = std::strcspn(p, " ");
    // The word at p runs on into the words after it, so the equal entry of kCategories is returned
    // instead, which is terminated and lasts as long as the program.
    for (const char* category : kCategories) {
      if (std::strlen(category) == length && std::memcmp(category, p, length) == 0) {
        return category;
      }
    }
  }
  return "other";
}

// The category a form's counts suggest, where no usual rule has the same
// forms: one for a form that serves 1, zero or two for one that serves
// that count alone among the small ones, other for the form of most
// counts, few or many between.
const char* category_by_counts(const PluralRule& rule, int form) {
  // Forms past a table's slots are counted together, in the last.
  constexpr int kLast = static_cast<int>(kPluralSlots);
  const auto slot = [](int f) { return f < kLast ? f : kLast; };
  int counts[kLast + 1] = {};
  for (std::uint64_t n = 0; n <= kLastSmallSample; ++n) {
    const int f = plural_form(rule, n);
    // A negative result is no form and must not become an index.
    if (f >= 0) ++counts[slot(f)];
  }
  int most_form = 0;
  for (int f = 1; f <= kLast; ++f) {
    // Strictly greater, so on a tie the lower form stays.
    if (counts[f] > counts[most_form]) most_form = f;
  }
  // Asked first, so a form that serves 1 is one even when it also serves the most counts.
  if (plural_form(rule, 1) == form) return "one";
  if (form == most_form) return "other";
  // A form that serves 0 together with 5 and up fails this test, so it is not called zero and goes
  // on to few or many.
  if (counts[slot(form)] == 1) {
    if (plural_form(rule, 0) == form) return "zero";
    if (plural_form(rule, 2) == form) return "two";
  }
  // A form that serves 3 is few; one that serves 6 but neither 3 nor 4 is many.
  return plural_form(rule, 3) == form || plural_form(rule, 4) == form ? "few" : "many";
}

}  // namespace

const char* usual_plural_language(std::size_t i) {
  return i < sizeof kLanguages / sizeof kLanguages[0] ? kLanguages[i].language : nullptr;
}

// Tries the full name before its base because a region may have a row of its own: "pt_BR" gets its
// single rule, while "pt_PT" has no row and gets the two of "pt". The caller's array needs room
// for kMaxUsualRules pointers, as no size is passed in. They point into kRules, so they stay valid
// for the whole run and are not the caller's to free.
std::size_t usual_plural_rules(const char* language, std::size_t length,
                               const UsualPluralRule** rules) {
  // The codeset and the modifier do not change a rule.
  std::size_t end = 0;
  while (end < length && language[end] != '.' && language[end] != '@') ++end;
  const LanguageRules* found = find_language(language, end);
  if (found == nullptr) {
    std::size_t base = 0;
    while (base < end && language[base] != '_' && language[base] != '-') ++base;
    // With no separator base equals end, and that name has already been looked for. In
    // "sr_RS@latin" end is 5 and base 2, which leaves "sr"; "_BR" leaves length 0, which matches
    // no row.
    if (base < end) found = find_language(language, base);
  }
  if (found == nullptr) return 0;
  std::size_t count = 0;
  for (const RuleId id : found->rules) {
    if (id != kNone) rules[count++] = &kRules[id];
  }
  return count;
}

// Compares what the rules select, not how they are written. n != 1 and n > 1 part at 0, where they
// give forms 1 and 0. *differing is left untouched when the rules agree. nplurals is not compared,
// so a caller that cares about it has to test it too.
bool same_plural_forms(const PluralRule& a, const PluralRule& b, std::uint64_t* differing) {
  for (std::size_t i = 0; i < kPluralSampleCount; ++i) {
    const std::uint64_t n = plural_sample(i);
    if (plural_form(a, n) != plural_form(b, n)) {
      *differing = n;
      return false;
    }
  }
  return true;
}

// The language's own rules go first because equal forms can bear different names: for form 2 of
// Russian's three-form rule, "hr" matches kSerboCroatian and gives other, while no language
// matches kEastSlavic and gives many.
const char* plural_category(const PluralRule& rule, int form, const char* language) {
  const UsualPluralRule* own[kMaxUsualRules];
  const std::size_t own_count =
      language != nullptr ? usual_plural_rules(language, std::strlen(language), own) : 0;
  const UsualPluralRule* found = nullptr;
  std::uint64_t differing = 0;
  for (std::size_t i = 0; i < own_count && found == nullptr; ++i) {
    // Selecting the same forms does not mean declaring as many: kEastSlavicOld declares four yet
    // agrees with kEastSlavic at each whole number. Without this test, a four-form rule could be
    // named from a list of three words.
    if (own[i]->rule.nplurals == rule.nplurals &&
        same_plural_forms(own[i]->rule, rule, &differing)) {
      found = own[i];
    }
  }
  // Does nothing once a rule of the language has matched, since found is then set.
  for (std::size_t id = kOneForm; id < kRuleCount && found == nullptr; ++id) {
    if (kRules[id].rule.nplurals == rule.nplurals &&
        same_plural_forms(kRules[id].rule, rule, &differing)) {
      found = &kRules[id];
    }
  }
  if (found == nullptr) return category_by_counts(rule, form);
  return category_word(found->categories, form);
}

}  // namespace string_table
