// Mapping a file on Windows.

#include <windows.h>

#include <cerrno>

#include "platform/file_map.h"
#include "platform/lock.h"

namespace platform {

// Opens a file for reading and maps it as a read-only view, keeping handle, view and size in
// MappedFile. open_mapped_file takes the shared lock before it asks for the size, map_whole_file
// relies on that size, and close_mapped_file releases whatever is still held. map_regular_file
// runs the same steps in one go and leaves only the view. Reasons for a failed open are turned
// into errno values.
bool open_mapped_file(const char* path, MappedFile* file, int* system_error) {
  *file = MappedFile{nullptr, 0, false, nullptr, nullptr};
  const HANDLE handle =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD reason = GetLastError();
    *system_error = reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND ? ENOENT
                    : reason == ERROR_ACCESS_DENIED                                  ? EACCES
                                                                                     : EIO;
    return false;
  }
  file->handle = handle;
  file->regular = GetFileType(handle) == FILE_TYPE_DISK;
  // Sized only once a build that holds the file is done with it.
  if (file->regular) set_lock(handle, Lock::kShared);
  LARGE_INTEGER size;
  if (file->regular && GetFileSizeEx(handle, &size) != 0) {
    file->size = static_cast<std::uint64_t>(size.QuadPart);
  }
  return true;
}

bool map_regular_file(const char* path, MappedFile* file, int* system_error) {
  if (!open_mapped_file(path, file, system_error)) return false;
  if (!file->regular) {
    close_mapped_file(file);
    *system_error = kNotRegularFile;
    return false;
  }
  // The result is not looked at: for an empty file, bytes stays nullptr and the call still
  // succeeds.
  map_whole_file(file);
  // The view holds the file open by itself; the lock goes first, at once.
  unlock_mapped_file(file);
  CloseHandle(file->handle);
  // With no handle left, a later close_mapped_file unmaps the view and does not close the handle a
  // second time.
  file->handle = nullptr;
  return true;
}

void unlock_mapped_file(MappedFile* file) {
  if (file->handle == nullptr || !file->regular) return;
  set_lock(file->handle, Lock::kNone);
}

bool map_whole_file(MappedFile* file) {
  if (!file->regular || file->size == 0) return false;
  // The two zeros ask for a mapping as large as the file is now.
  const HANDLE mapping = CreateFileMappingA(file->handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(file->size));
  // The view holds the mapping open by itself.
  CloseHandle(mapping);
  if (view == nullptr) return false;
  file->view = view;
  file->bytes = static_cast<const unsigned char*>(view);
  return true;
}

std::int64_t read_mapped_file(MappedFile* file, unsigned char* bytes, std::size_t size) {
  DWORD got = 0;
  // ReadFile counts in 32 bits, so one call reads at most 1 GiB; a caller that wants 3 GiB has to
  // call again.
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (ReadFile(file->handle, bytes, wanted, &got, nullptr) == 0) {
    // A pipe whose writer has closed it gives this error where a file would give its end.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return got;
}

void close_mapped_file(MappedFile* file) {
  if (file->view != nullptr) UnmapViewOfFile(file->view);
  if (file->handle != nullptr) CloseHandle(file->handle);
  *file = MappedFile{nullptr, 0, false, nullptr, nullptr};
}

}  // namespace platform
