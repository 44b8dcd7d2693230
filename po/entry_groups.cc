// The first pass of template and export where strings share entries:
// without names, each text is one entry, and by a names file of gettext
// contexts each context and text, as gettext gives a key one entry; and
// the translation a shared entry takes.

#include "po/entry_groups.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "po/entry_writing.h"
#include "po/source_files.h"

namespace po {

using source::Line;

namespace {

// The key of string i, text as its source holds it, by a names file of
// gettext contexts: whether it has a context, the context, a 0x04 and the text,
// appended to the file of keys at *end, which it moves past it. Returns
// its length, or 0 where the names file or the file of keys fail,
// reported.
std::size_t key_of_string(const Request& request, WriteWork* work, const WriteFiles& files,
                          std::int32_t i, source::Line text, std::uint64_t* end) {
  Context context;
  if (!key_context(&work->names, i, &work->context, &context)) return 0;
  unsigned char* key = work->key_bytes;
  std::size_t length = 0;
  key[length++] = context.given ? 1 : 0;
  std::memcpy(key + length, context.bytes, context.length);
  length += context.length;
  key[length++] = 0x04;
  std::memcpy(key + length, text.bytes, text.length);
  length += text.length;
  if (!platform::seek_to(files.keys, *end) || !platform::write_all(files.keys, key, length)) {
    diagnostics::report_failed_action(kProgram, request.original, "keyed in a temporary file",
                                      errno);
    return 0;
  }
  *end += length;
  return length;
}

}  // namespace

// The first pass, without names or by gettext contexts: where each string
// of both sources lies, and the original's strings grouped by their text,
// or by their context and text, as gettext gives each key one entry.
int place_strings(const Request& request, WriteWork* work, const WriteFiles& files, bool grouped,
                  std::int32_t translated) {
  int status = kDone;
  const bool by_context = files.keys != platform::kNoFile;
  std::uint64_t keys_end = 0;
  // Keys are read back as they are written, their texts in the source's
  // own bytes, which tell texts apart as their UTF-8 does.
  if (by_context) {
    start_occurrences(&work->occurrences, files.keys, nullptr, work->hash_key);
  } else {
    start_occurrences(&work->occurrences, reread_file(files.original),
                      request.charset != nullptr ? &work->code_page : nullptr, work->hash_key);
  }
  for (std::int32_t i = 0; i < work->original_head.string_count; ++i) {
    Line original;
    std::uint64_t offset = 0;
    if (!read_string(request.original, &work->original, work->original_head, i, &original, &offset,
                     &status)) {
      return status;
    }
    work->original_offsets[i] = reread_offset(files.original, offset);
    work->original_lengths[i] = static_cast<std::uint16_t>(original.length);
    Line translation{nullptr, 0};
    if (i < translated) {
      if (!read_string(request.translation, &work->translation, work->translation_head, i,
                       &translation, &offset, &status)) {
        return status;
      }
      work->string_offsets[i] = reread_offset(files.translation, offset);
      work->string_lengths[i] = static_cast<std::uint16_t>(translation.length);
    }
    if (!grouped || original.length == 0) continue;
    // A plural and its rule are entries of their own.
    if (by_context && work->names.names.kinds[i] != source::NameKind::kString) continue;
    const long line = 3 + static_cast<long>(i);
    std::size_t file_length = original.length;
    const Line as_held = original;
    if (!in_utf8(request, work, request.original, line, &original, work->converted, &status)) {
      return status;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(original.bytes);
    std::size_t text_length = original.length;
    std::uint64_t text_offset = work->original_offsets[i];
    if (by_context) {
      text_offset = keys_end;
      text_length = key_of_string(request, work, files, i, as_held, &keys_end);
      if (text_length == 0) return kFault;
      text = work->key_bytes;
      file_length = text_length;
    }
    std::size_t slot = 0;
    const std::uint32_t occurrence =
        count_occurrence(&work->occurrences, text, text_length, text_offset, file_length, &slot);
    if (occurrence == 0) {
      return report(request.original, line,
                    work->occurrences.texts.failed ? "the string cannot be read again"
                                                   : "more distinct strings than 32768");
    }
    work->old_occurrences[i] = occurrence;
    add_to_group(&work->groups, i, slot, occurrence);
  }
  return kDone;
}

// Reads the translation of string i again into bytes; an empty Line for
// none.
bool translation_again(const WriteWork& work, const WriteFiles& files, std::int32_t i,
                       std::int32_t translated, unsigned char* bytes, Line* translation) {
  *translation = Line{reinterpret_cast<char*>(bytes), 0};
  if (i >= translated) return true;
  translation->length = work.string_lengths[i];
  return read_again(files.translation, work.string_offsets[i], translation->length, bytes);
}

// Of a text's strings, the one whose translation the text's entry takes:
// the first translated. *apart says whether another is translated
// otherwise, so that one entry would lose a translation.
bool group_translation(const Request& request, WriteWork* work, const WriteFiles& files,
                       std::int32_t first, std::int32_t translated, std::int32_t* chosen,
                       bool* apart) {
  *chosen = first;
  *apart = false;
  Line chosen_text{nullptr, 0};
  for (std::int32_t i = first; i >= 0; i = work->groups.next[i]) {
    Line other;
    if (!translation_again(*work, files, i, translated, work->other_bytes, &other)) return false;
    if (other.length == 0) continue;
    if (chosen_text.length == 0) {
      *chosen = i;
      std::memcpy(work->string_bytes, other.bytes, other.length);
      chosen_text = Line{reinterpret_cast<char*>(work->string_bytes), other.length};
    } else if (other.length != chosen_text.length ||
               std::memcmp(other.bytes, chosen_text.bytes, other.length) != 0) {
      char what[4400];
      if (request.names != nullptr) {
        // A context is the string's own: gettext keeps one translation
        // of each context and text.
        std::snprintf(what, sizeof what,
                      "translates the text of %s:%ld otherwise than line %ld does, under the "
                      "same context: its entry takes line %ld's, as gettext keeps one "
                      "translation of each context and text",
                      request.original, 3 + static_cast<long>(first),
                      3 + static_cast<long>(*chosen), 3 + static_cast<long>(*chosen));
      } else {
        *apart = true;
        std::snprintf(what, sizeof what,
                      "translates the text of %s:%ld otherwise than line %ld does: exported "
                      "apart, with an occurrence context, which msgmerge does not keep; only "
                      "names keep copies of a text apart",
                      request.original, 3 + static_cast<long>(first),
                      3 + static_cast<long>(*chosen));
      }
      diagnostics::report_finding(request.translation, 3 + static_cast<long>(i), "warning", what);
    }
  }
  return true;
}

}  // namespace po
