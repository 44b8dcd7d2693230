// Tests of the output layer in this process: an output's place is found
// once, and whatever its links, its folder's links or its own name become
// afterwards, the file is written at that place and nowhere else.

#include "output/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "output/apart.h"
#include "platform/file_replacement.h"
#include "test_support/process.h"

namespace {

namespace fs = std::filesystem;

class OutputFile : public test_support::TempDirTest {
 protected:
  // Writes bytes through an output opened at place, as a command does.
  static bool write_through(const platform::OutputPlace& place, const std::string& path,
                            const std::string& bytes, bool if_changed) {
    output::OutputFile out;
    const bool opened = if_changed
                            ? output::open_output_if_changed(&out, "test", path.c_str(), place)
                            : output::open_output(&out, "test", path.c_str(), place);
    if (!opened) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.stream) == bytes.size();
    return output::close_output(&out, written) && written;
  }

  // Points the link at path to target in one step.
  void point(const std::string& link, const std::string& target) const {
    fs::create_symlink(target, path(link + ".next"));
    fs::rename(path(link + ".next"), path(link));
  }
};

// What changes between the finding of a place and the write cannot move
// the write: not the output's link, not its folder's, not a link put in
// place of the file itself.
TEST_F(OutputFile, WritesAtThePlaceFoundWhateverChangesAfter) {
  struct Case {
    const char* what;
    const char* output;  // as a command line gives it
    const char* turned;  // the name changed once the place is found
    const char* to;      // where it then leads: the input
    bool if_changed;
  };
  const Case cases[] = {
      {"a link to the file", "out", "out", "a/input", false},
      {"a link to the file, written if changed", "out", "out", "a/input", true},
      {"a link to its folder", "folder/out", "folder", "b", false},
      {"a link to a link to the file", "chain", "out", "a/input", false},
      {"the file made a link", "a/out", "a/out", "input", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    fs::create_directories(path("a"));
    fs::create_directories(path("b"));
    write("a/input", "input\n");
    write("b/out", "input\n");
    write("a/out", "old\n");
    fs::create_symlink("a/out", path("out"));
    fs::create_symlink("out", path("chain"));
    fs::create_symlink("a", path("folder"));
    const std::string output = path(c.output).string();
    const std::string input = path("a/input").string();
    const output::NamedFile inputs[] = {{input.c_str(), "the original"}};
    const output::NamedFile outputs[] = {{output.c_str(), "-o"}};
    output::HeldPlaces places;
    ASSERT_TRUE(output::place_outputs("test", inputs, 1, outputs, 1, &places));
    if (fs::is_regular_file(fs::symlink_status(path(c.turned)))) fs::remove(path(c.turned));
    point(c.turned, c.to);
    ASSERT_TRUE(write_through(places.places[0], output, "new\n", c.if_changed));
    EXPECT_EQ(read("a/input"), "input\n");
    EXPECT_EQ(read("b/out"), "input\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path("a/out"))));
    EXPECT_EQ(read("a/out"), "new\n");
  }
}

// A place is what its name leads to when it is found: standard output
// through /dev/stdout, a device, a new name, a link that leads nowhere
// (taken by the output itself), and what no output is written to.
TEST_F(OutputFile, FindsWhatTheNameLeadsTo) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directories(path("folder"));
  fs::create_symlink("nowhere", path("dangling"));
  fs::create_symlink("fifo", path("to_fifo"));
  write("file", "bytes\n");
  fs::create_symlink("file", path("to_file"));
  const struct {
    std::string path;
    platform::OutputKind kind;
    bool exists;
  } cases[] = {
      {"/dev/stdout", platform::OutputKind::kStandardOutput, true},
      {"/dev/null", platform::OutputKind::kDevice, true},
      {path("new").string(), platform::OutputKind::kNew, false},
      {path("dangling").string(), platform::OutputKind::kNew, false},
      {path("to_file").string(), platform::OutputKind::kRegular, true},
      {path("fifo").string(), platform::OutputKind::kFifo, true},
      {path("to_fifo").string(), platform::OutputKind::kFifo, true},
      {path("folder").string(), platform::OutputKind::kFolder, true},
      {path("folder/").string(), platform::OutputKind::kFolder, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform::OutputPlace place;
    platform::find_output_place(c.path.c_str(), &place);
    EXPECT_TRUE(place.found);
    EXPECT_EQ(place.kind, c.kind);
    EXPECT_EQ(place.exists, c.exists);
    platform::release_output_place(&place);
  }
  // The link that leads nowhere gives way to the file; the one to a file
  // stays, and its file is replaced.
  for (const char* name : {"dangling", "to_file"}) {
    const std::string output = path(name).string();
    platform::OutputPlace place;
    platform::find_output_place(output.c_str(), &place);
    EXPECT_TRUE(write_through(place, output, "new\n", false));
    platform::release_output_place(&place);
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path("dangling"))));
  EXPECT_FALSE(fs::exists(path("nowhere")));
  EXPECT_TRUE(fs::is_symlink(path("to_file")));
  EXPECT_EQ(read("file"), "new\n");
  // A folder that is not there: no place, and the write says why.
  const std::string lost = path("lost/out").string();
  platform::OutputPlace place;
  platform::find_output_place(lost.c_str(), &place);
  EXPECT_FALSE(place.found);
  EXPECT_EQ(place.system_error, ENOENT);
  EXPECT_FALSE(write_through(place, lost, "new\n", false));
  platform::release_output_place(&place);
}

}  // namespace
