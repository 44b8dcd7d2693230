// The original's strings, indexed by context and text for the gettext
// calls that look them up.

#include "lint/calls_original.h"

#include <cerrno>
#include <cstring>

#include "source/escaped_strings.h"
#include "text/string_hash.h"

namespace lint {
namespace {

// Builds a hash index of the original's strings and answers whether a context, msgid and optional
// plural are in it. index_original must run first: it notes where each line starts, then reads the
// strings back and enters each under a keyed hash of its three texts. has_entry hashes the wanted
// texts the same way and, through same_entry, compares candidates with the text read from the
// file. Both share the buffers and the failed flag in OriginalIndex, so lookups on one index must
// not overlap.
void add_length(text::StringHash* hash, std::size_t length) {
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(length >> (8 * i));
  text::add_to_hash(hash, bytes, sizeof bytes);
}

// The given byte keeps an absent text apart from an empty one, as both have length 0. The length
// keeps neighbours apart: "ab" then "c" hashes differently from "a" then "bc".
void add_text(text::StringHash* hash, const Wanted& text) {
  const unsigned char given = text.given ? 1 : 0;
  text::add_to_hash(hash, &given, 1);
  add_length(hash, text.length);
  text::add_to_hash(hash, reinterpret_cast<const unsigned char*>(text.bytes), text.length);
}

// The hash of an entry: each text with its length, so that no two entries
// run together.
std::uint64_t entry_hash(const text::HashKey& key, const Wanted& context, const Wanted& msgid,
                         const Wanted& plural) {
  text::StringHash hash;
  text::start_hash(&hash, key);
  add_text(&hash, context);
  add_text(&hash, msgid);
  add_text(&hash, plural);
  return text::index_hash(text::finish_hash(&hash));
}

// The string of a line as the original's head says to read it.
source::Line string_of(source::Line line, bool escaped) {
  if (!escaped) return source::take_string(line);
  source::Line string;
  text::EscapeError ignored;
  source::take_escaped_string(line, true, &string, &ignored);
  return string;
}

// Reads string i back into buffer. Returns false when it cannot be read.
bool read_back(OriginalIndex* original, std::int32_t i, char* buffer, Wanted* text) {
  // The read takes the longest line possible, so it may run into the lines that follow; the text
  // is cut just after the first LF. A last line without LF keeps all the bytes read.
  const std::size_t most = original->escaped ? source::kMaxEscapedLineBytes : source::kMaxLineBytes;
  const std::int64_t got =
      platform::read_at(original->file, original->base + original->offsets[i], buffer, most);
  // Nothing here touches errno after the failed read, as index_original passes it on as the
  // reason.
  if (got < 0) return false;
  std::size_t length = static_cast<std::size_t>(got);
  const char* lf = static_cast<const char*>(std::memchr(buffer, '\n', length));
  if (lf != nullptr) length = static_cast<std::size_t>(lf - buffer) + 1;
  const source::Line string = string_of(source::Line{buffer, length}, original->escaped);
  *text = Wanted{true, string.bytes, string.length};
  return true;
}

// Having no context counts as success: without a names file, past its last name, or for a name
// with none, context is left not given with length 0.
bool read_context_of(OriginalIndex* original, std::int32_t i, Wanted* context) {
  *context = Wanted{false, original->context, 0};
  const source::LoadedNames* names = original->names;
  if (names == nullptr || i >= names->names.count || !names->names.has_context[i]) return true;
  std::size_t length = 0;
  if (!source::read_loaded_context(*names, i, original->context, sizeof original->context,
                                   &length)) {
    return false;
  }
  *context = Wanted{true, original->context, length};
  return true;
}

bool same(const Wanted& a, const Wanted& b) {
  return a.given == b.given && a.length == b.length &&
         (a.length == 0 || std::memcmp(a.bytes, b.bytes, a.length) == 0);
}

// What a lookup compares each slot of its hash with.
struct Lookup {
  OriginalIndex* original;
  const Wanted* context;
  const Wanted* msgid;
  const Wanted* plural;
};

// A failed read looks like a mismatch to the search, so failed is set as well. Only index_original
// clears it; after a lookup that found nothing, it tells an unreadable string from an absent one.
bool same_entry(void* caller, std::size_t slot) {
  const Lookup& lookup = *static_cast<Lookup*>(caller);
  OriginalIndex* original = lookup.original;
  // Compared first because it needs no file read.
  if (original->plurals[slot] != lookup.plural->given) return false;
  const std::int32_t i = original->strings[slot];
  Wanted context;
  Wanted msgid;
  Wanted plural{false, "", 0};
  if (!read_context_of(original, i, &context) || !read_back(original, i, original->line, &msgid) ||
      (lookup.plural->given && !read_back(original, i + 1, original->next_line, &plural))) {
    original->failed = true;
    return false;
  }
  return same(context, *lookup.context) && same(msgid, *lookup.msgid) &&
         same(plural, *lookup.plural);
}

// Probes from the hash's slot to the next free one, wrapping at the end; a hash of 0 marks a free
// slot. Duplicate entries each take a slot of their own.
void add_entry(OriginalIndex* original, std::int32_t i, const Wanted& context, const Wanted& msgid,
               const Wanted& plural) {
  const std::uint64_t hash = entry_hash(original->index.key, context, msgid, plural);
  // Never full: a table's strings and its plurals fill at most half of it.
  std::size_t slot = static_cast<std::size_t>(hash) & (text::kTextIndexSlots - 1);
  while (original->index.hashes[slot] != 0) slot = (slot + 1) & (text::kTextIndexSlots - 1);
  text::take_slot(&original->index, slot, hash);
  original->strings[slot] = i;
  original->plurals[slot] = plural.given;
}

source::NameKind kind_of(const OriginalIndex& original, std::int32_t i) {
  if (original.names == nullptr || i >= original.names->names.count) {
    return source::NameKind::kString;
  }
  return original.names->names.kinds[i];
}

}  // namespace

static_assert(2 * string_table::kMaxStringCount <= text::kMaxIndexedTexts,
              "every string and plural of a table has a slot");

bool index_original(const platform::Input* input, const source::LoadedNames* names,
                    const text::HashKey& key, OriginalIndex* original, int* why) {
  original->names = names;
  original->count = 0;
  original->failed = false;
  text::start_text_index(&original->index, key);
  original->file = platform::reread_input(input, 0);
  const std::int64_t base =
      original->file == platform::kNoFile ? -1 : platform::position_of(original->file);
  if (base < 0) {
    *why = errno;
    return false;
  }
  // Offsets count from here: with base 100 and 40 bytes consumed before a string, read_back reads
  // at 140.
  original->base = static_cast<std::uint64_t>(base);
  source::start_rereading(&original->reader, original->file);
  source::Head head;
  source::Failure failure{source::Fault::kNone, 0, 0};
  // Faults of the original are reported by its check; the strings before
  // the first are indexed.
  if (!source::read_head(&original->reader, &head, &failure)) return true;
  original->escaped = head.escaped;
  for (std::int32_t i = 0; i < head.string_count; ++i) {
    // Noted before read_line, which moves consumed past the line.
    original->offsets[i] = original->reader.consumed;
    source::Line line;
    const source::ReadStatus read = source::read_line(&original->reader, &line);
    if (read == source::ReadStatus::kReadFailed) {
      *why = errno;
      return false;
    }
    if (read != source::ReadStatus::kLine) break;
    original->count = i + 1;
  }
  // A second pass, because a plural needs the offset of the string after it.
  for (std::int32_t i = 0; i < original->count; ++i) {
    const source::NameKind kind = kind_of(*original, i);
    // These are not looked up by themselves; a plural's second text is reached through the string
    // before it.
    if (kind == source::NameKind::kPluralForm || kind == source::NameKind::kPluralRule) continue;
    Wanted context;
    Wanted msgid;
    Wanted plural{false, "", 0};
    if (!read_context_of(original, i, &context) ||
        !read_back(original, i, original->line, &msgid)) {
      *why = errno;
      return false;
    }
    // The singular is entered alone even for a plural. If string 4 is "file", a plural, and string
    // 5 is "files", one entry holds "file" alone and another "file" with "files", both pointing to
    // string 4.
    add_entry(original, i, context, msgid, plural);
    if (kind == source::NameKind::kPlural && i + 1 < original->count) {
      // Read into next_line, since msgid may still point into line.
      if (!read_back(original, i + 1, original->next_line, &plural)) {
        *why = errno;
        return false;
      }
      add_entry(original, i, context, msgid, plural);
    }
  }
  return true;
}

bool has_entry(OriginalIndex* original, const Wanted& context, const Wanted& msgid,
               const Wanted& plural) {
  const Wanted none{false, "", 0};
  // The hash covers length and bytes even of a text not given, so a plural not given is replaced
  // by the same empty value index_original used. Context is not replaced: one not given must come
  // with length 0 to match.
  const Wanted& plural_key = plural.given ? plural : none;
  Lookup lookup{original, &context, &msgid, &plural_key};
  const std::uint64_t hash = entry_hash(original->index.key, context, msgid, plural_key);
  return text::find_text(original->index, hash, same_entry, &lookup).found;
}

}  // namespace lint
