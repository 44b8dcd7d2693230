/* catalog_strings FOLDER: each string of the catalog of FOLDER's tables
 * for the user's languages, one a line, as "index text". */
#include <stdio.h>
#include <textbale/catalog.h>

int main(int argc, char** argv) {
  char error[512];
  textbale_catalog* catalog;
  unsigned i;
  if (argc != 2) return 2;
  catalog = textbale_catalog_open(argv[1], "{lang}.tbl", NULL, "en", error, sizeof error);
  if (catalog == NULL) {
    fprintf(stderr, "catalog_strings: %s\n", error);
    return 1;
  }
  for (i = 0; i < textbale_catalog_count(catalog); ++i) {
    printf("%u %s\n", i, textbale_catalog_string(catalog, i, NULL));
  }
  textbale_catalog_close(catalog);
  return 0;
}
