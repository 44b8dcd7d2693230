/* Where a program's string tables lie: beside the module (the executable
 * or the shared library) that uses them, found from where it runs. A
 * module inside the build tree it was built in takes the tables of that
 * build; one installed takes those installed with it, at a path relative
 * to its own folder, so that an installation moved elsewhere keeps its
 * tables and an installed program never reads a build's. For C and C++
 * alike. */

#ifndef TEXTBALE_STRING_TABLE_CATALOG_LOCATION_H_
#define TEXTBALE_STRING_TABLE_CATALOG_LOCATION_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes into folder, NUL-terminated, the folder of the tables of the
 * module whose code or data holds address_in_module (the address of one
 * of its own functions or objects), and returns its length:
 *   - build_folder, named through build_tree's real path where it lies
 *     below build_tree, when the module's folder lies inside build_tree
 *     (both compared as real paths, by whole folder names: /b/build2 is
 *     not inside /b/build);
 *   - else the module's folder joined with installed_relative ("" the
 *     module's folder itself; an absolute path is taken as it is);
 *   - else nothing: 0, with folder "", where installed_relative is NULL
 *     (no tables are installed), where the module cannot be told, or
 *     where the folder does not fit in size bytes.
 * build_tree or build_folder may be NULL: no build tree. Reads no
 * environment and keeps nothing between calls. */
size_t textbale_tables_folder(const void* address_in_module, const char* build_tree,
                              const char* build_folder, const char* installed_relative,
                              char* folder, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* TEXTBALE_STRING_TABLE_CATALOG_LOCATION_H_ */
