/*
 * Readies strings for a PO file and tells where a translation does not fit its original. A string
 * goes through in_utf8 before check_carried, since the latter judges its bytes as UTF-8. Both
 * report a fault themselves, put the result into *status and return false, whereas doubt only
 * returns a reason and leaves its caller to act on it. The remaining functions read a source's
 * bytes a second time, or copy a string into storage of the caller's.
 */
#include "po/entry_writing.h"

#include <cstdio>
#include <cstring>

#include "text/printf_format.h"
#include "text/printf_writes.h"
#include "text/utf8.h"

namespace po {

using source::Line;

// After a conversion *string points into buffer, so buffer must hold 4 * kMaxString bytes and stay
// untouched while the string is in use. Without a charset the string keeps its own bytes and
// buffer is not written. *status is set only on failure.
bool in_utf8(const Request& request, WriteWork* work, const char* path, long line, Line* string,
             unsigned char* buffer, int* status) {
  if (request.charset == nullptr) return true;
  std::size_t written = 0;
  if (!platform::code_page_to_utf8(&work->code_page,
                                   reinterpret_cast<const unsigned char*>(string->bytes),
                                   string->length, buffer, 4 * kMaxString, &written)) {
    char what[160];
    std::snprintf(what, sizeof what, "the string does not convert from %s to UTF-8",
                  request.charset);
    *status = report(path, line, what);
    return false;
  }
  *string = Line{reinterpret_cast<char*>(buffer), written};
  return true;
}

bool check_carried(const char* path, long line, Line string, int* status) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(string.bytes);
  if (!po_can_carry(bytes, string.length)) {
    *status = report(path, line,
                     "the string holds the byte 0x04, which gettext takes for a context's end "
                     "and no PO file can carry");
    return false;
  }
  // An offset equal to the length means that no byte is invalid, so an empty string passes.
  if (text::first_invalid_utf8(bytes, string.length) < string.length) {
    *status = report(path, line,
                     "the string is not valid UTF-8, which PO files are; give --charset with the "
                     "source's code page");
    return false;
  }
  return true;
}

namespace {

bool ends_in_lf(Line string) {
  return string.length > 0 && string.bytes[string.length - 1] == '\n';
}

}  // namespace

// Returns the first reason found, or nullptr for none. The %n check runs even where c_format is
// false.
const char* doubt(Line original, Line translation, bool c_format, bool strict) {
  // Whatever the original is: a program may pass any string to printf.
  // In a time format, strftime's %n is a line break.
  text::PrintfWrite added;
  if (text::adds_printf_write(original.bytes, original.length, translation.bytes,
                              translation.length, &added)) {
    return "it holds a %n conversion that the original lacks, through which printf writes to "
           "memory";
  }
  // "Open\n" against "Offen" is told here; an empty string counts as having no LF at its end.
  if (ends_in_lf(original) != ends_in_lf(translation)) {
    return "one of the string and the original ends in an LF, the other not";
  }
  // An LF ends a source line's string, so a string that begins with one is
  // that LF alone; msgfmt wants both or neither to begin so.
  if ((original.length > 0 && original.bytes[0] == '\n') !=
      (translation.length > 0 && translation.bytes[0] == '\n')) {
    return "one of the string and the original begins with an LF, the other not";
  }
  if (c_format) {
    text::Directives ours;
    text::Directives theirs;
    text::find_directives(translation.bytes, translation.length, &ours);
    text::find_directives(original.bytes, original.length, &theirs);
    if (ours.fault == text::FormatFault::kUnfinished) return "it ends inside a printf conversion";
    if (ours.fault != text::FormatFault::kNone) {
      return "it holds a printf directive that msgfmt refuses";
    }
    // Strict wants the same arguments on both sides; otherwise the translation's need only lie
    // within the original's.
    if (strict ? !text::same_arguments(ours, theirs) : !text::arguments_within(ours, theirs)) {
      return "its printf conversions differ from the original's";
    }
  }
  return nullptr;
}

// A short read counts as failure, so true means that all length bytes were filled.
bool read_again(const SourceFile& file, std::uint64_t offset, std::size_t length,
                unsigned char* bytes) {
  return platform::read_at(reread_file(file), offset, bytes, length) ==
         static_cast<std::int64_t>(length);
}

// Starts reader over on the file and takes it through the head; the details of a failure are
// dropped.
bool read_from_start(const SourceFile& file, source::Reader* reader, source::Head* head) {
  const platform::File again = platform::reread_input(&file.input);
  if (again == platform::kNoFile) return false;
  source::start_rereading(reader, again);
  source::Failure failure{source::Fault::kNone, 0, 0};
  return source::read_head(reader, head, &failure);
}

// The result points into bytes, which must have room for the string and outlive it. No NUL is
// added, and an empty string skips memcpy, which may not be given a null pointer even for no
// bytes.
Line kept(Line string, unsigned char* bytes) {
  if (string.length > 0) std::memcpy(bytes, string.bytes, string.length);
  return Line{reinterpret_cast<char*>(bytes), string.length};
}

}  // namespace po
