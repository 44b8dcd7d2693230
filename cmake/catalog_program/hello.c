/* hello_c: each string of the catalog that messages_catalog_open() opens
 * for the user's languages, one a line, and the plural's forms for 1 and
 * 3, as C programs use it. */
#include <stdio.h>

#include "messages_catalog.h"
#include "messages_names.h"

int main(void) {
  char error[512];
  textbale_catalog* catalog = messages_catalog_open(NULL, error, sizeof error);
  if (catalog == NULL) {
    fprintf(stderr, "hello_c: %s\n", error);
    return 1;
  }
  printf("%s\n", textbale_catalog_string(catalog, messages_hello, NULL));
  printf("%s\n", textbale_catalog_string(catalog, messages_goodbye, NULL));
  printf("%s\n", textbale_catalog_plural(catalog, messages_msg_files, 1, NULL));
  printf("%s\n", textbale_catalog_plural(catalog, messages_msg_files, 3, NULL));
  textbale_catalog_close(catalog);
  return 0;
}
