// What a PO file's header says of the file's strings: its fields, the
// charset its Content-Type names, whether that is UTF-8 (or a part of
// it), and what the charset asks of the bytes of every string as they are
// read.

#ifndef TEXTBALE_PO_FILE_PO_HEADER_H_
#define TEXTBALE_PO_FILE_PO_HEADER_H_

#include <cstddef>

#include "po_file/po_read.h"

namespace po {

// The value of a header's field name ("Plural-Forms", "Language"): the
// text behind "name:" on a line of its own, blanks around it taken off,
// length bytes at *value. False where no line gives the field.
bool header_field(const PoString& header, const char* name, const char** value,
                  std::size_t* length);

// The charset a header's Content-Type names, or "" when it names none.
void header_charset(const PoString& header, char* charset, std::size_t size);

// Whether a charset's strings are UTF-8 as they stand: UTF-8, ASCII, none
// named, or gettext's placeholder CHARSET.
bool is_utf8_name(const char* charset);

// What a charset asks of the bytes of every string.
TextCheck text_check(const char* charset);

}  // namespace po

#endif  // TEXTBALE_PO_FILE_PO_HEADER_H_
