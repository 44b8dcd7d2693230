// Where a module lies on Windows: the executable or DLL that holds an
// address, by its file name as the loader keeps it, in UTF-8 and however
// long.

#include <windows.h>

#include <cwchar>

#include "platform/module_path.h"

namespace platform {

namespace {

// The longest path Windows gives, in UTF-16 units.
constexpr DWORD kLongestPath = 32768;

// Writes the UTF-16 path of length units as UTF-8 into out; 0 when it
// does not fit.
std::size_t to_utf8(const wchar_t* path, DWORD length, char* out, std::size_t size) {
  if (length == 0 || size < 2) return 0;
  const int limit = size - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size - 1);
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path,
                                          static_cast<int>(length), out, limit, nullptr, nullptr);
  if (written <= 0) return 0;
  out[written] = '\0';
  return static_cast<std::size_t>(written);
}

}  // namespace

std::size_t module_folder(const void* address, char* folder, std::size_t size) {
  if (size == 0) return 0;
  folder[0] = '\0';
  HMODULE module = nullptr;
  // The module is not held: it holds the caller's own code.
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module) == 0) {
    return 0;
  }
  static_assert(kLongestPath * sizeof(wchar_t) <= 65536, "the path fits a stack frame");
  wchar_t path[kLongestPath];
  const DWORD length = GetModuleFileNameW(module, path, kLongestPath);
  // A name that fills the buffer was cut.
  if (length == 0 || length >= kLongestPath) return 0;
  DWORD folder_length = length;
  while (folder_length > 0 && path[folder_length - 1] != L'\\' && path[folder_length - 1] != L'/') {
    --folder_length;
  }
  if (folder_length == 0) return 0;
  // A drive's root keeps its separator (C:\); any other folder loses it.
  if (folder_length > 1 && path[folder_length - 2] != L':') --folder_length;
  if (to_utf8(path, folder_length, folder, size) == 0) return 0;
  // The loader's name may pass through links and short names; the real
  // path compares with other real paths.
  return real_path(folder, folder, size);
}

// path may be real itself: it is read whole before real is written.
std::size_t real_path(const char* path, char* real, std::size_t size) {
  if (size == 0) return 0;
  static_assert(2 * kLongestPath * sizeof(wchar_t) <= 131072, "the paths fit a stack frame");
  wchar_t wide[kLongestPath];
  const int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide,
                                              static_cast<int>(kLongestPath));
  real[0] = '\0';
  if (wide_length <= 0) return 0;
  // The file is opened for its attributes alone, so a folder opens too.
  const HANDLE handle = CreateFileW(wide, FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  wchar_t resolved[kLongestPath];
  const DWORD length = GetFinalPathNameByHandleW(handle, resolved, kLongestPath,
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(handle);
  if (length == 0 || length >= kLongestPath) return 0;
  // \\?\C:\dir is given as C:\dir, the form GetModuleFileNameW gives; a
  // share's \\?\UNC\server\dir as \\server\dir.
  const wchar_t* start = resolved;
  DWORD start_length = length;
  if (length >= 8 && std::wcsncmp(resolved, L"\\\\?\\UNC\\", 8) == 0) {
    resolved[6] = L'\\';
    start = resolved + 6;
    start_length = length - 6;
  } else if (length >= 6 && std::wcsncmp(resolved, L"\\\\?\\", 4) == 0 && resolved[5] == L':') {
    start = resolved + 4;
    start_length = length - 4;
  }
  return to_utf8(start, start_length, real, size);
}

bool separates_path_folders(char c) { return c == '/' || c == '\\'; }

bool same_path_component(const char* a, std::size_t a_length, const char* b, std::size_t b_length) {
  if (a_length != b_length) return false;
  for (std::size_t i = 0; i < a_length; ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace platform
