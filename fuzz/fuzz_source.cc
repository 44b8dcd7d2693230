// libFuzzer target: the source reader and the build driver's passes on an
// arbitrary string source file. A source either stops with a fault in the
// check pass, or gives a table whose every string is the one its line holds.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "textbale/string_table.h"
#include "tool/build.h"

namespace {

// abort() makes libFuzzer keep the input as a crash, and unlike assert it works with NDEBUG too.
void require(bool condition) {
  if (!condition) std::abort();
}

// Reads the file from its start whatever its position was, and leaves it after the last byte read,
// so a caller that reads on must seek first.
std::vector<unsigned char> contents(platform::File file) {
  std::vector<unsigned char> bytes;
  unsigned char chunk[4096];
  require(platform::seek_to(file, 0));
  for (std::int64_t got; (got = platform::read_some(file, chunk, sizeof chunk)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// Checks the table against the source's string lines, cut the plain way.
void check_table(const std::vector<unsigned char>& table, const std::uint8_t* data,
                 std::size_t size, std::size_t position, std::int32_t count) {
  require(table.size() >= string_table::kHeaderSize);
  const string_table::Header header = string_table::load_header(table.data());
  require(header.string_count == count);
  require(string_table::kBlockOffset + header.block_size == table.size());
  const unsigned char* block = table.data() + string_table::kBlockOffset;
  // Offsets count from the block's start, where the entries stand, so the first string lies right
  // after count of them.
  std::uint32_t expected_offset =
      static_cast<std::uint32_t>(string_table::kEntrySize) * static_cast<std::uint32_t>(count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::size_t end = position;
    while (end < size && data[end] != '\n') ++end;
    // The last line may lack its newline; next is then the end of the input.
    const std::size_t next = end < size ? end + 1 : size;
    require(next - position <= source::kMaxLineBytes);
    std::size_t length = 0;
    // The string stops before the first CR or NUL; with neither, the newline belongs to it:
    // "ab\r\n" gives two bytes, "ab\n" three.
    while (position + length < next && data[position + length] != '\r' &&
           data[position + length] != 0) {
      ++length;
    }
    const std::uint32_t offset =
        string_table::load_u32(block + string_table::kEntrySize * static_cast<std::size_t>(i));
    require(offset == expected_offset);
    require(std::memcmp(block + offset, data + position, length) == 0);
    require(block[offset + length] == 0);
    // One more for the NUL; strings lie without gaps, so a string of 2 bytes at 40 puts the next
    // at 43.
    expected_offset += static_cast<std::uint32_t>(length + 1);
    position = next;
  }
  // The last string's NUL ends the block. For a count of 0 this holds by itself, and only the size
  // check above bears on block_size.
  require(expected_offset == (count == 0 ? 0 : header.block_size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept from run to run, so each input meets what the last one left in it.
  static tool::Build build;
  const platform::File source = platform::open_temporary();
  require(source != platform::kNoFile);
  require(platform::write_all(source, data, size));
  require(platform::seek_to(source, 0));

  // The check pass copies what it reads, as it does for a pipe, and the
  // build pass reads the copy.
  const platform::File copy = platform::open_temporary();
  require(copy != platform::kNoFile);
  tool::Failure head_failure{tool::Fault::kNone, 0, 0};
  platform::Input input{source, copy, 0, 0, source::kMaxSourceReadBytes};
  source::start_reading(&build.reader, &input);
  if (!source::read_head(&build.reader, &build.head, &head_failure)) {
    require(head_failure.line == 1 || head_failure.line == 2);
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
  // Taken before check_strings reads on: the reread and check_table both start from here.
  const std::size_t strings_position = static_cast<std::size_t>(build.reader.consumed);

  tool::Failure check_failure{tool::Fault::kNone, 0, 0};
  if (tool::check_strings(&build, &check_failure)) {
    // What was copied is the source, as far as it was read.
    const std::vector<unsigned char> copied = contents(copy);
    // Bytes after the last string may stay unread, so the copy can be shorter than the input but
    // must be a prefix of it.
    require(copied.size() >= strings_position && copied.size() <= size);
    require(std::memcmp(copied.data(), data, copied.size()) == 0);

    const platform::File target = platform::open_temporary();
    require(target != platform::kNoFile);
    // contents left the copy at its end, and the build pass needs the strings only, not the head.
    require(platform::seek_to(copy, strings_position));
    source::start_rereading(&build.reader, copy);
    require(string_table::begin_table(&build.writer, target, build.head.string_count,
                                      build.string_lengths));
    tool::Failure build_failure{tool::Fault::kNone, 0, 0};
    // An unchanged source builds.
    require(tool::write_strings(&build, &build_failure));
    require(string_table::finish_table(&build.writer));
    check_table(contents(target), data, size, strings_position, build.head.string_count);
    platform::close_file(target);
  } else {
    require(check_failure.fault == tool::Fault::kFileEndsEarly ||
            check_failure.fault == tool::Fault::kLineTooLong);
    // With 5 strings the lines are 3 to 7; with none, no failure can pass.
    require(check_failure.line >= 3 && check_failure.line < 3 + build.head.string_count);
  }
  platform::close_file(copy);
  platform::close_file(source);
  return 0;
}
