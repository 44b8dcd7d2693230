// The index by text, read from indexes laid out here slot by slot: each
// key found by its bytes and context, hashes that agree told apart,
// headers that lie refused, and slots that lie never read outside the
// index or the original.

#include "string_table/text_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "test_support/tables.h"

namespace {

using string_table::load_u32;
using string_table::store_u32;

using Context = std::optional<std::string>;

// A key as the test lays it: the string, its context and whether it is a
// plural's first.
struct Key {
  Key(std::int32_t string_index, Context key_context, bool is_plural = false,
      std::optional<std::uint32_t> slot_hash = std::nullopt)
      : string(string_index), context(std::move(key_context)), plural(is_plural), hash(slot_hash) {}
  std::int32_t string;
  Context context;
  bool plural;
  std::optional<std::uint32_t> hash;  // the one the slot holds, if not the key's
};

std::uint32_t hash_of(const std::optional<std::string>& context, const std::string& text) {
  return context ? string_table::text_key_hash(context->data(), context->size(), text.data(),
                                               text.size())
                 : string_table::text_key_hash(nullptr, 0, text.data(), text.size());
}

// The index of keys of strings, laid out as the layout says, each context
// stored apart: the slots the smallest power of two at least twice the
// keys, each key at the first empty slot from its hash on.
std::string index_of(const std::vector<std::string>& strings, const std::vector<Key>& keys) {
  std::uint32_t slots = 2;
  while (slots < 2 * keys.size()) slots *= 2;
  std::vector<unsigned char> slot_bytes(8 * slots);
  for (std::uint32_t s = 0; s < slots; ++s) store_u32(&slot_bytes[8 * s + 4], 0xFFFFFFFF);
  std::string entries;
  std::string bytes;
  std::uint32_t contexts = 0;
  for (const Key& key : keys) {
    std::uint32_t value = static_cast<std::uint32_t>(key.string) | (key.plural ? 0x8000u : 0u);
    if (key.context) {
      unsigned char entry[8];
      store_u32(entry, static_cast<std::uint32_t>(bytes.size()));
      store_u32(entry + 4, static_cast<std::uint32_t>(key.context->size()));
      entries.append(reinterpret_cast<const char*>(entry), 8);
      bytes += *key.context;
      value |= ++contexts << 16;
    }
    const std::uint32_t hash =
        key.hash ? *key.hash : hash_of(key.context, strings[static_cast<std::size_t>(key.string)]);
    std::uint32_t at = hash & (slots - 1);
    while (load_u32(&slot_bytes[8 * at + 4]) != 0xFFFFFFFF) at = (at + 1) & (slots - 1);
    store_u32(&slot_bytes[8 * at], hash);
    store_u32(&slot_bytes[8 * at + 4], value);
  }
  unsigned char header[28] = {'t', 'b', 't', 'x'};
  store_u32(header + 4, 1);
  store_u32(header + 8, static_cast<std::uint32_t>(strings.size()));
  store_u32(header + 12, static_cast<std::uint32_t>(keys.size()));
  store_u32(header + 16, slots);
  store_u32(header + 20, contexts);
  store_u32(header + 24, static_cast<std::uint32_t>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(header), sizeof header) +
         std::string(slot_bytes.begin(), slot_bytes.end()) + entries + bytes;
}

const unsigned char* bytes_of(const std::string& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// An original and an index of it, open.
struct Opened {
  std::string table_bytes;
  std::string index_bytes;
  string_table::Table table;
  string_table::TextIndex index;
};

void open(const std::vector<std::string>& strings, const std::vector<Key>& keys, Opened* opened) {
  opened->table_bytes = test_support::table_of(strings);
  opened->index_bytes = index_of(strings, keys);
  string_table::TableError error{};
  ASSERT_TRUE(string_table::open_table(bytes_of(opened->table_bytes), opened->table_bytes.size(),
                                       &opened->table, &error))
      << error.what;
  ASSERT_TRUE(string_table::open_text_index(bytes_of(opened->index_bytes),
                                            opened->index_bytes.size(), opened->table,
                                            &opened->index, &error))
      << error.what;
}

std::int32_t find(const Opened& opened, const std::optional<std::string>& context,
                  const std::string& msgid) {
  return string_table::find_by_text(opened.index, opened.table, context ? context->data() : nullptr,
                                    context ? context->size() : 0, msgid.data(), msgid.size());
}

TEST(TextLookup, FindsEachKeyByItsTextAndItsContextOrNone) {
  const std::vector<std::string> strings = {
      "Open", "Open", "Open", "Open", "", "%d file", "%d files", "", "", "", "", "Close", "Open"};
  const std::vector<Key> keys = {
      {0, std::nullopt},      {1, "menu"},  {2, ""},      {3, "door"}, {4, std::nullopt},
      {4 + 1, "count", true}, {11, "menu"}, {12, "menu"},  // a second Open of menu
  };
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open(strings, keys, &opened));
  const struct {
    std::optional<std::string> context;
    std::string msgid;
    std::int32_t found;
  } cases[] = {
      {std::nullopt, "Open", 0},
      {"menu", "Open", 1},  // the first of the two of menu
      {"", "Open", 2},      // an empty context is one
      {"door", "Open", 3},
      {std::nullopt, "", 4},
      {"count", "%d file", 5},  // a plural's singular, as gettext() finds it
      {"menu", "Close", 11},
      {std::nullopt, "Close", -1},
      {"", "", -1},
      {"menu", "Ope", -1},
      {"menu", "Open ", -1},
      {"men", "Open", -1},
      {"menu\004", "Open", -1},
      {std::nullopt, "menu\004Open", -1},
      {"count", "%d files", -1},  // a plural's later form is no key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find(opened, c.context, c.msgid), c.found)
        << (c.context ? *c.context : "(none)") << " / " << c.msgid;
  }
}

TEST(TextLookup, NgettextTakesTheKeyOfMsgidAloneAsGlibcDoes) {
  const std::vector<std::string> strings = {"%d file", "%d files", "", "", "", "", "file"};
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open(strings, {{0, std::nullopt, true}, {6, std::nullopt}}, &opened));
  const struct {
    std::string msgid;
    std::string msgid_plural;
    std::int32_t found;
    bool plural;
    bool agrees;
  } cases[] = {
      {"%d file", "%d files", 0, true, true},
      {"%d file", "%d filez", 0, true, false},
      {"%d file", "", 0, true, false},
      {"file", "files", 6, false, false},  // glibc gives it for every n
      {"%d files", "%d files", -1, false, false},
      {"files", "file", -1, false, false},
  };
  for (const auto& c : cases) {
    string_table::PluralMatch match{true, true};
    EXPECT_EQ(string_table::find_plural_by_text(
                  opened.index, opened.table, nullptr, 0, c.msgid.data(), c.msgid.size(),
                  c.msgid_plural.data(), c.msgid_plural.size(), &match),
              c.found)
        << c.msgid;
    EXPECT_EQ(match.plural, c.plural) << c.msgid;
    EXPECT_EQ(match.plural_agrees, c.agrees) << c.msgid;
  }
}

// Two texts of one 32-bit hash, as contexts of text or as texts of none,
// found by trying texts until two agree.
std::pair<std::string, std::string> colliding_texts(const char* text = nullptr) {
  std::unordered_map<std::uint32_t, std::string> seen;
  for (std::uint32_t i = 0;; ++i) {
    // Of one length, so that only their bytes differ.
    char tried[16];
    std::snprintf(tried, sizeof tried, "text %08u", static_cast<unsigned>(i));
    const std::uint32_t hash = text ? hash_of(tried, text) : hash_of(std::nullopt, tried);
    const auto [at, inserted] = seen.emplace(hash, tried);
    if (!inserted) return {at->second, tried};
  }
}

TEST(TextLookup, TextsOfOneHashAreToldApartByTheirBytes) {
  const auto [first, second] = colliding_texts();
  ASSERT_EQ(hash_of(std::nullopt, first), hash_of(std::nullopt, second));
  ASSERT_NE(first, second);
  {
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(open({first}, {{0, std::nullopt}}, &opened));
    EXPECT_EQ(find(opened, std::nullopt, first), 0);
    EXPECT_EQ(find(opened, std::nullopt, second), -1);
  }
  for (const bool swapped : {false, true}) {
    const std::vector<std::string> strings =
        swapped ? std::vector<std::string>{second, first} : std::vector<std::string>{first, second};
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(open(strings, {{0, std::nullopt}, {1, std::nullopt}}, &opened));
    EXPECT_EQ(find(opened, std::nullopt, strings[0]), 0);
    EXPECT_EQ(find(opened, std::nullopt, strings[1]), 1);
  }
  // A context and its text hash as the text of no context that pgettext
  // would pass them in; the bytes still tell the keys apart.
  const std::vector<std::string> strings = {"menu\004Open", "Open"};
  ASSERT_EQ(hash_of(std::nullopt, strings[0]), hash_of("menu", strings[1]));
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open(strings, {{0, std::nullopt}, {1, "menu"}}, &opened));
  EXPECT_EQ(find(opened, std::nullopt, "menu\004Open"), 0);
  EXPECT_EQ(find(opened, "menu", "Open"), 1);
  EXPECT_EQ(find(opened, "menu\004", "Open"), -1);
}

TEST(TextLookup, ContextsOfOneHashAreToldApartByTheirBytes) {
  const auto [first, second] = colliding_texts("Open");
  ASSERT_EQ(hash_of(first, "Open"), hash_of(second, "Open"));
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open({"Open", "Open"}, {{0, first}, {1, second}}, &opened));
  EXPECT_EQ(find(opened, first, "Open"), 0);
  EXPECT_EQ(find(opened, second, "Open"), 1);
  ASSERT_NO_FATAL_FAILURE(open({"Open"}, {{0, first}}, &opened));
  EXPECT_EQ(find(opened, second, "Open"), -1);
}

TEST(TextLookup, NoneAndAContextDifferWhateverTheSlotsHashSays) {
  // Slots that hold the hash of another key of the same text: only their
  // context tells the keys apart.
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open({"Open", "Open"},
                               {{0, std::nullopt, false, hash_of("menu", "Open")},
                                {1, "", false, hash_of(std::nullopt, "Open")}},
                               &opened));
  EXPECT_EQ(find(opened, "menu", "Open"), -1);
  EXPECT_EQ(find(opened, std::nullopt, "Open"), -1);
  EXPECT_EQ(find(opened, "", "Open"), -1);
}

TEST(TextLookup, TheHashOfAKeyStaysWhatIndexesHold) {
  // Built indexes hold these: a change of the hash is a new form.
  const struct {
    Context context;
    std::string msgid;
    std::uint32_t hash;
  } cases[] = {
      {std::nullopt, "", 0xd24dac08u},
      {std::nullopt, "Open", 0xc2a9b4d8u},
      {"", "Open", 0x773782c1u},
      {"menu", "Open", 0x233d6a54u},
      {std::nullopt, "a text longer than one word of the hash", 0x7a7d5ac7u},
      {"a context of words", "and a text of words", 0x99c57ec7u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hash_of(c.context, c.msgid), c.hash) << c.msgid;
    // A key hashes as the .mo key that pgettext would pass for it.
    if (c.context) {
      EXPECT_EQ(hash_of(c.context, c.msgid), hash_of(std::nullopt, *c.context + '\004' + c.msgid))
          << c.msgid;
    }
  }
}

TEST(TextLookup, RefusesAHeaderThatLies) {
  const std::vector<std::string> strings = {"Open", "Close", "Save"};
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open(strings, {{0, "menu"}, {1, std::nullopt}}, &opened));
  const struct {
    const char* lie;
    std::size_t offset;
    std::uint32_t value;
  } cases[] = {
      {"no magic", 0, 0x78746274u ^ 1u},
      {"another form", 4, 2},
      {"built for an original of 2 strings", 8, 2},
      {"built for an original of 4 strings", 8, 4},
      {"more keys than strings", 12, 4},
      {"a slot count its keys do not take", 16, 8},
      {"a slot count of 0", 16, 0},
      {"fewer keys than its slots hold", 12, 1},  // 1 key takes 2 slots, not 4
      {"more contexts than keys", 20, 3},
      {"contexts past the end", 24, 5},
  };
  for (const auto& c : cases) {
    std::string bytes = opened.index_bytes;
    store_u32(reinterpret_cast<unsigned char*>(bytes.data()) + c.offset, c.value);
    string_table::TextIndex index{};
    string_table::TableError error{};
    EXPECT_FALSE(
        string_table::open_text_index(bytes_of(bytes), bytes.size(), opened.table, &index, &error))
        << c.lie;
  }
  for (std::size_t size = 0; size < opened.index_bytes.size(); ++size) {
    // The bytes cut short, in a copy of their own so that a read past them is seen.
    const std::vector<unsigned char> cut(opened.index_bytes.begin(),
                                         opened.index_bytes.begin() + static_cast<long>(size));
    string_table::TextIndex index{};
    string_table::TableError error{};
    EXPECT_FALSE(
        string_table::open_text_index(cut.data(), cut.size(), opened.table, &index, &error))
        << size;
  }
  std::string longer = opened.index_bytes + "behind";
  string_table::TextIndex index{};
  string_table::TableError error{};
  EXPECT_TRUE(
      string_table::open_text_index(bytes_of(longer), longer.size(), opened.table, &index, &error));
}

TEST(TextLookup, ASlotThatNamesWhatIsNotThereIsNoMatch) {
  const std::vector<std::string> strings = {"Open", "Close"};
  const struct {
    const char* lie;
    std::size_t offset;  // in the index, for a value
    std::uint32_t value;
    bool context;  // the key looked up is ("menu", "Open"), else (none, "Open")
  } cases[] = {
      {"a string past the original's", 0, 2, false},
      {"the last string a slot can name", 0, 0x7FFF, false},
      {"a context past the entries", 0, 2 << 16, true},
      {"a context's offset past its bytes", 1, 5, true},
      {"a context's length past its bytes", 2, 5, true},
      {"a context's offset past any bytes", 1, 0xFFFFFFFF, true},
      {"a context's length that would wrap past its offset", 2, 0xFFFFFFFF, true},
  };
  for (const auto& c : cases) {
    Opened opened;
    const std::optional<std::string> context =
        c.context ? std::optional<std::string>("menu") : std::nullopt;
    ASSERT_NO_FATAL_FAILURE(open(strings, {{0, context}}, &opened));
    auto* bytes = reinterpret_cast<unsigned char*>(opened.index_bytes.data());
    if (c.offset == 0) {
      // The key's slot, the one its hash gives, as the index has 2.
      unsigned char* slot = bytes + 28 + 8 * (hash_of(context, "Open") & 1);
      const std::uint32_t old = load_u32(slot + 4);
      store_u32(slot + 4, c.context ? (old & 0xFFFF) | c.value : c.value);
    } else {
      store_u32(bytes + 28 + 16 + 4 * (c.offset - 1), c.value);
    }
    EXPECT_EQ(find(opened, context, "Open"), -1) << c.lie;
  }
}

TEST(TextLookup, AnIndexWithEverySlotFullStillEnds) {
  // Two keys in two slots: no empty slot stops a text that is not there.
  const std::vector<std::string> strings = {"Open", "Close", "Save", "Quit"};
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open(strings, {{0, std::nullopt}}, &opened));
  auto* bytes = reinterpret_cast<unsigned char*>(opened.index_bytes.data());
  for (std::uint32_t s = 0; s < 2; ++s) {
    store_u32(bytes + 28 + 8 * s, hash_of(std::nullopt, "Quit"));
    store_u32(bytes + 28 + 8 * s + 4, s);
  }
  EXPECT_EQ(find(opened, std::nullopt, "Quit"), -1);
  EXPECT_EQ(find(opened, std::nullopt, "Save"), -1);
}

TEST(TextLookup, PartsAPgettextKeyAtItsFirstSeparator) {
  const struct {
    std::string key;
    bool context;
    std::string context_text;
    std::string msgid;
  } cases[] = {
      {"Open", false, "", "Open"},
      {"", false, "", ""},
      {"menu\004Open", true, "menu", "Open"},
      {"\004Open", true, "", "Open"},
      {"menu\004", true, "menu", ""},
      {"a\004b\004c", true, "a", "b\004c"},
  };
  for (const auto& c : cases) {
    const string_table::GettextKey key =
        string_table::split_gettext_key(c.key.data(), c.key.size());
    EXPECT_EQ(key.context != nullptr, c.context) << c.key;
    if (key.context != nullptr) {
      EXPECT_EQ(std::string(key.context, key.context_length), c.context_text) << c.key;
    }
    EXPECT_EQ(std::string(key.msgid, key.msgid_length), c.msgid) << c.key;
  }
  // As gettext("menu\004Open") finds pgettext("menu", "Open").
  Opened opened;
  ASSERT_NO_FATAL_FAILURE(open({"Open", "Open"}, {{0, std::nullopt}, {1, "menu"}}, &opened));
  const std::string pgettext_key = "menu\004Open";
  const string_table::GettextKey key =
      string_table::split_gettext_key(pgettext_key.data(), pgettext_key.size());
  EXPECT_EQ(string_table::find_by_text(opened.index, opened.table, key.context, key.context_length,
                                       key.msgid, key.msgid_length),
            1);
}

}  // namespace
