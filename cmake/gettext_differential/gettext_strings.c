/* gettext_strings LOCALEDIR ORIGINAL: each string of the string source file
 * ORIGINAL through glibc's gettext() of the domain "messages" in LOCALEDIR,
 * one a line, as "index text". */
#include <libintl.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  char line[4096];
  unsigned index = 0;
  unsigned number = 0;
  FILE* original;
  if (argc != 3) return 2;
  setlocale(LC_ALL, "");
  bindtextdomain("messages", argv[1]);
  textdomain("messages");
  original = fopen(argv[2], "rb");
  if (original == NULL) return 1;
  while (fgets(line, sizeof line, original) != NULL) {
    line[strcspn(line, "\r\n")] = 0;
    if (++number > 2) printf("%u %s\n", index++, gettext(line));
  }
  fclose(original);
  return 0;
}
