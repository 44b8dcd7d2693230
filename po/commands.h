// textbale-po's commands: template and export write PO files from string
// source files, import writes a string source file from a PO file.

#ifndef TEXTBALE_PO_COMMANDS_H_
#define TEXTBALE_PO_COMMANDS_H_

#include <cstdio>

#include "po/matching.h"
#include "po/po_read.h"
#include "source/source_faults.h"
#include "source/source_reader.h"

namespace po {

// Exit statuses.
inline constexpr int kDone = 0;
inline constexpr int kFault = 1;  // a fault of the input, or a file that cannot be written
inline constexpr int kUsage = 2;

// What the command line asks for.
struct Request {
  const char* original;     // the original source
  const char* translation;  // export: the translated source
  const char* po_file;      // import: the PO file
  const char* output;       // -o FILE, or nullptr for standard output
  const char* language;     // export: --language, or nullptr
  const char* target;       // import: --target, or nullptr
  bool fallback_empty;      // import: strings with no translation stay empty
  bool statistics;          // import: counts on standard error
};

// The fixed memory of a run.
struct Work {
  source::Reader original;     // the original source
  source::Reader translation;  // the translated source
  source::Head original_head;
  source::Head translation_head;
  PoReader po;              // the PO file
  Entry entry;              // the entry read last
  Occurrences occurrences;  // each text of the original, counted
  EntryIndex index;         // each entry of the PO file, by its key
};

int write_template(const Request& request, Work* work);
int write_export(const Request& request, Work* work);
int import_po(const Request& request, Work* work);

// Reports a fault at a line of a file, GNU style; returns kFault.
int report(const char* file, long line, const char* what);

}  // namespace po

#endif  // TEXTBALE_PO_COMMANDS_H_
