// Output files on Windows: a random name beside the file, and MoveFileEx
// to put it in place.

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

bool begin_replacement(const char* path, Replacement* replacement, int* system_error) {
  replacement->file = kNoFile;
  replacement->temporary[0] = 0;
  if (std::strlen(path) >= sizeof replacement->path) {
    *system_error = ENAMETOOLONG;
    return false;
  }
  std::strcpy(replacement->path, path);
  for (int attempt = 0; attempt < 8; ++attempt) {
    unsigned int random[2] = {0, 0};
    rand_s(&random[0]);
    rand_s(&random[1]);
    // The tail adds 22 characters: "out.txt" becomes "out.txt." with 16 digits and ".part". A path
    // of 4073 characters still fits; one of 4074 passes the first check and fails below.
    const int length = std::snprintf(replacement->temporary, sizeof replacement->temporary,
                                     "%s.%08x%08x.part", path, random[0], random[1]);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof replacement->temporary) {
      *system_error = ENAMETOOLONG;
      replacement->temporary[0] = 0;
      return false;
    }
    // CREATE_NEW fails on a name in use, and a share mode of 0 keeps others from opening the file
    // until it is closed.
    const HANDLE handle = CreateFileA(replacement->temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // On success the descriptor owns the handle and _close() closes both; on failure the handle
      // has to be closed before the file can be deleted.
      replacement->file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
      if (replacement->file >= 0) return true;
      CloseHandle(handle);
      DeleteFileA(replacement->temporary);
      break;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  // The name is cleared because it may be that of another's file, which abandon_replacement would
  // delete.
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
  // The move needs the file closed and is not tried when closing failed; the write-through flag
  // holds the call until the move is on disk.
  if (!closed || MoveFileExA(replacement->temporary, replacement->path,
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
