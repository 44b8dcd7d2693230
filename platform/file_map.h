// Mapping a whole file into memory, read-only: the one part of the table
// file loader that differs between systems. Compiled into the reader
// library, so it needs nothing but the system's own interfaces.

#ifndef TEXTBALE_PLATFORM_FILE_MAP_H_
#define TEXTBALE_PLATFORM_FILE_MAP_H_

#include <cstddef>
#include <cstdint>

namespace platform {

// A file opened to be mapped or read whole.
struct MappedFile {
  const unsigned char* bytes;  // the mapped bytes, or nullptr
  std::uint64_t size;          // the file's real size, from the system
  bool regular;                // a regular file, whose size is known
  void* handle;                // the system's hold on the file while it is open
  void* view;                  // the system's hold on the mapping, or nullptr
};

// Opens path for reading, takes a shared lock on it, waiting while a
// writer holds it (a build of the table), and then finds its size.
// Returns false, with *system_error set to an errno value, when it cannot
// be opened or is a directory. A file system that cannot lock still gets
// its file opened.
bool open_mapped_file(const char* path, MappedFile* file, int* system_error);

// What *system_error holds when map_regular_file finds no regular file.
inline constexpr int kNotRegularFile = -1;

// Maps the regular file at path whole and read-only, as a program that
// opens many files at its start wants it: in as few calls to the system as
// it can, without waiting for a lock on POSIX systems (a table being built
// has a header that every reader refuses), and with the file closed again,
// so that the mapping alone holds it (file->handle is nullptr). A FIFO, a
// device or a folder is refused without waiting for a writer or reading a
// byte, with *system_error kNotRegularFile (EISDIR for a folder); an empty
// file, which cannot be mapped, gives no bytes.
bool map_regular_file(const char* path, MappedFile* file, int* system_error);

// Releases the lock that open_mapped_file took; the file stays open and
// mapped.
void unlock_mapped_file(MappedFile* file);

// Maps the first file->size bytes read-only into file->bytes. Returns false
// when the system cannot map the file; it may still be read.
bool map_whole_file(MappedFile* file);

// Reads up to size bytes from the file's current position into bytes.
// Returns the bytes read, 0 at the end and -1 when reading fails.
std::int64_t read_mapped_file(MappedFile* file, unsigned char* bytes, std::size_t size);

// Unmaps and closes what open_mapped_file and map_whole_file hold.
void close_mapped_file(MappedFile* file);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_FILE_MAP_H_
