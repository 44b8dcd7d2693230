/* The catalog against glibc's gettext(), one process a run, as a short-lived
 * program pays them:
 *   catalog_lookup catalog FOLDER ORIGINAL ROUNDS    the tables {lang}.tbl of FOLDER
 *   catalog_lookup gettext LOCALEDIR ORIGINAL ROUNDS  the domain "bench"
 * for the languages of the environment; with catalog-plural and
 * gettext-plural, the plurals of an original whose strings are plurals of
 * six strings each and a last string that holds the rule, looked up for a
 * count that changes with each lookup (textbale_catalog_plural against
 * dngettext()). Prints the nanoseconds of the open
 * and first lookup (textbale_catalog_open and string 0; bindtextdomain and
 * the first dgettext()), then of one lookup, the mean over ROUNDS passes
 * over every string, and a checksum of the lengths that keeps the lookups
 * from being optimized away. Built with BENCH_EMBEDDED_ORIGINAL and the
 * array of an original en.tbl, the catalog takes the original from the
 * program and maps only the translation. Built with BENCH_TEXT_INDEX too,
 * and the array en_tbl_index of the original's index by text, as a
 * generated open has them, catalog-text finds each string by its text
 * (textbale_catalog_gettext against dgettext() of the same strings), its
 * open timed with the index's use and the first gettext. */
#define _POSIX_C_SOURCE 200809L
#include <libintl.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <textbale/catalog.h>
#include <time.h>

static long long now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* The strings of a string source file, in memory of their own. */
static char** read_original(const char* path, unsigned* count) {
  static char line[16384];
  unsigned used = 0, capacity = 0, number = 0;
  char** strings = NULL;
  FILE* file = fopen(path, "rb");
  if (file == NULL) return NULL;
  while (fgets(line, sizeof line, file) != NULL) {
    line[strcspn(line, "\r\n")] = 0;
    if (++number <= 2) continue;
    if (used == capacity) {
      capacity = capacity ? 2 * capacity : 1024;
      strings = realloc(strings, capacity * sizeof *strings);
    }
    strings[used++] = strdup(line);
  }
  fclose(file);
  *count = used;
  return strings;
}

#ifdef BENCH_EMBEDDED_ORIGINAL
/* The original's table in the program, as textbale_add_tables() puts it in
 * a program's catalog: only the translations are files. */
extern const unsigned char en_tbl[];
extern const size_t en_tbl_size;
#endif

#ifdef BENCH_TEXT_INDEX
extern const unsigned char en_tbl_index[];
extern const size_t en_tbl_index_size;
#endif

/* The catalog of the tables {lang}.tbl of folder, or NULL, said why. */
static textbale_catalog* open_catalog(const char* folder) {
  char error[512];
#ifdef BENCH_EMBEDDED_ORIGINAL
  textbale_embedded_table original;
  textbale_catalog* catalog;
  original.language = "en";
  original.bytes = en_tbl;
  original.size = en_tbl_size;
  catalog = textbale_catalog_open_embedded(folder, "{lang}.tbl", NULL, "en", &original, 1, error,
                                           sizeof error);
#else
  textbale_catalog* catalog =
      textbale_catalog_open(folder, "{lang}.tbl", NULL, "en", error, sizeof error);
#endif
  if (catalog == NULL) fprintf(stderr, "%s\n", error);
  return catalog;
}

int main(int argc, char** argv) {
  long long t0, t1, t2, sum = 0;
  unsigned i, round, rounds, count = 0;
  /* Both programs have started as a program does: the original read
   * through stdio into memory from malloc, before either is timed. */
  char** strings = argc == 5 ? read_original(argv[3], &count) : NULL;
  if (argc == 5 && (strings == NULL || count == 0)) return 1;
  if (argc == 5 && strcmp(argv[1], "catalog") == 0) {
    textbale_catalog* catalog;
    size_t length = 0;
    rounds = (unsigned)atoi(argv[4]);
    t0 = now();
    catalog = open_catalog(argv[2]);
    if (catalog == NULL) return 1;
    sum += (long long)strlen(textbale_catalog_string(catalog, 0, NULL));
    t1 = now();
    count = textbale_catalog_count(catalog);
    for (round = 0; round < rounds; ++round) {
      for (i = 0; i < count; ++i) {
        textbale_catalog_string(catalog, i, &length);
        sum += (long long)length;
      }
    }
    t2 = now();
    textbale_catalog_close(catalog);
#ifdef BENCH_TEXT_INDEX
  } else if (argc == 5 && strcmp(argv[1], "catalog-text") == 0) {
    textbale_catalog* catalog;
    char error[512];
    rounds = (unsigned)atoi(argv[4]);
    t0 = now();
    catalog = open_catalog(argv[2]);
    if (catalog == NULL) return 1;
    if (!textbale_catalog_use_text_index(catalog, en_tbl_index, en_tbl_index_size, error,
                                         sizeof error)) {
      fprintf(stderr, "%s\n", error);
      return 1;
    }
    sum += (long long)strlen(textbale_catalog_gettext(catalog, strings[0]));
    t1 = now();
    for (round = 0; round < rounds; ++round) {
      for (i = 0; i < count; ++i)
        sum += (long long)strlen(textbale_catalog_gettext(catalog, strings[i]));
    }
    t2 = now();
    /* Every string found and translated, or the comparison is void. */
    if (textbale_catalog_gettext(catalog, strings[count - 1]) == strings[count - 1]) return 1;
    textbale_catalog_close(catalog);
#endif
  } else if (argc == 5 && strcmp(argv[1], "gettext") == 0) {
    rounds = (unsigned)atoi(argv[4]);
    setlocale(LC_ALL, "");
    t0 = now();
    bindtextdomain("bench", argv[2]);
    sum += (long long)strlen(dgettext("bench", strings[0]));
    t1 = now();
    for (round = 0; round < rounds; ++round) {
      for (i = 0; i < count; ++i) sum += (long long)strlen(dgettext("bench", strings[i]));
    }
    t2 = now();
  } else if (argc == 5 && strcmp(argv[1], "catalog-plural") == 0) {
    textbale_catalog* catalog;
    size_t length = 0;
    unsigned plurals = (count - 1) / 6;
    rounds = (unsigned)atoi(argv[4]);
    t0 = now();
    catalog = open_catalog(argv[2]);
    if (catalog == NULL) return 1;
    if (!textbale_catalog_use_plural_rule(catalog, count - 1)) return 1;
    sum += (long long)strlen(textbale_catalog_plural(catalog, 0, 1, NULL));
    t1 = now();
    for (round = 0; round < rounds; ++round) {
      for (i = 0; i < plurals; ++i) {
        textbale_catalog_plural(catalog, 6 * i, (i + round) % 1000, &length);
        sum += (long long)length;
      }
    }
    t2 = now();
    count = plurals;
    textbale_catalog_close(catalog);
  } else if (argc == 5 && strcmp(argv[1], "gettext-plural") == 0) {
    unsigned plurals = (count - 1) / 6;
    rounds = (unsigned)atoi(argv[4]);
    setlocale(LC_ALL, "");
    t0 = now();
    bindtextdomain("bench", argv[2]);
    sum += (long long)strlen(dngettext("bench", strings[0], strings[1], 1));
    t1 = now();
    for (round = 0; round < rounds; ++round) {
      for (i = 0; i < plurals; ++i) {
        sum += (long long)strlen(
            dngettext("bench", strings[6 * i], strings[6 * i + 1], (i + round) % 1000));
      }
    }
    t2 = now();
    count = plurals;
  } else {
    fprintf(stderr,
            "usage: catalog_lookup catalog|gettext[-plural]|catalog-text FOLDER ORIGINAL ROUNDS\n");
    return 2;
  }
  printf("%lld %.1f %lld\n", t1 - t0, (double)(t2 - t1) / ((double)rounds * count), sum);
  return 0;
}
