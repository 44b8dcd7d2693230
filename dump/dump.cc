#include "dump/dump.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "source/source_reader.h"

namespace dump {

namespace {

bool refuse(Refusal* refusal, const char* what) {
  std::snprintf(refusal->what, sizeof refusal->what, "%s", what);
  return false;
}

template <typename Value, typename... Values>
bool refuse(Refusal* refusal, const char* format, Value value, Values... values) {
  std::snprintf(refusal->what, sizeof refusal->what, format, value, values...);
  return false;
}

bool put(std::string_view bytes, std::FILE* out) {
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

// Appends c to text as C would write it inside double quotes; octal
// escapes always take three digits, so the next character cannot join them.
char* escape(unsigned char c, char* text) {
  const char* named = nullptr;
  switch (c) {
    case '"':
      named = "\\\"";
      break;
    case '\\':
      named = "\\\\";
      break;
    case '\a':
      named = "\\a";
      break;
    case '\b':
      named = "\\b";
      break;
    case '\f':
      named = "\\f";
      break;
    case '\n':
      named = "\\n";
      break;
    case '\r':
      named = "\\r";
      break;
    case '\t':
      named = "\\t";
      break;
    case '\v':
      named = "\\v";
      break;
    default:
      break;
  }
  if (named != nullptr) {
    *text++ = named[0];
    *text++ = named[1];
  } else if (c >= 0x20 && c < 0x7F) {
    *text++ = static_cast<char>(c);
  } else {
    *text++ = '\\';
    *text++ = static_cast<char>('0' + (c >> 6));
    *text++ = static_cast<char>('0' + ((c >> 3) & 7));
    *text++ = static_cast<char>('0' + (c & 7));
  }
  return text;
}

}  // namespace

bool check_source(const string_table::Table& table, const char* target_name, Refusal* refusal) {
  const std::size_t name_length = std::strlen(target_name);
  if (name_length == 0) return refuse(refusal, "the target name is empty");
  if (name_length > source::kMaxTargetNameLength) {
    return refuse(refusal, "the target name is longer than %zu characters",
                  source::kMaxTargetNameLength);
  }
  for (std::size_t i = 0; i < name_length; ++i) {
    if (source::is_white_space(target_name[i])) {
      return refuse(refusal, "the target name holds white space, which a source cannot carry");
    }
  }
  if (table.string_count > string_table::kMaxStringCount) {
    return refuse(refusal, "the table holds %ld strings; a source holds at most %ld",
                  static_cast<long>(table.string_count),
                  static_cast<long>(string_table::kMaxStringCount));
  }
  for (std::int32_t i = 0; i < table.string_count; ++i) {
    const std::string_view string = string_table::table_string(table, i);
    const bool ends_in_lf = !string.empty() && string.back() == '\n';
    const std::string_view body = ends_in_lf ? string.substr(0, string.size() - 1) : string;
    if (body.find('\r') != std::string_view::npos) {
      return refuse(refusal, "string %ld holds a CR, which ends a source line's string",
                    static_cast<long>(i));
    }
    if (body.find('\n') != std::string_view::npos) {
      return refuse(refusal, "string %ld holds an LF before its end, which ends a source line",
                    static_cast<long>(i));
    }
    // A source line holds the string and its line end: CR LF, or the LF
    // the string ends in.
    const std::size_t line_length = ends_in_lf ? string.size() : string.size() + 2;
    if (line_length > source::kMaxLineBytes) {
      return refuse(refusal, "string %ld is %zu bytes, too long for a source line of %zu bytes",
                    static_cast<long>(i), string.size(), source::kMaxLineBytes);
    }
  }
  return true;
}

bool write_source(const string_table::Table& table, const char* target_name, std::FILE* out) {
  bool ok = put(target_name, out) && put("\r\n", out);
  ok = ok && std::fprintf(out, "%ld\r\n", static_cast<long>(table.string_count)) > 0;
  for (std::int32_t i = 0; ok && i < table.string_count; ++i) {
    const std::string_view string = string_table::table_string(table, i);
    ok = put(string, out) && (string.ends_with('\n') || put("\r\n", out));
  }
  return ok;
}

bool write_list(const string_table::Table& table, std::FILE* out) {
  // Room for the longest escaped line piece by piece: each byte takes at
  // most four characters.
  char text[4 * 1024 + 8];
  bool ok = true;
  for (std::int32_t i = 0; ok && i < table.string_count; ++i) {
    const std::string_view string = string_table::table_string(table, i);
    ok = std::fprintf(out, "%ld %lu %zu \"", static_cast<long>(i),
                      static_cast<unsigned long>(string_table::table_offset(table, i)),
                      string.size()) > 0;
    for (std::size_t done = 0; ok && done < string.size();) {
      char* end = text;
      for (; done < string.size() && end - text < 4 * 1024; ++done) {
        end = escape(static_cast<unsigned char>(string[done]), end);
      }
      ok = put(std::string_view(text, static_cast<std::size_t>(end - text)), out);
    }
    ok = ok && put("\"\n", out);
  }
  return ok;
}

}  // namespace dump
