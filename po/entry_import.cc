#include "po/entry_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "source/identifiers.h"
#include "source/source_writer.h"

namespace po {

using source::Line;

namespace {

// Whether length bytes can stand as a source line's string, ending in an
// LF only where ends_in_lf allows it.
bool stands_as_string(source::SourceForm form, const unsigned char* bytes, std::size_t length,
                      bool ends_in_lf) {
  const bool lf = length > 0 && bytes[length - 1] == '\n';
  return source::string_line_fault(form, bytes, length) == source::LineFault::kNone &&
         (ends_in_lf || !lf);
}

// The key of string i of the original, its text in UTF-8 as the PO file
// holds it, into *key.
int key_of(const Request& request, ImportWork* work, Line original, std::int32_t i,
           const unsigned char** key, std::size_t* key_length) {
  *key = reinterpret_cast<const unsigned char*>(original.bytes);
  *key_length = original.length;
  // Without a charset *key points into the original line itself; otherwise into work->converted,
  // which the next key converted overwrites.
  if (request.charset == nullptr) return kDone;
  if (!platform::code_page_to_utf8(&work->code_page, *key, original.length, work->converted,
                                   sizeof work->converted, key_length)) {
    char what[160];
    std::snprintf(what, sizeof what, "the string does not convert from %s to UTF-8",
                  request.charset);
    return report(request.original, 3 + static_cast<long>(i), what);
  }
  *key = work->converted;
  return kDone;
}

}  // namespace

bool line_fault(source::SourceForm written, const PoString& s, const PoString& id, const char* form,
                char* what, std::size_t size) {
  const bool lf = s.length > 0 && s.bytes[s.length - 1] == '\n';
  const bool id_lf = id.length > 0 && id.bytes[id.length - 1] == '\n';
  const source::LineFault fault = s.too_long
                                      ? source::LineFault::kTooLong
                                      : source::string_line_fault(written, s.bytes, s.length);
  const char* why = nullptr;
  switch (fault) {
    case source::LineFault::kCarriageReturn:
      why = "holds a CR, which ends a source line's string";
      break;
    case source::LineFault::kNul:
      why = "holds a NUL, which ends a source line's string";
      break;
    case source::LineFault::kEarlyLineFeed:
      why = "holds an LF before its end, which ends a source line";
      break;
    case source::LineFault::kNone:
    case source::LineFault::kTooLong:
      break;
  }
  if (why == nullptr && lf && !id_lf) why = "ends in an LF that its msgid does not have";
  if (why == nullptr && fault == source::LineFault::kTooLong) {
    why = "is longer than a source line can hold";
  }
  if (why == nullptr) return false;
  std::snprintf(what, size, "%s %s", form, why);
  return true;
}

void form_name(const Entry& entry, std::size_t k, char* name, std::size_t size) {
  if (entry.plural) {
    std::snprintf(name, size, "msgstr[%zu]", k);
  } else {
    std::snprintf(name, size, "the msgstr");
  }
}

void warn_unheld(const Request& request, const Entry& entry, const char* why, bool plural) {
  char what[300];
  std::snprintf(
      what, sizeof what, "%s: %s", why,
      plural ? "the plural takes the fallback, every form empty" : "the string takes the fallback");
  diagnostics::report_finding(request.po_file, entry.line, "warning", what);
}

int form_in_code_page(const Request& request, ImportWork* work, const Entry& entry, std::size_t k,
                      bool original_lf, bool plural, unsigned char* converted, std::size_t* length,
                      bool* held) {
  const PoString& form = entry_form(entry, k);
  char name[32];
  form_name(entry, k, name, sizeof name);
  *held = false;
  if (!platform::utf8_to_code_page(&work->code_page, form.bytes, form.length, converted,
                                   4 * kMaxString, length)) {
    char what[200];
    std::snprintf(what, sizeof what, "%s does not convert from UTF-8 to %s", name, request.charset);
    return report(request.po_file, entry.line, what);
  }
  *held = stands_as_string(source::SourceForm{work->original_head.escaped}, converted, *length,
                           original_lf);
  if (!*held) {
    char what[200];
    std::snprintf(what, sizeof what,
                  "%s, converted from UTF-8 to %s, holds a CR, an LF or a NUL, which end "
                  "a source line's string",
                  name, request.charset);
    warn_unheld(request, entry, what, plural);
  }
  return kDone;
}

namespace {

// Where the entry of a key lies, found: not yet taken.
struct Located {
  bool found;           // the index holds an entry of the key, live or obsolete
  std::uint32_t entry;  // then: which, in file order; work->po_index.entry holds it
};

// Finds the entry of key, looking first at the entry behind the one found
// last: a PO file mostly holds its entries in its original's order, and
// a key found so is never hashed. *hash is the key's hash in the index
// where *hashed says so, else taken here when the index is searched.
int locate_entry(const Request& request, ImportWork* work, const Key& key, std::uint64_t* hash,
                 bool* hashed, Located* located) {
  EntryIndexWork& po_index = work->po_index;
  const EntryIndex& index = po_index.index;
  KeySearch search{&po_index, &po_index.po, &po_index.entry, key, false};
  std::uint32_t entry = po_index.following;
  bool found = entry < index.count && may_have_key(index, entry, key) &&
               numbered_entry_has_key(&search, entry);
  if (!found && !search.failed) {
    if (!*hashed) *hash = hash_of(index, key);
    *hashed = true;
    const text::Found slot = text::find_text(index.index, *hash, entry_has_key, &search);
    found = slot.found;
    if (found) entry = index.entry_of[slot.slot];
  }
  if (search.failed) {
    diagnostics::report_failed_action(kProgram, request.po_file, "read again", errno);
    return kFault;
  }
  if (found) po_index.following = entry + 1;
  *located = Located{found, found ? entry : 0};
  return kDone;
}

// Whether the entry located is live, which it is then taken as: an
// obsolete entry is kept for its key alone.
bool take_live(ImportWork* work, const Located& located) {
  const bool live = located.found && !work->po_index.index.obsolete[located.entry];
  if (live) work->po_index.index.matched[located.entry] = true;
  return live;
}

}  // namespace

int find_live_entry(const Request& request, ImportWork* work, const Key& key, bool* found) {
  std::uint64_t hash = 0;
  bool hashed = false;
  Located located{false, 0};
  const int status = locate_entry(request, work, key, &hash, &hashed, &located);
  if (status != kDone) return status;
  *found = take_live(work, located);
  return kDone;
}

int find_entry_of(const Request& request, ImportWork* work, Line original, std::uint64_t offset,
                  std::int32_t i, const unsigned char** key_bytes, std::size_t* key_length,
                  bool* found) {
  *found = false;
  const int keyed = key_of(request, work, original, i, key_bytes, key_length);
  if (keyed != kDone) return keyed;
  const unsigned char* key = *key_bytes;
  // With names, a string's key is its name, or its gettext context, and
  // its text; without, its text and which occurrence of it the string is.
  const source::LoadedNames* names = names_of(request, *work);
  Context name;
  if (!key_context(names, i, &work->context, &name)) return kFault;
  if (names != nullptr) {
    return find_live_entry(request, work,
                           Key{name.given, reinterpret_cast<const unsigned char*>(name.bytes),
                               name.length, key, *key_length},
                           found);
  }
  // The entry of the text alone, of no context, comes first: a text that
  // has one is counted by it, as every string of the text finds it, and
  // only the others by the table of texts, under the hash their search
  // took.
  const Key plain{false, nullptr, 0, key, *key_length};
  std::uint64_t hash = 0;
  bool hashed = false;
  Located text_entry{false, 0};
  int status = locate_entry(request, work, plain, &hash, &hashed, &text_entry);
  if (status != kDone) return status;
  std::uint32_t occurrence = 0;
  if (text_entry.found) {
    occurrence = ++work->po_index.index.occurrences[text_entry.entry];
  } else {
    occurrence = count_hashed_occurrence(&work->occurrences, key, *key_length, hash, offset,
                                         original.length);
    if (occurrence == 0) {
      return report(request.original, 3 + static_cast<long>(i),
                    work->occurrences.texts.failed ? "the string cannot be read again"
                                                   : "more distinct strings than 32768");
    }
  }
  if (occurrence == 1) {
    *found = take_live(work, text_entry);
    return kDone;
  }
  char context[32];
  occurrence_context(occurrence, context, sizeof context);
  bool live = false;
  status = find_live_entry(request, work,
                           Key{true, reinterpret_cast<const unsigned char*>(context),
                               std::strlen(context), key, *key_length},
                           &live);
  // A repeated text takes its text's entry, as gettext gives every
  // occurrence of a text one translation, unless the PO file keeps an
  // entry for this occurrence; the search for that one read others.
  if (status != kDone || live || !text_entry.found) {
    *found = live;
    return status;
  }
  KeySearch search{&work->po_index, &work->po_index.po, &work->po_index.entry, plain, false};
  numbered_entry_has_key(&search, text_entry.entry);
  if (search.failed) {
    diagnostics::report_failed_action(kProgram, request.po_file, "read again", errno);
    return kFault;
  }
  *found = take_live(work, text_entry);
  return kDone;
}

bool unmatched_look_named(ImportWork* work) {
  EntryIndexWork& po_index = work->po_index;
  const EntryIndex& index = po_index.index;
  bool any = false;
  for (std::uint32_t at = 0; at < index.count; ++at) {
    if (index.matched[at] || index.obsolete[at]) continue;
    if (!index.with_context[at]) return false;
    seek_po_reading(&po_index.po, index.offsets[at], index.lines[at]);
    PoError error{0, ""};
    if (read_entry(&po_index.po, &po_index.entry, &error) != EntryStatus::kEntry) return false;
    // A name is ASCII, the same bytes in every charset a PO file may have.
    const PoString& context = po_index.entry.context;
    if (context.too_long ||
        !source::is_identifier(reinterpret_cast<const char*>(context.bytes), context.length)) {
      return false;
    }
    any = true;
  }
  return any;
}

}  // namespace po
