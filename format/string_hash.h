// A 64-bit hash of a string given in pieces, the same in any split: for
// the programs that tell strings apart by a hash in fixed memory (repeated
// strings, keys of PO entries). Four lanes take 32 bytes at a time.

#ifndef TEXTBALE_FORMAT_STRING_HASH_H_
#define TEXTBALE_FORMAT_STRING_HASH_H_

#include <cstddef>
#include <cstdint>

namespace format {

struct StringHash {
  std::uint64_t lanes[4];      // the blocks of 32 bytes mixed in so far
  unsigned char partial[32];   // bytes of a block not yet complete
  std::size_t partial_length;  // how many
  std::uint64_t length;        // bytes so far
};

void start_hash(StringHash* hash);
void add_to_hash(StringHash* hash, const unsigned char* bytes, std::size_t length);
std::uint64_t finish_hash(StringHash* hash);

}  // namespace format

#endif  // TEXTBALE_FORMAT_STRING_HASH_H_
