// Advisory locks on a whole file, one implementation for each system: the
// table writer holds one while it writes, and every loader and reader waits
// for it. It takes the system's own handle, so that the loader, which keeps
// a handle of its own, and the programs, which keep descriptors, share it.

#ifndef TEXTBALE_PLATFORM_LOCK_H_
#define TEXTBALE_PLATFORM_LOCK_H_

namespace platform {

#if defined(_WIN32)
using NativeFile = void*;  // a HANDLE
#else
using NativeFile = int;  // a descriptor
#endif

enum class Lock {
  kShared,     // for a reader: many at once
  kExclusive,  // for a writer: alone
  kNone,       // none: what was held goes
};

// Sets the lock on the whole of file, waiting while another process holds
// one that conflicts; a lock goes at the latest when the file is closed.
// Returns false when the file system cannot lock.
bool set_lock(NativeFile file, Lock lock);

}  // namespace platform

#endif  // TEXTBALE_PLATFORM_LOCK_H_
