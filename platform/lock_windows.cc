// Advisory locks on Windows: LockFileEx on the whole of the file, which
// Windows enforces against other handles' reads and writes as well.

#include <windows.h>

#include "platform/lock.h"

namespace platform {

bool set_lock(NativeFile file, Lock lock) {
  OVERLAPPED whole_file;
  ZeroMemory(&whole_file, sizeof whole_file);
  const HANDLE handle = static_cast<HANDLE>(file);
  if (lock == Lock::kNone) return UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &whole_file) != 0;
  const DWORD flags = lock == Lock::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  return LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &whole_file) != 0;
}

}  // namespace platform
