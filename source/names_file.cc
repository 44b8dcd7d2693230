#include "source/names_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "source/names_fields.h"
#include "text/po_escapes.h"
#include "text/utf8.h"

namespace source {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// what may lie in a local buffer of the calling function, so report must copy it to keep it.
void tell(NameFaults* faults, long line, const char* what) {
  ++faults->count;
  faults->report(faults->caller, line, what);
}

// A line as read: its bytes without the line end, and where they lie.
struct NamesLine {
  const char* bytes;
  std::size_t length;
  std::uint64_t offset;  // from where reading began
  bool too_long;         // more than the reading's limit; bytes holds none of them
};

enum class LineRead { kLine, kEnd, kFailed, kTooLong };

// Moves the unread bytes to the buffer's front and fills the room behind them. position stays the
// input offset of buffer[0], so position + begin is the same before and after the move. Room must
// be left, as a read of 0 bytes is taken for the input's end. kLine here means only that reading
// can go on.
LineRead read_more(NamesReading* r, int* why) {
  std::memmove(r->buffer, r->buffer + r->begin, r->end - r->begin);
  r->position += r->begin;
  r->end -= r->begin;
  r->begin = 0;
  const std::int64_t got =
      platform::read_input(r->input, r->buffer + r->end, sizeof r->buffer - r->end);
  if (got == platform::kInputTooLong) return LineRead::kTooLong;
  if (got < 0) {
    *why = errno;
    return LineRead::kFailed;
  }
  if (got == 0) r->at_end = true;
  r->end += static_cast<std::size_t>(got);
  return LineRead::kLine;
}

// The next line. A line too long is passed whole, however long.
LineRead next_line(NamesReading* r, NamesLine* line, int* why) {
  bool too_long = false;
  std::uint64_t offset = r->position + r->begin;
  for (;;) {
    const char* start = r->buffer + r->begin;
    const std::size_t available = r->end - r->begin;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    if (lf != nullptr || (r->at_end && (available > 0 || too_long))) {
      std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - start) : available;
      r->begin += length + (lf != nullptr ? 1 : 0);
      if (length > 0 && start[length - 1] == '\r') --length;
      ++r->line;
      too_long = too_long || length > r->line_limit;
      *line = NamesLine{start, too_long ? 0 : length, offset, too_long};
      return LineRead::kLine;
    }
    if (r->at_end) return LineRead::kEnd;
    if (available > r->line_limit + 1) {
      // No line end in reach: the line is too long, and only its end matters.
      too_long = true;
      r->begin = r->end;
    }
    const LineRead read = read_more(r, why);
    if (read != LineRead::kLine) return read;
    if (too_long) offset = r->position;
  }
}

// Whether the name of string i is length bytes at name.
struct NameSearch {
  const Names* names;
  const char* name;
  std::size_t length;
};

bool names_alike(void* caller, std::size_t slot) {
  const NameSearch* search = static_cast<const NameSearch*>(caller);
  std::size_t length = 0;
  const char* name = name_of(*search->names, search->names->strings[slot], &length);
  return length == search->length && std::memcmp(name, search->name, length) == 0;
}

// Starts the entry of the next string's name, with no name yet, and the
// entries of the strings it names past the first; -1 when the table would
// hold more strings than it can.
std::int32_t next_name(Names* names, NameFaults* faults, long number, NameKind kind) {
  const std::int32_t strings =
      kind == NameKind::kPlural ? static_cast<std::int32_t>(string_table::kPluralSlots) : 1;
  if (names->count > string_table::kMaxStringCount - strings) {
    if (!names->too_many) tell(faults, number, "more names than a table holds strings, 16381");
    names->too_many = true;
    return -1;
  }
  const std::int32_t first = names->count;
  for (std::int32_t k = 0; k < strings; ++k) {
    const std::int32_t i = names->count++;
    names->starts[i + 1] = names->starts[i];
    names->lines[i] = number;
    names->note_offsets[i] = 0;
    names->note_lengths[i] = 0;
    names->has_context[i] = false;
    names->format_flags[i] = FormatFlag::kNone;
    names->context_offsets[i] = 0;
    names->context_lengths[i] = 0;
    names->kinds[i] = k == 0 ? kind : NameKind::kPluralForm;
  }
  return first;
}

// The kind a name's suffix gives, taken off its length; false for a
// suffix of no kind, with what set.
bool take_kind(const char* name, std::size_t* length, NameKind* kind, char* what,
               std::size_t size) {
  *kind = NameKind::kString;
  // files[plural] has its [ at 5, so the length becomes 5 and leaves files. a-b[plural] keeps its
  // whole length as a plain string, and name_fault then refuses it as no identifier.
  const void* open = std::memchr(name, '[', *length);
  if (open == nullptr) return true;
  const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(open) - name);
  // A name that is no identifier before its [ is told as such, whole.
  if (!is_identifier(name, at)) return true;
  const char* suffix = name + at;
  const std::size_t suffix_length = *length - at;
  const auto is = [&](const char* text) {
    return std::strlen(text) == suffix_length && std::memcmp(suffix, text, suffix_length) == 0;
  };
  if (is("[plural]")) {
    *kind = NameKind::kPlural;
  } else if (is("[plural-rule]")) {
    *kind = NameKind::kPluralRule;
  } else {
    std::snprintf(what, size, "the name's kind %.*s is neither [plural] nor [plural-rule]",
                  static_cast<int>(suffix_length > 64 ? 64 : suffix_length), suffix);
    return false;
  }
  *length = at;
  return true;
}

// What is wrong with a name, into what; false when nothing is.
bool name_fault(const Names& names, const char* name, std::size_t length, char* what,
                std::size_t size) {
  // The first fault found is the one told. Length is tested first, so that the later messages
  // print at most kMaxNameLength bytes. The search for an earlier name cannot find this one, as
  // take_name indexes it only afterwards.
  const int shown = static_cast<int>(length);
  if (length > kMaxNameLength) {
    std::snprintf(what, size, "the name is %zu bytes long, more than the %zu a name may be", length,
                  kMaxNameLength);
  } else if (!is_identifier(name, length)) {
    std::snprintf(what, size,
                  "the name \"%.*s\" is no identifier: a letter or _, then letters, digits and _",
                  shown, name);
  } else if (const char* why = unusable_identifier(name, length, false)) {
    std::snprintf(what, size, "the name %.*s is %s", shown, name, why);
  } else if (length == sizeof kStringCountName - 1 &&
             std::memcmp(name, kStringCountName, length) == 0) {
    std::snprintf(what, size, "the name string_count is the header's count of strings");
  } else {
    const std::int32_t earlier = find_name(names, name, length);
    if (earlier < 0) return false;
    std::snprintf(what, size, "the name %.*s is given at line %ld already", shown, name,
                  names.lines[earlier]);
  }
  return true;
}

// Takes the name and note of line, whose first byte not blank is at p.
void take_name(const NamesLine& line, const char* p, Names* names, NameFaults* faults,
               long number) {
  const auto offset_of = [&line](const char* at) {
    return line.offset + static_cast<std::uint64_t>(at - line.bytes);
  };
  const char* end = line.bytes + line.length;
  const char* name = p;
  while (p != end && !is_blank(*p)) ++p;
  std::size_t length = static_cast<std::size_t>(p - name);
  char what[kMaxNameLength + 200];
  NameKind kind = NameKind::kString;
  const bool kind_known = take_kind(name, &length, &kind, what, sizeof what);
  const std::int32_t i = next_name(names, faults, number, kind);
  if (i < 0) return;
  while (p != end && is_blank(*p)) ++p;
  // A context or note that cannot be read is told once the name, its kind
  // above all, has been taken as any other: the names after it name their
  // strings all the same.
  char field_fault[200] = "";
  bool fields_read = true;
  if (names->contexts) {
    ContextField context;
    fields_read = take_context_field(p, end, &context, field_fault, sizeof field_fault);
    if (fields_read) {
      names->has_context[i] = context.given;
      names->context_offsets[i] = offset_of(context.text);
      names->context_lengths[i] = static_cast<std::uint16_t>(context.length);
      p = context.after;
      while (p != end && is_blank(*p)) ++p;
    }
  }
  const char* note_end = end;
  while (note_end != p && is_blank(note_end[-1])) --note_end;
  if (fields_read && names->contexts) {
    fields_read = check_escaped_field("note", p, note_end, field_fault, sizeof field_fault);
  }
  if (fields_read) {
    names->note_offsets[i] = offset_of(p);
    names->note_lengths[i] = static_cast<std::uint16_t>(note_end - p);
  }
  if (!kind_known) return tell(faults, number, what);
  if (kind == NameKind::kPluralRule && names->plural_rule >= 0) {
    // The file has one rule: a second is told, and names a plain string.
    names->kinds[i] = NameKind::kString;
    std::snprintf(what, sizeof what, "a second [plural-rule]: line %ld names the plural rule",
                  names->lines[names->plural_rule]);
    return tell(faults, number, what);
  }
  if (kind == NameKind::kPluralRule) names->plural_rule = i;
  if (kind == NameKind::kPlural && names->first_plural < 0) names->first_plural = i;
  if (name_fault(*names, name, length, what, sizeof what)) return tell(faults, number, what);
  const std::uint32_t start = names->starts[i];
  std::memcpy(names->bytes + start, name, length);
  // A plural's later forms have empty names, behind its own.
  for (std::int32_t j = i + 1; j <= names->count; ++j) {
    names->starts[j] = start + static_cast<std::uint32_t>(length);
  }
  NameSearch search{names, name, length};
  const std::uint64_t hash =
      text::text_hash(names->index, reinterpret_cast<const unsigned char*>(name), length);
  const text::Found found = text::find_text(names->index, hash, names_alike, &search);
  text::take_slot(&names->index, found.slot, hash);
  names->strings[found.slot] = i;
  if (!fields_read) tell(faults, number, field_fault);
}

// Whether the comment at p declares gettext's contexts.
bool declares_contexts(const char* p, const char* end) {
  if (end - p < 2 || p[0] != '#' || p[1] != '!') return false;
  p += 2;
  while (p != end && is_blank(*p)) ++p;
  const std::size_t word = sizeof kContextsWord - 1;
  if (static_cast<std::size_t>(end - p) < word || std::memcmp(p, kContextsWord, word) != 0) {
    return false;
  }
  p += word;
  while (p != end && is_blank(*p)) ++p;
  return p == end;
}

// Takes one line: a comment, a blank line, the declaration of contexts,
// or a name.
void take_line(const NamesLine& line, NamesReading* reading, Names* names, NameFaults* faults,
               long number) {
  if (line.too_long) {
    char what[96];
    std::snprintf(what, sizeof what, "the line is longer than %zu bytes", reading->line_limit);
    return tell(faults, number, what);
  }
  const char* p = line.bytes;
  const char* end = line.bytes + line.length;
  while (p != end && is_blank(*p)) ++p;
  if (p != end && declares_contexts(p, end)) {
    if (reading->named || names->contexts) {
      return tell(faults, number, "the file declares gettext contexts once, before its first name");
    }
    names->contexts = true;
    reading->line_limit = kMaxContextNamesLineBytes;
    return;
  }
  if (end - p >= 2 && p[0] == '#' && p[1] == ',') {
    reading->flag = format_flag_of(p + 2, end, reading->flag);
    return;
  }
  if (p == end || *p == '#') return;
  reading->named = true;
  const std::int32_t first = names->count;
  const FormatFlag flag = reading->flag;
  reading->flag = FormatFlag::kNone;
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.bytes);
  if (text::first_invalid_utf8(bytes, line.length) < line.length) {
    // The line still names a string, so that the names after it name theirs.
    next_name(names, faults, number, NameKind::kString);
    return tell(faults, number, "the line is not valid UTF-8");
  }
  take_name(line, p, names, faults, number);
  if (names->count > first) names->format_flags[first] = flag;
}

}  // namespace

FormatFlag format_flag_of(const char* p, const char* end, FormatFlag flag) {
  while (p < end) {
    while (p < end && (is_blank(*p) || *p == ',')) ++p;
    const char* word = p;
    while (p < end && *p != ',' && !is_blank(*p)) ++p;
    const std::size_t length = static_cast<std::size_t>(p - word);
    if (length == 8 && std::memcmp(word, "c-format", 8) == 0) flag = FormatFlag::kCFormat;
    if (length == 11 && std::memcmp(word, "no-c-format", 11) == 0) flag = FormatFlag::kNoCFormat;
  }
  return flag;
}

void check_prefix(const Names& names, const char* prefix, NameFaults* faults) {
  const std::size_t prefix_length = std::strlen(prefix);
  char guard[kMaxPrefixLength + 32];
  include_guard(prefix, guard, sizeof guard);
  char joined[kMaxPrefixLength + kMaxNameLength + 1];
  std::memcpy(joined, prefix, prefix_length);
  for (std::int32_t i = 0; i <= names.count; ++i) {
    if (i < names.count && names.kinds[i] == NameKind::kPluralForm) continue;
    std::size_t length = sizeof kStringCountName - 1;
    const char* name = i < names.count ? name_of(names, i, &length) : kStringCountName;
    std::memcpy(joined + prefix_length, name, length);
    const std::size_t joined_length = prefix_length + length;
    joined[joined_length] = 0;
    const int shown = static_cast<int>(joined_length);
    // The names alone were checked as they were read.
    const char* why =
        prefix_length > 0 ? unusable_identifier(joined, joined_length, false) : nullptr;
    char what[2 * sizeof joined + 96];
    if (why != nullptr && is_keyword(joined, joined_length)) {
      std::snprintf(what, sizeof what, "the prefix %s makes the keyword %.*s of the name", prefix,
                    shown, joined);
    } else if (why != nullptr) {
      std::snprintf(what, sizeof what, "the prefix %s makes %.*s of the name, which is %s", prefix,
                    shown, joined, why);
    } else if (std::strcmp(joined, guard) == 0) {
      std::snprintf(what, sizeof what, "the constant %.*s is the header's include guard", shown,
                    joined);
    } else if (const char* header = length > 0 ? library_header(joined, joined_length) : nullptr) {
      // Code includes the C library's headers before this one. A name
      // refused as it was read is kept empty and told no more.
      if (prefix_length == 0) {
        std::snprintf(what, sizeof what,
                      "the name %s is declared by %s, after which its constant does not "
                      "compile: give --prefix",
                      joined, header);
      } else {
        std::snprintf(what, sizeof what,
                      "the prefix %s makes %s of the name, which %s declares: give another "
                      "--prefix",
                      prefix, joined, header);
      }
    } else {
      continue;
    }
    // The count's constant has no line: it stands behind the last name.
    tell(faults,
         i < names.count ? names.lines[i] : (names.count > 0 ? names.lines[names.count - 1] : 1),
         what);
  }
}

// Gives the string's number, for a plural its first. A name refused with a fault was not indexed
// and is not found.
std::int32_t find_name(const Names& names, const char* name, std::size_t length) {
  NameSearch search{&names, name, length};
  const text::Found found = text::find_text(
      names.index,
      text::text_hash(names.index, reinterpret_cast<const unsigned char*>(name), length),
      names_alike, &search);
  return found.found ? names.strings[found.slot] : -1;
}

NamesRead read_names(platform::Input* input, NamesReading* reading, Names* names,
                     const text::HashKey& key, NameFaults* faults, int* why) {
  *reading =
      NamesReading{input, 0, 0, 0, false, 0, kMaxNamesLineBytes, false, FormatFlag::kNone, {}};
  names->count = 0;
  names->contexts = false;
  names->too_many = false;
  names->first_plural = -1;
  names->plural_rule = -1;
  names->starts[0] = 0;
  text::start_text_index(&names->index, key);
  for (;;) {
    NamesLine line;
    const LineRead read = next_line(reading, &line, why);
    if (read == LineRead::kEnd) {
      if (names->first_plural >= 0 && names->plural_rule < 0) {
        tell(faults, names->lines[names->first_plural],
             "a [plural] without a [plural-rule]: name the string that holds the plural rule");
      }
      return NamesRead::kRead;
    }
    if (read == LineRead::kFailed) return NamesRead::kReadFailed;
    if (read == LineRead::kTooLong) return NamesRead::kTooLong;
    take_line(line, reading, names, faults, reading->line);
  }
}

void check_name_count(const Names& names, std::int32_t string_count, const char* original,
                      long last_line, NameFaults* faults) {
  char what[4400];
  // With 12 names for 10 strings, numbers 10 and 11 are too many: the fault is told at lines[10]
  // and speaks of 1 more.
  if (names.count > string_count) {
    std::snprintf(what, sizeof what,
                  "%ld names for the %ld strings of %s: this name and %ld more "
                  "name no string",
                  static_cast<long>(names.count), static_cast<long>(string_count), original,
                  static_cast<long>(names.count - string_count - 1));
    return tell(faults, names.lines[string_count], what);
  }
  // With 8 names for 10 strings, string 8, counted from 0, is the first without one, and its line
  // is given as 3 + 8 = 11. After too_many the count stopped at the table's limit, so it does not
  // show that names are lacking.
  if (names.count < string_count && !names.too_many) {
    std::snprintf(what, sizeof what,
                  "%ld names for the %ld strings of %s: string %ld (line %ld) and the rest have "
                  "no name",
                  static_cast<long>(names.count), static_cast<long>(string_count), original,
                  static_cast<long>(names.count), 3 + static_cast<long>(names.count));
    return tell(faults, last_line > 0 ? last_line : 1, what);
  }
}

namespace {

// Reads length bytes at offset again, their escapes undone in a file of
// contexts; a field cut short by size is undone as far as it goes.
bool read_field(const Names& names, platform::File file, std::uint64_t offset, std::size_t length,
                char* field, std::size_t size, std::size_t* read) {
  const std::size_t n = length < size ? length : size;
  *read = n;
  if (n > 0 && platform::read_at(file, offset, field, n) != static_cast<std::int64_t>(n)) {
    return false;
  }
  if (names.contexts) {
    text::EscapeError ignored;
    text::undo_po_escapes(field, n, field, read, &ignored);
  }
  return true;
}

}  // namespace

bool read_note(const Names& names, std::int32_t i, platform::File file, std::uint64_t start,
               char* note, std::size_t size, std::size_t* length) {
  return read_field(names, file, start + names.note_offsets[i], names.note_lengths[i], note, size,
                    length);
}

bool read_context(const Names& names, std::int32_t i, platform::File file, std::uint64_t start,
                  char* context, std::size_t size, std::size_t* length) {
  return read_field(names, file, start + names.context_offsets[i], names.context_lengths[i],
                    context, size, length);
}

}  // namespace source
