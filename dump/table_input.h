// Opening the table that textbale-dump reads: a file by its path, or
// standard input. A table that cannot be read twice from its start (a pipe,
// a terminal, a device) is copied into an unnamed temporary file as the
// scan reads it, as far as the scan has come and never further: a fault is
// reported at its offset without reading on.

#ifndef TEXTBALE_DUMP_TABLE_INPUT_H_
#define TEXTBALE_DUMP_TABLE_INPUT_H_

#include "dump/dump.h"
#include "string_table/table_scan.h"

namespace dump {

// Why a table could not be opened.
struct InputError {
  bool bad_table;                        // no table can have the header: table_error says why
  string_table::TableError table_error;  // for a bad table
  char what[200];                        // otherwise: what failed, as a sentence
};

// Opens path, "-" for standard input, as file, which copies through chunk
// (kChunkSize bytes). A file is held with a shared lock while it is read,
// so that a build of it finishes first. Returns false and fills error when
// it cannot be opened or read.
bool open_table_input(const char* path, unsigned char* chunk, TableFile* file, InputError* error);

// Readies file to read input as input that can be read only once, copied
// into copy as a scan reads it: for a pipe, and for a check that makes one
// of a file.
void start_copied_table(TableFile* file, platform::File input, platform::File copy,
                        unsigned char* chunk);

// Closes what open_table_input opened.
void close_table_input(TableFile* file);

}  // namespace dump

#endif  // TEXTBALE_DUMP_TABLE_INPUT_H_
