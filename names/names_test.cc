// End-to-end tests of textbale-names: the header it writes compiles in C
// and C++ and gives each string its index, is written only when it
// changes, and is not written at all for names that do not fit.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "names/names_test_fixture.h"
#include "source/identifiers.h"
#include "source/names_file.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using names_test::Names;
using test_support::Result;

TEST_F(Names, WritesAHeaderThatCAndCxxCompile) {
  if (test_support::windows_programs()) GTEST_SKIP() << "compiled by this system's compilers";
  const Result result = names({"--prefix", "ui_", "en.names", "en.txt", "-o", "ui_names.h"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read("ui_names.h"),
            "/* The names of the strings of en.txt, from en.names.\n"
            "   Made by textbale-names: edit the names file, not this header. */\n\n"
            "#ifndef TEXTBALE_NAMES_ui_H_\n#define TEXTBALE_NAMES_ui_H_\n\nenum {\n"
            "  ui_menu_file = 0,\n  ui_menu_open = 1,\n  ui_door = 2,\n  ui_door_open = 3,\n"
            "  ui_string_count = 4\n};\n\n#endif\n");
  const std::string program =
      "#include \"ui_names.h\"\n#include \"ui_names.h\"\n"
      "int main(void) {\n"
      "  int checks[ui_string_count == 4 && ui_door_open == 3 && ui_menu_file == 0 ? 1 : -1];\n"
      "  checks[0] = ui_menu_open;\n  return checks[0] - 1;\n}\n";
  write("c.c", program);
  write("cxx.cc", program);
  Result built = host("cc", {"-std=c99", "-pedantic-errors", "-Wall", "-Werror", "c.c", "-o", "c"});
  ASSERT_EQ(built.status, 0) << built.err;
  built =
      host("c++", {"-std=c++17", "-pedantic-errors", "-Wall", "-Werror", "cxx.cc", "-o", "cxx"});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(host(path("c").string(), {}).status, 0);
  EXPECT_EQ(host(path("cxx").string(), {}).status, 0);
  // Without a prefix, and to standard output, also as -o -.
  const Result plain = names({"en.names", "en.txt"});
  EXPECT_EQ(names({"en.names", "en.txt", "-o", "-"}).out, plain.out);
  EXPECT_FALSE(std::filesystem::exists(path("-")));
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("#ifndef TEXTBALE_NAMES_H_\n"), std::string::npos);
  EXPECT_NE(plain.out.find("\n  door_open = 3,\n  string_count = 4\n};\n"), std::string::npos);
}

// Names that no header can declare in some mode of some compiler are
// refused at their lines, by textbale-names and textbale-lint alike; the
// names next to them are taken, and their header compiles as C99, gnu11,
// C++17 and gnu++17 with GCC and, where present, Clang.
TEST_F(Names, RefusesNamesSomeCompilerReservesAndTakesTheRest) {
  const struct {
    const char* prefix;
    const char* name;
    const char* why;  // nullptr for a name the header takes
  } cases[] = {
      {"", "TEXTBALE_NAMES_H_", "the constant TEXTBALE_NAMES_H_ is the header's include guard"},
      {"ab_", "TEXTBALE_NAMES_ab_H_", nullptr},
      {"", "__LINE__", "reserved"},
      {"", "__FILE__", "reserved"},
      {"", "__STDC__", "reserved"},
      {"", "_Pragma", "reserved"},
      {"", "__attribute__", "reserved"},
      {"", "__asm__", "reserved"},
      {"", "__int128", "reserved"},
      {"", "__restrict", "reserved"},
      {"", "__cplusplus", "reserved"},
      {"", "_Float32", "reserved"},
      {"", "unix", "a macro that GCC or Clang predefines"},
      {"", "linux", "a macro that GCC or Clang predefines"},
      {"", "i386", "a macro that GCC or Clang predefines"},
      {"u", "nix", "the prefix u makes unix of the name, which is a macro"},
      {"_", "Pragma", "the prefix _ makes _Pragma of the name, which is reserved"},
      {"__x", "name", nullptr},  // a prefix that is reserved: refused as usage
      {"", "_lower", nullptr},
      {"", "x__y", nullptr},
      {"", "Unix", nullptr},
      {"", "LINUX", nullptr},
      {"", "i386x", nullptr},
      {"", "string_count2", nullptr},
      {"", "TEXTBALE_NAMES_H", nullptr},
      // Control bytes reach no terminal raw: shown as C escapes.
      {"", "\x1b]0;title\x07\x1b[2J", "the name \"\\033]0;title\\007\\033[2J\" is no identifier"},
  };
  std::vector<std::pair<std::string, std::string>> accepted;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + c.name);
    write("one.txt", "one.tbl\r\n1\r\nText\r\n");
    write("one.names", std::string("first\n") + c.name + "\n");
    write("two.txt", "two.tbl\r\n2\r\nA\r\nB\r\n");
    write("one.names", std::string("first\n") + c.name + "\n");
    const Result result = names({"--prefix", c.prefix, "one.names", "two.txt"});
    const Result linted = test_support::run_program(
        test_support::lint_program(),
        {"--no-table-file", "--names", "one.names", "--prefix", c.prefix, "two.txt"}, dir_);
    if (std::string(c.prefix) == "__x") {
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(linted.status, 2);
      continue;
    }
    if (c.why == nullptr) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(linted.status, 0) << linted.out;
      accepted.push_back({c.prefix, c.name});
      continue;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find_first_of("\x1b\x07"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.rfind("one.names:2: error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
    EXPECT_EQ(linted.status, 1);
    // The lint says it in the same words.
    EXPECT_EQ(linted.out, result.err);
  }
  if (test_support::windows_programs()) GTEST_SKIP() << "compiled by this system's compilers";
  // Every accepted name in one header each, in every mode.
  const std::vector<std::pair<std::string, std::vector<std::string>>> compilers = {
      {"gcc", {"-x", "c", "-std=c99"}},         {"gcc", {"-x", "c", "-std=gnu11"}},
      {"g++", {"-x", "c++", "-std=c++17"}},     {"g++", {"-x", "c++", "-std=gnu++17"}},
      {"clang", {"-x", "c", "-std=c99"}},       {"clang", {"-x", "c", "-std=gnu11"}},
      {"clang++", {"-x", "c++", "-std=c++17"}}, {"clang++", {"-x", "c++", "-std=gnu++17"}},
  };
  for (const auto& [prefix, name] : accepted) {
    write("one.names", "first\n" + name + "\n");
    ASSERT_EQ(names({"--prefix", prefix, "one.names", "two.txt", "-o", "names.h"}).status, 0);
    write("use.c", "#include \"names.h\"\n#include \"names.h\"\nint main(void) { return " + prefix +
                       name + " - 1; }\n");
    for (const auto& [compiler, mode] : compilers) {
      std::vector<std::string> args = mode;
      for (const char* flag :
           {"-pedantic-errors", "-Wall", "-Werror", "-c", "use.c", "-o", "use.o"}) {
        args.push_back(flag);
      }
      // A compiler that cannot start gives no exit status of its own.
      if (compiler.rfind("clang", 0) == 0 && host(compiler, {"--version"}).status != 0) continue;
      const Result built = host(compiler, args);
      EXPECT_EQ(built.status, 0) << compiler << " " << mode.back() << " " << prefix << name << "\n"
                                 << built.err;
    }
  }
}

// A constant that the C library's headers declare does not compile after
// them, which every program includes first: refused at its line by
// textbale-names and textbale-lint alike, until a prefix makes it sound.
TEST_F(Names, RefusesConstantsTheCLibraryDeclares) {
  const struct {
    const char* prefix;
    const char* name;
    const char* why;  // nullptr for a name the header takes
  } cases[] = {
      {"", "printf",
       "the name printf is declared by <stdio.h>, after which its constant does not compile: "
       "give --prefix"},
      {"", "EOF", "the name EOF is declared by <stdio.h>"},
      {"", "NULL", "the name NULL is declared by <stddef.h>"},
      {"", "errno", "the name errno is declared by <errno.h>"},
      {"", "INT_MAX", "the name INT_MAX is declared by <limits.h>"},
      {"", "uint8_t", "the name uint8_t is declared by <stdint.h>"},
      {"", "isnan", "the name isnan is declared by <math.h>"},
      {"", "getline", "the name getline is declared by <stdio.h>"},
      {"", "itoa", "the name itoa is declared by <stdlib.h>"},
      {"f", "open",
       "the prefix f makes fopen of the name, which <stdio.h> declares: give another --prefix"},
      {"messages_", "printf", nullptr},
      {"", "total", nullptr},
      {"", "strong", nullptr},
      {"", "isolated", nullptr},
      {"", "tm", nullptr},
  };
  write("two.txt", "two.tbl\r\n2\r\nA\r\nB\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + c.name);
    write("one.names", std::string("# a comment\nfirst\n") + c.name + "  a note\n");
    const Result result = names({"--prefix", c.prefix, "one.names", "two.txt", "-o", "one.h"});
    const Result linted =
        lint({"--no-table-file", "--names", "one.names", "--prefix", c.prefix, "two.txt"});
    if (c.why == nullptr) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err, "");
      EXPECT_NE(read("one.h").find("  " + std::string(c.prefix) + c.name + " = 1,\n"),
                std::string::npos);
      EXPECT_EQ(linted.status, 0) << linted.out;
      EXPECT_EQ(linted.out, "");
      continue;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("one.names:3: error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_FALSE(std::filesystem::exists(path("one.h")));
    EXPECT_EQ(linted.status, 1);
    EXPECT_EQ(linted.out, result.err);
  }
  // The lint takes no prefix unless given one.
  write("one.names", "first\nprintf\n");
  EXPECT_EQ(lint({"--no-table-file", "--names", "one.names", "two.txt"}).status, 1);
}

// The names of the table of the C library's names: with a prefix, and
// names like them that it does not hold, a header of them compiles after
// every one of its headers, as C99 (with and without _GNU_SOURCE) and
// C++17, with GCC, Clang and MinGW-w64; without a prefix, each is refused.
TEST_F(Names, HeaderCompilesAfterTheCLibrarysHeaders) {
  std::vector<std::string> table;
  const std::string listed = test_support::read_file(std::filesystem::path(TEXTBALE_SOURCE_DIR) /
                                                     "source" / "library_names.inc");
  for (std::size_t at = listed.find("\n{\""); at != std::string::npos;
       at = listed.find("\n{\"", at + 1)) {
    const std::size_t begin = at + 3;
    table.push_back(listed.substr(begin, listed.find('"', begin) - begin));
  }
  ASSERT_GT(table.size(), 1000u);
  const auto usable = [](const std::string& name) {
    return name.size() <= source::kMaxNameLength &&
           source::unusable_identifier(name.data(), name.size(), false) == nullptr &&
           source::library_header(name.data(), name.size()) == nullptr &&
           name != source::kStringCountName;
  };
  // Names that look like the library's: its own with more before or after,
  // struct tags, and what C reserves to it by pattern alone.
  std::set<std::string> alike = {"total",  "strong",   "isolated",   "stdio_thing", "memo",
                                 "to_end", "errors",   "tm",         "lconv",       "timespec",
                                 "flock",  "sigevent", "itimerspec", "LC_ALL_X",    "SIGNALS"};
  for (const std::string& name : table) {
    alike.insert("my_" + name);
    alike.insert(name + "_count");
  }
  std::vector<std::string> accepted;
  for (const std::string& name : alike) {
    if (usable(name)) accepted.push_back(name);
  }
  ASSERT_GT(accepted.size(), 2 * table.size() - 100);
  const auto names_file = [](const std::vector<std::string>& file_names) {
    std::string text;
    for (const std::string& name : file_names) text += name + "\n";
    return text;
  };
  const auto original = [](std::size_t count) {
    std::string text = "all.tbl\r\n" + std::to_string(count) + "\r\n";
    for (std::size_t i = 0; i < count; ++i) text += "s\r\n";
    return text;
  };
  // Without a prefix, every name of the table is told at its line.
  write("table.names", names_file(table));
  write("table.txt", original(table.size()));
  const Result refused = names({"table.names", "table.txt"});
  EXPECT_EQ(refused.status, 1);
  std::size_t told = 0;
  for (std::size_t at = 0; (at = refused.err.find(" error: the name ", at)) != std::string::npos;
       ++at) {
    ++told;
  }
  EXPECT_EQ(told, table.size()) << refused.err.substr(0, 2000);
  const Result linted = lint({"--no-table-file", "--names", "table.names", "table.txt"});
  EXPECT_EQ(linted.status, 1);
  EXPECT_EQ(linted.out, refused.err);

  write("alike.names", names_file(accepted));
  write("alike.txt", original(accepted.size()));
  const Result alike_written = names({"alike.names", "alike.txt", "-o", "alike.h"});
  ASSERT_EQ(alike_written.status, 0) << alike_written.err.substr(0, 2000);
  const Result prefixed = names({"--prefix", "tb_", "table.names", "table.txt", "-o", "tb.h"});
  ASSERT_EQ(prefixed.status, 0) << prefixed.err.substr(0, 2000);
  ASSERT_EQ(
      lint({"--no-table-file", "--names", "table.names", "--prefix", "tb_", "table.txt"}).status,
      0);
  if (test_support::windows_programs()) GTEST_SKIP() << "compiled by this system's compilers";

  std::string c_headers;
  for (const char* header :
       {"stddef.h", "limits.h", "stdint.h", "errno.h", "ctype.h", "locale.h", "string.h", "stdio.h",
        "stdlib.h", "math.h", "time.h", "unistd.h", "fcntl.h", "signal.h"}) {
    c_headers += std::string("#include <") + header + ">\n";
  }
  std::string cxx_headers = c_headers;
  for (const char* header : {"cstdio", "cstdlib", "cstring", "cmath", "cerrno", "climits",
                             "cstdint", "cstddef", "csignal", "clocale", "cctype", "ctime"}) {
    cxx_headers += std::string("#include <") + header + ">\n";
  }
  const std::string use =
      "#include \"alike.h\"\n#include \"tb.h\"\n#include \"alike.h\"\n"
      "int main(void) { return string_count - tb_string_count == " +
      std::to_string(accepted.size()) + " - " + std::to_string(table.size()) + " ? 0 : 1; }\n";
  write("use.c", c_headers + use);
  write("use.cc", cxx_headers + use);
  const struct {
    const char* compiler;
    std::vector<std::string> mode;
  } builds[] = {
      {"gcc", {"-std=c99", "use.c"}},
      {"gcc", {"-std=c99", "-D_GNU_SOURCE", "use.c"}},
      {"g++", {"-std=c++17", "use.cc"}},
      {"clang", {"-std=c99", "use.c"}},
      {"clang", {"-std=c99", "-D_GNU_SOURCE", "use.c"}},
      {"clang++", {"-std=c++17", "use.cc"}},
      {"x86_64-w64-mingw32-gcc", {"-std=c99", "use.c"}},
      {"x86_64-w64-mingw32-g++", {"-std=c++17", "use.cc"}},
  };
  std::string missing;
  for (const auto& build : builds) {
    if (host(build.compiler, {"--version"}).status != 0) {
      missing += std::string(" ") + build.compiler;
      continue;
    }
    std::vector<std::string> args = {"-pedantic-errors", "-Wall", "-Werror", "-fsyntax-only"};
    args.insert(args.end(), build.mode.begin(), build.mode.end());
    const Result built = host(build.compiler, args);
    EXPECT_EQ(built.status, 0) << build.compiler << " " << build.mode[build.mode.size() - 2] << "\n"
                               << built.err.substr(0, 4000);
  }
  if (!missing.empty()) GTEST_SKIP() << "no" << missing << " here";
}

// A header that holds its bytes already is left as it is, so that what
// includes it is not built again when a text or a note changes.
TEST_F(Names, RewritesTheHeaderOnlyWhenItChanges) {
  ASSERT_EQ(names({"en.names", "en.txt", "-o", "names.h"}).status, 0);
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(path("names.h"), old_time);
  const std::string before = read("names.h");
  write("en.txt", "en.tbl\r\n4\r\nFile...\r\nOpen...\r\nThe door\r\nOpen it\r\n");
  write("en.names", "menu_file   Another note\nmenu_open\ndoor\ndoor_open\n");
  ASSERT_EQ(names({"en.names", "en.txt", "-o", "names.h"}).status, 0);
  EXPECT_EQ(std::filesystem::last_write_time(path("names.h")), old_time);
  EXPECT_EQ(read("names.h"), before);
  write("en.names", "menu_file\nmenu_open\ndoor\ndoor_opened\n");
  ASSERT_EQ(names({"en.names", "en.txt", "-o", "names.h"}).status, 0);
  EXPECT_NE(std::filesystem::last_write_time(path("names.h")), old_time);
  EXPECT_NE(read("names.h").find("  door_opened = 3,\n"), std::string::npos);
}

TEST_F(Names, WritesNoHeaderForNamesThatDoNotFit) {
  write("old.h", "old header\n");
  const std::pair<std::string, std::string> cases[] = {
      {"menu_file\nmenu_open\ndoor\n",
       "bad.names:3: error: 3 names for the 4 strings of en.txt: string 3 (line 6) and the rest "
       "have no name [names]\n"},
      {"menu_file\nclass\ndoor\ndoor\n",
       "bad.names:2: error: the name class is a keyword of C or C++ [names]\n"
       "bad.names:4: error: the name door is given at line 3 already [names]\n"},
      {"a\nstring_count\nc\nd-e\n",
       "bad.names:2: error: the name string_count is the header's count of strings [names]\n"
       "bad.names:4: error: the name \"d-e\" is no identifier: a letter or _, then letters, "
       "digits and _ [names]\n"},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file);
    write("bad.names", file);
    const Result result = names({"bad.names", "en.txt", "-o", "old.h"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(read("old.h"), "old header\n");
  }
  // A prefix that makes a keyword of a name.
  write("bad.names", "nt\nb\nc\nd\n");
  Result result = names({"--prefix", "i", "bad.names", "en.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "bad.names:1: error: the prefix i makes the keyword int of the name [names]\n");
  EXPECT_EQ(result.out, "");
  // A count above the strings is the original's fault, said at its line,
  // not blamed on the names.
  write("counted.txt", "en.tbl\r\n5\r\nFile\r\nOpen\r\nDoor\r\nOpen\r\n");
  result = names({"en.names", "counted.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "counted.txt:7: error: file ends after 4 of 5 strings\n");
  // The original's own faults, and files that are not there.
  write("broken.txt", "en.tbl\r\nmany\r\n");
  result = names({"en.names", "broken.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("broken.txt:2: error:"), std::string::npos) << result.err;
  EXPECT_EQ(names({"missing.names", "en.txt"}).status, 1);
  EXPECT_EQ(names({"--prefix", "9x", "en.names", "en.txt"}).status, 2);
  EXPECT_EQ(names({"en.names"}).status, 2);
}

}  // namespace

// A plural's constant is its first index, and the name after it stands
// six strings on; the rule's string has a constant of its own.
TEST_F(Names, GivesAPluralItsFirstIndex) {
  write("en.txt",
        "en.tbl\r\n9\r\nTitle\r\n%d file\r\n%d files\r\n\r\n\r\n\r\n\r\n"
        "nplurals=2; plural=(n != 1);\r\nEnd\r\n");
  write("en.names", "title\nmsg_files[plural] Files deleted\nplural_rule[plural-rule]\nend\n");
  const Result result = names({"en.names", "en.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("enum {\n  title = 0,\n  msg_files = 1,\n  plural_rule = 7,\n"
                            "  end = 8,\n  string_count = 9\n};\n"),
            std::string::npos)
      << result.out;
  // A plural past the original's strings is told as any name too many.
  write("en.names", "title\nmsg_files[plural]\nplural_rule[plural-rule]\nend\nmore[plural]\n");
  const Result over = names({"en.names", "en.txt"});
  EXPECT_EQ(over.status, 1);
  EXPECT_NE(over.err.find("en.names:5: error: 15 names for the 9 strings of en.txt"),
            std::string::npos)
      << over.err;
}
