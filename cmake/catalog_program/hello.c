/* hello_c: each string of the catalog that messages_catalog_open() opens
 * for the user's languages, one a line, and the plural's forms for 1 and
 * 3, as C programs use it; each found by its index and, as gettext()
 * calls find it, by its text, which must agree. */
#include <stdio.h>
#include <string.h>

#include "messages_catalog.h"
#include "messages_names.h"

/* Whether by_text, which a lookup by text gave, is by_index. */
static int agrees(const char* by_text, const char* by_index, const char* what) {
  if (strcmp(by_text, by_index) == 0) return 1;
  fprintf(stderr, "hello_c: %s gives '%s' by its text, '%s' by its index\n", what, by_text,
          by_index);
  return 0;
}

int main(void) {
  static const char absent[] = "No string of the tables";
  int agreed;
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
  agreed = agrees(textbale_catalog_gettext(catalog, "Hello"),
                  textbale_catalog_string(catalog, messages_hello, NULL), "Hello") &&
           agrees(textbale_catalog_pgettext(catalog, NULL, "Goodbye"),
                  textbale_catalog_string(catalog, messages_goodbye, NULL), "Goodbye") &&
           agrees(textbale_catalog_ngettext(catalog, "%llu file", "%llu files", 1),
                  textbale_catalog_plural(catalog, messages_msg_files, 1, NULL), "%llu file") &&
           agrees(textbale_catalog_ngettext(catalog, "%llu file", "%llu files", 3),
                  textbale_catalog_plural(catalog, messages_msg_files, 3, NULL), "%llu files");
  if (textbale_catalog_gettext(catalog, absent) != absent) {
    fprintf(stderr, "hello_c: a text no table has is not given back as it is\n");
    agreed = 0;
  }
  textbale_catalog_close(catalog);
  return agreed ? 0 : 1;
}
