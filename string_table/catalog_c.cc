// The catalog's C interface, for C programs and languages that call C:
// the C++ catalog behind it, in memory of its own that the caller
// releases.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "textbale/catalog.h"

// A catalog of its own in memory the caller releases.
struct textbale_catalog {
  // The C++ catalog stands here by value, so one malloc and one free cover the handle and the
  // catalog in it.
  string_table::Catalog catalog;
};
// malloc runs no constructor and free no destructor, so Catalog must need neither. Giving it a
// member with a default value or a destructor would stop the build here.
static_assert(std::is_trivial_v<textbale_catalog>, "memory from malloc holds a catalog");

// C's embedded tables are handed to the C++ open as they are.
static_assert(sizeof(textbale_embedded_table) == sizeof(string_table::EmbeddedTable) &&
                  alignof(textbale_embedded_table) == alignof(string_table::EmbeddedTable),
              "an embedded table is one struct in C and C++");
// open_from casts a C array of these structs to the C++ type. Equal sizes keep the step from one
// element to the next right, and equal offsets keep each member's read right.
static_assert(offsetof(textbale_embedded_table, language) ==
                      offsetof(string_table::EmbeddedTable, language) &&
                  offsetof(textbale_embedded_table, bytes) ==
                      offsetof(string_table::EmbeddedTable, bytes) &&
                  offsetof(textbale_embedded_table, size) ==
                      offsetof(string_table::EmbeddedTable, size),
              "an embedded table's members stand where C has them");

namespace {

// Both open functions end here. The checks form one chain: the first that fails writes its message
// into why and falls through to the shared cleanup, and only a successful open_catalog returns
// from inside the chain.
textbale_catalog* open_from(const char* folder, const char* pattern, const char* languages,
                            const char* original, const textbale_embedded_table* embedded,
                            size_t embedded_count, char* error, size_t error_size) {
  // Plain memory from malloc, which a C program has already called: the
  // catalog is plain storage, set whole by open_catalog.
  textbale_catalog* opened = static_cast<textbale_catalog*>(std::malloc(sizeof(textbale_catalog)));
  string_table::CatalogError why;
  if (opened == nullptr) {
    std::snprintf(why.what, sizeof why.what, "no memory for a catalog");
  } else if ((folder != nullptr && pattern == nullptr) || original == nullptr) {
    // A null folder may come with a null pattern, since embedded tables alone need neither. A
    // folder without a pattern is refused. languages goes on to open_catalog unchecked.
    std::snprintf(why.what, sizeof why.what, "no pattern or original given");
  } else if (embedded == nullptr && embedded_count > 0) {
    // A null array with a count of 0 passes, which is how textbale_catalog_open says it has no
    // embedded tables.
    std::snprintf(why.what, sizeof why.what, "no embedded tables given");
  } else if (string_table::open_catalog(
                 folder, pattern, languages, original,
                 reinterpret_cast<const string_table::EmbeddedTable*>(embedded), embedded_count,
                 &opened->catalog, &why)) {
    // The block is the caller's from here on, to be given back through textbale_catalog_close.
    return opened;
  }
  // A failed malloc comes this way too, as free does nothing with a null pointer.
  std::free(opened);
  // The "%s" keeps a percent sign in the message from being read as a format. A short buffer gets
  // a cut but terminated text: with error_size 8, "no pattern or original given" becomes "no
  // patt".
  if (error != nullptr && error_size > 0) std::snprintf(error, error_size, "%s", why.what);
  return nullptr;
}

}  // namespace

extern "C" {

textbale_catalog* textbale_catalog_open(const char* folder, const char* pattern,
                                        const char* languages, const char* original, char* error,
                                        size_t error_size) {
  // Here a folder is wanted: a catalog of embedded tables alone is
  // textbale_catalog_open_embedded's.
  if (folder == nullptr || pattern == nullptr || original == nullptr) {
    // The caller may pass no buffer at all; the null result alone then tells of the failure.
    if (error != nullptr && error_size > 0) {
      std::snprintf(error, error_size, "no folder, pattern or original given");
    }
    return nullptr;
  }
  return open_from(folder, pattern, languages, original, nullptr, 0, error, error_size);
}

// With a null folder only the embedded tables are read, even if the pattern would name a file in
// the current folder.
textbale_catalog* textbale_catalog_open_embedded(const char* folder, const char* pattern,
                                                 const char* languages, const char* original,
                                                 const textbale_embedded_table* embedded,
                                                 size_t embedded_count, char* error,
                                                 size_t error_size) {
  return open_from(folder, pattern, languages, original, embedded, embedded_count, error,
                   error_size);
}

// The catalog must not be null here, unlike in the gettext functions below. An index without a
// string gives "" and a length of 0, never null.
const char* textbale_catalog_string(const textbale_catalog* catalog, unsigned index,
                                    size_t* length) {
  std::string_view string;
  // 0x7FFFFFFF is the largest std::int32_t. An index above it, such as 0x80000000, skips the
  // lookup and leaves the view empty with null data, instead of turning negative in the cast.
  if (index <= 0x7FFFFFFFu) {
    string = string_table::catalog_string(catalog->catalog, static_cast<std::int32_t>(index));
  }
  if (length != nullptr) *length = string.size();
  // Every string of a table is followed by its NUL inside the table.
  return string.data() != nullptr ? string.data() : "";
}

unsigned textbale_catalog_count(const textbale_catalog* catalog) {
  // A layout record at the end of the original is not counted: four strings and a record give 4.
  return static_cast<unsigned>(string_table::catalog_count(catalog->catalog));
}

const char* textbale_catalog_language(const textbale_catalog* catalog, unsigned index) {
  // Indices too large for std::int32_t all become -1, so that the C++ function gives the answer
  // for them as well.
  const std::int32_t at = index <= 0x7FFFFFFFu ? static_cast<std::int32_t>(index) : -1;
  return string_table::catalog_language(catalog->catalog, at);
}

// Returns 1 if the rule was taken and 0 if not. Opening a catalog only notes the index its
// original records; a program passes it here to put the rule to use.
int textbale_catalog_use_plural_rule(textbale_catalog* catalog, unsigned rule_index) {
  const std::int32_t at = rule_index <= 0x7FFFFFFFu ? static_cast<std::int32_t>(rule_index) : -1;
  return string_table::catalog_use_plural_rule(&catalog->catalog, at) ? 1 : 0;
}

// With a Germanic rule in use, "%d Datei" at index 1 and "%d Dateien" at index 2, asking for index
// 1 with n 5 gives "%d Dateien".
const char* textbale_catalog_plural(const textbale_catalog* catalog, unsigned index,
                                    unsigned long long n, size_t* length) {
  std::string_view string;
  if (index <= 0x7FFFFFFFu) {
    string = string_table::catalog_plural(catalog->catalog, static_cast<std::int32_t>(index),
                                          static_cast<std::uint64_t>(n));
  }
  if (length != nullptr) *length = string.size();
  return string.data() != nullptr ? string.data() : "";
}

const char* textbale_catalog_plural_language(const textbale_catalog* catalog, unsigned index,
                                             unsigned long long n) {
  const std::int32_t at = index <= 0x7FFFFFFFu ? static_cast<std::int32_t>(index) : -1;
  return string_table::catalog_plural_language(catalog->catalog, at, static_cast<std::uint64_t>(n));
}

unsigned textbale_catalog_refused_count(const textbale_catalog* catalog) {
  return static_cast<unsigned>(string_table::catalog_refused_count(catalog->catalog));
}

unsigned textbale_catalog_skipped_count(const textbale_catalog* catalog) {
  return static_cast<unsigned>(string_table::catalog_skipped_count(catalog->catalog));
}

// i runs from 0 to one less than textbale_catalog_skipped_count; past that, this and the reason
// below are null, so a loop may also stop at null.
const char* textbale_catalog_skipped_language(const textbale_catalog* catalog, unsigned i) {
  return string_table::catalog_skipped_language(catalog->catalog, i);
}

const char* textbale_catalog_skipped_reason(const textbale_catalog* catalog, unsigned i) {
  return string_table::catalog_skipped_reason(catalog->catalog, i);
}

// *rule_index is written only when 1 is returned: a recorded rule 7 stores 7, while without one a
// caller's 99 stays 99. The cast to unsigned loses nothing, as a negative rule counts as none
// recorded.
int textbale_catalog_recorded_plural_rule(const textbale_catalog* catalog, unsigned* rule_index) {
  std::int32_t at = 0;
  if (!string_table::catalog_recorded_plural_rule(catalog->catalog, &at)) return 0;
  *rule_index = static_cast<unsigned>(at);
  return 1;
}

int textbale_catalog_use_text_index(textbale_catalog* catalog, const unsigned char* bytes,
                                    size_t size, char* error, size_t error_size) {
  string_table::CatalogError why;
  if (catalog == nullptr) {
    // A null catalog is an error with a message here, as there is no text to fall back on.
    std::snprintf(why.what, sizeof why.what, "no catalog given");
  } else if (string_table::catalog_use_text_index(&catalog->catalog, bytes, size, &why)) {
    return 1;
  }
  if (error != nullptr && error_size > 0) std::snprintf(error, error_size, "%s", why.what);
  return 0;
}

// A program whose open failed keeps its own texts.
const char* textbale_catalog_gettext(const textbale_catalog* catalog, const char* msgid) {
  // The result is the caller's own pointer, so a null msgid comes back as null.
  if (catalog == nullptr || msgid == nullptr) return msgid;
  return string_table::catalog_gettext(catalog->catalog, msgid);
}

const char* textbale_catalog_pgettext(const textbale_catalog* catalog, const char* context,
                                      const char* msgid) {
  // context is not checked here, and the fallback is msgid without it.
  if (catalog == nullptr || msgid == nullptr) return msgid;
  return string_table::catalog_pgettext(catalog->catalog, context, msgid);
}

const char* textbale_catalog_ngettext(const textbale_catalog* catalog, const char* msgid,
                                      const char* msgid_plural, unsigned long long n) {
  // Without a catalog there is no plural rule to ask, so the choice is the English one: n 1 takes
  // msgid, and 0 or 5 takes msgid_plural. The one chosen may itself be null.
  if (catalog == nullptr || msgid == nullptr || msgid_plural == nullptr) {
    return n == 1 ? msgid : msgid_plural;
  }
  return string_table::catalog_ngettext(catalog->catalog, msgid, msgid_plural,
                                        static_cast<std::uint64_t>(n));
}

const char* textbale_catalog_npgettext(const textbale_catalog* catalog, const char* context,
                                       const char* msgid, const char* msgid_plural,
                                       unsigned long long n) {
  if (catalog == nullptr || msgid == nullptr || msgid_plural == nullptr) {
    return n == 1 ? msgid : msgid_plural;
  }
  return string_table::catalog_npgettext(catalog->catalog, context, msgid, msgid_plural,
                                         static_cast<std::uint64_t>(n));
}

// Null is accepted, so the result of a failed open can be closed too. Strings got from the catalog
// point into its tables, so a program must be done with them before this call.
void textbale_catalog_close(textbale_catalog* catalog) {
  if (catalog == nullptr) return;
  // This must come before free, because the state it releases is reached through the block itself.
  string_table::close_catalog(&catalog->catalog);
  std::free(catalog);
}

}  // extern "C"
