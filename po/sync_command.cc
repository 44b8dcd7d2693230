// sync: a translated source carried over from the original it follows to a
// new one, for teams with no PO files. With names each string of the new
// original takes the translation of the old string of its name, where its
// text is the same. Without, the two originals are aligned first, by a
// longest common subsequence of their texts, so that a copy of a text
// inserted or deleted never moves another copy's translation; a string
// left unaligned takes its text's translation where every copy of the
// text was translated alike, as gettext gives a text one translation.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/apart.h"
#include "output/output_file.h"
#include "po/commands.h"
#include "po/source_files.h"
#include "source/source_writer.h"

namespace po {

namespace {

using source::Line;

// The files of a run, closed by sync_translation whatever way it ends.
struct SyncFiles {
  SourceFile old_original;    // the original the translation follows
  SourceFile translation;     // the translated source
  SourceFile new_original;    // the original it is carried over to
  output::HeldPlaces output;  // where -o goes, found before anything is read
};

// Why a string of the new original takes no translation.
enum class Untranslated {
  kNone,         // it takes one
  kNewText,      // no string of the old original has its text
  kOtherwise,    // the old original's copies of its text are translated otherwise
  kNewName,      // no string of the old original has its name
  kChangedText,  // the string of its name had another text
  kNotBefore,    // the old translation has none for it
};

int cannot_read_again(const char* path) {
  diagnostics::report_failed_action(kProgram, path, "read again", errno);
  return kFault;
}

// The id of string i of a source, read just now from where it lies at
// offset.
int id_of(const char* path, SyncWork* work, int which, Line string, std::uint64_t offset,
          std::int32_t i, std::int32_t* id) {
  *id = text_id(&work->text_ids, which, reinterpret_cast<const unsigned char*>(string.bytes),
                string.length, offset);
  if (*id >= 0) return kDone;
  return report(path, 3 + static_cast<long>(i), "the string cannot be read again");
}

// The old original: where each string lies, and, without names, its text.
int read_old_original(const Request& request, SyncWork* work, SyncFiles* files) {
  int status = kDone;
  source::Head old_head;
  if (!open_source(request.old_original, &files->old_original, &work->original, &old_head,
                   &status)) {
    return status;
  }
  if (!load_names_of(request.old_names, request.old_original, old_head.string_count, work->hash_key,
                     &work->old_names)) {
    return kFault;
  }
  work->old_count = old_head.string_count;
  work->text_ids.texts.files[0] = reread_file(files->old_original);
  for (std::int32_t i = 0; i < old_head.string_count; ++i) {
    Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.old_original, &work->original, old_head, i, &string, &offset,
                     &status)) {
      return status;
    }
    offset = reread_offset(files->old_original, offset);
    work->original_offsets[i] = offset;
    work->original_lengths[i] = static_cast<std::uint16_t>(string.length);
    if (request.old_names != nullptr) continue;
    status = id_of(request.old_original, work, 0, string, offset, i, &work->old_ids[i]);
    if (status != kDone) return status;
  }
  return kDone;
}

// The translation: where each of its strings lies, to be read again.
int place_translation(const Request& request, SyncWork* work, SyncFiles* files) {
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

// The translation of string old of the old original, read again into
// bytes; an empty one where there is none.
bool old_translation(const SyncWork& work, const SyncFiles& files, std::int32_t old,
                     unsigned char* bytes, std::size_t* length) {
  *length = 0;
  if (old < 0 || old >= work.translation_head.string_count) return true;
  *length = work.string_lengths[old];
  return platform::read_at(reread_file(files.translation), work.string_offsets[old], bytes,
                           *length) == static_cast<std::int64_t>(*length);
}

// Whether string old of the old original has a translation to carry. An
// empty original string is translated by an empty one too, as a plural's
// slots past its language's forms are: nothing stands there to translate.
bool has_translation(const SyncWork& work, std::int32_t old) {
  return old >= 0 && old < work.translation_head.string_count &&
         (work.string_lengths[old] > 0 || work.original_lengths[old] == 0);
}

// For each text of the old original, the string whose translation it
// takes, and whether another copy of it is translated otherwise.
int find_text_translations(const Request& request, SyncWork* work, const SyncFiles& files) {
  for (std::int32_t id = 0; id < kMaxTextIds; ++id) {
    work->text_translated[id] = -1;
    work->text_ambiguous[id] = false;
  }
  for (std::int32_t i = 0; i < work->old_count; ++i) {
    if (!has_translation(*work, i)) continue;
    std::size_t length = 0;
    if (!old_translation(*work, files, i, work->other_bytes, &length)) {
      return cannot_read_again(request.translation);
    }
    const std::int32_t id = work->old_ids[i];
    const std::int32_t first = work->text_translated[id];
    if (first < 0) {
      work->text_translated[id] = i;
      continue;
    }
    std::size_t first_length = 0;
    if (!old_translation(*work, files, first, work->string_bytes, &first_length)) {
      return cannot_read_again(request.translation);
    }
    if (first_length != length || std::memcmp(work->string_bytes, work->other_bytes, length) != 0) {
      work->text_ambiguous[id] = true;
    }
  }
  return kDone;
}

// The new original, read once for the ids of its texts; read again as the
// new translation is written.
int read_new_ids(const Request& request, SyncWork* work, SyncFiles* files) {
  int status = kDone;
  source::Head& head = work->original_head;
  if (!open_source(request.original, &files->new_original, &work->original, &head, &status)) {
    return status;
  }
  work->text_ids.texts.files[1] = reread_file(files->new_original);
  for (std::int32_t j = 0; j < head.string_count; ++j) {
    Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, head, j, &string, &offset, &status)) {
      return status;
    }
    status = id_of(request.original, work, 1, string, reread_offset(files->new_original, offset), j,
                   &work->new_ids[j]);
    if (status != kDone) return status;
  }
  return kDone;
}

// Line 1 as the translation has it, its line end included.
int read_first_line(const Request& request, const SyncFiles& files, char* line, std::size_t size,
                    std::size_t* length) {
  const platform::File file = raw_file(files.translation);
  const std::int64_t got = platform::read_at(file, raw_offset(files.translation, 0), line, size);
  const void* lf = got > 0 ? std::memchr(line, '\n', static_cast<std::size_t>(got)) : nullptr;
  if (lf == nullptr) {
    diagnostics::report_failed_action(kProgram, request.translation, "read again",
                                      got < 0 ? errno : EIO);
    return kFault;
  }
  *length = static_cast<std::size_t>(static_cast<const char*>(lf) - line) + 1;
  return kDone;
}

// The string of the old original with the name of string j, and whether
// its text is the same: read again and compared.
int old_string_by_name(const Request& request, SyncWork* work, const SyncFiles& files, Line string,
                       std::int32_t j, std::int32_t* old, bool* same) {
  const Context name = string_name(work->names, j);
  *old = source::find_name(work->old_names.names, name.bytes, name.length);
  *same = false;
  if (*old < 0 || *old >= work->old_count) return kDone;
  const std::size_t length = work->original_lengths[*old];
  if (length != string.length) return kDone;
  if (platform::read_at(reread_file(files.old_original), work->original_offsets[*old],
                        work->string_bytes, length) != static_cast<std::int64_t>(length)) {
    return cannot_read_again(request.old_original);
  }
  *same = std::memcmp(work->string_bytes, string.bytes, length) == 0;
  return kDone;
}

// The old string whose translation string j of the new original takes,
// without names: the one aligned with it, else the text's.
std::int32_t old_string_by_text(const SyncWork& work, std::int32_t j, Untranslated* why) {
  const std::int32_t aligned = work.alignment.old_of_new[j];
  const std::int32_t id = work.new_ids[j];
  *why = Untranslated::kNone;
  if (has_translation(work, aligned)) return aligned;
  if (work.text_translated[id] >= 0 && !work.text_ambiguous[id]) return work.text_translated[id];
  *why = work.text_ambiguous[id]    ? Untranslated::kOtherwise
         : id < work.old_text_count ? Untranslated::kNotBefore
                                    : Untranslated::kNewText;
  return -1;
}

// The translation that string j of the new original takes, read again
// into work->string_bytes; *why says why there is none.
int translation_of(const Request& request, SyncWork* work, const SyncFiles& files, Line string,
                   std::int32_t j, std::size_t* length, Untranslated* why) {
  std::int32_t old = -1;
  if (request.old_names != nullptr) {
    bool same = false;
    const int status = old_string_by_name(request, work, files, string, j, &old, &same);
    if (status != kDone) return status;
    *why = old < 0 ? Untranslated::kNewName
           : !same ? Untranslated::kChangedText
                   : Untranslated::kNone;
    if (*why != Untranslated::kNone) return kDone;
  } else {
    old = old_string_by_text(*work, j, why);
    if (*why != Untranslated::kNone) return kDone;
  }
  if (!old_translation(*work, files, old, work->string_bytes, length)) {
    return cannot_read_again(request.translation);
  }
  *why = has_translation(*work, old) ? Untranslated::kNone : Untranslated::kNotBefore;
  return kDone;
}

// Says that string j of the new original needs translation, and why.
void list_needed(const Request& request, std::int32_t j, Untranslated why) {
  const char* because = "the translation had none for it";
  switch (why) {
    case Untranslated::kNewText:
      because = "its text is new";
      break;
    case Untranslated::kOtherwise:
      because = "its text is new here, and its other copies are translated otherwise";
      break;
    case Untranslated::kNewName:
      because = "its name is new";
      break;
    case Untranslated::kChangedText:
      because = "its text changed under its name";
      break;
    default:
      break;
  }
  diagnostics::report_finding(request.original, 3 + static_cast<long>(j), "needs translation",
                              because);
}

// Whether old string old of the old original has the text of string.
int same_old_text(const Request& request, SyncWork* work, const SyncFiles& files, std::int32_t old,
                  Line string, bool* same) {
  *same = false;
  if (old < 0 || old >= work->old_count || work->original_lengths[old] != string.length) {
    return kDone;
  }
  if (platform::read_at(reread_file(files.old_original), work->original_offsets[old],
                        work->other_bytes,
                        string.length) != static_cast<std::int64_t>(string.length)) {
    return cannot_read_again(request.old_original);
  }
  *same = std::memcmp(work->other_bytes, string.bytes, string.length) == 0;
  return kDone;
}

// Writes the plural whose first string, singular, is string j of the new
// original: the six forms of the old plural of its name, where its
// singular and plural are the same, or all six empty, whatever the
// fallback. The later strings of the new original are read past.
int sync_plural(const Request& request, SyncWork* work, const SyncFiles& files, std::int32_t j,
                Line singular, text::Output* out) {
  int status = kDone;
  std::memcpy(work->converted, singular.bytes, singular.length);
  const Line kept{reinterpret_cast<char*>(work->converted), singular.length};
  Line plural{nullptr, 0};
  for (std::int32_t k = 1; k < static_cast<std::int32_t>(string_table::kPluralSlots); ++k) {
    Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, work->original_head, j + k, &string,
                     &offset, &status)) {
      return status;
    }
    if (k == 1) {
      std::memcpy(work->converted_other, string.bytes, string.length);
      plural = Line{reinterpret_cast<char*>(work->converted_other), string.length};
    }
  }
  const Context name = string_name(work->names, j);
  const std::int32_t old = source::find_name(work->old_names.names, name.bytes, name.length);
  Untranslated why = old >= 0 ? Untranslated::kChangedText : Untranslated::kNewName;
  bool same_singular = false;
  bool same_plural = false;
  if (old >= 0 && work->old_names.names.kinds[old] == source::NameKind::kPlural) {
    status = same_old_text(request, work, files, old, kept, &same_singular);
    if (status == kDone)
      status = same_old_text(request, work, files, old + 1, plural, &same_plural);
    if (status != kDone) return status;
    why = same_singular && same_plural ? Untranslated::kNone : Untranslated::kChangedText;
  }
  const auto slots = static_cast<std::int32_t>(string_table::kPluralSlots);
  bool filled = false;
  for (std::int32_t k = 0; why == Untranslated::kNone && k < slots; ++k) {
    filled = filled ||
             (old + k < work->translation_head.string_count && work->string_lengths[old + k] > 0);
  }
  if (why == Untranslated::kNone && !filled) why = Untranslated::kNotBefore;
  if (why != Untranslated::kNone) list_needed(request, j, why);
  for (std::int32_t k = 0; k < slots; ++k) {
    std::size_t length = 0;
    if (why == Untranslated::kNone &&
        !old_translation(*work, files, old + k, work->string_bytes, &length)) {
      return cannot_read_again(request.translation);
    }
    source::put_string_line(out, work->form, work->string_bytes, length);
  }
  return kDone;
}

// The rule string of the new original takes the old translation's rule,
// which its carried plurals follow.
int sync_rule(const Request& request, SyncWork* work, const SyncFiles& files, std::int32_t j,
              text::Output* out) {
  std::size_t length = 0;
  if (!old_translation(*work, files, work->old_names.names.plural_rule, work->string_bytes,
                       &length)) {
    return cannot_read_again(request.translation);
  }
  if (length == 0) list_needed(request, j, Untranslated::kNotBefore);
  source::put_string_line(out, work->form, work->string_bytes, length);
  return kDone;
}

// The new original, string by string, with the translations it takes.
int write_new_translation(const Request& request, SyncWork* work, SyncFiles* files) {
  source::Head& new_head = work->original_head;
  // Read again from its start.
  const platform::File again = platform::reread_input(&files->new_original.input);
  if (again == platform::kNoFile) return cannot_read_again(request.original);
  source::start_rereading(&work->original, again);
  source::Failure failure{source::Fault::kNone, 0, 0};
  if (!source::read_head(&work->original, &new_head, &failure)) {
    return cannot_read_again(request.original);
  }
  char first_line[source::kMaxLineBytes + 1];
  std::size_t first_length = 0;
  int status = read_first_line(request, *files, first_line, sizeof first_line, &first_length);
  if (status != kDone) return status;
  output::OutputFile output;
  if (!output::open_output(&output, kProgram, request.output, files->output.places[0])) {
    return kFault;
  }
  text::Output out;
  text::start_output(&out, output.stream, work->source_output, sizeof work->source_output);
  // The new translation keeps to escapes where either side is in them,
  // so that no carried string loses a line break.
  work->form = source::SourceForm{new_head.escaped || work->translation_head.escaped};
  source::put_translation_head(&out, work->form, first_line, first_length,
                               static_cast<long>(new_head.string_count));
  for (std::int32_t j = 0; status == kDone && j < new_head.string_count; ++j) {
    Line string;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, new_head, j, &string, &offset, &status)) {
      break;
    }
    // Plurals and the rule are carried by kind, with names on both sides.
    const source::NameKind kind = request.new_names != nullptr && request.old_names != nullptr
                                      ? work->names.names.kinds[j]
                                      : source::NameKind::kString;
    if (kind == source::NameKind::kPluralRule) {
      status = sync_rule(request, work, *files, j, &out);
      continue;
    }
    if (kind == source::NameKind::kPlural) {
      status = sync_plural(request, work, *files, j, string, &out);
      j += static_cast<std::int32_t>(string_table::kPluralSlots) - 1;
      continue;
    }
    // An empty string is matched as any other: it may hold a translation
    // all the same, such as a plural's third form.
    const unsigned char* chosen = reinterpret_cast<const unsigned char*>(string.bytes);
    std::size_t chosen_length = string.length;
    std::size_t length = 0;
    Untranslated why = Untranslated::kNone;
    status = translation_of(request, work, *files, string, j, &length, &why);
    if (status != kDone) break;
    if (why == Untranslated::kNone) {
      chosen = work->string_bytes;
      chosen_length = length;
    } else {
      // New, changed, or not translated before: the fallback, and a note.
      list_needed(request, j, why);
      if (request.fallback_empty) chosen_length = 0;
    }
    source::put_string_line(&out, work->form, chosen, chosen_length);
  }
  // Every string of the translation has been read: it is closed before the
  // output takes its place, which Windows refuses while it is open.
  platform::close_opened_input(&files->translation.input);
  // What is left in the buffer; a failed write shows as the stream's error.
  text::finish_output(&out);
  if (!output::close_output(&output, status == kDone) && status == kDone) return kFault;
  return status;
}

}  // namespace

int sync_translation(const Request& request, SyncWork* work) {
  SyncFiles files;
  // Held apart from all but the translation, which is read whole first: a
  // link changed meanwhile cannot move the output onto an input.
  const output::NamedFile inputs[] = {{request.original, "the original"},
                                      {request.old_original, "the old original"},
                                      {request.old_names, "the old names file"},
                                      {request.new_names, "the new names file"}};
  const output::NamedFile translation[] = {{request.output, "-o"}};
  if (!output::place_outputs(kProgram, inputs, 4, translation, 1, &files.output)) return kUsage;
  start_text_ids(&work->text_ids, platform::kNoFile, platform::kNoFile, work->hash_key);
  int status = read_old_original(request, work, &files);
  if (status == kDone) status = place_translation(request, work, &files);
  // Ids past these are of texts that only the new original has.
  work->old_text_count = work->text_ids.count;
  if (status == kDone && request.old_names == nullptr) {
    status = find_text_translations(request, work, files);
  }
  if (status == kDone) {
    // The new original's texts, where names do not find its strings.
    if (request.new_names == nullptr) {
      status = read_new_ids(request, work, &files);
      if (status == kDone) {
        align(work->old_ids, work->old_count, work->new_ids, work->original_head.string_count,
              &work->alignment);
      }
    } else {
      int opened = kDone;
      if (!open_source(request.original, &files.new_original, &work->original, &work->original_head,
                       &opened)) {
        return opened;
      }
      if (!load_names_of(request.new_names, request.original, work->original_head.string_count,
                         work->hash_key, &work->names)) {
        return kFault;
      }
    }
  }
  if (status == kDone) status = write_new_translation(request, work, &files);
  return status;
}

}  // namespace po
