// A 64-bit hash of a string given in pieces, the same in any split: for
// the programs that tell strings apart by a hash in fixed memory (repeated
// strings, keys of PO entries). It is SipHash, keyed: a program takes a
// key from the system's random source at each run, so that no one who
// writes its input can aim texts at one value and make every search walk
// them all. Texts are still compared byte for byte where their hashes
// agree, so no output depends on the key.

#ifndef TEXTBALE_TEXT_STRING_HASH_H_
#define TEXTBALE_TEXT_STRING_HASH_H_

#include <cstddef>
#include <cstdint>

namespace text {

// The hash's secret: 128 bits.
struct HashKey {
  std::uint64_t k0;  // the key's first half
  std::uint64_t k1;  // its second half
};

// A key anyone knows, for hashes that only mark strings to be compared in
// order and never fill an index that texts could crowd.
inline constexpr HashKey kPublicHashKey = {0x0706050403020100ull, 0x0F0E0D0C0B0A0908ull};

struct StringHash {
  std::uint64_t v[4];          // SipHash's state
  unsigned char partial[8];    // bytes of a word not yet complete
  std::size_t partial_length;  // how many
  std::uint64_t length;        // bytes so far
};

// SipHash-1-3 under key, as the programs use it.
void start_hash(StringHash* hash, const HashKey& key);
void add_to_hash(StringHash* hash, const unsigned char* bytes, std::size_t length);
std::uint64_t finish_hash(StringHash* hash);

// SipHash-2-4, the reference's rounds, of length bytes under key: the same
// rounds with their published values to test them by.
std::uint64_t siphash_2_4(const HashKey& key, const unsigned char* bytes, std::size_t length);

}  // namespace text

#endif  // TEXTBALE_TEXT_STRING_HASH_H_
