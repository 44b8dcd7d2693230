// Every program's start-up: --help and --version onto a full disk are a
// failure that each reports in the same words, with its trouble status.

#include "program/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support/process.h"

namespace {

class Startup : public test_support::TempDirTest {};

TEST_F(Startup, ReportsHelpAndVersionItCannotWrite) {
  if (test_support::windows_programs() || !std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "needs /dev/full";
  }
  const struct {
    std::string program;
    const char* name;
    int trouble;  // the lint's trouble is 2, its 1 is findings
  } programs[] = {
      {test_support::textbale_program(), "textbale", 1},
      {test_support::dump_program(), "textbale-dump", 1},
      {test_support::lint_program(), "textbale-lint", 2},
      {test_support::po_program(), "textbale-po", 1},
      {test_support::names_program(), "textbale-names", 1},
  };
  for (const auto& p : programs) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(p.name) + " " + option);
      const test_support::Result full =
          test_support::run_program(p.program, {option}, dir_, nullptr, "/dev/full");
      EXPECT_EQ(full.status, p.trouble);
      EXPECT_EQ(full.err, std::string(p.name) +
                              ": standard output: cannot be written: No space left on device\n");
      const test_support::Result fine = test_support::run_program(p.program, {option}, dir_);
      EXPECT_EQ(fine.status, 0);
      EXPECT_EQ(fine.err, "");
      EXPECT_FALSE(fine.out.empty());
    }
  }
}

}  // namespace
