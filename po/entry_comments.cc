// Reading an entry's extracted comments and flags again from its file.

#include "po/entry_comments.h"

#include <cstring>

#include "source/names_file.h"

namespace po {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Adds the text of a #. line to the note, behind an LF after the first.
void take_note(const char* p, const char* end, EntryComments* comments) {
  if (p < end && *p == ' ') ++p;
  while (end > p && (end[-1] == '\r' || is_blank(end[-1]))) --end;
  const std::size_t room = sizeof comments->note - 1;
  const std::size_t joint = comments->note_length > 0 ? 1 : 0;
  const std::size_t length = static_cast<std::size_t>(end - p);
  if (comments->note_length + joint + length > room) {
    comments->note_cut = true;
    return;
  }
  if (joint != 0) comments->note[comments->note_length++] = '\n';
  std::memcpy(comments->note + comments->note_length, p, length);
  comments->note_length += length;
}

}  // namespace

bool read_entry_comments(platform::File file, std::uint64_t start, const Entry& entry,
                         EntryComments* comments) {
  comments->note_length = 0;
  comments->note_cut = false;
  comments->flag = source::FormatFlag::kNone;
  comments->note[0] = 0;
  // The lines before the first keyword, each read whole where it fits.
  char line[8192];
  std::uint64_t offset = start + entry.offset;
  for (long number = entry.first_line; number < entry.line; ++number) {
    const std::int64_t got = platform::read_at(file, offset, line, sizeof line);
    if (got <= 0) return got == 0;
    const std::size_t available = static_cast<std::size_t>(got);
    const char* lf = static_cast<const char*>(std::memchr(line, '\n', available));
    const std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - line) : available;
    const char* end = line + length;
    const char* p = line;
    while (p < end && is_blank(*p)) ++p;
    if (end - p >= 2 && p[0] == '#' && p[1] == '.') take_note(p + 2, end, comments);
    if (end - p >= 2 && p[0] == '#' && p[1] == ',') {
      comments->flag = source::format_flag_of(p + 2, end, comments->flag);
    }
    if (lf == nullptr) {
      // A comment longer than the buffer: the rest of it is passed by.
      const std::uint64_t rest_start = offset + available;
      std::uint64_t at = rest_start;
      for (;;) {
        const std::int64_t more = platform::read_at(file, at, line, sizeof line);
        if (more <= 0) return more == 0;
        const char* next =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(more)));
        if (next != nullptr) {
          at += static_cast<std::uint64_t>(next - line) + 1;
          break;
        }
        at += static_cast<std::uint64_t>(more);
      }
      comments->note_cut = comments->note_cut || (p[0] == '#' && p[1] == '.');
      offset = at;
    } else {
      offset += length + 1;
    }
    comments->note[comments->note_length] = 0;
  }
  comments->note[comments->note_length] = 0;
  return true;
}

}  // namespace po
