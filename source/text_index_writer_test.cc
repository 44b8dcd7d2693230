// The index by text, built from an original and its names file and read
// back: each key found as gettext would find it, the first of two equal
// keys winning, an original that its names do not give refused, and every
// size of the slots up to the most strings a table holds held against a
// model of what each lookup must give.

#include "source/text_index_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "string_table/layout_record.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using Context = std::optional<std::string>;

// Each build replaces the names file, the table and the index, so a test that needs an earlier
// index must copy its bytes first. After a refused build index_ is not opened again while
// index_bytes_ has been refilled, so lookups are meaningful only after a build that returned true.
class TextIndexWriter : public test_support::TempDirTest {
 protected:
  // An original of strings and the index built of it with a names file of
  // names_text; false, with fault filled, when the build refused.
  bool build(const std::string& names_text, const std::vector<std::string>& strings,
             std::size_t room = string_table::kMaxTextIndexSize) {
    // The file has to stay in place through the build, because write_text_index reads the contexts
    // from it again.
    write("en.names", names_text);
    auto loaded = std::make_unique<source::LoadedNames>();
    std::string faults_seen;
    // note_fault gets the address of faults_seen back as its caller argument and appends to it, so
    // one comparison with "" shows that the names file was read without complaint. A mistake in a
    // test's names thus fails here and is not taken for a refusal by the index.
    source::NameFaults faults{&note_fault, &faults_seen, 0};
    int why = 0;
    EXPECT_TRUE(source::read_names_file(path("en.names").string().c_str(),
                                        text::HashKey{0x1234, 0x5678}, loaded.get(), &faults,
                                        &why));
    EXPECT_EQ(faults_seen, "") << names_text;
    table_bytes_ = test_support::table_of(strings);
    string_table::TableError error{};
    EXPECT_TRUE(
        string_table::open_table(bytes_of(table_bytes_), table_bytes_.size(), &table_, &error));
    // The room is filled with a byte other than zero, so that a field the build forgot to write
    // does not pass for a zero.
    index_bytes_.assign(room, 0xEE);
    std::size_t written = 0;
    fault_ = source::TextIndexFault{};
    const bool built =
        source::write_text_index(table_, *loaded, index_bytes_.data(), room, &written, &fault_);
    if (!built) return false;
    // The unused room is cut off before the index is opened, so that the reader is given exactly
    // the size the build reported.
    index_bytes_.resize(written);
    EXPECT_TRUE(string_table::open_text_index(index_bytes_.data(), index_bytes_.size(), table_,
                                              &index_, &error))
        << error.what;
    return true;
  }

  // No context is a null pointer, while an empty context is a pointer that is not null with length
  // 0. The two are different keys, and the tests count on this difference.
  std::int32_t find(const Context& context, const std::string& msgid) const {
    return string_table::find_by_text(index_, table_, context ? context->data() : nullptr,
                                      context ? context->size() : 0, msgid.data(), msgid.size());
  }

  std::int32_t find_plural(const Context& context, const std::string& msgid,
                           const std::string& msgid_plural,
                           string_table::PluralMatch* match) const {
    return string_table::find_plural_by_text(
        index_, table_, context ? context->data() : nullptr, context ? context->size() : 0,
        msgid.data(), msgid.size(), msgid_plural.data(), msgid_plural.size(), match);
  }

  static const unsigned char* bytes_of(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
  }
  static void note_fault(void* caller, long line, const char* what) {
    *static_cast<std::string*>(caller) += std::to_string(line) + ": " + what + "\n";
  }

  // The bytes are kept beside the table opened on them, and index_bytes_ beside index_, so that
  // they are still there when a test looks strings up.
  std::string table_bytes_;
  string_table::Table table_{};
  std::vector<unsigned char> index_bytes_;
  string_table::TextIndex index_{};
  source::TextIndexFault fault_{};
};

// prefix and the number, as names and texts are numbered.
std::string numbered(const char* prefix, long number) {
  std::string text = prefix;
  text += std::to_string(number);
  return text;
}

// A record of the layout of count names, as a table built with them ends.
std::string record_of(std::int32_t count) {
  // Of these fields, only the count is compared with the names when an index is built. The array
  // has one char more than the record for the NUL that ends it, which the conversion to
  // std::string needs.
  string_table::TableLayout layout{{1, 2}, count, -1};
  char record[string_table::kLayoutRecordLength + 1];
  string_table::write_layout_record(layout, record);
  return record;
}

constexpr char kContextNames[] =
    "#! gettext-contexts\n"
    "open        -         The file is opened\n"
    "menu_open   \"menu\"\n"
    "empty_open  \"\"\n"
    "door_open   \"door\"\n"
    "menu_open2  \"menu\"   The same text and context again\n"
    "nothing     -\n"
    "files[plural]  \"count\"\n"
    "rule[plural-rule]  -\n"
    "menu_close  \"menu\"\n"
    "joined      -         A text that holds gettext's separator\n"
    "escaped     \"a\\tb\\004\"\n"
    "dogs[plural]  -\n";

// A plural name takes six strings here and any other name one. So files holds 6 to 11, the rule is
// 12, menu_close 13, joined 14, escaped 15, and dogs holds 16 to 21. The numbers expected below
// follow from this, and a name added in the middle shifts them all.
const std::vector<std::string> kContextStrings = {"Open",
                                                  "Open",
                                                  "Open",
                                                  "Open",
                                                  "Open",
                                                  "",
                                                  "%d file",
                                                  "%d files",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "nplurals=2; plural=(n != 1);",
                                                  "Close",
                                                  "menu\004Open",
                                                  "Tab",
                                                  "%d dog",
                                                  "%d dogs",
                                                  "",
                                                  "",
                                                  "",
                                                  ""};

// "Open" stands under five names, two of which share the context "menu". Equal keys have equal
// hashes, and the build puts the later one in a slot further along the same probe, so a lookup
// meets string 1 before string 4.
TEST_F(TextIndexWriter, FindsEachKeyByItsTextAndContextAsTheNamesGiveThem) {
  ASSERT_TRUE(build(kContextNames, kContextStrings)) << fault_.what;
  const struct {
    Context context;
    std::string msgid;
    std::int32_t found;
  } cases[] = {
      {std::nullopt, "Open", 0},
      {"menu", "Open", 1},  // not 4, the second of menu
      {"", "Open", 2},
      {"door", "Open", 3},
      {std::nullopt, "", 5},
      {"count", "%d file", 6},
      {"count", "%d files", -1},                           // a later form is no key
      {"count", "", -1},                                   // nor are its empty forms
      {std::nullopt, "nplurals=2; plural=(n != 1);", -1},  // nor the rule
      {"menu", "Close", 13},
      {std::nullopt, "Close", -1},
      {std::nullopt, "menu\004Open", 14},  // a text of no context, whatever it holds
      {"menu\004", "Open", -1},
      {"a\tb\004", "Tab", 15},  // the context's escapes undone
      {"a\\tb\\004", "Tab", -1},
      {std::nullopt, "%d dog", 16},
      {"", "%d dog", -1},
      {"other", "Open", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.context, c.msgid), c.found)
        << (c.context ? *c.context : "(none)") << " / " << c.msgid;
  }
  // gettext("menu\004Open") is pgettext's key: the context's string.
  const std::string key = "menu\004Open";
  // The same bytes find string 14 when given as a text without a context, but string 1 once they
  // are split at the separator into "menu" and "Open".
  const string_table::GettextKey parted = string_table::split_gettext_key(key.data(), key.size());
  EXPECT_EQ(string_table::find_by_text(index_, table_, parted.context, parted.context_length,
                                       parted.msgid, parted.msgid_length),
            1);
  // One match serves all three calls. The last finds a string that is no plural after two that
  // were, so it also shows that the result of an earlier call does not linger.
  string_table::PluralMatch match{};
  EXPECT_EQ(find_plural(std::nullopt, "%d dog", "%d dogs", &match), 16);
  EXPECT_TRUE(match.plural && match.plural_agrees);
  EXPECT_EQ(find_plural("count", "%d file", "%d files", &match), 6);
  EXPECT_TRUE(match.plural && match.plural_agrees);
  EXPECT_EQ(find_plural("door", "Open", "Opens", &match), 3);
  EXPECT_FALSE(match.plural);
}

// Without the gettext-contexts line, what follows a name is a note and no context. "Hello" is a
// key twice, at 0 and 2, and the first is found. The empty context finds nothing, since it differs
// from having none.
TEST_F(TextIndexWriter, GivesEveryStringOfAFileWithoutContextsNone) {
  ASSERT_TRUE(build("greeting\nfarewell  A note\ngreeting2\n", {"Hello", "Bye", "Hello"}))
      << fault_.what;
  EXPECT_EQ(find(std::nullopt, "Hello"), 0);
  EXPECT_EQ(find(std::nullopt, "Bye"), 1);
  EXPECT_EQ(find("", "Hello"), -1);
}

TEST_F(TextIndexWriter, PassesTheLayoutRecordByAndRefusesAnOriginalItsNamesDoNotGive) {
  // The original has three strings and the names give two. The build accepts the extra one because
  // it is a record whose count is 2, and makes no key of it.
  ASSERT_TRUE(build("greeting\nfarewell\n", {"Hello", "Bye", record_of(2)})) << fault_.what;
  EXPECT_EQ(find(std::nullopt, "Bye"), 1);
  EXPECT_EQ(find(std::nullopt, record_of(2)), -1);
  // Copied because the builds below overwrite index_bytes_. This index states three strings in its
  // header, the record included.
  const std::string built_for_three(index_bytes_.begin(), index_bytes_.end());

  const struct {
    const char* why;
    std::vector<std::string> strings;
  } cases[] = {
      {"a string too few", {"Hello"}},
      {"a string too many", {"Hello", "Bye", "Again"}},
      {"a record of another count", {"Hello", "Bye", record_of(3)}},
      {"a record and a string", {"Hello", "Bye", record_of(2), "Again"}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(build("greeting\nfarewell\n", c.strings)) << c.why;
    // The comparison of original and names comes before any key is placed, so the fault concerns
    // no single string. Three strings for two names are refused unless the last is a record that
    // says 2, and four are refused even with such a record among them.
    EXPECT_EQ(fault_.string, -1) << c.why;
  }
  // An index built for another original's count opens for none other.
  ASSERT_TRUE(build("greeting\nfarewell\n", {"Hello", "Bye"})) << fault_.what;
  string_table::TextIndex index{};
  string_table::TableError error{};
  // table_ now holds two strings, while the copied index was built for three.
  EXPECT_FALSE(string_table::open_text_index(bytes_of(built_for_three), built_for_three.size(),
                                             table_, &index, &error));
}

TEST_F(TextIndexWriter, RefusesRoomTooSmallForTheIndex) {
  // Two keys take the header, 4 slots, a context entry and "menu".
  const std::string names = "#! gettext-contexts\nopen \"menu\"\nclose -\n";
  // The header takes 28 bytes, the 4 slots 8 each, the one context entry 8 and the context 4,
  // which is 72 in all and exactly enough.
  ASSERT_TRUE(build(names, {"Open", "Close"}, 28 + 32 + 8 + 4)) << fault_.what;
  EXPECT_EQ(index_bytes_.size(), 28u + 32 + 8 + 4);
  // With 71 bytes the fixed parts, 68, still fit. It is store_context that refuses, having 3 bytes
  // left for the 4 of "menu".
  EXPECT_FALSE(build(names, {"Open", "Close"}, 28 + 32 + 8 + 3));
  // With 60 bytes not even the fixed parts fit, so the build refuses before it writes anything.
  EXPECT_FALSE(build(names, {"Open", "Close"}, 28 + 32));
}

TEST_F(TextIndexWriter, StoresAContextThatRecursOnceAndRefusesContextsPastTheBound) {
  // A few contexts in turn, as a file of menus gives them: each stored once.
  std::string names = "#! gettext-contexts\n";
  std::vector<std::string> strings;
  // The ten contexts recur in turn, fewer than the sixteen recent ones the build compares with, so
  // each is still in the ring when it comes round again.
  for (int i = 0; i < 300; ++i) {
    names += numbered("s", i) + " \"" + numbered("context ", i % 10) + "\"\n";
    strings.push_back(numbered("text ", i));
  }
  ASSERT_TRUE(build(names, strings)) << fault_.what;
  // The word at 24 counts the bytes of stored contexts: ten of them, "context 0" to "context 9",
  // at 9 bytes each make 90, where storing one for each string would make 2700.
  EXPECT_EQ(string_table::load_u32(&index_bytes_[24]), 10u * 9);
  EXPECT_EQ(find("context 7", "text 297"), 297);

  // Contexts that all differ, more than 64 bytes each for the most strings.
  names = "#! gettext-contexts\n";
  strings.clear();
  // The number at the end makes every context different, so none is shared and their bytes add up
  // until the bound is passed.
  for (int i = 0; i < string_table::kMaxRecordedCount; ++i) {
    names += numbered("s", i) + " \"" + std::string(64, 'c') + std::to_string(i) + "\"\n";
    strings.push_back("t");
  }
  EXPECT_FALSE(build(names, strings));
  // A string is named because the fault arises while its context is being stored. A refusal for
  // want of room for the fixed parts would give -1 instead.
  EXPECT_GE(fault_.string, 0);
}

// Names files of count strings, some of them plurals, with contexts, texts
// that repeat and a record behind, against a model of what each key gives.
TEST_F(TextIndexWriter, EverySizeOfSlotsGivesWhatAModelOfTheKeysGives) {
  struct Size {
    std::int32_t count;
    bool plurals;
  };
  std::vector<Size> sizes = {{0, false}, {1, false}, {2, false}, {3, false}, {100, true}};
  // The slots double just past a power of two, so the counts on both sides of each are tried: 4
  // keys take 8 slots and 5 take 16.
  for (std::int32_t power = 2; power <= 8192; power *= 2) {
    for (const std::int32_t count : {power - 1, power, power + 1}) sizes.push_back({count, false});
  }
  sizes.push_back({string_table::kMaxRecordedCount - 1, true});
  sizes.push_back({string_table::kMaxRecordedCount, true});
  for (const Size& size : sizes) {
    std::string names = "#! gettext-contexts\n";
    std::vector<std::string> strings;
    // emplace leaves an existing entry alone, so the model keeps the first string of equal keys,
    // as the index must.
    std::map<std::pair<Context, std::string>, std::int32_t> model;
    std::map<std::int32_t, std::string> plural_texts;
    // In the sizes with plurals the rule is the last string, and no plural may run into it.
    const std::int32_t rule = size.plurals ? size.count - 1 : -1;
    const std::int32_t repeat = size.count / 3 + 1;
    std::int32_t keys = 0;
    // i numbers the names and at the strings. They part after the first plural, which uses one
    // name but six strings, so the loop runs until enough strings are there and the model holds
    // at.
    for (std::int32_t i = 0; static_cast<std::int32_t>(strings.size()) < size.count; ++i) {
      const auto at = static_cast<std::int32_t>(strings.size());
      const std::string text = numbered("text ", i % repeat);
      // Names take no context, an empty one, or one of c0 to c6. For i = 10, the remainder by 4 is
      // 2 and by 7 is 3, which gives c3. Texts recur after repeat names, so some keys share only
      // the text and some are equal altogether.
      const Context context = i % 4 == 0   ? Context()
                              : i % 4 == 1 ? Context("")
                                           : Context(numbered("c", i % 7));
      const std::string context_field = context ? "\"" + *context + "\"" : "-";
      if (at == rule) {
        names += "rule[plural-rule] -\n";
        strings.push_back("nplurals=2; plural=(n != 1);");
        continue;
      }
      // The plural is made only if all six of its strings fit before the rule. With 100 strings
      // the rule is 99, so 93 is the last place where one can start.
      const bool plural = size.plurals && i % 10 == 3 && at + 6 <= rule;
      names += numbered("s", i) + (plural ? "[plural] " : " ") + context_field + "\n";
      strings.push_back(text);
      model.emplace(std::make_pair(context, text), at);
      ++keys;
      if (plural) {
        plural_texts[at] = text + " many";
        // With the text pushed above, these make up the plural's six strings: two forms with text
        // and four empty ones.
        strings.insert(strings.end(), {text + " many", "", "", "", ""});
      }
    }
    // Only the largest size ends in a record, so the most strings a table can name are tried
    // together with the one that follows them.
    const bool recorded = size.count == string_table::kMaxRecordedCount;
    if (recorded) strings.push_back(record_of(size.count));
    ASSERT_TRUE(build(names, strings)) << size.count << ": " << fault_.what;
    EXPECT_LE(index_bytes_.size(), string_table::kMaxTextIndexSize);
    // The expected slots are worked out here apart from the build: the smallest power of two, from
    // 2 up, that is at least twice the keys. No keys give 2 and 5 keys give 16, so at least half
    // the slots stay empty and a search for a missing key comes to an end.
    std::uint32_t slots = 2;
    while (slots < 2u * static_cast<std::uint32_t>(keys)) slots *= 2;
    EXPECT_EQ(string_table::load_u32(&index_bytes_[16]), slots) << size.count;
    for (const auto& [key, found] : model) {
      ASSERT_EQ(find(key.first, key.second), found)
          << size.count << ": " << (key.first ? *key.first : "(none)") << " / " << key.second;
      string_table::PluralMatch match{};
      const auto plural = plural_texts.find(found);
      // A key that is no plural is asked for with an empty plural text, and must be found with
      // both plural and plural_agrees false.
      const std::string msgid_plural = plural == plural_texts.end() ? "" : plural->second;
      ASSERT_EQ(find_plural(key.first, key.second, msgid_plural, &match), found) << size.count;
      ASSERT_EQ(match.plural, plural != plural_texts.end()) << size.count << " / " << key.second;
      ASSERT_EQ(match.plural_agrees, match.plural) << size.count << " / " << key.second;
    }
    // Texts and contexts that the model does not hold.
    for (std::int32_t i = 0; i < repeat; i += 1 + repeat / 50) {
      const std::string text = numbered("text ", i);
      // "c3" may or may not go with a text, which the model decides. "c" goes with none, since
      // each context made above has a digit behind it.
      for (const Context& context : {Context(), Context(""), Context("c3"), Context("c")}) {
        const auto it = model.find(std::make_pair(context, text));
        ASSERT_EQ(find(context, text), it == model.end() ? -1 : it->second) << size.count;
      }
      // No text made above ends in a space, so this one must be missing whatever the size.
      ASSERT_EQ(find(Context(), text + " "), -1);
    }
  }
}

}  // namespace
