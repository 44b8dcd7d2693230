// The catalog's open, which chains the tables of the user's languages, and
// its lookups of plain strings.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_map.h"
#include "platform/languages.h"
#include "string_table/catalog_state.h"
#include "textbale/catalog.h"

namespace string_table {

namespace {

bool is_tag_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Writes the text of length bytes and a NUL into form, or returns false
// when it does not fit.
bool put_form(char* form, const char* text, std::size_t length) {
  if (length == 0 || length > kMaxLanguageLength) return false;
  std::memcpy(form, text, length);
  form[length] = 0;
  return true;
}

// The path of language's table: pattern in folder, {lang} replaced.
bool table_path(const char* folder, const char* pattern, const char* language, char* path,
                std::size_t size) {
  std::size_t used = 0;
  const auto add = [&](const char* text, std::size_t length) {
    if (used + length >= size) return false;
    std::memcpy(path + used, text, length);
    used += length;
    return true;
  };
  const std::size_t folder_length = std::strlen(folder);
  if (folder_length > 0) {
    if (!add(folder, folder_length)) return false;
    const char last = folder[folder_length - 1];
    if (last != '/' && last != '\\' && !add("/", 1)) return false;
  }
  const char* slot = std::strstr(pattern, "{lang}");
  if (slot == nullptr) return false;
  if (!add(pattern, static_cast<std::size_t>(slot - pattern)) ||
      !add(language, std::strlen(language))) {
    return false;
  }
  const char* rest = slot + 6;
  if (!add(rest, std::strlen(rest))) return false;
  path[used] = 0;
  return true;
}

const EmbeddedTable* embedded_for(const char* language, const EmbeddedTable* embedded,
                                  std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(embedded[i].language, language) == 0) return &embedded[i];
  }
  return nullptr;
}

// Copies a language name, cut to the kMaxLanguageLength characters a form
// has at most. Without printf: an open that succeeds formats nothing.
void copy_language(char* to, const char* language) {
  std::size_t length = std::strlen(language);
  if (length > kMaxLanguageLength) length = kMaxLanguageLength;
  std::memcpy(to, language, length);
  to[length] = 0;
}

// What opening language's table came to.
enum class Opened { kOpened, kMissing, kRefused };

// Maps the regular file at path and checks its header; its strings are
// checked as they are looked up. A missing file's reason is written only
// with missing_reason.
Opened map_table(const char* path, bool missing_reason, TableFile* file, char* reason,
                 std::size_t reason_size) {
  platform::MappedFile mapped;
  int system_error = 0;
  if (!platform::map_regular_file(path, &mapped, &system_error)) {
    // A file that is not there is a language with no table here; its
    // reason is wanted only for the original, which must be there.
    const bool missing = system_error == ENOENT || system_error == ENOTDIR;
    if (!missing || missing_reason) {
      put_catalog_reason(reason, reason_size, "%s: %s", path,
                         system_error == platform::kNotRegularFile ? "not a regular file"
                                                                   : std::strerror(system_error));
    }
    return missing ? Opened::kMissing : Opened::kRefused;
  }
  // Bytes past the largest table a header can describe are no part of it.
  const std::size_t size =
      static_cast<std::size_t>(mapped.size > kMaxTableFileSize ? kMaxTableFileSize : mapped.size);
  TableError error;
  if (mapped.size < kHeaderSize) {
    put_catalog_reason(reason, reason_size, "%s: file ends inside the %zu-byte header", path,
                       kHeaderSize);
  } else if (mapped.bytes == nullptr) {
    put_catalog_reason(reason, reason_size, "%s: the file cannot be mapped", path);
  } else if (!open_table_by_header(mapped.bytes, size, &file->table, &error)) {
    put_catalog_reason(reason, reason_size, "%s: file offset %llu: %s", path, error.offset,
                       error.what);
  } else {
    *file = TableFile{file->table, mapped.bytes, static_cast<std::size_t>(mapped.size),
                      true,        nullptr,      mapped.view};
    return Opened::kOpened;
  }
  platform::close_mapped_file(&mapped);
  return Opened::kRefused;
}

// Opens language's table into table; a refused one's reason goes into
// reason. Without a folder only an embedded table is looked for.
Opened open_table_of(const char* folder, const char* pattern, const char* language,
                     const EmbeddedTable* embedded, std::size_t embedded_count, bool is_original,
                     CatalogTable* table, char* reason, std::size_t reason_size) {
  copy_language(table->language, language);
  table->from_file = false;
  table->has_plural_rule = false;
  table->fast_rule = 0;
  const EmbeddedTable* in_program = embedded_for(language, embedded, embedded_count);
  if (in_program != nullptr) {
    TableError error;
    if (open_table_by_header(in_program->bytes, in_program->size, &table->table, &error)) {
      table->shown_count = table->table.string_count;
      return Opened::kOpened;
    }
    put_catalog_reason(reason, reason_size, "the embedded table of %s: offset %llu: %s", language,
                       error.offset, error.what);
    return Opened::kRefused;
  }
  if (folder == nullptr) {
    if (is_original) {
      put_catalog_reason(reason, reason_size,
                         "%s: no table is embedded for it, and no folder given", language);
    }
    return Opened::kMissing;
  }
  char path[kMaxCatalogPath];
  if (std::strstr(pattern, "{lang}") == nullptr) {
    put_catalog_reason(reason, reason_size, "%s: the pattern %s holds no {lang}", language,
                       pattern);
    return Opened::kRefused;
  }
  if (!table_path(folder, pattern, language, path, sizeof path)) {
    put_catalog_reason(reason, reason_size, "%s: the path of its table is longer than %zu bytes",
                       language, kMaxCatalogPath - 1);
    return Opened::kRefused;
  }
  const Opened opened = map_table(path, is_original, &table->file, reason, reason_size);
  if (opened == Opened::kOpened) {
    table->from_file = true;
    table->table = table->file.table;
    table->shown_count = table->table.string_count;
  }
  return opened;
}

// The forms of the user's languages that one open has tried.
struct TriedForms {
  std::size_t count;                                   // forms tried
  char forms[kMaxTriedForms][kMaxLanguageLength + 1];  // each
};

// Whether form was tried before; if not, and there is room, it is now.
bool tried_before(TriedForms* tried, const char* form) {
  for (std::size_t i = 0; i < tried->count; ++i) {
    if (std::strcmp(tried->forms[i], form) == 0) return true;
  }
  copy_language(tried->forms[tried->count], form);
  ++tried->count;
  return false;
}

bool is_c_language(const char* form) {
  return std::strcmp(form, "C") == 0 || std::strcmp(form, "POSIX") == 0;
}

// Tries one form of the user's languages for the next place of the chain.
void try_form(const char* folder, const char* pattern, const char* form,
              const EmbeddedTable* embedded, std::size_t embedded_count, CatalogState* catalog) {
  CatalogTable* table = &catalog->tables[catalog->count];
  char reason[kMaxSkippedReason + 1];
  const Opened opened = open_table_of(folder, pattern, form, embedded, embedded_count, false, table,
                                      reason, sizeof reason);
  if (opened == Opened::kOpened) {
    ++catalog->count;
  } else if (opened == Opened::kRefused) {
    note_refused_table(catalog, form, reason);
  }
}

// Adds each form of the user's languages to the chain, up to the
// original's language or an entry C or POSIX, which end it, and at most
// until the chain holds all but the original's place.
void add_user_languages(const char* folder, const char* pattern, const char* languages,
                        const char* original, const EmbeddedTable* embedded,
                        std::size_t embedded_count, CatalogState* catalog) {
  TriedForms tried;
  tried.count = 0;
  for (const char* p = languages; *p != 0;) {
    const char* end = std::strchr(p, ':');
    if (end == nullptr) end = p + std::strlen(p);
    const std::size_t length = static_cast<std::size_t>(end - p);
    // The C locale's messages are the program's own.
    if ((length == 1 && p[0] == 'C') || (length == 5 && std::memcmp(p, "POSIX", 5) == 0)) return;
    char forms[4][kMaxLanguageLength + 1];
    const std::size_t count = language_forms(p, length, forms);
    // C.UTF-8 and its like name no table.
    const bool names_tables = count > 0 && !is_c_language(forms[count - 1]);
    for (std::size_t i = 0; names_tables && i < count; ++i) {
      // The original has every string: what comes behind it is never read.
      if (std::strcmp(forms[i], original) == 0) return;
      if (catalog->count + 1 >= kMaxCatalogTables || tried.count == kMaxTriedForms) return;
      if (tried_before(&tried, forms[i])) continue;
      try_form(folder, pattern, forms[i], embedded, embedded_count, catalog);
    }
    p = *end == ':' ? end + 1 : end;
  }
}

}  // namespace

void note_refused_table(CatalogState* state, const char* language, const char* reason) {
  if (state->skipped_count < kMaxSkippedTables) {
    SkippedTable* skipped = &state->skipped[state->skipped_count++];
    copy_language(skipped->language, language);
    put_catalog_reason(skipped->reason, sizeof skipped->reason, "%s", reason);
  }
  ++state->refused_count;
}

void name_catalog_table(const char* folder, const char* pattern, const char* language,
                        bool embedded, char* name, std::size_t size) {
  if (embedded || folder == nullptr || pattern == nullptr ||
      !table_path(folder, pattern, language, name, size)) {
    put_catalog_reason(name, size, "the embedded table of %s", language);
  }
}

std::size_t language_forms(const char* language, std::size_t length,
                           char (*forms)[kMaxLanguageLength + 1]) {
  // language[_territory][.codeset][@modifier], with "-" for "_" as
  // Windows writes it.
  char name[kMaxLanguageLength + 1];
  std::size_t used = 0;
  std::size_t territory = 0;  // where _territory starts in name, or 0
  std::size_t modifier = 0;   // where @modifier starts in name, or 0
  bool in_codeset = false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = language[i];
    if (c == '.' && !in_codeset && modifier == 0 && used > 0) {
      in_codeset = true;
    } else if (c == '@' && modifier == 0 && used > 0) {
      in_codeset = false;
      if (used == kMaxLanguageLength) return 0;
      modifier = used;
      name[used++] = '@';
    } else if (in_codeset) {
      if (!is_tag_character(c)) return 0;
    } else if (is_tag_character(c)) {
      if (used == kMaxLanguageLength) return 0;
      const char taken = c == '-' ? '_' : c;
      if (taken == '_' && modifier == 0) {
        if (territory != 0 || used == 0) return 0;
        territory = used;
      }
      name[used++] = taken;
    } else {
      return 0;
    }
  }
  if (used == 0 || (modifier != 0 && modifier + 1 == used)) return 0;
  const std::size_t base = territory != 0 ? territory : (modifier != 0 ? modifier : used);
  const std::size_t territory_end = modifier != 0 ? modifier : used;
  std::size_t count = 0;
  char form[kMaxLanguageLength + 1];
  const auto add = [&](const char* text, std::size_t form_length) {
    if (put_form(forms[count], text, form_length)) ++count;
  };
  if (modifier != 0 && territory != 0) add(name, used);
  if (modifier != 0) {
    std::memcpy(form, name, base);
    std::memcpy(form + base, name + modifier, used - modifier);
    add(form, base + used - modifier);
  }
  if (territory != 0) add(name, territory_end);
  add(name, base);
  return count;
}

bool open_catalog(const char* folder, const char* pattern, const char* languages,
                  const char* original, const EmbeddedTable* embedded, std::size_t embedded_count,
                  Catalog* opened, CatalogError* error) {
  CatalogState* catalog = &state_of(*opened);
  catalog->count = 0;
  catalog->skipped_count = 0;
  catalog->refused_count = 0;
  catalog->recorded_rule = -1;
  catalog->has_text_index = false;
  char forms[4][kMaxLanguageLength + 1];
  if (language_forms(original, std::strlen(original), forms) == 0) {
    std::snprintf(error->what, sizeof error->what, "%s: no language tag for the original",
                  original);
    return false;
  }
  if (folder != nullptr && pattern == nullptr) {
    std::snprintf(error->what, sizeof error->what, "no pattern given for the tables of %s", folder);
    return false;
  }
  char system_list[1024];
  if (languages == nullptr) languages = platform::user_languages(system_list, sizeof system_list);
  add_user_languages(folder, pattern, languages, original, embedded, embedded_count, catalog);
  CatalogTable* last = &catalog->tables[catalog->count];
  if (open_table_of(folder, pattern, original, embedded, embedded_count, true, last, error->what,
                    sizeof error->what) != Opened::kOpened) {
    close_catalog(opened);
    return false;
  }
  ++catalog->count;
  // The original's table as the pattern names it, without the folder.
  char original_table[kMaxCatalogPath];
  if (pattern == nullptr || std::strstr(pattern, "{lang}") == nullptr ||
      !table_path("", pattern, original, original_table, sizeof original_table)) {
    put_catalog_reason(original_table, sizeof original_table, "the embedded table of %s", original);
  }
  pass_stale_tables(folder, pattern, original_table, catalog);
  return true;
}

std::string_view catalog_string(const Catalog& catalog, std::int32_t index) {
  std::string_view string;
  return table_giving(state_of(catalog), index, &string) != nullptr ? string : std::string_view();
}

const char* catalog_language(const Catalog& opened, std::int32_t index) {
  const CatalogState& catalog = state_of(opened);
  std::string_view string;
  const CatalogTable* table = table_giving(catalog, index, &string);
  return table != nullptr ? table->language : catalog.tables[catalog.count - 1].language;
}

std::int32_t catalog_count(const Catalog& opened) {
  const CatalogState& catalog = state_of(opened);
  return catalog.tables[catalog.count - 1].shown_count;
}

std::size_t catalog_refused_count(const Catalog& catalog) {
  return state_of(catalog).refused_count;
}

std::size_t catalog_skipped_count(const Catalog& catalog) {
  return state_of(catalog).skipped_count;
}

const char* catalog_skipped_language(const Catalog& opened, std::size_t i) {
  const CatalogState& catalog = state_of(opened);
  return i < catalog.skipped_count ? catalog.skipped[i].language : nullptr;
}

const char* catalog_skipped_reason(const Catalog& opened, std::size_t i) {
  const CatalogState& catalog = state_of(opened);
  return i < catalog.skipped_count ? catalog.skipped[i].reason : nullptr;
}

void close_catalog(Catalog* opened) {
  CatalogState* catalog = &state_of(*opened);
  for (std::size_t i = 0; i < catalog->count; ++i) {
    if (catalog->tables[i].from_file) close_table_file(&catalog->tables[i].file);
  }
  catalog->count = 0;
  catalog->skipped_count = 0;
  catalog->refused_count = 0;
  catalog->has_text_index = false;
}

}  // namespace string_table
