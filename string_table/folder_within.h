// Whether one path lies inside a folder, by whole folder names as the file
// system compares them: /b/build2 is not inside /b/build, and what of it
// lies below. For where the tables of a module lie.

#ifndef TEXTBALE_STRING_TABLE_FOLDER_WITHIN_H_
#define TEXTBALE_STRING_TABLE_FOLDER_WITHIN_H_

namespace string_table {

// Whether path is folder or lies below it. Both are real paths, absolute
// and without "." or ".." steps; a separator doubled or at the end counts
// as one, and none at all as none.
bool path_within(const char* path, const char* folder);

// What of path lies below folder, by the same comparison: the rest past
// the separators behind folder's last name ("" for folder itself), or
// nullptr where path does not lie inside folder.
const char* path_below(const char* path, const char* folder);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_FOLDER_WITHIN_H_
