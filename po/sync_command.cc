// sync: a translated source carried over from the original it follows to a
// new one, for teams with no PO files: each string of the new original
// takes the translation that its text had in the old, matched exactly by
// text and occurrence, as template, msgmerge and import would match it.

#include <cstdio>
#include <cstring>

#include "po/commands.h"
#include "po/output_file.h"
#include "po/source_files.h"

namespace po {

namespace {

using source::Line;

// The key of a string as template gives it: its text, and from its second
// occurrence on the context that tells it apart.
std::uint64_t string_key(Occurrences* occurrences, Line string) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(string.bytes);
  const std::uint32_t occurrence = count_occurrence(occurrences, bytes, string.length);
  char context[32] = "";
  if (occurrence != 1) occurrence_context(occurrence, context, sizeof context);
  return key_hash(occurrence != 1, reinterpret_cast<const unsigned char*>(context),
                  std::strlen(context), bytes, string.length);
}

}  // namespace

int sync_translation(const Request& request, Work* work) {
  int status = kDone;
  // The old original: where each key was.
  platform::File old_file = platform::kNoFile;
  source::Head old_head;
  if (!open_source(request.old_original, &old_file, &work->original, &old_head, &status)) {
    if (old_file != platform::kNoFile) platform::close_file(old_file);
    return status;
  }
  start_index(&work->index);
  start_occurrences(&work->occurrences);
  for (std::int32_t i = 0; status == kDone && i < old_head.string_count; ++i) {
    Line string;
    if (!read_string(request.old_original, &work->original, old_head, i, &string, &status)) break;
    if (string.length == 0) continue;
    add_entry(&work->index, string_key(&work->occurrences, string), static_cast<std::uint64_t>(i),
              0, 3 + static_cast<long>(i));
  }
  platform::close_file(old_file);
  if (status != kDone) return status;

  // The translation: where each of its strings lies, to be read again.
  platform::File translation_file = platform::kNoFile;
  source::Head& translation_head = work->translation_head;
  if (!open_source(request.translation, &translation_file, &work->translation, &translation_head,
                   &status)) {
    if (translation_file != platform::kNoFile) platform::close_file(translation_file);
    return status;
  }
  platform::FileStatus translation_status;
  if (!platform::file_status(translation_file, &translation_status) ||
      !translation_status.regular) {
    platform::close_file(translation_file);
    std::fprintf(stderr, "textbale-po: %s: sync reads the translation twice; give a file\n",
                 request.translation);
    return kUsage;
  }
  for (std::int32_t i = 0; status == kDone && i < translation_head.string_count; ++i) {
    const std::uint64_t offset = work->translation.consumed;
    Line string;
    if (!read_string(request.translation, &work->translation, translation_head, i, &string,
                     &status)) {
      break;
    }
    work->string_offsets[i] = offset;
    work->string_lengths[i] = static_cast<std::uint16_t>(string.length);
  }
  if (status != kDone) {
    platform::close_file(translation_file);
    return status;
  }

  // The new original, string by string.
  platform::File new_file = platform::kNoFile;
  source::Head& new_head = work->original_head;
  if (!open_source(request.original, &new_file, &work->original, &new_head, &status)) {
    if (new_file != platform::kNoFile) platform::close_file(new_file);
    platform::close_file(translation_file);
    return status;
  }
  // Line 1 as the translation has it, its line end included.
  char first_line[source::kMaxLineBytes + 1];
  std::size_t first_length = 0;
  if (platform::seek_to(translation_file, 0)) {
    for (std::int64_t got; first_length < sizeof first_line &&
                           (got = platform::read_some(translation_file, first_line + first_length,
                                                      sizeof first_line - first_length)) > 0;) {
      first_length += static_cast<std::size_t>(got);
      const void* lf = std::memchr(first_line, '\n', first_length);
      if (lf != nullptr) {
        first_length = static_cast<std::size_t>(static_cast<const char*>(lf) - first_line) + 1;
        break;
      }
    }
  }
  OutputFile output;
  if (!start_source_output(&output, request.output, first_line, first_length,
                           static_cast<long>(new_head.string_count))) {
    platform::close_file(new_file);
    platform::close_file(translation_file);
    return kFault;
  }
  std::FILE* out = output.stream;
  start_occurrences(&work->occurrences);
  long needed = 0;
  for (std::int32_t j = 0; status == kDone && j < new_head.string_count; ++j) {
    Line string;
    if (!read_string(request.original, &work->original, new_head, j, &string, &status)) break;
    const unsigned char* chosen = reinterpret_cast<const unsigned char*>(string.bytes);
    std::size_t chosen_length = string.length;
    if (string.length > 0) {
      const EntryIndex::Slot* slot =
          find_entry(&work->index, string_key(&work->occurrences, string));
      const std::int32_t old = slot != nullptr ? static_cast<std::int32_t>(slot->offset) : -1;
      const std::size_t length =
          old >= 0 && old < translation_head.string_count ? work->string_lengths[old] : 0;
      std::size_t got = 0;
      if (length > 0 && platform::seek_to(translation_file, work->string_offsets[old])) {
        while (got < length) {
          const std::int64_t more =
              platform::read_some(translation_file, work->string_bytes + got, length - got);
          if (more <= 0) break;
          got += static_cast<std::size_t>(more);
        }
      }
      if (length > 0 && got == length) {
        chosen = work->string_bytes;
        chosen_length = length;
      } else {
        // New, changed, or not translated before: the fallback, and a note.
        if (needed++ == 0) {
          std::fprintf(stderr,
                       "textbale-po: strings of %s that need translation:", request.original);
        }
        std::fprintf(stderr, " %ld", static_cast<long>(j));
        if (request.fallback_empty) chosen_length = 0;
      }
    }
    std::fwrite(chosen, 1, chosen_length, out);
    if (chosen_length == 0 || chosen[chosen_length - 1] != '\n') std::fputs("\r\n", out);
  }
  if (needed > 0) std::fputc('\n', stderr);
  platform::close_file(new_file);
  platform::close_file(translation_file);
  if (!close_output(&output, status == kDone) && status == kDone) return kFault;
  return status;
}

}  // namespace po
