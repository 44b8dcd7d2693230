// Output files on Windows: the final path of an output, found once through
// a handle of the file (or of the folder a new name goes in), its folder
// held open without delete sharing so that it cannot be renamed away; a
// random name beside the file, and MoveFileEx to put it in place. Win32
// renames only by path: the final path holds no link or junction, but the
// folders above the held one are looked up again by name.

// rand_s, the system's random numbers.
#define _CRT_RAND_S
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_replacement.h"

namespace platform {

namespace {

// Whether the last part of path names a device that every folder holds.
bool is_device_name(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != 0; ++p) {
    // A colon or either slash starts a new last part: "C:\tmp\NUL" leaves "NUL", which matches in
    // upper or lower case, while "nul.txt" does not.
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  }
  return _stricmp(name, "nul") == 0 || _stricmp(name, "con") == 0 || _stricmp(name, "conout$") == 0;
}

HANDLE open_handle(const char* path, DWORD sharing) {
  // No access asked: a file open elsewhere, or a folder, is still opened.
  return CreateFileA(path, 0, sharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The final path of the file open as handle, in the form every call takes
// ("C:\\dir\\file", "\\\\server\\share\\file").
bool final_path_of(HANDLE handle, char* path, std::size_t size) {
  char found[kMaxOutputPath];
  const DWORD length = GetFinalPathNameByHandleA(handle, found, sizeof found, VOLUME_NAME_DOS);
  if (length == 0 || length >= sizeof found) return false;
  const char* plain = found;
  char unc[kMaxOutputPath];
  if (std::strncmp(found, "\\\\?\\UNC\\", 8) == 0) {
    std::snprintf(unc, sizeof unc, "\\\\%s", found + 8);
    plain = unc;
  } else if (std::strncmp(found, "\\\\?\\", 4) == 0) {
    plain = found + 4;
  }
  const int written = std::snprintf(path, size, "%s", plain);
  return written > 0 && static_cast<std::size_t>(written) < size;
}

// A descriptor for handle, closing the handle when none can be had.
File file_for(HANDLE handle) {
  const File file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
  if (file < 0) CloseHandle(handle);
  return file < 0 ? kNoFile : file;
}

void give_up(OutputPlace* place, int system_error) {
  if (place->folder != kNoFile) _close(place->folder);
  place->folder = kNoFile;
  place->found = false;
  place->kind = OutputKind::kNew;
  place->system_error = system_error;
}

// Holds the folder of the final path in place->name open, refusing to share
// its deletion, which a rename of it would be.
bool hold_folder(OutputPlace* place) {
  char folder[kMaxOutputPath];
  char* slash = std::strrchr(place->name, '\\');
  if (slash == nullptr) return false;
  const std::size_t length = static_cast<std::size_t>(slash - place->name);
  std::memcpy(folder, place->name, length);
  // A drive's root keeps its separator.
  folder[length] = length > 0 && folder[length - 1] == ':' ? '\\' : 0;
  folder[length + 1] = 0;
  const HANDLE handle = open_handle(folder, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (handle == INVALID_HANDLE_VALUE) return false;
  place->folder = file_for(handle);
  return place->folder != kNoFile;
}

}  // namespace

bool is_character_device(File file) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(file))) == FILE_TYPE_CHAR;
}

OutputKind output_kind(const char* path) {
  // The name decides before the attributes are asked for, so a device is not taken for a new or a
  // regular file.
  if (is_device_name(path)) return OutputKind::kDevice;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutputKind::kNew;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return OutputKind::kFolder;
  return OutputKind::kRegular;
}

void standard_output_place(OutputPlace* place) {
  *place = OutputPlace{};
  place->kind = OutputKind::kStandardOutput;
  place->folder = kNoFile;
  place->exists = true;
  place->found = file_status(1, &place->status);
}

void find_output_place(const char* path, OutputPlace* place) {
  *place = OutputPlace{};
  place->folder = kNoFile;
  place->kind = output_kind(path);
  if (place->kind == OutputKind::kDevice) {
    // A device of every folder has no identity to hold, and no folder.
    const int written = std::snprintf(place->name, sizeof place->name, "%s", path);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof place->name) {
      give_up(place, ENAMETOOLONG);
    }
    return;
  }
  if (place->kind == OutputKind::kFolder) {
    place->found = path_status(path, &place->status);
    place->exists = true;
    return;
  }
  const bool exists = place->kind == OutputKind::kRegular;
  // A new name: the final path of the folder it goes in, and the name.
  const char* name = path;
  for (const char* p = path; *p != 0; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  }
  char folder[kMaxOutputPath];
  const std::size_t folder_length = static_cast<std::size_t>(name - path);
  if (folder_length + 2 >= sizeof folder) return give_up(place, ENAMETOOLONG);
  if (folder_length == 0) {
    std::memcpy(folder, ".", 2);
  } else {
    std::memcpy(folder, path, folder_length);
    // "C:name" is in C:'s current folder.
    folder[folder_length] = path[folder_length - 1] == ':' ? '.' : 0;
    folder[folder_length + 1] = 0;
  }
  const HANDLE handle =
      open_handle(exists ? path : folder, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD reason = GetLastError();
    return give_up(
        place, reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES);
  }
  char final_path[kMaxOutputPath];
  const bool resolved = final_path_of(handle, final_path, sizeof final_path);
  const File file = file_for(handle);
  const bool known = file != kNoFile && file_status(file, &place->status);
  if (file != kNoFile) _close(file);
  if (!resolved || !known) return give_up(place, EACCES);
  const int written =
      exists ? std::snprintf(place->name, sizeof place->name, "%s", final_path)
             : std::snprintf(place->name, sizeof place->name, "%s%s%s", final_path,
                             final_path[std::strlen(final_path) - 1] == '\\' ? "" : "\\", name);
  if (written < 0 || static_cast<std::size_t>(written) >= sizeof place->name) {
    return give_up(place, ENAMETOOLONG);
  }
  if (!hold_folder(place)) return give_up(place, EACCES);
  place->found = true;
  place->exists = exists;
}

void release_output_place(OutputPlace* place) {
  if (place->folder != kNoFile) _close(place->folder);
  place->folder = kNoFile;
}

std::FILE* open_placed_device(const OutputPlace& place, int* system_error) {
  const File file = _open(place.name, _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  std::FILE* stream = file < 0 ? nullptr : _fdopen(file, "wb");
  if (stream == nullptr) {
    *system_error = errno;
    if (file >= 0) _close(file);
  }
  return stream;
}

std::FILE* open_placed_for_reading(const OutputPlace& place) {
  const File file = open_for_reading(place.name);
  if (file == kNoFile) return nullptr;
  FileStatus status;
  std::FILE* stream =
      file_status(file, &status) && same_file(status, place.status) ? _fdopen(file, "rb") : nullptr;
  if (stream == nullptr) _close(file);
  return stream;
}

bool begin_replacement(const OutputPlace& place, Replacement* replacement, int* system_error) {
  replacement->file = kNoFile;
  replacement->place = &place;
  replacement->temporary[0] = 0;
  if (!place.found) {
    *system_error = place.system_error;
    return false;
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    unsigned int random[2] = {0, 0};
    rand_s(&random[0]);
    rand_s(&random[1]);
    const int length = std::snprintf(replacement->temporary, sizeof replacement->temporary,
                                     "%s.%08x%08x.part", place.name, random[0], random[1]);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof replacement->temporary) {
      *system_error = ENAMETOOLONG;
      replacement->temporary[0] = 0;
      return false;
    }
    const HANDLE handle = CreateFileA(replacement->temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      replacement->file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
      if (replacement->file >= 0) return true;
      CloseHandle(handle);
      DeleteFileA(replacement->temporary);
      break;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  replacement->file = kNoFile;
  replacement->temporary[0] = 0;
  *system_error = EACCES;
  return false;
}

std::FILE* open_replacement_stream(Replacement* replacement) {
  // The duplicate holds the unshared file open as well, so the stream must be closed before
  // finish_replacement can move the file.
  const int own = _dup(replacement->file);
  if (own < 0) return nullptr;
  std::FILE* stream = _fdopen(own, "wb");
  if (stream == nullptr) _close(own);
  return stream;
}

bool finish_replacement(Replacement* replacement, int* system_error) {
  const bool closed = _close(replacement->file) == 0;
  replacement->file = kNoFile;
  if (!closed || MoveFileExA(replacement->temporary, replacement->place->name,
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    *system_error = closed ? EACCES : errno;
    abandon_replacement(replacement);
    return false;
  }
  replacement->temporary[0] = 0;
  return true;
}

void abandon_replacement(Replacement* replacement) {
  if (replacement->file != kNoFile) _close(replacement->file);
  replacement->file = kNoFile;
  if (replacement->temporary[0] != 0) DeleteFileA(replacement->temporary);
  replacement->temporary[0] = 0;
}

}  // namespace platform
