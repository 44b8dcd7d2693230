// Tests of how the output layer keeps a command's outputs off its inputs
// and off each other, in this process: by the files' identity, whatever
// names the command line gives them.

#include "output/apart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/process.h"

namespace {

namespace fs = std::filesystem;

class OutputsApart : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories(path("a"));
    fs::create_directories(path("b"));
    write("a/in", "input\n");
    write("a/twin", "input\n");
    fs::create_symlink("a/in", path("link"));
    fs::create_symlink("a", path("folder_link"));
    fs::create_hard_link(path("a/in"), path("b/hard"));
  }

  // What outputs_apart reports for the names given, relative to the test's
  // folder where they are no absolute path; "" where the files are apart.
  std::string reported(const std::vector<std::string>& input_names,
                       const std::vector<std::string>& output_names) const {
    std::vector<std::string> paths;
    for (const std::string& name : input_names) paths.push_back(full(name));
    for (const std::string& name : output_names) paths.push_back(full(name));
    std::vector<output::NamedFile> inputs;
    for (std::size_t i = 0; i < input_names.size(); ++i) {
      inputs.push_back({paths[i].c_str(), i == 0 ? "the original" : "the PO file"});
    }
    std::vector<output::NamedFile> outputs;
    for (std::size_t i = 0; i < output_names.size(); ++i) {
      const std::string& name = paths[input_names.size() + i];
      outputs.push_back({name.empty() ? nullptr : name.c_str(), i == 0 ? "-o" : "--lines"});
    }
    testing::internal::CaptureStderr();
    const bool apart =
        output::outputs_apart("test", inputs.data(), inputs.size(), outputs.data(), outputs.size());
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(apart, text.empty()) << text;
    return text.empty() ? "" : text.substr(0, text.size() - 1);
  }

  // "-" stands for standard output.
  std::string full(const std::string& name) const {
    if (name == "-") return "";
    return name[0] == '/' ? name : (dir_ / name).string();
  }
  std::string shown(const std::string& name) const { return full(name); }
};

// An output is its input whatever way the command line leads to it.
TEST_F(OutputsApart, FindsAnOutputThatIsAnInputByAnyName) {
  const std::string in = shown("a/in");
  const struct {
    const char* output;
  } same[] = {
      {"a/in"}, {"./a/in"},         {"a/./in"}, {"b/../a/in"}, {"a/../a/../a/in"},
      {"link"}, {"folder_link/in"}, {"b/hard"}, {"a//in"},
  };
  for (const auto& c : same) {
    EXPECT_EQ(reported({"a/in"}, {c.output}), "test: -o " + shown(c.output) + " is the original " +
                                                  in + " itself: nothing is written")
        << c.output;
  }
  // An input given through a link is the file it leads to.
  EXPECT_EQ(reported({"link"}, {"b/../a/in"}), "test: -o " + shown("b/../a/in") +
                                                   " is the original " + shown("link") +
                                                   " itself: nothing is written");
  // The second input is held apart as the first is.
  EXPECT_EQ(
      reported({"a/twin", "a/in"}, {"b/hard"}),
      "test: -o " + shown("b/hard") + " is the PO file " + in + " itself: nothing is written");
}

// A file of the same bytes, a new name beside the input, and an input not
// given are no clash.
TEST_F(OutputsApart, LeavesApartWhatIsAnotherFile) {
  for (const char* output : {"a/twin", "a/new", "b/in", "in", "folder_link/new", "-"}) {
    EXPECT_EQ(reported({"a/in"}, {output}), "") << output;
  }
  const std::string in = full("a/in");
  const std::string out = full("a/out");
  const output::NamedFile inputs[] = {{nullptr, "the PO file"}, {in.c_str(), "the original"}};
  const output::NamedFile outputs[] = {{out.c_str(), "-o"}};
  EXPECT_TRUE(output::outputs_apart("test", inputs, 2, outputs, 1));
}

// Two outputs are one where they lead to one file, or to one new name in
// one folder, however each names it.
TEST_F(OutputsApart, FindsTwoOutputsThatAreOneFile) {
  const struct {
    const char* first;
    const char* second;
    bool one;
  } cases[] = {
      {"a/new", "./a/new", true},    {"a/new", "folder_link/new", true},
      {"a/new", "b/../a/new", true}, {"a/twin", "a/./twin", true},
      {"link", "b/hard", true},      {"a/new", "a/other", false},
      {"a/new", "b/new", false},     {"a/twin", "b/hard", false},
  };
  for (const auto& c : cases) {
    const std::string expected = c.one ? "test: -o " + shown(c.first) + " is --lines " +
                                             shown(c.second) + " itself: nothing is written"
                                       : "";
    EXPECT_EQ(reported({}, {c.first, c.second}), expected) << c.first << " " << c.second;
  }
}

// Standard output is an input where the shell opened that file for it.
TEST_F(OutputsApart, FindsStandardOutputThatIsAnInput) {
  const int saved = ::dup(1);
  ASSERT_GE(saved, 0);
  const int file = ::open(path("a/in").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(file, 0);
  std::fflush(stdout);
  ASSERT_EQ(::dup2(file, 1), 1);
  ::close(file);
  const std::string onto_input = reported({"link"}, {"-"});
  const std::string onto_other = reported({"a/twin"}, {"-"});
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  EXPECT_EQ(onto_input, "test: standard output is the original " + shown("link") +
                            " itself: nothing is written");
  EXPECT_EQ(onto_other, "");
  EXPECT_EQ(read("a/in"), "input\n");
}

}  // namespace
