// Tests of the names that the C library's headers declare: which are in
// the table and which header it gives, and the faults told of a names
// file's constants that clash with them, with and without a prefix.

#include "source/names_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "source/identifiers.h"
#include "test_support/process.h"

namespace {

const char* header_of(const char* name) { return source::library_header(name, std::strlen(name)); }

TEST(LibraryNames, GivesTheHeaderThatDeclaresAName) {
  const struct {
    const char* name;
    const char* header;  // nullptr for a name that no header declares
  } cases[] = {
      // Macros, objects, types and functions of the C library.
      {"EOF", "<stdio.h>"},
      {"NULL", "<stddef.h>"},
      {"BUFSIZ", "<stdio.h>"},
      {"stdin", "<stdio.h>"},
      {"stdout", "<stdio.h>"},
      {"FILE", "<stdio.h>"},
      {"printf", "<stdio.h>"},
      {"size_t", "<stddef.h>"},
      {"errno", "<errno.h>"},
      {"EXIT_SUCCESS", "<stdlib.h>"},
      {"CHAR_BIT", "<limits.h>"},
      {"INT_MAX", "<limits.h>"},
      {"uint8_t", "<stdint.h>"},
      {"SIGINT", "<signal.h>"},
      {"LC_ALL", "<locale.h>"},
      {"HUGE_VAL", "<math.h>"},
      {"INFINITY", "<math.h>"},
      {"NAN", "<math.h>"},
      {"toupper", "<ctype.h>"},
      {"clock", "<time.h>"},
      {"O_RDONLY", "<fcntl.h>"},
      // Functions in C++, macros in C.
      {"isnan", "<math.h>"},
      {"signbit", "<math.h>"},
      // What glibc declares with _GNU_SOURCE, as g++ always compiles.
      {"index", "<string.h>"},
      {"y0", "<math.h>"},
      {"random", "<stdlib.h>"},
      {"fileno", "<stdio.h>"},
      {"getline", "<stdio.h>"},
      {"dprintf", "<stdio.h>"},
      {"environ", "<unistd.h>"},
      // MinGW-w64's alone.
      {"itoa", "<stdlib.h>"},
      {"filelength", "<unistd.h>"},
      // The first and last of the table, which a search misses first.
      {"ADJ_ESTERROR", "<time.h>"},
      {"zero_t", nullptr},
      // Patterns that C reserves for the library, but no header declares.
      {"total", nullptr},
      {"string_count", nullptr},
      {"strong", nullptr},
      {"isolated", nullptr},
      {"memo", nullptr},
      {"to_lower", nullptr},
      {"errors", nullptr},
      {"SIGNAL", nullptr},
      {"LC_ALL_X", nullptr},
      {"EOF_", nullptr},
      {"printf_", nullptr},
      {"printF", nullptr},
      // Struct tags, which a constant hides without a fault.
      {"tm", nullptr},
      {"lconv", nullptr},
      {"timespec", nullptr},
      // Left to the other checks: reserved, predefined, keywords.
      {"_IO_FILE", nullptr},
      {"__errno_location", nullptr},
      {"unix", nullptr},
      {"int", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* header = header_of(c.name);
    if (c.header == nullptr) {
      EXPECT_EQ(header, nullptr) << header;
    } else {
      ASSERT_NE(header, nullptr);
      EXPECT_STREQ(header, c.header);
    }
  }
  // A name is looked up by its bytes alone, not up to a NUL.
  EXPECT_STREQ(source::library_header("printf_x", 6), "<stdio.h>");
  EXPECT_EQ(source::library_header("EOFx", 4), nullptr);
}

// A names file read, and the faults that check_prefix tells of it.
class LibraryClashes : public test_support::TempDirTest {
 protected:
  std::vector<std::string> clashes(const std::string& file, const char* prefix) {
    write("en.names", file);
    platform::FileStatus status;
    platform::InputFailure failure;
    EXPECT_TRUE(platform::open_input(path("en.names").string().c_str(), source::kMaxCopiedNames,
                                     &input_.input, &status, &failure));
    std::vector<std::string> told;
    source::NameFaults read_faults{&add_fault, &read_, 0};
    int why = 0;
    EXPECT_EQ(source::read_names(&input_.input, reading_.get(), names_.get(), text::HashKey{1, 2},
                                 &read_faults, &why),
              source::NamesRead::kRead);
    source::NameFaults faults{&add_fault, &told, 0};
    source::check_prefix(*names_, prefix, &faults);
    EXPECT_EQ(faults.count, static_cast<long>(told.size()));
    platform::close_opened_input(&input_.input);
    return told;
  }

  static void add_fault(void* caller, long line, const char* what) {
    static_cast<std::vector<std::string>*>(caller)->push_back(
        std::to_string(line).append(": ").append(what));
  }

  std::vector<std::string> read_;  // the faults of reading
  std::unique_ptr<source::Names> names_ = std::make_unique<source::Names>();
  std::unique_ptr<source::NamesReading> reading_ = std::make_unique<source::NamesReading>();
  platform::OpenedInput input_;
};

TEST_F(LibraryClashes, TellsEachConstantAHeaderDeclaresAtItsLine) {
  const std::string file =
      "# the menu\n"
      "total\n"
      "printf   a note\n"
      "\n"
      "EOF\n"
      "files[plural]\n"
      "rule[plural-rule]\n"
      "open\n"
      "int\n"
      "string_count\n";
  EXPECT_EQ(clashes(file, ""),
            (std::vector<std::string>{
                "3: the name printf is declared by <stdio.h>, after which its constant does not "
                "compile: give --prefix",
                "5: the name EOF is declared by <stdio.h>, after which its constant does not "
                "compile: give --prefix",
                "8: the name open is declared by <fcntl.h>, after which its constant does not "
                "compile: give --prefix"}));
  // Refused as they were read, and told so then, not again.
  EXPECT_EQ(read_.size(), 2u);
  // A prefix makes them sound, and can make others clash.
  EXPECT_EQ(clashes(file, "msg_"), std::vector<std::string>{});
  EXPECT_EQ(clashes("total\nopen\nrule\n", "f"),
            (std::vector<std::string>{
                "2: the prefix f makes fopen of the name, which <stdio.h> declares: give another "
                "--prefix"}));
  EXPECT_EQ(clashes("time\nlen\n", "str"),
            (std::vector<std::string>{"2: the prefix str makes strlen of the name, which "
                                      "<string.h> declares: give another --prefix"}));
}

}  // namespace
