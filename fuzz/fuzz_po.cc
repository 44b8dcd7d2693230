// libFuzzer target: the PO reader on arbitrary bytes. Every entry it reads
// can be read again from where it starts, and a msgid written back as the
// PO writer writes it reads back as the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "po_file/po_read.h"
#include "po_file/po_write.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

platform::File file_of(const void* bytes, std::size_t size) {
  const platform::File file = platform::open_temporary();
  require(file != platform::kNoFile);
  require(size == 0 || platform::write_all(file, bytes, size));
  return file;
}

bool same(const po::PoString& a, const po::PoString& b) {
  return a.length == b.length && a.too_long == b.too_long &&
         std::memcmp(a.bytes, b.bytes, a.length) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static po::PoReader reader;
  static po::PoReader again;
  static po::Entry entry;
  static po::Entry reread;
  const platform::File file = file_of(data, size);
  po::start_po_reading(&reader, file, 0, 0);
  // The first byte picks what the header would ask of the strings, the
  // charsets read character by character among them.
  static const po::TextCheck kChecks[] = {po::TextCheck::kNone, po::TextCheck::kUtf8,
                                          po::TextCheck::kAscii, po::TextCheck::kShiftJis,
                                          po::TextCheck::kDoubleByte};
  const po::TextCheck check = size > 0 ? kChecks[data[0] % 5] : po::TextCheck::kNone;
  reader.check = check;
  po::PoError error;
  for (int entries = 0; entries < 64; ++entries) {
    const po::EntryStatus status = po::read_entry(&reader, &entry, &error);
    if (status != po::EntryStatus::kEntry) {
      if (status == po::EntryStatus::kError) {
        require(error.line >= 1 && std::memchr(error.what, 0, sizeof error.what) != nullptr);
      }
      break;
    }
    require(entry.id.length <= po::kMaxString && entry.string.length <= po::kMaxString);
    // Read again from where it starts.
    po::start_po_reading_at(&again, file, entry.offset, entry.first_line - 1);
    again.check = check;
    require(po::read_entry(&again, &reread, &error) == po::EntryStatus::kEntry);
    require(same(entry.id, reread.id) && same(entry.string, reread.string));
    require(entry.forms == reread.forms && (entry.forms == 0 || entry.plural));
    for (std::size_t k = 1; k < po::kMaxKeptForms && k < entry.forms; ++k) {
      require(same(po::entry_form(entry, k), po::entry_form(reread, k)));
    }
    require(entry.fuzzy == reread.fuzzy && entry.has_context == reread.has_context);
    require(entry.line == reread.line);
    // Written back, read back, in the UTF-8 that the writer writes.
    if (po::reads_by_characters(check) || entry.id.too_long ||
        !po::po_can_carry(entry.id.bytes, entry.id.length)) {
      continue;
    }
    std::FILE* out = std::tmpfile();
    require(out != nullptr);
    static po::PoStringBuffer buffer;
    po::write_po_string(out, &buffer, "msgid", entry.id.bytes, entry.id.length,
                        (entry.id.length & 1) != 0);
    std::fputs("msgstr \"\"\n", out);
    require(std::fflush(out) == 0);
    const platform::File written = fileno(out);
    po::start_po_reading(&again, written, 0, 0);
    require(po::read_entry(&again, &reread, &error) == po::EntryStatus::kEntry);
    require(same(entry.id, reread.id));
    std::fclose(out);
  }
  platform::close_file(file);
  return 0;
}
