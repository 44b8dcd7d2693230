/* gettext_plurals LOCALEDIR: each plural's form for each count, through
 * glibc's ngettext() of the domain "messages" in LOCALEDIR, its name as
 * the entry's context, one a line, as "name count form". */
#include <libintl.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include "plurals.h"

int main(int argc, char** argv) {
  size_t p;
  size_t c;
  if (argc != 2) return 2;
  setlocale(LC_ALL, "");
  bindtextdomain("messages", argv[1]);
  bind_textdomain_codeset("messages", "UTF-8");
  for (p = 0; p < sizeof kPlurals / sizeof kPlurals[0]; ++p) {
    char key[256];
    /* A context and its msgid, joined by 0x04, as gettext keys them. */
    snprintf(key, sizeof key, "%s\004%s", kPlurals[p][0], kPlurals[p][1]);
    for (c = 0; c < sizeof kCounts / sizeof kCounts[0]; ++c) {
      const char* form =
          dcngettext("messages", key, kPlurals[p][2], (unsigned long)kCounts[c], LC_MESSAGES);
      if (form == key) form = kPlurals[p][1];
      printf("%s %llu %s\n", kPlurals[p][0], kCounts[c], form);
    }
  }
  return 0;
}
