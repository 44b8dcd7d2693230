// Test support: different texts that the former string hash, unkeyed,
// gave one value, built as anyone could build them, since its rounds can
// be undone: every program must tell them apart by their bytes, and in
// time that does not grow with how many share a value.

#ifndef TEXTBALE_TEST_SUPPORT_COLLISIONS_H_
#define TEXTBALE_TEST_SUPPORT_COLLISIONS_H_

#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Two 64-byte strings of printable ASCII, no quote, backslash or percent
// sign among them, that differ and hashed alike.
std::pair<std::string, std::string> colliding_strings();

// count such strings, all different, all of one former hash.
std::vector<std::string> colliding_strings(std::size_t count);

}  // namespace test_support

#endif  // TEXTBALE_TEST_SUPPORT_COLLISIONS_H_
