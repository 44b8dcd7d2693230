// textbale-dump's work on a table file: checking that a source can carry
// it, writing it back as a string source file, listing it for people,
// writing it as JSON, and counting what it holds.
//
// Every function runs through the table with a scan (string_table's
// TableScan) in fixed memory, whatever the table's size. A source is
// written only for a table that a first run found valid and a source can
// carry, so that nothing is written for one that is refused. A listing and
// JSON are written as the table is checked, in one run: a table found bad
// part-way leaves what was written before the fault.

#ifndef TEXTBALE_DUMP_DUMP_H_
#define TEXTBALE_DUMP_DUMP_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/input.h"
#include "string_table/table_scan.h"
#include "text/text_forms.h"

namespace dump {

// Bytes of a table copied or embedded at once.
inline constexpr std::size_t kChunkSize = 256 * 1024;

// A table file open for reading.
struct TableFile {
  platform::Input input;            // the table, copied as it is read where it is read once
  unsigned long long size;          // bytes the table may take, when sized
  bool sized;                       // size is the file's own: bytes behind the table count
  bool standard_input;              // input is standard input, which stays open
  unsigned char header[8];          // the first bytes copied, once there are 8
  string_table::ScanSource source;  // reads the table for a scan
  unsigned char* chunk;             // kChunkSize bytes to copy through, the caller's
};

// Reads length bytes at offset of the table again: from the file where it
// lies, or from the copy, which holds them once a scan has read them.
bool read_table_again(const TableFile& file, unsigned long long offset, unsigned char* bytes,
                      std::size_t length);

// Starts a scan of file: of its own size, or of a copy that grows as the
// scan reads it.
bool begin_table_scan(string_table::TableScan* scan, const TableFile& file,
                      string_table::TableError* error);

// Writes a count of bytes behind a table, or null when it is not known.
void put_trailing(text::Output* out, long long trailing_bytes);

// Bytes behind the table scanned in file, or -1 when they are not known.
long long trailing_bytes(const TableFile& file, const string_table::TableScan& scan);

// Why a table cannot be written as a source that builds it again.
struct Refusal {
  char what[200];  // a sentence without a full stop
};

enum class Verdict {
  kValid,     // the table is valid, and a source can carry it where that was asked
  kBadTable,  // no valid table: error says why and where
  kRefused,   // a valid table that no source can carry: refusal says why
};

// Checks the table by the rules of check_table_file.
Verdict check_table(string_table::TableScan* scan, const TableFile& file,
                    string_table::TableError* error);

// Checks the table, and that a source can carry it with target_name on its
// target line: the name is a non-empty run of at most 255 bytes with no
// white space, the count is one a source can give, and every string fits
// one source line, not too long. *escaped is set where a string holds a
// CR, or an LF but at its end, which only a source in escapes carries. A
// bad table is reported rather than a refusal.
Verdict check_source(string_table::TableScan* scan, const TableFile& file, const char* target_name,
                     string_table::TableError* error, Refusal* refusal, bool* escaped);

// Writes the string source file for a table that check_source accepted:
// target_name, the count, then each string with CR LF behind it unless it
// ends in LF; or, escaped, the source in escapes whose every string ends in
// CR LF. Returns false when reading fails; out records write failures.
bool write_source(string_table::TableScan* scan, const TableFile& file, const char* target_name,
                  bool escaped, text::Output* out, string_table::TableError* error);

// Strings of a table in a legacy code page, shown in UTF-8 (--charset). A
// string is converted whole, from the window that holds it: one longer
// than the window, or one that does not convert, is shown as its bytes.
struct Recoding {
  platform::CodePage* page;  // the code page, or nullptr for the bytes as they are
  unsigned char* converted;  // kConvertedSize bytes for one string, converted
};
inline constexpr std::size_t kConvertedSize = 4 * string_table::kAreaWindowSize;

// Checks the table as it writes a header line and one line per string: its
// index, its block offset, its length and the string in double quotes,
// escaped as ListEscape does, and behind them a comment line where the
// last string is the table's record of its layout. Returns false, having written the strings
// before, when the table is found bad or cannot be read.
bool write_list(string_table::TableScan* scan, const TableFile& file, const Recoding& recoding,
                text::Output* out, string_table::TableError* error);

// Checks the table as it writes it as one JSON document:
//   {"string_count": N, "block_size": B, "trailing_bytes": T, "strings": [
//   {"index": I, "offset": O, "length": L, "text": "..."},
//   ...
//   ], "layout_record": R}
// offset counted from the start of the block; a string that is not valid
// UTF-8 carries "hex" in place of "text"; T is null when not known; R is
// {"count": C, "plural_rule": P or null} where the last string is the
// table's record of its layout, which stays among the strings, else null.
// Returns false, as write_list does, for a table found bad.
bool write_json(string_table::TableScan* scan, const TableFile& file, const Recoding& recoding,
                text::Output* out, string_table::TableError* error);

// Writes a valid table as C++ source that defines it as an array:
//   alignas(4) extern const unsigned char ID[] = {...};
//   extern const std::size_t ID_size = ...;
// holding the table's 8 + block_size bytes, without what lies behind them.
// Returns false when reading fails.
bool write_embedded(const TableFile& file, const string_table::Header& header, const char* id,
                    text::Output* out, string_table::TableError* error);

}  // namespace dump

#endif  // TEXTBALE_DUMP_DUMP_H_
