// Test support: two different texts that the shared string hash gives one
// value, built as anyone could build them, since its rounds can be undone:
// every program must tell them apart by their bytes.

#ifndef TEXTBALE_TEST_SUPPORT_COLLISIONS_H_
#define TEXTBALE_TEST_SUPPORT_COLLISIONS_H_

#include <string>
#include <utility>

namespace test_support {

// Two 64-byte strings of printable ASCII, no quote, backslash or percent
// sign among them, that differ and hash alike.
std::pair<std::string, std::string> colliding_strings();

}  // namespace test_support

#endif  // TEXTBALE_TEST_SUPPORT_COLLISIONS_H_
