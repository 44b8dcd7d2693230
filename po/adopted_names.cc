// Deriving the names of a template's entries, and keeping them apart.

#include "po/adopted_names.h"

#include <cstdio>
#include <cstring>

#include "source/names_file.h"
#include "text/printf_format.h"

namespace po {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The ASCII letters a letter of Latin-1 (U+00C0 to U+00FF, the second
// byte of its UTF-8 behind 0xC3) is written with in a name: Größe is
// grosse; "" for the two signs among them.
const char* const kLatin1Letters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// The ASCII letters or digit that the character at text[i] is written
// with in a name, and its bytes in *size; nullptr where it is none.
const char* letters_of(const char* text, std::size_t length, std::size_t i, std::size_t* size,
                       char* one) {
  *size = 1;
  const char c = text[i];
  if (is_ascii_letter(c) || is_ascii_digit(c)) {
    one[0] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    one[1] = 0;
    return one;
  }
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  if (byte(i) == 0xC3 && i + 1 < length && byte(i + 1) >= 0x80 && byte(i + 1) <= 0xBF) {
    *size = 2;
    const char* letters = kLatin1Letters[(byte(i + 1) - 0x80) & 0x3F];
    return letters[0] != 0 ? letters : nullptr;
  }
  return nullptr;
}

// Appends the words of text to name, at *used, while they fit; *letters
// says whether any letter was taken, *full whether a word was left out.
void add_words(const char* text, std::size_t length, char* name, std::size_t* used, bool* letters,
               bool* full) {
  std::size_t i = 0;
  char one[2];
  while (i < length && !*full) {
    if (text[i] == '%') {
      // A directive is no word: %s in "Hello, %s" names nothing.
      const std::size_t directive = text::printf_directive_length(text + i, length - i);
      i += directive > 0 ? directive : 1;
      continue;
    }
    std::size_t size = 1;
    if (letters_of(text, length, i, &size, one) == nullptr) {
      i += size;
      continue;
    }
    // The word's letters, as a name writes them.
    char word[kMaxDerivedName + 1];
    std::size_t word_length = 0;
    while (i < length) {
      const char* written = letters_of(text, length, i, &size, one);
      if (written == nullptr) break;
      for (const char* w = written; *w != 0 && word_length < kMaxDerivedName; ++w) {
        *letters = *letters || !is_ascii_digit(*w);
        word[word_length++] = *w;
      }
      i += size;
    }
    const std::size_t joint = *used > 0 ? 1 : 0;
    if (*used + joint + word_length > kMaxDerivedName) {
      // A first word too long for the name is cut; a later one is left out.
      if (*used > 0) {
        *full = true;
        return;
      }
    }
    if (joint != 0) name[(*used)++] = '_';
    for (std::size_t k = 0; k < word_length && *used < kMaxDerivedName; ++k)
      name[(*used)++] = word[k];
  }
}

// Whether a program can declare the name as a constant.
bool usable(const char* name, std::size_t length) {
  return source::unusable_identifier(name, length, false) == nullptr &&
         source::library_header(name, length) == nullptr &&
         !(length == sizeof source::kStringCountName - 1 &&
           std::memcmp(name, source::kStringCountName, length) == 0);
}

struct NameSearch {
  const GivenNames* names;
  const char* name;
  std::size_t length;
};

bool same_name(void* caller, std::size_t slot) {
  const NameSearch* search = static_cast<const NameSearch*>(caller);
  const std::int32_t i = search->names->of_slot[slot];
  const std::size_t length = search->names->starts[i + 1] - search->names->starts[i];
  return length == search->length &&
         std::memcmp(search->names->bytes + search->names->starts[i], search->name, length) == 0;
}

text::Found find(const GivenNames& names, const char* name, std::size_t length) {
  NameSearch search{&names, name, length};
  return text::find_text(
      names.index,
      text::text_hash(names.index, reinterpret_cast<const unsigned char*>(name), length), same_name,
      &search);
}

// Whether before names a string or plural by name. The rule's string is
// no entry: its name stays the rule's.
bool retired(const source::Names* before, const char* name, std::size_t length) {
  if (before == nullptr) return false;
  const std::int32_t i = source::find_name(*before, name, length);
  return i >= 0 && (before->kinds[i] == source::NameKind::kString ||
                    before->kinds[i] == source::NameKind::kPlural);
}

}  // namespace

std::size_t derive_name(bool has_context, const char* context, std::size_t context_length,
                        const char* msgid, std::size_t msgid_length, std::int32_t ordinal,
                        char* name) {
  std::size_t used = 0;
  bool letters = false;
  bool full = false;
  if (has_context) add_words(context, context_length, name, &used, &letters, &full);
  add_words(msgid, msgid_length, name, &used, &letters, &full);
  if (!letters) {
    used = static_cast<std::size_t>(
        std::snprintf(name, kMaxDerivedName + 1, "string_%ld", static_cast<long>(ordinal)));
    return used;
  }
  name[used] = 0;
  if (is_ascii_digit(name[0])) {
    const std::size_t prefix = sizeof "text_" - 1;
    const std::size_t kept = used + prefix > kMaxDerivedName ? kMaxDerivedName - prefix : used;
    std::memmove(name + prefix, name, kept);
    std::memcpy(name, "text_", prefix);
    used = kept + prefix;
  }
  while (used > 0 && name[used - 1] == '_') --used;
  name[used] = 0;
  if (!usable(name, used)) {
    const std::size_t suffix = sizeof "_text" - 1;
    if (used + suffix > kMaxDerivedName) used = kMaxDerivedName - suffix;
    std::memcpy(name + used, "_text", suffix + 1);
    used += suffix;
  }
  return used;
}

void start_given_names(GivenNames* names, const text::HashKey& key) {
  names->count = 0;
  names->starts[0] = 0;
  text::start_text_index(&names->index, key);
}

bool name_given(const GivenNames& names, const char* name, std::size_t length) {
  return find(names, name, length).found;
}

bool give_name(GivenNames* names, const char* name, std::size_t length) {
  if (names->count > string_table::kMaxStringCount) return false;
  const text::Found found = find(*names, name, length);
  if (found.found) return false;
  const std::int32_t i = names->count++;
  std::memcpy(names->bytes + names->starts[i], name, length);
  names->starts[i + 1] = names->starts[i] + static_cast<std::uint32_t>(length);
  text::take_slot(
      &names->index, found.slot,
      text::text_hash(names->index, reinterpret_cast<const unsigned char*>(name), length));
  names->of_slot[found.slot] = i;
  return true;
}

std::size_t give_unique_name(GivenNames* names, const source::Names* before, const char* name,
                             std::size_t length, char* unique) {
  if (names->count > string_table::kMaxStringCount) return 0;
  std::memcpy(unique, name, length);
  unique[length] = 0;
  if (!retired(before, unique, length) && give_name(names, unique, length)) return length;
  for (long n = 2;; ++n) {
    const int written = std::snprintf(unique, source::kMaxNameLength + 1, "%.*s_%ld",
                                      static_cast<int>(length), name, n);
    const std::size_t unique_length = static_cast<std::size_t>(written);
    if (!retired(before, unique, unique_length) && give_name(names, unique, unique_length)) {
      return unique_length;
    }
  }
}

}  // namespace po
