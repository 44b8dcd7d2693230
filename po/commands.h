// textbale-po's commands: template and export write PO files from string
// source files, import writes a string source file from a PO file, and
// sync carries a translation from an old original over to a new one.

#ifndef TEXTBALE_PO_COMMANDS_H_
#define TEXTBALE_PO_COMMANDS_H_

#include <cstdio>

#include "platform/code_page.h"
#include "po/adopted_names.h"
#include "po/alignment.h"
#include "po/entry_comments.h"
#include "po/entry_index.h"
#include "po/matching.h"
#include "po/po_plural_rule.h"
#include "po/reporting.h"
#include "po/string_names.h"
#include "po/text_ids.h"
#include "po_file/po_read.h"
#include "po_file/po_write.h"
#include "source/names_loading.h"
#include "source/source_faults.h"
#include "source/source_reader.h"
#include "source/source_writer.h"
#include "textbale/string_table.h"

namespace po {

// What the command line asks for.
struct Request {
  const char* original;      // the original source; of sync, the new one (--new)
  const char* translation;   // export: the translated source
  const char* po_file;       // import: the PO file
  const char* output;        // -o FILE, or nullptr for standard output
  const char* language;      // export: --language, or nullptr
  const char* target;        // import: --target, or nullptr
  const char* old_original;  // sync: --old, the original the translation follows
  const char* charset;       // the code page of the sources, or nullptr for UTF-8
  const char* names;         // template, export, import: the original's names file
  const char* old_names;     // sync: the names file of the old original
  const char* new_names;     // sync: the names file of the new original
  const char* lines;         // import: where the PO lines of the strings go, or nullptr
  const char* macros;        // expand: the file of <inttypes.h>'s macros and their letters
  bool fallback_empty;       // import, sync: strings with no translation stay empty
  bool statistics;           // import: counts on standard error
};

// What every command reads with: the sources, where their strings lie,
// the code page and the names.
struct Work {
  text::HashKey hash_key;      // the run's key for every index of texts
  source::Reader original;     // the original source
  source::Reader translation;  // the translated source
  source::Head original_head;
  source::Head translation_head;
  // where each string of the original (of sync, the old original) lies
  std::uint64_t original_offsets[string_table::kMaxStringCount];
  std::uint16_t original_lengths[string_table::kMaxStringCount];
  // where each string of the translation lies in its file
  std::uint64_t string_offsets[string_table::kMaxStringCount];
  std::uint16_t string_lengths[string_table::kMaxStringCount];
  unsigned char string_bytes[source::kMaxLineBytes + 1];  // one of them, read again
  unsigned char other_bytes[source::kMaxLineBytes + 1];   // another string, to compare
  platform::CodePage code_page;                           // with --charset
  unsigned char converted[4 * kMaxString];                // a string in the other encoding
  unsigned char converted_other[4 * kMaxString];
  source::LoadedNames names;           // the original's names, with --names
  char note[source::kMaxStringBytes];  // a name's note, read again
  ContextBuffer context;               // a string's gettext context, read again
};

// template and export.
struct WriteWork : Work {
  Occurrences occurrences;  // each text of the original, counted
  std::uint32_t old_occurrences[string_table::kMaxStringCount];  // which occurrence each string is
  TextGroups groups;                                // the original's strings, by their text
  bool group_apart[string_table::kMaxStringCount];  // a text's strings translated otherwise
  PoStringBuffer po_string;                         // a string, written
  // a string's key by a names file of gettext contexts: whether it has a
  // context, the context, a 0x04 and its text as its source holds it
  unsigned char key_bytes[2 + 2 * source::kMaxStringBytes];
  // The output stream's buffer: a file's default buffer is a block, and a
  // PO file of large strings then costs a system call every few of them.
  char output_buffer[256 * 1024];
  // a plural's singular and plural, then the translation's forms, kept
  // while the sources read on, and in UTF-8
  unsigned char plural_bytes[2 + kMaxKeptForms][source::kMaxLineBytes + 1];
  unsigned char plural_utf8[2 + kMaxKeptForms][4 * kMaxString];
  bool has_translation_rule;                  // the translation's plural rule is usable
  string_table::PluralRule translation_rule;  // that rule
  std::size_t rule_length;                    // its text's bytes
  char rule_text[string_table::kMaxPluralRuleLength + 1];  // its text, for the header
};

// import.
struct ImportWork : Work {
  EntryIndexWork po_index;   // the PO file's entries, by their keys
  PoPluralRule plural_rule;  // the rule its plural entries are read by
  Occurrences occurrences;   // each text of the original, counted
  unsigned char converted_forms[kMaxKeptForms][4 * kMaxString];  // a plural's forms, converted
  char source_output[65536];                                     // the source, on its way out
};

// sync.
struct SyncWork : Work {
  std::int32_t old_count;  // strings of the old original
  // without names: the texts of both originals as ids, aligned, and for
  // each text of the old original the string whose translation it takes,
  // unless its copies are translated otherwise
  TextIds text_ids;
  std::int32_t old_text_count;  // ids of the old original's texts, from 0
  std::int32_t old_ids[string_table::kMaxStringCount];
  std::int32_t new_ids[string_table::kMaxStringCount];
  Alignment alignment;
  std::int32_t text_translated[kMaxTextIds];
  bool text_ambiguous[kMaxTextIds];
  source::LoadedNames old_names;  // the old original's names
  source::SourceForm form;        // the form the new translation is written in
  char source_output[65536];      // the source, on its way out
};

// adopt.
struct AdoptWork : Work {
  EntryIndexWork po_index;       // the template, read once with msgfmt's checks
  platform::File template_file;  // the template, read again entry by entry
  std::uint64_t template_start;  // where it starts there
  PoReader reader;               // that reading
  Entry entry;                   // the entry it read last
  EntryComments comments;        // that entry's comments
  std::int32_t entry_count;      // live entries, the header aside
  std::int32_t string_count;     // the strings of the original they make
  bool has_plural;               // an entry is a plural
  GivenNames given;              // the names given, kept ones first
  std::int32_t name_of_entry[string_table::kMaxStringCount];  // each entry's, in given
  std::int32_t rule_name;                                     // the rule string's, in given
  // of an adoption before: the key of each string of its original, and
  // the file they are read back from
  TextTable old_keys;
  platform::File old_keys_file;
  std::int32_t old_string_of_slot[text::kTextIndexSlots];
  unsigned char key[2 + 2 * source::kMaxStringBytes];  // a key, being looked up
  char source_output[65536];                           // the original, on its way out
  char names_output[65536];                            // the names file, on its way out
};

// expand.
struct Macro {
  char name[16];  // PRIu64
  char value[8];  // lu
};
inline constexpr std::size_t kMaxMacros = 128;  // <inttypes.h> has 84
struct ExpandWork : Work {
  std::size_t macro_count;
  Macro macros[kMaxMacros];
  unsigned char expanded[source::kMaxStringBytes];  // a string, its macros expanded
  char source_output[65536];                        // the source, on its way out
};

int write_template(const Request& request, WriteWork* work);
int write_export(const Request& request, WriteWork* work);
int import_po(const Request& request, ImportWork* work);
int sync_translation(const Request& request, SyncWork* work);
int adopt_template(const Request& request, AdoptWork* work);
int expand_macros(const Request& request, ExpandWork* work);

// The names of the original, when the request gives them; else nullptr.
inline const source::LoadedNames* names_of(const Request& request, const Work& work) {
  return request.names != nullptr || request.new_names != nullptr ? &work.names : nullptr;
}

}  // namespace po

#endif  // TEXTBALE_PO_COMMANDS_H_
