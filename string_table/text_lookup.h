// The index of an original's strings by their text and gettext context,
// for programs that name strings as gettext(), pgettext() and ngettext()
// do: its layout, which the build writes beside the original's table, and
// its lookups, which give the original's string index.
//
// The index is a little-endian file (or array) of its own, no string
// table. All integers are 32 bits wide and unsigned.
//
//   offset                 size              field
//   0                      4                 magic: the bytes "tbtx"
//   4                      4                 form: 1
//   8                      4                 string_count of the original it
//                                            was built for, its layout record
//                                            counted
//   12                     4                 key_count: filled slots
//   16                     4                 slot_count: the smallest power
//                                            of two at least 2 * key_count,
//                                            and at least 2
//   20                     4                 context_count: context entries
//   24                     4                 context_size: bytes of contexts
//   28                     8 * slot_count    slots
//   then                   8 * context_count context entries
//   then                   context_size      the contexts' bytes, back to back
//
// A key is a string's text and its context, or none, which differs from an
// empty context; a plural's key is its singular text, the plural's first
// string. The texts are not stored: a lookup compares its argument with the
// original's string at the index a slot gives, byte for byte, wherever the
// hashes agree. A slot is
//   0  4  the key's hash (text_key_hash)
//   4  4  bits 0-14 the string index, bit 15 set for a plural, bits 16-31
//         the context: 0 for none, k for context entry k - 1; 0xFFFFFFFF
//         for an empty slot.
// A key sits at the first empty slot from its hash modulo slot_count
// onward, in the original's order, so that of two strings with the same
// text and context the first is found, as glibc finds the first of a .mo.
// A context entry is its offset in the contexts' bytes and its length.
// Bytes behind the contexts are allowed and ignored.
//
// Its memory is bounded: at most kMaxStringCount keys, so at most
// kMaxTextIndexSlots slots (256 KiB) and as many context entries as keys
// (128 KiB), and the contexts' bytes, which the build bounds by
// kMaxTextIndexContextSize: kMaxTextIndexSize in all.

#ifndef TEXTBALE_STRING_TABLE_TEXT_LOOKUP_H_
#define TEXTBALE_STRING_TABLE_TEXT_LOOKUP_H_

#include <cstddef>
#include <cstdint>

#include "textbale/string_table.h"
#include "textbale/table_reader.h"

namespace string_table {

// Header fields, as offsets.
inline constexpr unsigned char kTextIndexMagic[4] = {'t', 'b', 't', 'x'};
inline constexpr std::uint32_t kTextIndexForm = 1;
inline constexpr std::size_t kTextIndexMagicOffset = 0;
inline constexpr std::size_t kTextIndexFormOffset = 4;
inline constexpr std::size_t kTextIndexStringCountOffset = 8;
inline constexpr std::size_t kTextIndexKeyCountOffset = 12;
inline constexpr std::size_t kTextIndexSlotCountOffset = 16;
inline constexpr std::size_t kTextIndexContextCountOffset = 20;
inline constexpr std::size_t kTextIndexContextSizeOffset = 24;
inline constexpr std::size_t kTextIndexHeaderSize = 28;

// A slot: the hash, then the value that names the string.
inline constexpr std::size_t kTextSlotSize = 8;
inline constexpr std::size_t kTextSlotValueOffset = 4;
inline constexpr std::uint32_t kTextSlotIndexMask = 0x7FFF;
inline constexpr std::uint32_t kTextSlotPlural = 0x8000;
inline constexpr int kTextSlotContextShift = 16;
inline constexpr std::uint32_t kEmptyTextSlot = 0xFFFFFFFF;

// A context entry: its offset in the contexts' bytes, then its length.
inline constexpr std::size_t kContextEntrySize = 8;

// The fewest and the most slots: twice the most keys, a power of two.
inline constexpr std::uint32_t kMinTextIndexSlots = 2;
inline constexpr std::uint32_t kMaxTextIndexSlots = 32768;
static_assert(kMaxTextIndexSlots >= 2u * kMaxStringCount &&
              kMaxTextIndexSlots / 2 < 2u * kMaxStringCount);
static_assert(kMaxStringCount <= kTextSlotIndexMask);

// The most bytes of contexts an index holds: 64 for each of the most
// strings, contexts that repeat stored once.
inline constexpr std::size_t kMaxTextIndexContextSize = 64 * 16384;

// The most bytes an index takes.
inline constexpr std::size_t kMaxTextIndexSize =
    kTextIndexHeaderSize + kTextSlotSize * kMaxTextIndexSlots +
    kContextEntrySize * kMaxStringCount + kMaxTextIndexContextSize;

// The slots for key_count keys.
std::uint32_t text_index_slots(std::uint32_t key_count);

// The hash of a key, as its slot holds it: of the bytes of
// "context\004msgid", the key of a .mo, or of msgid for none (a null
// context). Keys are the original's texts, which the program's own build
// gives, and texts are compared wherever hashes agree, so the hash needs
// no secret key, only speed and spread: 64-bit words multiplied in, and
// SplitMix64's finish. It is stored, so it never changes.
std::uint32_t text_key_hash(const char* context, std::size_t context_length, const char* msgid,
                            std::size_t msgid_length);

// An index, checked by its header, viewed in the bytes it was opened on;
// those bytes must outlive it.
struct TextIndex {
  const unsigned char* slots;     // slot_count slots
  std::uint32_t slot_mask;        // slot_count - 1
  const unsigned char* contexts;  // context_count context entries
  std::uint32_t context_count;    // entries
  const unsigned char* bytes;     // the contexts' bytes
  std::uint32_t context_size;     // how many
  std::int32_t string_count;      // the original's strings
};

// Opens the size bytes of an index built for original. The header must
// hold the magic and form, the original's string count, a key count no
// greater than that count and the slot count that it takes, a context
// count no greater than the keys, and the size of an index that lies
// within the bytes. Returns false and fills error when it does not. The
// slots and the entries are checked as a lookup reads them: one that names
// no string of the original, or a context outside the bytes, is no match.
bool open_text_index(const unsigned char* bytes, std::size_t size, const Table& original,
                     TextIndex* index, TableError* error);

// The index of the original's string of text msgid and context (nullptr
// for none, which an empty context is not), or -1. A plural's key gives its
// first string, as gettext() gives a plural entry's first form. Checks each
// string as find_checked_string does, so the original may have been opened
// by its header; allocates nothing and writes nothing.
std::int32_t find_by_text(const TextIndex& index, const Table& original, const char* context,
                          std::size_t context_length, const char* msgid, std::size_t msgid_length);

// What find_plural_by_text found.
struct PluralMatch {
  bool plural;         // a plural's first string; else one string alone
  bool plural_agrees;  // a plural whose second string is msgid_plural
};

// The index of the string that ngettext(msgid, msgid_plural, n) takes in
// context, as glibc takes it: the key of msgid alone decides, so a
// plural's first string, or one string alone, which glibc gives for every
// n, whatever msgid_plural says; or -1. *match tells which, and whether
// msgid_plural is the plural's own.
std::int32_t find_plural_by_text(const TextIndex& index, const Table& original, const char* context,
                                 std::size_t context_length, const char* msgid,
                                 std::size_t msgid_length, const char* msgid_plural,
                                 std::size_t msgid_plural_length, PluralMatch* match);

// A key as gettext() takes it, parted: pgettext() passes
// "context\004msgid", which is the context and msgid at the first \004;
// a key without one has no context.
struct GettextKey {
  const char* context;         // nullptr for none
  std::size_t context_length;  // its bytes
  const char* msgid;           // the text
  std::size_t msgid_length;    // its bytes
};
GettextKey split_gettext_key(const char* key, std::size_t length);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TEXT_LOOKUP_H_
