// The check that a table file is not the string source file it is built
// from, for textbale and its lint alike.

#ifndef TEXTBALE_SOURCE_TARGET_CHECK_H_
#define TEXTBALE_SOURCE_TARGET_CHECK_H_

#include "platform/file.h"

namespace source {

// Whether the open table file target is the source whose status is source,
// by any name, link or descriptor, or the copy (kNoFile for none) that a
// source which cannot be read twice is read again from. The open files are
// compared, so that no renaming in between can slip past.
bool target_is_source(const platform::FileStatus& source, platform::File copy,
                      platform::File target);

}  // namespace source

#endif  // TEXTBALE_SOURCE_TARGET_CHECK_H_
