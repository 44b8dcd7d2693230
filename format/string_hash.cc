/*
 * Mixes bytes into four 64-bit lanes, a block of 32 at a time, and folds the lanes into one value
 * at the end. start_hash must come first; add_to_hash may then follow any number of times, holding
 * back in partial what does not fill a block, so that the split into pieces leaves no trace in the
 * result.
 */
#include "format/string_hash.h"

#include <bit>
#include <cstring>

namespace format {

namespace {

std::uint64_t load_word(const unsigned char* bytes) {
  std::uint64_t word;
  // memcpy reads at any alignment; the word takes the machine's byte order, so hashes differ
  // between little- and big-endian machines.
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// One lane's step: four lanes take 32 bytes at a time, independently, so
// that the multiplications overlap.
std::uint64_t round(std::uint64_t lane, std::uint64_t word) {
  return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

void add_block(StringHash* hash, const unsigned char* block) {
  for (std::size_t lane = 0; lane < 4; ++lane) {
    hash->lanes[lane] = round(hash->lanes[lane], load_word(block + 8 * lane));
  }
}

}  // namespace

void start_hash(StringHash* hash) {
  hash->lanes[0] = kPrime1 + kPrime2;
  hash->lanes[1] = kPrime2;
  hash->lanes[2] = 0;
  hash->lanes[3] = 0 - kPrime1;
  hash->partial_length = 0;
  hash->length = 0;
}

void add_to_hash(StringHash* hash, const unsigned char* bytes, std::size_t length) {
  hash->length += length;
  std::size_t i = 0;
  if (hash->partial_length > 0) {
    const std::size_t take = length < sizeof hash->partial - hash->partial_length
                                 ? length
                                 : sizeof hash->partial - hash->partial_length;
    std::memcpy(hash->partial + hash->partial_length, bytes, take);
    hash->partial_length += take;
    i = take;
    // Going on would mix in an unfinished block. With 20 bytes held, a piece of 30 gives 12 to
    // fill the block and leaves 18 held.
    if (hash->partial_length < sizeof hash->partial) return;
    add_block(hash, hash->partial);
    hash->partial_length = 0;
  }
  for (; length - i >= sizeof hash->partial; i += sizeof hash->partial) add_block(hash, bytes + i);
  std::memcpy(hash->partial, bytes + i, length - i);
  hash->partial_length = length - i;
}

std::uint64_t finish_hash(StringHash* hash) {
  // The length sets apart texts whose padded tails are equal, such as "a" and "a" followed by a
  // zero byte.
  std::uint64_t value = hash->length * kPrime1;
  for (std::size_t lane = 0; lane < 4; ++lane) value = round(value ^ hash->lanes[lane], lane + 1);
  // The bytes of an unfinished block, zero-padded, and their count.
  unsigned char tail[sizeof hash->partial] = {};
  std::memcpy(tail, hash->partial, hash->partial_length);
  for (std::size_t word = 0; word < 4; ++word) value = round(value, load_word(tail + 8 * word));
  value ^= value >> 33;
  value *= kPrime2;
  return value ^ (value >> 29);
}

}  // namespace format
