// sync: a translated source carried over from the original it follows to a
// new one, for teams with no PO files: each string of the new original
// takes the translation that its text had in the old, matched exactly by
// text and occurrence, as template, msgmerge and import would match it.
// Texts whose keys hash alike are read back and compared byte for byte.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/output_file.h"
#include "po/commands.h"
#include "po/source_files.h"

namespace po {

namespace {

using source::Line;

// The files of a run, closed by sync_translation whatever way it ends.
struct SyncFiles {
  SourceFile old_original;  // the original the translation follows
  SourceFile translation;   // the translated source
  SourceFile new_original;  // the original it is carried over to
};

// A string of one of the originals, with its key: its text, and which
// occurrence of that text it is.
struct Keyed {
  const unsigned char* text;  // its bytes
  std::size_t length;         // how many
  std::uint32_t occurrence;   // from 1
};

// A search of the index for a string of the new original among the old
// original's, whose texts are read back where their keys hash alike.
struct OldSearch {
  Work* work;
  platform::File old_file;  // the old original, read again
  Keyed wanted;             // the string looked for
  bool failed;              // a string could not be read again
};

bool same_old_string(void* caller, std::size_t slot) {
  OldSearch* search = static_cast<OldSearch*>(caller);
  Work* work = search->work;
  const std::size_t old = static_cast<std::size_t>(work->index.offsets[slot]);
  if (work->old_occurrences[old] != search->wanted.occurrence ||
      work->original_lengths[old] != search->wanted.length) {
    return false;
  }
  const std::size_t length = search->wanted.length;
  if (platform::read_at(search->old_file, work->original_offsets[old], work->string_bytes,
                        length) != static_cast<std::int64_t>(length)) {
    search->failed = true;
    return false;
  }
  return std::memcmp(work->string_bytes, search->wanted.text, length) == 0;
}

std::uint64_t key_of(const Keyed& keyed) {
  char context[32] = "";
  if (keyed.occurrence != 1) occurrence_context(keyed.occurrence, context, sizeof context);
  return key_hash(keyed.occurrence != 1, reinterpret_cast<const unsigned char*>(context),
                  std::strlen(context), keyed.text, keyed.length);
}

// Reads string i of a source and counts its occurrence; reports a fault.
bool read_keyed(const char* path, source::Reader* reader, const source::Head& head,
                const SourceFile& file, std::int32_t i, Work* work, Keyed* keyed,
                std::uint64_t* offset, int* status) {
  Line string;
  if (!read_string(path, reader, head, i, &string, offset, status)) return false;
  *offset = reread_offset(file, *offset);
  keyed->text = reinterpret_cast<const unsigned char*>(string.bytes);
  keyed->length = string.length;
  keyed->occurrence = 1;
  if (string.length == 0) return true;
  keyed->occurrence =
      count_occurrence(&work->occurrences, keyed->text, string.length, *offset, string.length);
  if (keyed->occurrence == 0) {
    *status = report(path, 3 + static_cast<long>(i),
                     work->occurrences.failed ? "the string cannot be read again"
                                              : "more distinct strings than 32768");
    return false;
  }
  return true;
}

// The old original: where each key was, and each string's place.
int index_old_original(const Request& request, Work* work, SyncFiles* files) {
  int status = kDone;
  source::Head old_head;
  if (!open_source(request.old_original, &files->old_original, &work->original, &old_head,
                   &status)) {
    return status;
  }
  if (!load_names_of(request.old_names, request.old_original, old_head.string_count,
                     &work->old_names)) {
    return kFault;
  }
  work->old_count = old_head.string_count;
  const platform::File old_file = reread_file(files->old_original);
  start_index(&work->index);
  start_occurrences(&work->occurrences, old_file, nullptr);
  for (std::int32_t i = 0; i < old_head.string_count; ++i) {
    Keyed keyed;
    std::uint64_t offset = 0;
    if (!read_keyed(request.old_original, &work->original, old_head, files->old_original, i, work,
                    &keyed, &offset, &status)) {
      return status;
    }
    const std::size_t old = static_cast<std::size_t>(i);
    work->original_offsets[old] = offset;
    work->original_lengths[old] = static_cast<std::uint16_t>(keyed.length);
    work->old_occurrences[old] = keyed.occurrence;
    // With names, strings are found by their names.
    if (keyed.length == 0 || request.old_names != nullptr) continue;
    // Each key occurs once; the search finds the free slot for it.
    OldSearch search{work, old_file, keyed, false};
    const std::uint64_t hash = key_of(keyed);
    const format::Found found =
        format::find_text(work->index.index, hash, same_old_string, &search);
    if (search.failed || found.full) {
      return report(request.old_original, 3 + static_cast<long>(i),
                    search.failed ? "a string cannot be read again" : "more strings than 32768");
    }
    format::take_slot(&work->index.index, found.slot, hash);
    work->index.offsets[found.slot] = static_cast<std::uint64_t>(i);
  }
  return kDone;
}

// The translation: where each of its strings lies, to be read again.
int place_translation(const Request& request, Work* work, SyncFiles* files) {
  int status = kDone;
  source::Head& head = work->translation_head;
  if (!open_source(request.translation, &files->translation, &work->translation, &head, &status)) {
    return status;
  }
  for (std::int32_t i = 0; i < head.string_count; ++i) {
    Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.translation, &work->translation, head, i, &string, &offset, &status)) {
      return status;
    }
    work->string_offsets[i] = reread_offset(files->translation, offset);
    work->string_lengths[i] = static_cast<std::uint16_t>(string.length);
  }
  return kDone;
}

// Line 1 as the translation has it, its line end included.
int read_first_line(const Request& request, const SyncFiles& files, char* line, std::size_t size,
                    std::size_t* length) {
  const platform::File file = reread_file(files.translation);
  const std::int64_t got = platform::read_at(file, reread_offset(files.translation, 0), line, size);
  const void* lf = got > 0 ? std::memchr(line, '\n', static_cast<std::size_t>(got)) : nullptr;
  if (lf == nullptr) {
    diagnostics::report_failed_action(kProgram, request.translation, "read again",
                                      got < 0 ? errno : EIO);
    return kFault;
  }
  *length = static_cast<std::size_t>(static_cast<const char*>(lf) - line) + 1;
  return kDone;
}

// Why a string of the new original takes no translation.
enum class Untranslated {
  kNone,         // it takes one
  kNewText,      // no string of the old original has its key
  kNewName,      // no string of the old original has its name
  kChangedText,  // the string of its name had another text
  kNotBefore,    // the old translation has none for it
};

// The string of the old original that string j of the new original
// follows, by its key: -1 for none.
int old_string_by_key(const Request& request, Work* work, const SyncFiles& files,
                      const Keyed& keyed, std::int32_t j, std::int32_t* old) {
  OldSearch search{work, reread_file(files.old_original), keyed, false};
  const format::Found slot =
      format::find_text(work->index.index, key_of(keyed), same_old_string, &search);
  if (search.failed) {
    return report(request.original, 3 + static_cast<long>(j),
                  "a string of the old original cannot be read again");
  }
  *old = slot.found ? static_cast<std::int32_t>(work->index.offsets[slot.slot]) : -1;
  return kDone;
}

// The string of the old original with the name of string j, and whether
// its text is the same: read again and compared.
int old_string_by_name(const Request& request, Work* work, const SyncFiles& files,
                       const Keyed& keyed, std::int32_t j, std::int32_t* old, bool* same) {
  const Context name = name_context(&work->names, j);
  *old = source::find_name(work->old_names.names, name.bytes, name.length);
  *same = false;
  if (*old < 0 || *old >= work->old_count) return kDone;
  const std::size_t length = work->original_lengths[*old];
  if (length != keyed.length) return kDone;
  if (platform::read_at(reread_file(files.old_original), work->original_offsets[*old],
                        work->string_bytes, length) != static_cast<std::int64_t>(length)) {
    return report(request.original, 3 + static_cast<long>(j),
                  "a string of the old original cannot be read again");
  }
  *same = std::memcmp(work->string_bytes, keyed.text, length) == 0;
  return kDone;
}

// The translation that string j of the new original takes: the old
// translation of its key or its name, read again into work->string_bytes;
// *why says why there is none.
int translation_of(const Request& request, Work* work, const SyncFiles& files, const Keyed& keyed,
                   std::int32_t j, std::size_t* length, Untranslated* why) {
  std::int32_t old = -1;
  int status = kDone;
  if (request.old_names != nullptr) {
    bool same = false;
    status = old_string_by_name(request, work, files, keyed, j, &old, &same);
    *why = old < 0 ? Untranslated::kNewName
           : !same ? Untranslated::kChangedText
                   : Untranslated::kNone;
  } else {
    status = old_string_by_key(request, work, files, keyed, j, &old);
    *why = old < 0 ? Untranslated::kNewText : Untranslated::kNone;
  }
  if (status != kDone || *why != Untranslated::kNone) return status;
  *why = Untranslated::kNotBefore;
  if (old >= work->translation_head.string_count) return kDone;
  *length = work->string_lengths[old];
  if (*length == 0) return kDone;
  const platform::File file = reread_file(files.translation);
  if (platform::read_at(file, work->string_offsets[old], work->string_bytes, *length) !=
      static_cast<std::int64_t>(*length)) {
    diagnostics::report_failed_action(kProgram, request.translation, "read again", errno);
    return kFault;
  }
  *why = Untranslated::kNone;
  return kDone;
}

// Says that string j of the new original needs translation, and why.
void list_needed(const Request& request, std::int32_t j, Untranslated why) {
  const char* because = "";
  switch (why) {
    case Untranslated::kNewText:
      because = "its text is new";
      break;
    case Untranslated::kNewName:
      because = "its name is new";
      break;
    case Untranslated::kChangedText:
      because = "its text changed under its name";
      break;
    default:
      because = "the translation had none for it";
      break;
  }
  std::fprintf(stderr, "%s:%ld: needs translation: %s\n", request.original,
               3 + static_cast<long>(j), because);
}

// The new original, string by string, with the translations it takes.
int write_new_translation(const Request& request, Work* work, SyncFiles* files) {
  int status = kDone;
  source::Head& new_head = work->original_head;
  if (!open_source(request.original, &files->new_original, &work->original, &new_head, &status)) {
    return status;
  }
  char first_line[source::kMaxLineBytes + 1];
  std::size_t first_length = 0;
  status = read_first_line(request, *files, first_line, sizeof first_line, &first_length);
  if (status != kDone) return status;
  output::OutputFile output;
  if (!load_names_of(request.new_names, request.original, new_head.string_count, &work->names)) {
    return kFault;
  }
  if (!output::start_source_output(&output, kProgram, request.output, first_line, first_length,
                                   static_cast<long>(new_head.string_count))) {
    return kFault;
  }
  std::FILE* out = output.stream;
  start_occurrences(&work->occurrences, reread_file(files->new_original), nullptr);
  for (std::int32_t j = 0; status == kDone && j < new_head.string_count; ++j) {
    Keyed keyed;
    std::uint64_t offset = 0;
    if (!read_keyed(request.original, &work->original, new_head, files->new_original, j, work,
                    &keyed, &offset, &status)) {
      break;
    }
    const unsigned char* chosen = keyed.text;
    std::size_t chosen_length = keyed.length;
    if (keyed.length > 0) {
      std::size_t length = 0;
      Untranslated why = Untranslated::kNone;
      status = translation_of(request, work, *files, keyed, j, &length, &why);
      if (status != kDone) break;
      if (why == Untranslated::kNone) {
        chosen = work->string_bytes;
        chosen_length = length;
      } else {
        // New, changed, or not translated before: the fallback, and a note.
        list_needed(request, j, why);
        if (request.fallback_empty) chosen_length = 0;
      }
    }
    std::fwrite(chosen, 1, chosen_length, out);
    if (chosen_length == 0 || chosen[chosen_length - 1] != '\n') std::fputs("\r\n", out);
  }
  if (!output::close_output(&output, status == kDone) && status == kDone) return kFault;
  return status;
}

}  // namespace

int sync_translation(const Request& request, Work* work) {
  SyncFiles files;
  int status = index_old_original(request, work, &files);
  if (status == kDone) status = place_translation(request, work, &files);
  if (status == kDone) status = write_new_translation(request, work, &files);
  return status;
}

}  // namespace po
