/* show_catalog: prints each string of a catalog of string tables, and the
 * language whose table gave it, for the user's languages or a given list:
 *   show_catalog FOLDER PATTERN ORIGINAL [LANGUAGES]
 * prints "INDEX LANGUAGE STRING" for each of the original's strings. */
#include <stdio.h>

#include <textbale/catalog.h>

int main(int argc, char** argv) {
  char error[512];
  textbale_catalog* catalog;
  unsigned i;
  if (argc < 4) {
    fputs("usage: show_catalog FOLDER PATTERN ORIGINAL [LANGUAGES]\n", stderr);
    return 2;
  }
  catalog = textbale_catalog_open(argv[1], argv[2], argc > 4 ? argv[4] : NULL, argv[3], error,
                                  sizeof error);
  if (catalog == NULL) {
    fprintf(stderr, "show_catalog: %s\n", error);
    return 1;
  }
  for (i = 0; i < textbale_catalog_count(catalog) + 1; ++i) {
    size_t length;
    const char* string = textbale_catalog_string(catalog, i, &length);
    printf("%u %s %.*s\n", i, textbale_catalog_language(catalog, i), (int)length, string);
  }
  textbale_catalog_close(catalog);
  return 0;
}
