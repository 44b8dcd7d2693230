/*
 * Hashes a text given whole, by the piecewise hash, and keeps 0 out.
 */
#include "text/text_index.h"

namespace text {

std::uint64_t keyed_text_hash(const HashKey& key, const unsigned char* bytes, std::size_t length) {
  StringHash hash;
  start_hash(&hash, key);
  add_to_hash(&hash, bytes, length);
  return index_hash(finish_hash(&hash));
}

}  // namespace text
