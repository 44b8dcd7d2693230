// Where a module of the running program (the executable or a shared
// library) lies, and how two of the system's paths compare, so that a
// program finds the files installed beside it wherever it was put.

#ifndef TEXTBALE_PLATFORM_MODULE_PATH_H_
#define TEXTBALE_PLATFORM_MODULE_PATH_H_

#include <cstddef>

namespace platform {

// The folder of the module whose code or data holds address, as a real
// path (links resolved), in UTF-8, NUL-terminated. Returns its length, or
// 0 when the module cannot be told or its folder does not fit in size.
std::size_t module_folder(const void* address, char* folder, std::size_t size);

// The real path of the existing file or folder path, links resolved.
// Returns its length, or 0 when it does not exist or does not fit.
std::size_t real_path(const char* path, char* real, std::size_t size);

// Whether c separates a path's folders: '/', and on Windows '\' too. The
// library carries it, which platform/file.h's, the tools', is not in.
bool separates_path_folders(char c);

// Whether two names of one folder level are the same to the file system:
// exactly on POSIX, without ASCII case on Windows.
bool same_path_component(const char* a, std::size_t a_length, const char* b, std::size_t b_length);

// The separator that joins a folder and a relative path.
#ifdef _WIN32
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_MODULE_PATH_H_
