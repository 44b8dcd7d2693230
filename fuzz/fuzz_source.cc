// libFuzzer target: the source reader and the build driver's passes on an
// arbitrary string source file, plain or in escapes. A source either stops
// with a fault in the check pass, or gives a table whose every string is
// the one its line holds.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "textbale/string_table.h"
#include "tool/build.h"

namespace {

// Unlike assert(), this still checks in a build with NDEBUG, and libFuzzer reports the abort
// together with the input that caused it.
void require(bool condition) {
  if (!condition) std::abort();
}

// Seeks to the start first and leaves the file's position at the end, so a caller that reads the
// file again must seek once more.
std::vector<unsigned char> contents(platform::File file) {
  std::vector<unsigned char> bytes;
  unsigned char chunk[4096];
  require(platform::seek_to(file, 0));
  for (std::int64_t got; (got = platform::read_some(file, chunk, sizeof chunk)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// The value starts at base, so a character that is no digit fails the same final test as a digit
// too large: '8' in base 8 gives 8, and 'f' gives 15, both -1.
int digit(unsigned char c, int base) {
  int value = base;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The string of the line from begin to next (behind its LF), as a model of
// the two readings: cut at the first CR or NUL, or its escapes undone.
std::vector<unsigned char> expected_string(const std::uint8_t* data, std::size_t begin,
                                           std::size_t next, bool escaped) {
  std::vector<unsigned char> string;
  std::size_t end = next;
  // A plain string keeps its LF: "ab\n" gives three bytes, while "ab\r\n" is cut at the CR and
  // gives two.
  if (!escaped) {
    while (begin < end && data[begin] != '\r' && data[begin] != 0) string.push_back(data[begin++]);
    return string;
  }
  // The LF goes first, as only then is the CR of a CRLF the last byte.
  if (end > begin && data[end - 1] == '\n') --end;
  if (end > begin && data[end - 1] == '\r') --end;
  // Pairs of an escape's letter and the byte it stands for, letters at even positions.
  const char* simple = "n\nt\tr\r\"\"\\\\a\ab\bf\fv\v";
  for (std::size_t i = begin; i < end;) {
    if (data[i] != '\\') {
      string.push_back(data[i++]);
      continue;
    }
    // Only sources that check_strings accepted come here, so malformed escapes are not told apart:
    // a letter that is neither named nor octal is read as the start of a hex escape.
    const unsigned char letter = data[i + 1];
    i += 2;
    const char* named = std::strchr(simple, letter);
    // strchr also finds the terminating NUL, at the even position 18, hence the test of letter;
    // the parity test keeps a raw control byte from matching the second half of a pair.
    if (letter != 0 && named != nullptr && (named - simple) % 2 == 0) {
      string.push_back(static_cast<unsigned char>(named[1]));
    } else if (digit(letter, 8) >= 0) {
      // Up to three octal digits: \101 gives 1, 8, then 65. \777 gives 511, which the mask cuts to
      // 255.
      int value = digit(letter, 8);
      for (int n = 0; n < 2 && i < end && digit(data[i], 8) >= 0; ++n)
        value = value * 8 + digit(data[i++], 8);
      string.push_back(static_cast<unsigned char>(value & 0xFF));
    } else {
      int value = 0;
      for (int n = 0; n < 2 && i < end && digit(data[i], 16) >= 0; ++n)
        value = value * 16 + digit(data[i++], 16);
      string.push_back(static_cast<unsigned char>(value));
    }
  }
  return string;
}

// Checks the table against the source's string lines.
void check_table(const std::vector<unsigned char>& table, const std::uint8_t* data,
                 std::size_t size, std::size_t position, std::int32_t count, bool escaped) {
  // Must come before load_header, which reads the header from these bytes.
  require(table.size() >= string_table::kHeaderSize);
  const string_table::Header header = string_table::load_header(table.data());
  require(header.string_count == count);
  require(string_table::kBlockOffset + header.block_size == table.size());
  const unsigned char* block = table.data() + string_table::kBlockOffset;
  // The block starts with one entry per string, and the strings follow without gaps, so the first
  // one lies right behind the last entry.
  std::uint32_t expected_offset =
      static_cast<std::uint32_t>(string_table::kEntrySize) * static_cast<std::uint32_t>(count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::size_t end = position;
    while (end < size && data[end] != '\n') ++end;
    // The last line may lack its LF and then ends with the source.
    const std::size_t next = end < size ? end + 1 : size;
    require(next - position <= (escaped ? source::kMaxEscapedLineBytes : source::kMaxLineBytes));
    const std::vector<unsigned char> string = expected_string(data, position, next, escaped);
    require(string.size() <= source::kMaxStringBytes + (escaped ? 0 : 2));
    const std::uint32_t offset =
        string_table::load_u32(block + string_table::kEntrySize * static_cast<std::size_t>(i));
    require(offset == expected_offset);
    // An empty vector's data() may be null, which memcmp must not be given.
    require(string.empty() || std::memcmp(block + offset, string.data(), string.size()) == 0);
    require(block[offset + string.size()] == 0);
    expected_offset += static_cast<std::uint32_t>(string.size() + 1);
    position = next;
  }
  // The last string's NUL ends the block. With no strings the offset stays 0, and only the size
  // check above ties block_size to the table.
  require(expected_offset == (count == 0 ? 0 : header.block_size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tool::Build build;
  const platform::File source = platform::open_temporary();
  require(source != platform::kNoFile);
  require(platform::write_all(source, data, size));
  // Writing left the position at the end.
  require(platform::seek_to(source, 0));

  // The check pass copies what it reads, as it does for a pipe, and the
  // build pass reads the copy.
  const platform::File copy = platform::open_temporary();
  require(copy != platform::kNoFile);
  tool::Failure head_failure{tool::Fault::kNone, 0, 0};
  platform::Input input{source, copy, 0, 0, source::kMaxSourceReadBytes};
  source::start_reading(&build.reader, &input);
  if (!source::read_head(&build.reader, &build.head, &head_failure)) {
    // The head takes the first two lines, so its faults can lie only there.
    require(head_failure.line == 1 || head_failure.line == 2);
    // libFuzzer calls this function many times in one process, so each return closes its files, or
    // descriptors would run out.
    platform::close_file(copy);
    platform::close_file(source);
    return 0;
  }
  const std::size_t name_length = std::strlen(build.head.target_name);
  require(name_length >= 1 && name_length <= source::kMaxTargetNameLength);
  for (std::size_t i = 0; i < name_length; ++i) {
    require(!source::is_white_space(build.head.target_name[i]));
  }
  require(build.head.string_count >= 0 && build.head.string_count <= string_table::kMaxStringCount);
  // Taken before check_strings reads on: the offset of the first string, where the build pass and
  // check_table both start.
  const std::size_t strings_position = static_cast<std::size_t>(build.reader.consumed);

  tool::Failure check_failure{tool::Fault::kNone, 0, 0};
  if (tool::check_strings(&build, &check_failure)) {
    // What was copied is the source, as far as it was read.
    const std::vector<unsigned char> copied = contents(copy);
    // The copy may be shorter than the source, since bytes behind the last string need not be
    // read.
    require(copied.size() >= strings_position && copied.size() <= size);
    require(std::memcmp(copied.data(), data, copied.size()) == 0);

    const platform::File target = platform::open_temporary();
    require(target != platform::kNoFile);
    // contents() moved the position of copy.
    require(platform::seek_to(copy, strings_position));
    source::start_rereading(&build.reader, copy);
    // This pass starts behind the head and does not read it again, so the reader is told here what
    // the head said about escapes.
    if (build.head.escaped) source::allow_escaped_lines(&build.reader);
    // The lengths are handed over before the build pass reads any string, so check_strings has to
    // run first.
    require(string_table::begin_table(&build.writer, target, build.head.string_count,
                                      build.string_lengths));
    tool::Failure build_failure{tool::Fault::kNone, 0, 0};
    // An unchanged source builds.
    require(tool::write_strings(&build, &build_failure));
    require(string_table::finish_table(&build.writer));
    check_table(contents(target), data, size, strings_position, build.head.string_count,
                build.head.escaped);
    platform::close_file(target);
  } else {
    const tool::Fault fault = check_failure.fault;
    // Two faults can occur in either reading, the other four only with escapes; in a plain line a
    // CR or NUL cuts the string instead.
    require(fault == tool::Fault::kFileEndsEarly || fault == tool::Fault::kLineTooLong ||
            (build.head.escaped &&
             (fault == tool::Fault::kUnknownEscape || fault == tool::Fault::kNulInString ||
              fault == tool::Fault::kBreakInString || fault == tool::Fault::kStringTooLong)));
    require(check_failure.line >= 3 && check_failure.line < 3 + build.head.string_count);
  }
  platform::close_file(copy);
  platform::close_file(source);
  return 0;
}
