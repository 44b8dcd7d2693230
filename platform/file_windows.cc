// The platform interface on Windows, through the C runtime's descriptors
// and the handles beneath them.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file.h"
#include "platform/lock.h"

namespace platform {

namespace {

// Carries out file access on C runtime descriptors: opening, status, transfer, locks and standard
// streams. Reads, writes and seeks go through the runtime, while status, type checks and locks
// first turn the descriptor into the Win32 handle beneath it. Once _open_osfhandle succeeds the
// descriptor owns the handle and _close releases both; until then the handle has to be closed by
// itself. Sequential transfers share the descriptor's single file position, which read_at moves
// and then puts back.
HANDLE handle_of(File file) { return reinterpret_cast<HANDLE>(_get_osfhandle(file)); }

// The high half is widened before the shift, since shifting a 32-bit DWORD by 32 is undefined;
// high 1 and low 2 give 4294967298.
std::uint64_t join(DWORD high, DWORD low) {
  return static_cast<std::uint64_t>(high) << 32 | static_cast<std::uint64_t>(low);
}

}  // namespace

File open_for_reading(const char* path) {
  const File file = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  return file < 0 ? kNoFile : file;
}

// Windows keeps no FIFOs among files; opening never waits for a writer.
File open_without_waiting(const char* path) { return open_for_reading(path); }

// Without _O_CREAT a missing file makes this fail rather than appear empty.
File open_for_update(const char* path) {
  const File file = _open(path, _O_RDWR | _O_BINARY | _O_NOINHERIT);
  return file < 0 ? kNoFile : file;
}

File open_temporary() {
  char directory[MAX_PATH + 1];
  char path[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof directory, directory);
  if (length == 0 || length > sizeof directory) return kNoFile;
  // Passing 0 makes the system pick a unique name and create the file, so the call below reopens
  // an existing file and has to delete it itself if that fails.
  if (GetTempFileNameA(directory, "tbl", 0, path) == 0) return kNoFile;
  const HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileA(path);
    return kNoFile;
  }
  // From here on, closing the descriptor or the bare handle also removes the file, because of
  // FILE_FLAG_DELETE_ON_CLOSE.
  const File file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (file < 0) CloseHandle(handle);
  return file < 0 ? kNoFile : file;
}

std::FILE* open_temporary_stream() {
  const File file = open_temporary();
  if (file == kNoFile) return nullptr;
  // On success the stream owns the descriptor, so fclose alone closes and deletes the file.
  std::FILE* stream = _fdopen(file, "w+b");
  if (stream == nullptr) close_file(file);
  return stream;
}

const char* empty_file_command() { return "type nul > "; }

bool path_exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool can_update(const char* path, int* system_error) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD reason = GetLastError();
    *system_error =
        reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return false;
  }
  // Tested before the read-only attribute, which a folder can carry too, so that a folder reports
  // EISDIR and not EACCES.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *system_error = EISDIR;
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 || _access(path, 6) != 0) {
    *system_error = EACCES;
    return false;
  }
  return true;
}

bool close_file(File file) { return _close(file) == 0; }

bool file_status(File file, FileStatus* status) {
  const HANDLE handle = handle_of(file);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  // Pipes and consoles succeed with both regular and directory false; the handle's value fills the
  // last field, so it means something only within this process.
  if (type != FILE_TYPE_DISK) {
    // A pipe or a console: no size, no identity of its own.
    *status = FileStatus{false, false, 0, 0, 0, 0, reinterpret_cast<std::uint64_t>(handle)};
    return true;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(handle, &information) == 0) return false;
  const bool directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // FILETIME counts 100 ns steps from 1601.
  const std::uint64_t ticks =
      join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
  status->regular = !directory;
  status->directory = directory;
  status->size = join(information.nFileSizeHigh, information.nFileSizeLow);
  // The subtraction moves the zero point from 1601 to 1970 and the factor turns 100 ns steps into
  // nanoseconds: 10000000 steps past 1970 give 1000000000. Signed arithmetic lets earlier times
  // come out negative.
  status->modified_ns = (static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100;
  // The change time is the system's own; where it cannot be had, the size
  // and the last write time still count.
  FILE_BASIC_INFO basic;
  status->changed_ns = 0;
  if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) != 0) {
    status->changed_ns =
        (static_cast<std::int64_t>(basic.ChangeTime.QuadPart) - 116444736000000000LL) * 100;
  }
  status->device = information.dwVolumeSerialNumber;
  status->file_number = join(information.nFileIndexHigh, information.nFileIndexLow);
  return true;
}

bool path_status(const char* path, FileStatus* status) {
  // No access asked: a file open elsewhere, or a folder, is still looked at.
  const HANDLE handle =
      CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
  if (file < 0) {
    CloseHandle(handle);
    return false;
  }
  const bool known = file_status(file, status);
  _close(file);
  return known;
}

// May return fewer bytes than asked, 0 at the end and -1 on failure. The request is capped because
// _read reports its count as an int.
std::int64_t read_some(File file, void* buffer, std::size_t size) {
  const unsigned wanted = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  return _read(file, buffer, wanted);
}

bool is_folder_separator(char c) { return c == '/' || c == '\\'; }

File file_of(std::FILE* stream) { return _fileno(stream); }

// Returns fewer than size bytes only when the file ends first. The descriptor's position moves
// during the call, so no other thread may use the same descriptor meanwhile.
std::int64_t read_at(File file, std::uint64_t offset, void* buffer, std::size_t size) {
  // The position goes back where it was, for the reader going through.
  const __int64 position = _lseeki64(file, 0, SEEK_CUR);
  if (position < 0 || _lseeki64(file, static_cast<__int64>(offset), SEEK_SET) < 0) return -1;
  std::size_t got = 0;
  bool failed = false;
  while (got < size) {
    // Reads at most 1 GiB at a time: 2.5 GiB goes as 1, 1 and 0.5 GiB.
    const unsigned chunk = size - got > 1u << 30 ? 1u << 30 : static_cast<unsigned>(size - got);
    const int more = _read(file, static_cast<char*>(buffer) + got, chunk);
    // A failed read leaves the loop instead of returning, so that the position is still restored
    // below.
    if (more < 0) failed = true;
    if (more <= 0) break;
    got += static_cast<std::size_t>(more);
  }
  if (_lseeki64(file, position, SEEK_SET) < 0) failed = true;
  return failed ? -1 : static_cast<std::int64_t>(got);
}

bool write_all(File file, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const unsigned wanted = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    const int written = _write(file, next, wanted);
    // A write of zero bytes counts as failure; carrying on would repeat it without progress.
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// On false, some earlier pieces may already be in the file.
bool write_pieces(File file, const Piece* pieces, std::size_t count) {
  // No gathered write: the pieces are copied into one buffer of writes,
  // on the stack, so that two threads writing two files share nothing.
  char buffer[64 * 1024];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Piece& piece = pieces[i];
    // Flushing before a piece that does not fit keeps the order. After 40000 buffered bytes 25536
    // remain, so a piece of 30000 first sends the 40000 out and then starts the buffer afresh.
    if (piece.length > sizeof buffer - used) {
      if (!write_all(file, buffer, used)) return false;
      used = 0;
    }
    // The buffer is empty by now, so an oversized piece can go straight to the file; one of
    // exactly 65536 bytes is still copied.
    if (piece.length > sizeof buffer) {
      if (!write_all(file, piece.bytes, piece.length)) return false;
    } else {
      std::memcpy(buffer + used, piece.bytes, piece.length);
      used += piece.length;
    }
  }
  return write_all(file, buffer, used);
}

bool seek_to(File file, std::uint64_t offset) {
  const __int64 target = static_cast<__int64>(offset);
  return _lseeki64(file, target, SEEK_SET) == target;
}

// Pipes and consoles give -1 up front, as _lseeki64 has no dependable result for them.
std::int64_t position_of(File file) {
  if (GetFileType(handle_of(file)) != FILE_TYPE_DISK) return -1;
  return _lseeki64(file, 0, SEEK_CUR);
}

bool lock_exclusive(File file) { return set_lock(handle_of(file), Lock::kExclusive); }

bool lock_shared(File file) { return set_lock(handle_of(file), Lock::kShared); }

void ignore_file_size_signal() {}

// Fills missing standard descriptors with NUL. Otherwise a file opened later could be given number
// 1 or 2 and receive the program's output or messages, so this belongs before other files are
// opened.
bool open_standard_descriptors() {
  const DWORD kinds[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    const HANDLE handle = GetStdHandle(kinds[descriptor]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const int opened = _open("NUL", _O_RDWR | _O_BINARY);
    if (opened < 0) return false;
    if (opened != descriptor) {
      // _dup2 also makes the descriptor the process's standard handle.
      const bool moved = _dup2(opened, descriptor) == 0;
      _close(opened);
      if (!moved) return false;
    }
  }
  return true;
}

// In text mode the runtime would write each "\n" as "\r\n" and alter bytes on reading as well.
void set_binary_mode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace platform
