// The one interface to what differs between systems: files opened by
// descriptor, read and written without the C library's buffering, their
// identity and times, advisory locks, an unnamed temporary file, and binary
// standard streams. POSIX systems and Windows each implement it in a file
// of their own.

#ifndef TEXTBALE_PLATFORM_FILE_H_
#define TEXTBALE_PLATFORM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

// An open file: a C runtime file descriptor on every system.
using File = int;
inline constexpr File kNoFile = -1;

// What the system knows of an open file.
struct FileStatus {
  bool regular;               // a regular file: it can be read again from any position
  bool directory;             // a directory
  std::uint64_t size;         // bytes in the file, for a regular file
  std::int64_t modified_ns;   // last modification, in nanoseconds since 1970
  std::int64_t changed_ns;    // last change of data or status, which no user can set back
  std::uint64_t device;       // the device or volume that holds the file
  std::uint64_t file_number;  // the file on that device: with device, its identity
};

// Opens an existing file for reading. Returns kNoFile on failure.
File open_for_reading(const char* path);

// Opens an existing file for reading without waiting, as opening a FIFO
// with no writer would: for a look at what the file is. Returns kNoFile on
// failure.
File open_without_waiting(const char* path);

// Opens an existing file for reading and writing, neither creating nor
// truncating it. Returns kNoFile on failure.
File open_for_update(const char* path);

// Opens a new unnamed file for reading and writing, removed by the system
// when it is closed. Returns kNoFile on failure.
File open_temporary();

// The command of the system's usual shell that makes an empty file, the
// file's name to follow: ": > " or "type nul > ".
const char* empty_file_command();

// Whether a file or directory exists at path.
bool path_exists(const char* path);

// Whether path names a file that open_for_update would open: one that
// exists, is no directory, and may be read and written. Fills
// *system_error with the reason (an errno value) when it is not.
bool can_update(const char* path, int* system_error);

// Closes file. Returns false when the system reports that data written to
// it may be lost.
bool close_file(File file);

// Fills status for file. Returns false when the system cannot tell.
bool file_status(File file, FileStatus* status);

// Whether a file kept its size and times between two statuses of it:
// anything written to it in between changes its status-change time.
inline bool same_contents(const FileStatus& before, const FileStatus& after) {
  return before.size == after.size && before.modified_ns == after.modified_ns &&
         before.changed_ns == after.changed_ns;
}

// Whether two statuses are of one and the same file.
inline bool same_file(const FileStatus& a, const FileStatus& b) {
  return a.device == b.device && a.file_number == b.file_number;
}

// Fills status for the file at path, through symbolic links, without
// opening it (a FIFO is not waited for). Returns false when there is none
// or the system cannot tell.
bool path_status(const char* path, FileStatus* status);

// Reads up to size bytes. Returns the bytes read, 0 at the end of the file
// and -1 when reading fails.
std::int64_t read_some(File file, void* buffer, std::size_t size);

// Whether c separates folders in a path: '/', and on Windows '\\' too.
bool is_folder_separator(char c);

// The file beneath a stream.
File file_of(std::FILE* stream);

// Reads up to size bytes from offset, as many as the file holds there,
// without moving the file's position, so that a reader going through the
// file front to back is not disturbed. Returns the bytes read, or -1.
std::int64_t read_at(File file, std::uint64_t offset, void* buffer, std::size_t size);

// Writes all size bytes. Returns false when writing fails.
bool write_all(File file, const void* bytes, std::size_t size);

// One stretch of bytes in a gathered write.
struct Piece {
  const void* bytes;   // first byte
  std::size_t length;  // bytes in the stretch
};

// The most pieces write_pieces takes at once.
inline constexpr std::size_t kMaxPieces = 1024;

// Writes count pieces, at most kMaxPieces, one after the other in a single
// gathered write where the system has one. Returns false when writing fails.
bool write_pieces(File file, const Piece* pieces, std::size_t count);

// Moves file's position to offset bytes from its start. Returns false when
// the file cannot be positioned.
bool seek_to(File file, std::uint64_t offset);

// The position of file, or -1 when it has none (a pipe).
std::int64_t position_of(File file);

// Takes an advisory lock on the whole of file, waiting while another
// process holds one that conflicts: exclusive for a writer, shared for a
// reader. The lock goes when the file is closed. Returns false when the
// file system cannot lock.
bool lock_exclusive(File file);
bool lock_shared(File file);

// Ignores SIGXFSZ, so that a write past the process's file size limit
// fails with an error, which is reported, instead of ending the process.
void ignore_file_size_signal();

// Opens the null device on each of the standard descriptors 0, 1 and 2
// that is closed. Called first in main, before any file is opened: a file
// opened while one of them is closed would take its number, and what the
// program writes to that stream would go into the file. Returns false when
// a closed one cannot be opened.
bool open_standard_descriptors();

// Puts stream, one of the standard streams, into binary mode before its
// first read or write, so that every system passes CR and LF unchanged.
void set_binary_mode(std::FILE* stream);

// Opens a new unnamed file as a stream for reading and writing, removed
// when it is closed. Returns nullptr on failure.
std::FILE* open_temporary_stream();

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_FILE_H_
