// Where a command writes: standard output, or a file written whole under a
// temporary name beside it and renamed into place, so that a failed run
// leaves the file that was there as it was.

#ifndef TEXTBALE_PO_OUTPUT_FILE_H_
#define TEXTBALE_PO_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdio>

namespace po {

struct OutputFile {
  const char* path;      // the file, or nullptr for standard output
  char temporary[4200];  // the name it is written under
  std::FILE* stream;     // where the bytes go
};

// Opens path for writing, or standard output for nullptr. Returns false
// when the temporary file cannot be made.
bool open_output(OutputFile* output, const char* path);

// Opens path as open_output does for a string source file, and writes its
// line 1, first_length bytes with its line end, and its count line.
// Reports and returns false when the file cannot be made.
bool start_source_output(OutputFile* output, const char* path, const char* first_line,
                         std::size_t first_length, long string_count);

// Closes the output and, for a file, renames it into place when written is
// set, or removes it. Returns false when writing or renaming failed.
bool close_output(OutputFile* output, bool written);

}  // namespace po

#endif  // TEXTBALE_PO_OUTPUT_FILE_H_
