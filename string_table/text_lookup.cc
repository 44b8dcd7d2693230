// Opening the index of an original's strings by text, and looking a text
// up in it.

#include "string_table/text_lookup.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace string_table {

namespace {

// Answers text lookups from a prebuilt hash index without copying or allocating. Opening checks
// the header once and leaves a view into the caller's bytes; slots and context entries stay
// unchecked until a lookup reads them. Both lookups hash the key, probe the slots in line from
// that hash, and confirm a candidate against the original's own string, so they need the same
// original the index was opened with. The plural lookup then also compares the string after the
// one found.
constexpr unsigned char kContextSeparator = 0x04;

// The hash's constants: odd multipliers with bits spread throughout, and
// the finish of SplitMix64, so that every bit of a text moves every bit of
// the hash's 32.
constexpr std::uint64_t kHashStart = 0x243F6A8885A308D3ull;
constexpr std::uint64_t kWordFactor = 0x87C37B91114253D5ull;
constexpr std::uint64_t kStepFactor = 0x4CF5AD432745937Full;

// Takes the first byte as the lowest on any host, so that hashes stored in an index match those
// computed by a lookup. Needs 8 readable bytes, at any alignment.
std::uint64_t load_word(const unsigned char* bytes) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  for (int i = 7; i >= 0; --i) word = word << 8 | bytes[i];
  return word;
}

std::uint64_t add_word(std::uint64_t hash, std::uint64_t word) {
  // The product binds before the xor. The rotation and second product make the order of words
  // count.
  return std::rotl(hash ^ word * kWordFactor, 31) * kStepFactor;
}

// The hash of pieces of text as of their bytes one after another: whole
// words are taken as they lie, and bytes around a piece's end are gathered
// into one, so that a text alone takes its words in a single load each.
struct PieceHash {
  std::uint64_t hash;     // the words so far
  std::uint64_t partial;  // bytes of a word not yet complete, the first lowest
  int partial_bytes;      // how many
};

// The state after several pieces equals that after one joined piece. "menu" and the separator
// leave 5 partial bytes; "Open" then completes the word with "Ope" and leaves "n" as the first
// byte of the next.
void add_piece(PieceHash* hash, const unsigned char* bytes, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    if (hash->partial_bytes == 0 && length - i >= 8) {
      hash->hash = add_word(hash->hash, load_word(bytes + i));
      i += 8;
      continue;
    }
    // Widened before the shift, which reaches 56 bits for the eighth byte.
    hash->partial |= std::uint64_t{bytes[i]} << (8 * hash->partial_bytes);
    ++i;
    if (++hash->partial_bytes == 8) {
      hash->hash = add_word(hash->hash, hash->partial);
      hash->partial = 0;
      hash->partial_bytes = 0;
    }
  }
}

std::uint32_t finish_hash(PieceHash* hash) {
  // An incomplete last word is in effect padded with zeros. Texts that differ only in zero bytes
  // at the end are still told apart by the length in the starting hash.
  std::uint64_t h = hash->partial_bytes > 0 ? add_word(hash->hash, hash->partial) : hash->hash;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return static_cast<std::uint32_t>(h ^ h >> 32);
}

bool refuse(TableError* error, std::size_t offset, const char* what) {
  std::snprintf(error->what, sizeof error->what, "%s", what);
  error->offset = offset;
  return false;
}

// Skips memcmp for length 0, as b may then be null, which memcmp does not allow.
bool same_bytes(std::string_view a, const char* b, std::size_t length) {
  return a.size() == length && (length == 0 || std::memcmp(a.data(), b, length) == 0);
}

// Whether the slot's value is the key: its context and its string. A
// value that names no string of the original, or a context outside the
// index, is no key.
bool is_key(const TextIndex& index, const Table& original, std::uint32_t value, const char* context,
            std::size_t context_length, const char* msgid, std::size_t msgid_length) {
  // A value of 0x00018005 is context entry 0, a plural, and string 5.
  const std::uint32_t context_number = value >> kTextSlotContextShift;
  // Only the pointer tells none from an empty context, so a caller must pass an empty context as a
  // non-null pointer with length 0.
  if ((context_number == 0) != (context == nullptr)) return false;
  if (context_number != 0) {
    if (context_number > index.context_count) return false;
    const unsigned char* entry =
        index.contexts + kContextEntrySize * (std::size_t{context_number} - 1);
    const std::uint32_t offset = load_u32(entry);
    const std::uint32_t length = load_u32(entry + 4);
    // The offset is checked first so that the subtraction cannot wrap; offset + length could, for
    // a length such as 0xFFFFFFFF.
    if (offset > index.context_size || length > index.context_size - offset) return false;
    if (length != context_length ||
        (length > 0 && std::memcmp(index.bytes + offset, context, length) != 0)) {
      return false;
    }
  }
  std::string_view text;
  return find_checked_string(original, static_cast<std::int32_t>(value & kTextSlotIndexMask),
                             &text) &&
         same_bytes(text, msgid, msgid_length);
}

// The value of the first slot that holds the key, or kEmptyTextSlot. At
// most every slot is walked, so an index whose slots are all full still
// ends.
std::uint32_t find_value(const TextIndex& index, const Table& original, const char* context,
                         std::size_t context_length, const char* msgid, std::size_t msgid_length) {
  const std::uint32_t hash = text_key_hash(context, context_length, msgid, msgid_length);
  // The slot count is a power of two, so the mask is the hash modulo that count.
  std::uint32_t at = hash & index.slot_mask;
  for (std::uint32_t walked = 0; walked <= index.slot_mask; ++walked) {
    const unsigned char* slot = index.slots + kTextSlotSize * at;
    const std::uint32_t value = load_u32(slot + kTextSlotValueOffset);
    // Keys are laid at the first empty slot from their hash, so a gap proves the key absent.
    // Emptying a slot in place would hide keys laid beyond it.
    if (value == kEmptyTextSlot) break;
    // The stored hash spares most slots the text comparison; it never decides a match alone.
    if (load_u32(slot) == hash &&
        is_key(index, original, value, context, context_length, msgid, msgid_length)) {
      return value;
    }
    at = (at + 1) & index.slot_mask;
  }
  return kEmptyTextSlot;
}

}  // namespace

std::uint32_t text_index_slots(std::uint32_t key_count) {
  // The caller must bound key_count, or the doubling wraps. 3 keys want 6 and take 8 slots; none
  // take 2.
  const std::uint32_t wanted = 2 * key_count;
  return wanted <= kMinTextIndexSlots ? kMinTextIndexSlots : std::bit_ceil(wanted);
}

std::uint32_t text_key_hash(const char* context, std::size_t context_length, const char* msgid,
                            std::size_t msgid_length) {
  // Counts the separator, so "menu" with "Open" has length 9, as the joined key does.
  const std::uint64_t length =
      context == nullptr ? msgid_length : context_length + 1 + msgid_length;
  PieceHash hash{kHashStart ^ length * kStepFactor, 0, 0};
  if (context != nullptr) {
    add_piece(&hash, reinterpret_cast<const unsigned char*>(context), context_length);
    add_piece(&hash, &kContextSeparator, 1);
  }
  add_piece(&hash, reinterpret_cast<const unsigned char*>(msgid), msgid_length);
  return finish_hash(&hash);
}

// Writes *index only once all checks have passed, and *error only on failure.
bool open_text_index(const unsigned char* bytes, std::size_t size, const Table& original,
                     TextIndex* index, TableError* error) {
  if (size < kTextIndexHeaderSize) {
    return refuse(error, size, "the text index is shorter than its header");
  }
  if (std::memcmp(bytes + kTextIndexMagicOffset, kTextIndexMagic, sizeof kTextIndexMagic) != 0) {
    return refuse(error, kTextIndexMagicOffset, "the bytes are no text index");
  }
  if (load_u32(bytes + kTextIndexFormOffset) != kTextIndexForm) {
    return refuse(error, kTextIndexFormOffset, "the text index is of a form not known");
  }
  const std::uint32_t string_count = load_u32(bytes + kTextIndexStringCountOffset);
  if (original.string_count < 0 ||
      string_count != static_cast<std::uint32_t>(original.string_count)) {
    return refuse(error, kTextIndexStringCountOffset,
                  "the text index was built for an original of another string count");
  }
  const std::uint32_t key_count = load_u32(bytes + kTextIndexKeyCountOffset);
  // This bound must come before text_index_slots doubles the count.
  if (key_count > string_count || key_count > static_cast<std::uint32_t>(kMaxStringCount)) {
    return refuse(error, kTextIndexKeyCountOffset,
                  "the text index has more keys than its original has strings");
  }
  const std::uint32_t slot_count = load_u32(bytes + kTextIndexSlotCountOffset);
  // Equality also proves the count a nonzero power of two, which the slot mask relies on.
  if (slot_count != text_index_slots(key_count)) {
    return refuse(error, kTextIndexSlotCountOffset,
                  "the text index's slot count is not the one its keys take");
  }
  const std::uint32_t context_count = load_u32(bytes + kTextIndexContextCountOffset);
  if (context_count > key_count) {
    return refuse(error, kTextIndexContextCountOffset,
                  "the text index has more contexts than keys");
  }
  const std::uint32_t context_size = load_u32(bytes + kTextIndexContextSizeOffset);
  // Each count is bounded above, so the sum cannot wrap.
  const unsigned long long contexts_at =
      kTextIndexHeaderSize + static_cast<unsigned long long>(kTextSlotSize) * slot_count;
  const unsigned long long bytes_at =
      contexts_at + static_cast<unsigned long long>(kContextEntrySize) * context_count;
  // With 2 keys and the one context "menu", 28 + 32 + 8 + 4 = 72 bytes are needed; a context_size
  // of 5 would need 73.
  if (bytes_at + context_size > size) {
    return refuse(error, size, "the text index is cut short");
  }
  index->slots = bytes + kTextIndexHeaderSize;
  index->slot_mask = slot_count - 1;
  index->contexts = bytes + contexts_at;
  index->context_count = context_count;
  index->bytes = bytes + bytes_at;
  index->context_size = context_size;
  index->string_count = original.string_count;
  return true;
}

std::int32_t find_by_text(const TextIndex& index, const Table& original, const char* context,
                          std::size_t context_length, const char* msgid, std::size_t msgid_length) {
  const std::uint32_t value =
      find_value(index, original, context, context_length, msgid, msgid_length);
  // The mask drops the plural bit and the context number.
  return value == kEmptyTextSlot ? -1 : static_cast<std::int32_t>(value & kTextSlotIndexMask);
}

std::int32_t find_plural_by_text(const TextIndex& index, const Table& original, const char* context,
                                 std::size_t context_length, const char* msgid,
                                 std::size_t msgid_length, const char* msgid_plural,
                                 std::size_t msgid_plural_length, PluralMatch* match) {
  *match = PluralMatch{false, false};
  const std::uint32_t value =
      find_value(index, original, context, context_length, msgid, msgid_length);
  if (value == kEmptyTextSlot) return -1;
  const auto found = static_cast<std::int32_t>(value & kTextSlotIndexMask);
  // For a string alone, msgid_plural is not looked at.
  if ((value & kTextSlotPlural) != 0) {
    match->plural = true;
    std::string_view plural;
    // A plural text that differs, or a next string that cannot be read, clears only plural_agrees;
    // the index found is still returned.
    match->plural_agrees = find_checked_string(original, found + 1, &plural) &&
                           same_bytes(plural, msgid_plural, msgid_plural_length);
  }
  return found;
}

GettextKey split_gettext_key(const char* key, std::size_t length) {
  // An empty key may be null, so memchr is not called for it.
  const void* separator = length == 0 ? nullptr : std::memchr(key, kContextSeparator, length);
  if (separator == nullptr) return GettextKey{nullptr, 0, key, length};
  const auto context_length = static_cast<std::size_t>(static_cast<const char*>(separator) - key);
  // Both parts point into key, which must outlive them. "a\004b\004c" gives context length 1 and
  // msgid length 5 - 1 - 1 = 3, keeping the later separator in msgid.
  return GettextKey{key, context_length, key + context_length + 1, length - context_length - 1};
}

}  // namespace string_table
