/*
 * Compares the target's file status with the source's, then with the copy's if there is one; a
 * status that cannot be read counts as no match.
 */
#include "source/target_check.h"

namespace source {

bool target_is_source(const platform::FileStatus& source, platform::File copy,
                      platform::File target) {
  platform::FileStatus target_status;
  if (!platform::file_status(target, &target_status)) return false;
  if (platform::same_file(source, target_status)) return true;
  platform::FileStatus copy_status;
  return copy != platform::kNoFile && platform::file_status(copy, &copy_status) &&
         platform::same_file(copy_status, target_status);
}

}  // namespace source
