#include "dump/dump.h"

#include <cstring>

#include "dump/layout_note.h"
#include "source/source_reader.h"
#include "source/source_writer.h"

namespace dump {

namespace {

using string_table::StringPiece;
using string_table::TableError;
using string_table::TableScan;

template <typename... Values>
void refuse(Refusal* refusal, const char* format, Values... values) {
  std::snprintf(refusal->what, sizeof refusal->what, format, values...);
}

// Whether a target name can stand on a source's first line.
bool check_target_name(const char* target_name, Refusal* refusal) {
  const std::size_t name_length = std::strlen(target_name);
  if (name_length == 0) {
    refuse(refusal, "%s", "the target name is empty");
    return false;
  }
  if (name_length > source::kMaxTargetNameLength) {
    refuse(refusal, "the target name is longer than %zu characters", source::kMaxTargetNameLength);
    return false;
  }
  for (std::size_t i = 0; i < name_length; ++i) {
    if (source::is_white_space(target_name[i])) {
      refuse(refusal, "%s", "the target name holds white space, which a source cannot carry");
      return false;
    }
  }
  return true;
}

// The first reason string index cannot stand on a source line even in
// escapes, if any; *escaped is set where it needs them.
bool line_refusal(const source::StringLineCheck& check, std::int32_t index, Refusal* refusal,
                  bool* escaped) {
  switch (source::string_line_fault(check)) {
    case source::LineFault::kNone:
      return false;
    case source::LineFault::kCarriageReturn:
    case source::LineFault::kEarlyLineFeed:
      *escaped = true;
      return false;
    case source::LineFault::kNul:  // a table's string ends at its NUL
      refuse(refusal, "string %ld holds a NUL, which no source can carry",
             static_cast<long>(index));
      return true;
    case source::LineFault::kTooLong:
      refuse(refusal, "string %ld is %llu bytes, too long for a source line of %zu bytes",
             static_cast<long>(index), static_cast<unsigned long long>(check.length),
             source::kMaxLineBytes);
      return true;
  }
  return false;
}

void put_string_count(text::Output* out, const TableScan& scan) {
  put_number(out, static_cast<unsigned long long>(scan.header.string_count));
}

// The length and block offset of the string begun last, in a valid table.
unsigned long long begun_length(const TableScan& scan) {
  return scan.next_entry - scan.string_begin - 1;
}

// Reads the string begun last through once, then goes back to its start:
// finds whether it is valid UTF-8 when text is given, and that it ends
// where the next entry says. When it does not, the table is bad, and error
// says so as the check of the next entry would. A string that the window
// holds whole is read from the file once.
bool look_ahead(TableScan* scan, bool* text, TableError* error) {
  const unsigned long long length = begun_length(*scan);
  const std::size_t want = length < string_table::kAreaWindowSize
                               ? static_cast<std::size_t>(length) + 1
                               : string_table::kAreaWindowSize;
  if (!string_table::hold_ahead(scan, want, error)) return false;
  text::Utf8Check check;
  start_utf8_check(&check);
  unsigned long long found = 0;
  for (bool ended = false; !ended;) {
    StringPiece piece;
    if (!string_table::next_piece(scan, &piece, &ended, error)) return false;
    if (text != nullptr) check_utf8(&check, piece.bytes, piece.length);
    found += piece.length;
  }
  if (found != length) {
    if (!string_table::scan_done(*scan)) return string_table::begin_string(scan, error);
    return string_table::finish_scan(scan, error);
  }
  if (text != nullptr) *text = finish_utf8_check(&check);
  string_table::restart_string(scan);
  return true;
}

}  // namespace

void put_trailing(text::Output* out, long long trailing_bytes) {
  if (trailing_bytes < 0) {
    put(out, "null");
  } else {
    put_number(out, static_cast<unsigned long long>(trailing_bytes));
  }
}

bool begin_table_scan(TableScan* scan, const TableFile& file, TableError* error) {
  return string_table::begin_scan(scan, &file.source,
                                  file.sized ? file.size : string_table::kUnknownSize, error);
}

long long trailing_bytes(const TableFile& file, const TableScan& scan) {
  if (!file.sized) return -1;
  return static_cast<long long>(file.size - string_table::kBlockOffset - scan.header.block_size);
}

Verdict check_table(TableScan* scan, const TableFile& file, TableError* error) {
  if (!begin_table_scan(scan, file, error)) return Verdict::kBadTable;
  while (!string_table::scan_done(*scan)) {
    if (!string_table::begin_string(scan, error) || !string_table::skip_string(scan, error)) {
      return Verdict::kBadTable;
    }
  }
  return string_table::finish_scan(scan, error) ? Verdict::kValid : Verdict::kBadTable;
}

Verdict check_source(TableScan* scan, const TableFile& file, const char* target_name,
                     TableError* error, Refusal* refusal, bool* escaped) {
  *escaped = false;
  if (!begin_table_scan(scan, file, error)) return Verdict::kBadTable;
  // The first refusal is kept while the rest of the table is checked: a bad
  // table is reported before anything a source cannot carry.
  bool refused = !check_target_name(target_name, refusal);
  if (!refused && scan->header.string_count > string_table::kMaxStringCount) {
    refuse(refusal, "the table holds %ld strings; a source holds at most %ld",
           static_cast<long>(scan->header.string_count),
           static_cast<long>(string_table::kMaxStringCount));
    refused = true;
  }
  std::int32_t longest = 0;
  std::uint64_t longest_length = 0;
  while (!string_table::scan_done(*scan)) {
    const std::int32_t index = scan->index;
    if (!string_table::begin_string(scan, error)) return Verdict::kBadTable;
    source::StringLineCheck line{};
    for (bool ended = false; !ended;) {
      StringPiece piece;
      if (!string_table::next_piece(scan, &piece, &ended, error)) return Verdict::kBadTable;
      if (!refused) {
        source::add_to_string_line_check(&line, piece.bytes, piece.length);
      }
    }
    if (!refused) refused = line_refusal(line, index, refusal, escaped);
    if (line.length > longest_length) {
      longest_length = line.length;
      longest = index;
    }
  }
  // In escapes a string's bytes count whatever it ends in.
  if (!refused && *escaped && longest_length > source::kMaxStringBytes) {
    refuse(refusal,
           "string %ld is %llu bytes, too long for a source in escapes, whose strings hold %zu",
           static_cast<long>(longest), static_cast<unsigned long long>(longest_length),
           source::kMaxStringBytes);
    refused = true;
  }
  if (!string_table::finish_scan(scan, error)) return Verdict::kBadTable;
  return refused ? Verdict::kRefused : Verdict::kValid;
}

bool write_source(TableScan* scan, const TableFile& file, const char* target_name, bool escaped,
                  text::Output* out, TableError* error) {
  if (!begin_table_scan(scan, file, error)) return false;
  const long count = static_cast<long>(scan->header.string_count);
  if (escaped) {
    source::put_escaped_source_head(out, target_name, std::strlen(target_name), count);
  } else {
    source::put_source_head(out, target_name, std::strlen(target_name), false, count);
  }
  while (!string_table::scan_done(*scan)) {
    if (!string_table::begin_string(scan, error)) return false;
    bool ends_in_lf = false;
    for (bool ended = false; !ended;) {
      StringPiece piece;
      if (!string_table::next_piece(scan, &piece, &ended, error)) return false;
      if (escaped) {
        source::put_escaped(out, piece.bytes, piece.length);
      } else {
        put(out, piece.bytes, piece.length);
        if (piece.length > 0) ends_in_lf = piece.bytes[piece.length - 1] == '\n';
      }
    }
    source::put_string_line_end(out, ends_in_lf);
  }
  return true;
}

namespace {

// The current string converted whole from the code page, where recoding
// asks for it and can: sets *converted and *length, having read the string
// past its NUL; else leaves the string to be read from its start.
bool recode_string(TableScan* scan, const Recoding& recoding, const unsigned char** converted,
                   std::size_t* length, TableError* error, bool* failed) {
  *failed = false;
  if (recoding.page == nullptr) return false;
  StringPiece piece;
  bool ended = false;
  if (!string_table::next_piece(scan, &piece, &ended, error)) {
    *failed = true;
    return false;
  }
  std::size_t written = 0;
  if (ended && platform::code_page_to_utf8(recoding.page, piece.bytes, piece.length,
                                           recoding.converted, kConvertedSize, &written)) {
    *converted = recoding.converted;
    *length = written;
    return true;
  }
  string_table::restart_string(scan);
  return false;
}

}  // namespace

bool write_list(TableScan* scan, const TableFile& file, const Recoding& recoding, text::Output* out,
                TableError* error) {
  if (!begin_table_scan(scan, file, error)) return false;
  // Written once the first entry is found good, so that a table bad from
  // its start gives no listing at all.
  const char* header = "# index, block offset, length, string\n";
  while (!string_table::scan_done(*scan)) {
    const std::int32_t index = scan->index;
    // A row is written once its string is found to end where its length
    // says.
    if (!string_table::begin_string(scan, error) || !look_ahead(scan, nullptr, error)) {
      return false;
    }
    put(out, header);
    header = "";
    put_number(out, static_cast<unsigned long long>(index));
    put(out, " ");
    put_number(out, scan->string_begin);
    put(out, " ");
    put_number(out, begun_length(*scan));
    put(out, " \"");
    text::ListEscape escape;
    start_list_escape(&escape);
    const unsigned char* converted = nullptr;
    std::size_t converted_length = 0;
    bool failed = false;
    if (recode_string(scan, recoding, &converted, &converted_length, error, &failed)) {
      put_list_escaped(&escape, out, converted, converted_length);
    } else {
      if (failed) return false;
      for (bool ended = false; !ended;) {
        StringPiece piece;
        if (!string_table::next_piece(scan, &piece, &ended, error)) return false;
        put_list_escaped(&escape, out, piece.bytes, piece.length);
      }
    }
    finish_list_escape(&escape, out);
    put(out, "\"\n");
  }
  if (!string_table::finish_scan(scan, error)) return false;
  put(out, header);
  // The record stays a row, so that the listing shows every string; the
  // comment behind the rows says what the last of them is.
  LayoutNote note;
  if (!find_layout_note(file, scan->header, &note, error)) return false;
  put_layout_comment(note, out);
  return true;
}

namespace {

// Writes the current string's pieces as JSON, once the string is known to
// be valid UTF-8 or not.
bool put_json_pieces(TableScan* scan, bool text, text::Output* out, TableError* error) {
  text::JsonEscape escape;
  start_json_escape(&escape);
  for (bool ended = false; !ended;) {
    StringPiece piece;
    if (!string_table::next_piece(scan, &piece, &ended, error)) return false;
    if (text) {
      put_json_escaped(&escape, out, piece.bytes, piece.length);
    } else {
      put_hex(out, piece.bytes, piece.length);
    }
  }
  return true;
}

}  // namespace

bool write_json(TableScan* scan, const TableFile& file, const Recoding& recoding, text::Output* out,
                TableError* error) {
  if (!begin_table_scan(scan, file, error)) return false;
  // Written once the first entry is found good, so that a table bad from
  // its start gives no document at all.
  bool opened = false;
  const auto open_document = [&]() {
    if (opened) return;
    opened = true;
    put(out, "{\"string_count\": ");
    put_string_count(out, *scan);
    put(out, ", \"block_size\": ");
    put_number(out, scan->header.block_size);
    put(out, ", \"trailing_bytes\": ");
    put_trailing(out, trailing_bytes(file, *scan));
    put(out, ", \"strings\": [");
  };
  while (!string_table::scan_done(*scan)) {
    const std::int32_t index = scan->index;
    // Whether the string is text decides its key, so it is read through
    // once before it is written.
    bool text = false;
    if (!string_table::begin_string(scan, error) || !look_ahead(scan, &text, error)) {
      return false;
    }
    open_document();
    put(out, index == 0 ? "\n{\"index\": " : ",\n{\"index\": ");
    put_number(out, static_cast<unsigned long long>(index));
    put(out, ", \"offset\": ");
    put_number(out, scan->string_begin);
    put(out, ", \"length\": ");
    put_number(out, begun_length(*scan));
    const unsigned char* converted = nullptr;
    std::size_t converted_length = 0;
    bool failed = false;
    if (recode_string(scan, recoding, &converted, &converted_length, error, &failed)) {
      put(out, ", \"text\": \"");
      text::JsonEscape escape;
      start_json_escape(&escape);
      put_json_escaped(&escape, out, converted, converted_length);
    } else {
      if (failed) return false;
      // In a code page, a string that does not convert is shown as hex.
      text = text && recoding.page == nullptr;
      put(out, text ? ", \"text\": \"" : ", \"hex\": \"");
      if (!put_json_pieces(scan, text, out, error)) return false;
    }
    put(out, "\"}");
  }
  if (!string_table::finish_scan(scan, error)) return false;
  LayoutNote note;
  if (!find_layout_note(file, scan->header, &note, error)) return false;
  open_document();
  put(out, scan->header.string_count > 0 ? "\n], \"layout_record\": " : "], \"layout_record\": ");
  put_layout_json(note, out);
  put(out, "}\n");
  return true;
}

bool write_embedded(const TableFile& file, const string_table::Header& header, const char* id,
                    text::Output* out, TableError* error) {
  // Each byte's text and its comma, made once.
  static char forms[256][5];
  static std::size_t form_lengths[256];
  if (form_lengths[0] == 0) {
    for (int value = 0; value < 256; ++value) {
      form_lengths[value] =
          static_cast<std::size_t>(std::snprintf(forms[value], sizeof forms[value], "%d,", value));
    }
  }
  // C and C++ alike, with C linkage, so that a program of either language
  // links it, and aligned where the language can say so, so that the
  // header's fields are read in one load.
  put(out,
      "/* A string table, written by textbale-dump --embed; do not edit. */\n"
      "#include <stddef.h>\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n");
  put(out, "extern const unsigned char ");
  put(out, id);
  put(out, "[];\nextern const size_t ");
  put(out, id);
  put(out,
      "_size;\n#ifdef __cplusplus\n}\n#endif\n\n#if defined(__cplusplus)\nalignas(4)\n"
      "#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L\n_Alignas(4)\n#endif\n"
      "const unsigned char ");
  put(out, id);
  put(out, "[] = {\n");
  const unsigned long long size = string_table::kBlockOffset + header.block_size;
  unsigned char* chunk = file.chunk;
  for (unsigned long long done = 0; done < size;) {
    const std::size_t got =
        size - done < kChunkSize ? static_cast<std::size_t>(size - done) : kChunkSize;
    if (!read_table_again(file, done, chunk, got)) {
      error->offset = done;
      std::snprintf(error->what, sizeof error->what, "%s", "the file cannot be read here");
      return false;
    }
    for (std::size_t i = 0; i < got; ++i) {
      put(out, forms[chunk[i]], form_lengths[chunk[i]]);
      if ((done + i) % 24 == 23) put(out, "\n");
    }
    done += got;
  }
  put(out, "\n};\nconst size_t ");
  put(out, id);
  put(out, "_size = ");
  put_number(out, size);
  put(out, ";\n");
  return true;
}

}  // namespace dump
