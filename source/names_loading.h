// A names file as the programs that use it load it: read whole, checked
// against the original it names, each fault reported on standard error in
// the lint's words, and kept open, so that its notes can be read again.

#ifndef TEXTBALE_SOURCE_NAMES_LOADING_H_
#define TEXTBALE_SOURCE_NAMES_LOADING_H_

#include <cstddef>
#include <cstdint>

#include "platform/input.h"
#include "source/names_file.h"

namespace source {

// A names file loaded.
struct LoadedNames {
  const char* path;             // as named on the command line
  platform::OpenedInput input;  // the file, copied where it cannot be read again
  NamesReading reading;         // its reading
  Names names;                  // its names
};

// Reports a fault of the names file at path, at line, as the lint does:
// "PATH:LINE: error: what [names]".
void report_names_fault(const char* path, long line, const char* what);

// Opens the names file at path and reads it into loaded, telling faults
// of its lines to faults. Returns false, with *why the system's reason,
// when it cannot be opened or read; nothing then stays open.
bool read_names_file(const char* path, const text::HashKey& key, LoadedNames* loaded,
                     NameFaults* faults, int* why);

// Loads the names file at path for the string_count strings of original.
// Reports every fault, and a file that cannot be read in the words of
// program; returns false when there was any.
bool load_names(const char* program, const char* path, const char* original,
                std::int32_t string_count, const text::HashKey& key, LoadedNames* loaded);

// Reports each fault that prefix makes of the loaded names, as load_names
// reports its own (check_prefix); returns false when there was any.
bool check_loaded_prefix(const LoadedNames& loaded, const char* prefix);

// Reads the note of string i into note; *length 0 for none. Returns false
// when the file cannot be read again.
bool read_loaded_note(const LoadedNames& loaded, std::int32_t i, char* note, std::size_t size,
                      std::size_t* length);

// Reads the gettext context of string i the same way (see read_context).
bool read_loaded_context(const LoadedNames& loaded, std::int32_t i, char* context, std::size_t size,
                         std::size_t* length);

}  // namespace source

#endif  // TEXTBALE_SOURCE_NAMES_LOADING_H_
