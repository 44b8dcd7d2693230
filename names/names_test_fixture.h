// A fixture of textbale-names' tests: an original of four strings and
// the names file that names them, in a folder of their own.

#ifndef TEXTBALE_NAMES_NAMES_TEST_FIXTURE_H_
#define TEXTBALE_NAMES_NAMES_TEST_FIXTURE_H_

#include "test_support/process.h"

namespace names_test {

// An original of four strings, two of them alike, and its names, with a
// comment, notes and a blank line, in CR LF.
class Names : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.txt", "en.tbl\r\n4\r\nFile\r\nOpen\r\nDoor\r\nOpen\r\n");
    write("en.names",
          "# The File menu\r\nmenu_file   The menu's title\r\nmenu_open\tOpens a file\r\n\r\n"
          "door\r\ndoor_open  A door, opened\r\n");
  }
};

}  // namespace names_test

#endif  // TEXTBALE_NAMES_NAMES_TEST_FIXTURE_H_
