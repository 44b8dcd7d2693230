/*
 * Computes a keyed 64-bit hash over 8-byte words, from a string's pieces or from one whole buffer.
 * start_hash must come first; add_to_hash then mixes each completed word into the four-word state
 * and holds back up to seven bytes, which finish_hash mixes in with the total length. siphash_2_4
 * runs the same helpers in one call, with more rounds and no StringHash.
 */
#include "text/string_hash.h"

#include <bit>
#include <cstring>

namespace text {

namespace {

std::uint64_t load_word(const unsigned char* bytes) {
  // Little-endian, whatever the machine: on a little-endian one a single
  // load, which compilers do not make of the loop, and every text a
  // command indexes passes through here.
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  for (int i = 7; i >= 0; --i) word = word << 8 | bytes[i];
  return word;
}

void sip_round(std::uint64_t* v) {
  v[0] += v[1];
  v[1] = std::rotl(v[1], 13);
  v[1] ^= v[0];
  v[0] = std::rotl(v[0], 32);
  v[2] += v[3];
  v[3] = std::rotl(v[3], 16);
  v[3] ^= v[2];
  v[0] += v[3];
  v[3] = std::rotl(v[3], 21);
  v[3] ^= v[0];
  v[2] += v[1];
  v[1] = std::rotl(v[1], 17);
  v[1] ^= v[2];
  v[2] = std::rotl(v[2], 32);
}

void start(std::uint64_t* v, const HashKey& key) {
  v[0] = key.k0 ^ 0x736F6D6570736575ull;
  v[1] = key.k1 ^ 0x646F72616E646F6Dull;
  v[2] = key.k0 ^ 0x6C7967656E657261ull;
  v[3] = key.k1 ^ 0x7465646279746573ull;
}

void add_word(std::uint64_t* v, std::uint64_t word, int rounds) {
  v[3] ^= word;
  for (int i = 0; i < rounds; ++i) sip_round(v);
  v[0] ^= word;
}

// The last word: the bytes of an unfinished one and the length's low byte.
std::uint64_t finish(std::uint64_t* v, const unsigned char* tail, std::size_t tail_length,
                     std::uint64_t length, int rounds, int final_rounds) {
  // The tail is at most seven bytes, so last[7] is free for the length: an 11-byte string gives
  // its three tail bytes, four zeros and then 11.
  unsigned char last[8] = {};
  std::memcpy(last, tail, tail_length);
  last[7] = static_cast<unsigned char>(length);
  add_word(v, load_word(last), rounds);
  v[2] ^= 0xFF;
  for (int i = 0; i < final_rounds; ++i) sip_round(v);
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

constexpr int kRounds = 1;
constexpr int kFinalRounds = 3;

}  // namespace

void start_hash(StringHash* hash, const HashKey& key) {
  start(hash->v, key);
  hash->partial_length = 0;
  hash->length = 0;
}

void add_to_hash(StringHash* hash, const unsigned char* bytes, std::size_t length) {
  hash->length += length;
  std::size_t i = 0;
  if (hash->partial_length > 0) {
    // With 5 bytes held and 10 arriving, room is 3: three bytes complete the word, i becomes 3,
    // and the other 7 are held at the end.
    const std::size_t room = sizeof hash->partial - hash->partial_length;
    const std::size_t take = length < room ? length : room;
    std::memcpy(hash->partial + hash->partial_length, bytes, take);
    hash->partial_length += take;
    i = take;
    // A piece that leaves the word unfilled must stop here, or stale bytes would be mixed in with
    // it.
    if (hash->partial_length < sizeof hash->partial) return;
    add_word(hash->v, load_word(hash->partial), kRounds);
    hash->partial_length = 0;
  }
  for (; length - i >= 8; i += 8) add_word(hash->v, load_word(bytes + i), kRounds);
  std::memcpy(hash->partial, bytes + i, length - i);
  hash->partial_length = length - i;
}

// Mixing in the tail changes hash->v, so start_hash must run again before the next string.
std::uint64_t finish_hash(StringHash* hash) {
  return finish(hash->v, hash->partial, hash->partial_length, hash->length, kRounds, kFinalRounds);
}

std::uint64_t siphash_2_4(const HashKey& key, const unsigned char* bytes, std::size_t length) {
  std::uint64_t v[4];
  start(v, key);
  std::size_t i = 0;
  for (; length - i >= 8; i += 8) add_word(v, load_word(bytes + i), 2);
  return finish(v, bytes + i, length - i, length, 2, 4);
}

}  // namespace text
