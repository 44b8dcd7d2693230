/* A catalog of string tables, one per language, chosen by the languages a
 * user reads and walked string by string: a string that the user's first
 * language leaves out, or leaves empty, comes from the next one that has
 * it, and last from the original. For each language of the user's list
 * every form of it that exists stands in the chain, in gettext's order
 * with the codeset taken off (sr_RS.UTF-8@latin: sr_RS@latin, sr@latin,
 * sr_RS, sr), so that a regional table may hold a few strings and its
 * base language the rest.
 *
 * The tables are files named by a pattern in a folder ("{lang}.tbl",
 * "lang/{lang}/app.tbl"), mapped and checked by their header when the
 * catalog opens, or tables embedded in the program. Each string is checked
 * as it is looked up: one that fails is missing from its table, and the
 * next table gives it, so that opening costs what gettext's first call
 * costs and every view still lies inside its table and ends at its NUL. A
 * table of the chain that is missing or refused (no table's header, a
 * FIFO, a device, a folder, a path too long, a table built for another
 * version of the original, as the layout records they end in tell) is
 * skipped, and the first few reasons kept; a missing or refused original
 * is an error. A layout record is never looked up as a string. A lookup
 * allocates nothing, writes nothing and touches only the tables it walks,
 * so threads may look strings up at once.
 *
 * The user's languages are the environment's, as glibc reads it, not the
 * locale that setlocale() set: LANGUAGE counts unless LC_ALL, LC_MESSAGES
 * or LANG (the first set and not empty) is exactly C or POSIX, so the
 * user's locale need not be installed. An entry C or POSIX of the list
 * ends the chain there; C.UTF-8 and the like name no table.
 *
 * The C interface below is for C programs and for languages that call C;
 * C++ programs have the same catalog in namespace string_table, behind it. */

#ifndef TEXTBALE_STRING_TABLE_CATALOG_H_
#define TEXTBALE_STRING_TABLE_CATALOG_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct textbale_catalog textbale_catalog;

/* Opens the catalog of the tables that pattern names in folder, for the
 * languages of the colon list languages (as LANGUAGE holds them), or for
 * the user's when languages is NULL, and the original's language. Returns
 * NULL on failure, with the file and the reason in error. */
textbale_catalog* textbale_catalog_open(const char* folder, const char* pattern,
                                        const char* languages, const char* original, char* error,
                                        size_t error_size);

/* A table embedded in the program, in place of the file of its language. */
typedef struct textbale_embedded_table {
  const char* language;       /* "de_AT", as the pattern's {lang} would be */
  const unsigned char* bytes; /* the table's bytes */
  size_t size;                /* how many */
} textbale_embedded_table;

/* As textbale_catalog_open, the embedded_count tables of embedded standing
 * in for the files of their languages. A NULL folder reads no file at all:
 * the chain holds embedded tables alone, and a language with none is
 * missing. pattern, which may then be NULL, still names the original's
 * table in the reasons of tables passed by. */
textbale_catalog* textbale_catalog_open_embedded(const char* folder, const char* pattern,
                                                 const char* languages, const char* original,
                                                 const textbale_embedded_table* embedded,
                                                 size_t embedded_count, char* error,
                                                 size_t error_size);

/* The tables of the chain that exist but were refused, and passed by. */
unsigned textbale_catalog_refused_count(const textbale_catalog* catalog);

/* How many of the refused tables' reasons are kept, the first few. */
unsigned textbale_catalog_skipped_count(const textbale_catalog* catalog);

/* The language and the reason of kept reason i, NULL past the count. */
const char* textbale_catalog_skipped_language(const textbale_catalog* catalog, unsigned i);
const char* textbale_catalog_skipped_reason(const textbale_catalog* catalog, unsigned i);

/* 1, with the index of the plural rule's string in *rule_index, where the
 * original's layout record names one; else 0. */
int textbale_catalog_recorded_plural_rule(const textbale_catalog* catalog, unsigned* rule_index);

/* String index of the first table of the chain that has it not empty, and
 * its length in *length when length is not NULL; "" when even the original
 * lacks it. Never NULL; valid until textbale_catalog_close. */
const char* textbale_catalog_string(const textbale_catalog* catalog, unsigned index,
                                    size_t* length);

/* The original's string count, its layout record not counted. */
unsigned textbale_catalog_count(const textbale_catalog* catalog);

/* The language whose table gave string index ("de_AT"), the original's for
 * a string no table has. */
const char* textbale_catalog_language(const textbale_catalog* catalog, unsigned index);

/* Plurals. A plural takes six strings in every table from its first index
 * on; string rule_index of each table holds that table's rule, the value
 * of a PO Plural-Forms header. textbale_catalog_use_plural_rule reads and
 * checks each table's rule once; call it before other threads look strings
 * up. It returns 1, or 0 where the original's rule does not select between
 * exactly two forms, in which case the original takes gettext's n != 1.
 * Until it is called only the original gives plurals. */
int textbale_catalog_use_plural_rule(textbale_catalog* catalog, unsigned rule_index);

/* The form for n of the plural whose first string is index: from the first
 * table whose rule gives n a form and that has every form of its rule not
 * empty, so that the forms for 1 and for 5 never come from two languages;
 * last from the original. Pass the magnitude of a negative count. Never
 * NULL; its length in *length when length is not NULL. */
const char* textbale_catalog_plural(const textbale_catalog* catalog, unsigned index,
                                    unsigned long long n, size_t* length);

/* The language whose table gave that form. */
const char* textbale_catalog_plural_language(const textbale_catalog* catalog, unsigned index,
                                             unsigned long long n);

/* Strings by the original's text, as gettext() names them, for programs
 * that keep their gettext calls. textbale_catalog_use_text_index takes the
 * index of the original's strings by text that the build writes beside
 * the original's table (textbale-names --text-index) and checks it against
 * the original once; call it before other threads look strings up, and
 * keep the bytes until textbale_catalog_close. It returns 1, or 0 with the
 * reason in error where the index is refused or catalog is NULL; a
 * catalog without an index finds no string by text. */
int textbale_catalog_use_text_index(textbale_catalog* catalog, const unsigned char* bytes,
                                    size_t size, char* error, size_t error_size);

/* The translation of the original's string whose text is msgid and that
 * has no context, along the chain as textbale_catalog_string gives it. A
 * msgid "context\004text" is text in context, as gettext.h's pgettext()
 * passes it. Where no table of the chain translates it, the original
 * lacks it, the catalog has no index or is NULL, returns msgid itself. */
const char* textbale_catalog_gettext(const textbale_catalog* catalog, const char* msgid);

/* The same in context (NULL: none, which "" is not); msgid itself where
 * no table translates it. */
const char* textbale_catalog_pgettext(const textbale_catalog* catalog, const char* context,
                                      const char* msgid);

/* The form for n of the original's plural whose singular is msgid, along
 * the chain as textbale_catalog_plural gives it; a plain string of text
 * msgid gives its translation for every n, and msgid_plural is not held
 * against the original's, as glibc's ngettext() does. Where no table of
 * the chain translates it, the original lacks it, the catalog has no index
 * or is NULL, returns msgid for n == 1 and msgid_plural otherwise. A msgid
 * "context\004text" is text in context. */
const char* textbale_catalog_ngettext(const textbale_catalog* catalog, const char* msgid,
                                      const char* msgid_plural, unsigned long long n);

/* The same in context (NULL: none). */
const char* textbale_catalog_npgettext(const textbale_catalog* catalog, const char* context,
                                       const char* msgid, const char* msgid_plural,
                                       unsigned long long n);

void textbale_catalog_close(textbale_catalog* catalog);

#ifdef __cplusplus
}

#include <cstdint>
#include <string_view>

#include "plural_rule.h"
#include "table_file.h"
#include "table_reader.h"

namespace string_table {

// The most tables a chain holds, the original's among them.
inline constexpr std::size_t kMaxCatalogTables = 16;

// The longest language name: "sr_RS@latin" and the like.
inline constexpr std::size_t kMaxLanguageLength = 63;

// The longest path a catalog opens.
inline constexpr std::size_t kMaxCatalogPath = 4096;

// The longest reason an open gives: a path and what is wrong with it.
inline constexpr std::size_t kMaxCatalogReason = kMaxCatalogPath + 320;

// The refused tables whose reasons a catalog keeps; the rest are counted.
inline constexpr std::size_t kMaxSkippedTables = 4;

// The longest reason a catalog keeps for a skipped table; a longer one
// ends in "...".
inline constexpr std::size_t kMaxSkippedReason = 447;

// The distinct forms of the user's languages that one open tries, each
// once, found or not; the languages past them are passed by, as are those
// past a full chain.
inline constexpr std::size_t kMaxTriedForms = 64;

// The most memory a Catalog takes, which a caller may place on a thread's
// stack; what the library keeps in it may grow within it, never past it.
inline constexpr std::size_t kCatalogSizeBudget = 16 * 1024;

// A table embedded in the program, in place of the file of its language;
// laid out as textbale_embedded_table.
struct EmbeddedTable {
  const char* language;        // "de_AT", as the pattern's {lang} would be
  const unsigned char* bytes;  // the table's bytes
  std::size_t size;            // how many
};

// A catalog, opaque: the library's state in storage of a fixed size and
// alignment, so that what the library keeps in it can change without
// changing a program that holds one. Read it through the functions below.
struct Catalog {
  alignas(8) unsigned char storage[kCatalogSizeBudget];
};

struct CatalogError {
  char what[kMaxCatalogReason];  // the file and what is wrong, as a sentence without a full stop
};

// Opens a catalog of the tables that pattern, holding "{lang}", names in
// folder, for the colon list languages (nullptr: the user's) and the
// original's language; embedded tables, embedded_count of them, stand in
// for the files of their languages. A folder of nullptr reads no file: the
// embedded tables alone stand in the chain, and pattern, which may then be
// nullptr, only names the original's table in reasons. Where the original
// ends in a layout record, a translation whose record is of another layout
// is passed by as refused. Returns false with error filled when the
// original cannot be opened or is refused, or when folder, pattern or the
// original's language cannot name a table; the catalog then holds nothing
// to close.
bool open_catalog(const char* folder, const char* pattern, const char* languages,
                  const char* original, const EmbeddedTable* embedded, std::size_t embedded_count,
                  Catalog* catalog, CatalogError* error);

// String index of the first table of the chain that has it not empty and
// sound, a view inside that table ending at its NUL; empty when even the
// original lacks it.
std::string_view catalog_string(const Catalog& catalog, std::int32_t index);

// The language of the table that gives string index.
const char* catalog_language(const Catalog& catalog, std::int32_t index);

// Reads and checks the plural rule of each table, string rule_index of
// it; a table without a usable rule gives no plurals. Returns false where
// the original's rule selects other than two forms, and the original then
// takes n != 1. Not to be called while other threads look strings up.
bool catalog_use_plural_rule(Catalog* catalog, std::int32_t rule_index);

// The form for n of the plural whose first string is index: from the
// first table whose rule gives n a form and whose every form is not empty
// and sound; last from the original, by its rule. Empty when even the
// original lacks it.
std::string_view catalog_plural(const Catalog& catalog, std::int32_t index, std::uint64_t n);

// The language of the table that gives that form.
const char* catalog_plural_language(const Catalog& catalog, std::int32_t index, std::uint64_t n);

// The original's string count, its layout record not counted.
std::int32_t catalog_count(const Catalog& catalog);

// The tables of the chain that exist but were refused, and passed by.
std::size_t catalog_refused_count(const Catalog& catalog);

// How many of the refused tables' reasons are kept, at most
// kMaxSkippedTables.
std::size_t catalog_skipped_count(const Catalog& catalog);

// The language and the reason of kept reason i, nullptr past the count.
const char* catalog_skipped_language(const Catalog& catalog, std::size_t i);
const char* catalog_skipped_reason(const Catalog& catalog, std::size_t i);

// Whether the original's layout record names the index of the plural
// rule's string, put in *rule_index.
bool catalog_recorded_plural_rule(const Catalog& catalog, std::int32_t* rule_index);

// Takes the index of the original's strings by their text, the size
// bytes that the build writes beside the original's table, checked once
// against the original; the bytes must outlive the catalog. Returns false
// with error filled where it is refused, and the catalog then finds no
// string by text. Not to be called while other threads look strings up.
bool catalog_use_text_index(Catalog* catalog, const unsigned char* bytes, std::size_t size,
                            CatalogError* error);

// Whether the catalog finds strings by their text.
bool catalog_has_text_index(const Catalog& catalog);

// As textbale_catalog_gettext and the others: the translation of the
// original's string of text msgid (and context, nullptr for none), or the
// very pointer given where no table of the chain translates it.
const char* catalog_gettext(const Catalog& catalog, const char* msgid);
const char* catalog_pgettext(const Catalog& catalog, const char* context, const char* msgid);
const char* catalog_ngettext(const Catalog& catalog, const char* msgid, const char* msgid_plural,
                             std::uint64_t n);
const char* catalog_npgettext(const Catalog& catalog, const char* context, const char* msgid,
                              const char* msgid_plural, std::uint64_t n);

void close_catalog(Catalog* catalog);

// The forms of a language that a chain holds, most specific first, its
// codeset taken off: "sr_RS.UTF-8@latin" gives sr_RS@latin, sr@latin,
// sr_RS, sr. Returns how many it wrote, each at most kMaxLanguageLength
// characters; 0 for a name that is no language tag (letters, digits, "_"
// and "-" with "-" read as "_", one "@modifier"), which no path may come
// in through.
std::size_t language_forms(const char* language, std::size_t length,
                           char (*forms)[kMaxLanguageLength + 1]);

}  // namespace string_table

#endif  // __cplusplus

#endif  // TEXTBALE_STRING_TABLE_CATALOG_H_
