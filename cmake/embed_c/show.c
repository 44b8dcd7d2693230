/* Each string in German, from the tables embedded in the program. */
#include <stdio.h>

#include <textbale/catalog.h>

#include "messages.h"

int main(void) {
  char error[512];
  unsigned i;
  /* The 2 passed to the open call below is this array's length, so a table added here needs both
     changed. */
  textbale_embedded_table tables[2];
  textbale_catalog* catalog;
  tables[0].language = "en";
  tables[0].bytes = en_tbl;
  tables[0].size = en_tbl_size;
  tables[1].language = "de";
  tables[1].bytes = de_tbl;
  tables[1].size = de_tbl_size;
  /* No folder: no file is read. */
  catalog = textbale_catalog_open_embedded(NULL, "{lang}.tbl", "de", "en", tables, 2, error,
                                           sizeof error);
  if (catalog == NULL) {
    fprintf(stderr, "%s\n", error);
    return 1;
  }
  /* The language is asked for at each index, not once for the catalog, so every line names its
     own. */
  for (i = 0; i < textbale_catalog_count(catalog); ++i) {
    printf("%s: %s\n", textbale_catalog_language(catalog, i),
           textbale_catalog_string(catalog, i, NULL));
  }
  /* Read before the close; the count is only printed, so the exit status stays 0 whatever it is. */
  printf("refused: %u\n", textbale_catalog_refused_count(catalog));
  textbale_catalog_close(catalog);
  return 0;
}
