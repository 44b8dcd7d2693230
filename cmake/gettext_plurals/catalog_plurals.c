/* catalog_plurals FOLDER: each plural's form for each count, from the
 * catalog of FOLDER's tables for the user's languages, one a line, as
 * "name count form". */
#include <stdio.h>
#include <textbale/catalog.h>

#include "messages_names.h"
#include "plurals.h"

int main(int argc, char** argv) {
  const unsigned indices[] = {messages_msg_files, messages_msg_folders};
  char error[512];
  textbale_catalog* catalog;
  size_t p;
  size_t c;
  if (argc != 2) return 2;
  catalog = textbale_catalog_open(argv[1], "{lang}.tbl", NULL, "en", error, sizeof error);
  if (catalog == NULL) {
    fprintf(stderr, "catalog_plurals: %s\n", error);
    return 1;
  }
  if (!textbale_catalog_use_plural_rule(catalog, messages_plural_rule)) {
    fprintf(stderr, "catalog_plurals: the original's rule is unusable\n");
    return 1;
  }
  for (p = 0; p < sizeof indices / sizeof indices[0]; ++p) {
    for (c = 0; c < sizeof kCounts / sizeof kCounts[0]; ++c) {
      printf("%s %llu %s\n", kPlurals[p][0], kCounts[c],
             textbale_catalog_plural(catalog, indices[p], kCounts[c], NULL));
    }
  }
  textbale_catalog_close(catalog);
  return 0;
}
