// Test support: gettext's catalogs as their tools write them, read
// independently of the tools under test, and the strings glibc looks up.

#include "test_support/gettext_catalogs.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <iterator>

#include "textbale/plural_rule.h"

namespace test_support {

namespace {

// The <inttypes.h> macros a catalog's strings may name (%<PRIu64>), which
// glibc expands as it loads the .mo, from this system's own header.
#define TEXTBALE_PRI_OF(size)                                           \
  {"<PRId" #size ">", PRId##size}, {"<PRIi" #size ">", PRIi##size},     \
      {"<PRIo" #size ">", PRIo##size}, {"<PRIu" #size ">", PRIu##size}, \
      {"<PRIx" #size ">", PRIx##size}, {                                \
    "<PRIX" #size ">", PRIX##size                                       \
  }
constexpr struct {
  const char* segment;
  const char* expansion;
} kMacros[] = {
    TEXTBALE_PRI_OF(8),       TEXTBALE_PRI_OF(16),      TEXTBALE_PRI_OF(32),
    TEXTBALE_PRI_OF(64),      TEXTBALE_PRI_OF(LEAST8),  TEXTBALE_PRI_OF(LEAST16),
    TEXTBALE_PRI_OF(LEAST32), TEXTBALE_PRI_OF(LEAST64), TEXTBALE_PRI_OF(FAST8),
    TEXTBALE_PRI_OF(FAST16),  TEXTBALE_PRI_OF(FAST32),  TEXTBALE_PRI_OF(FAST64),
    TEXTBALE_PRI_OF(MAX),     TEXTBALE_PRI_OF(PTR),
};
#undef TEXTBALE_PRI_OF

}  // namespace

// The text of a PO string in its quotes, as msgunfmt and the names file
// write it: C's escapes and up to three octal digits.
std::string unescaped(std::string_view quoted) {
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      text += quoted[i];
      continue;
    }
    const char c = quoted[++i];
    constexpr std::string_view kSimple = "ntrabfv\\\"";
    constexpr std::string_view kMeaning = "\n\t\r\a\b\f\v\\\"";
    if (kSimple.find(c) != std::string_view::npos) {
      text += kMeaning[kSimple.find(c)];
    } else if (c >= '0' && c <= '7') {
      int value = 0;
      for (int n = 0; n < 3 && quoted[i] >= '0' && quoted[i] <= '7'; ++n, ++i) {
        value = value * 8 + (quoted[i] - '0');
      }
      --i;
      text += static_cast<char>(value);
    } else {
      ADD_FAILURE() << "an escape this reading does not know: " << c;
    }
  }
  return text;
}

// The entries of a PO file that msgunfmt wrote, the header first: blocks of
// keywords between blank lines, each string on its keyword's line and the
// lines below it.
std::vector<PoEntry> entries_of(const std::string& file) {
  std::vector<PoEntry> entries;
  PoEntry entry;
  std::string ignored;
  std::string* target = &ignored;
  bool any = false;
  std::size_t start = 0;
  while (start <= file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    const std::string_view line = std::string_view(file).substr(start, end - start);
    start = end + 1;
    if (line.empty()) {
      if (any) entries.push_back(entry);
      entry = PoEntry{};
      target = &ignored;
      any = false;
      continue;
    }
    const std::size_t quote = line.find('"');
    if (line[0] == '#' || quote == std::string_view::npos) continue;
    std::string_view keyword = line.substr(0, quote);
    while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
    if (keyword == "msgctxt") {
      entry.has_context = true;
      target = &entry.context;
    } else if (keyword == "msgid") {
      target = &entry.id;
    } else if (keyword == "msgid_plural") {
      entry.plural = true;
      target = &entry.plural_id;
    } else if (keyword.substr(0, 6) == "msgstr") {
      entry.forms.emplace_back();
      target = &entry.forms.back();
    } else if (!keyword.empty()) {
      target = &ignored;
    }
    any = true;
    *target += unescaped(line.substr(quote));
  }
  if (any) entries.push_back(entry);
  return entries;
}

// A header field's value, up to its line's end; "" where it has none.
std::string header_field(const std::string& header, const std::string& field) {
  const std::size_t at = header.find(field);
  if (at == std::string::npos) return "";
  const std::size_t end = header.find('\n', at);
  return header.substr(at + field.size(), end == std::string::npos ? end : end - at - field.size());
}

// The rule of a header's Plural-Forms as gettext reads it, written again
// as "nplurals=N; plural=EXPR;": the first nplurals= and its number after
// any blanks, whatever follows ignored, and the first plural=, its
// expression ending at its ; or the value's end, what follows left out (a
// second ;, an escape written out as text); "" where it gives neither.
std::string rule_as_gettext_reads(const std::string& header) {
  const std::string value = header_field(header, "Plural-Forms:");
  const std::size_t nplurals = value.find("nplurals=");
  std::size_t plural = value.find("plural=");
  while (plural != std::string::npos && plural > 0 && value[plural - 1] == 'n') {
    plural = value.find("plural=", plural + 1);
  }
  if (nplurals == std::string::npos || plural == std::string::npos) return "";
  std::size_t digits = value.find_first_not_of(" \t", nplurals + 9);
  std::string count;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') {
    count += value[digits++];
  }
  const std::size_t end = std::min(value.find(';', plural), value.size());
  return "nplurals=" + count + "; plural=" + value.substr(plural + 7, end - plural - 7) + ";";
}

// The names of a names file of gettext contexts, read as the file says:
// every line that is neither blank nor a comment names the next string, a
// [plural] the next six, each context a PO string or - for none.
std::vector<NamedString> names_of(const std::string& file) {
  std::vector<NamedString> names;
  std::int32_t index = 0;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    std::string_view line = std::string_view(file).substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);
    const std::size_t blank = std::min(line.find(' '), line.size());
    const std::string_view name = line.substr(0, blank);
    NamedString named{index, false, false, false, ""};
    named.plural = name.ends_with("[plural]");
    named.rule = name.ends_with("[plural-rule]");
    std::string_view rest = line.substr(blank);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (!rest.empty() && rest[0] == '"') {
      std::size_t close = 1;
      while (close < rest.size() && rest[close] != '"') close += rest[close] == '\\' ? 2 : 1;
      named.has_context = true;
      named.context = unescaped(rest.substr(0, close + 1));
    }
    names.push_back(named);
    index += named.plural ? static_cast<std::int32_t>(string_table::kPluralSlots) : 1;
  }
  return names;
}

// Whether a string of a catalog names a macro of <inttypes.h>.
bool names_macros(const std::string& text) {
  return text.find("%<") != std::string::npos &&
         std::any_of(std::begin(kMacros), std::end(kMacros), [&text](const auto& macro) {
           return text.find(macro.segment) != std::string::npos;
         });
}

// A string with each macro of <inttypes.h> it names expanded, as glibc
// expands it.
std::string expanded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool found = false;
    if (text[i] == '<') {
      for (const auto& macro : kMacros) {
        if (text.substr(i).starts_with(macro.segment)) {
          out += macro.expansion;
          i += std::strlen(macro.segment);
          found = true;
          break;
        }
      }
    }
    if (!found) out += text[i++];
  }
  return out;
}

// A key in the .mo's own charset, in which glibc looks it up; "" with
// *failed set where it does not convert.
std::string in_charset(const std::string& utf8, const std::string& charset, bool* failed) {
  *failed = false;
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || charset.empty() || strcasecmp(charset.c_str(), "UTF-8") == 0) return utf8;
  const iconv_t converter = iconv_open(charset.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    *failed = true;
    return "";
  }
  std::string in = utf8;
  std::string out(4 * utf8.size() + 16, '\0');
  char* from = in.data();
  std::size_t from_left = in.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  *failed = iconv(converter, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1);
  iconv_close(converter);
  out.resize(out.size() - to_left);
  return out;
}

// A string as a failure shows it, on one line in C's escapes, so that a
// message of many lines stays readable beside the other.
std::string shown(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    constexpr std::string_view kControls = "\n\t\r\\\"";
    constexpr std::string_view kLetters = "ntr\\\"";
    const std::size_t at = kControls.find(c);
    if (at != std::string_view::npos) {
      out += '\\';
      out += kLetters[at];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace test_support
