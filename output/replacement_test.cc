// Tests of how the output layer replaces a file, in this process: the new
// file takes the old one's mode, or the umask's where there was none; a
// run that is not written, or whose write fails, leaves the old file as it
// was and nothing beside it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "platform/file_replacement.h"
#include "test_support/process.h"

namespace {

namespace fs = std::filesystem;

// The umask, set for a scope and given back at its end.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t before_;
};

// A limit on the size of a file this process writes, set for a scope, with
// SIGXFSZ ignored so that a write past it fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_before_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  rlimit before_{};
  void (*signal_before_)(int);
  bool set_ = false;
};

mode_t mode_of(const fs::path& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class Replacement : public test_support::TempDirTest {
 protected:
  // What an output at name does with bytes: opened as a command opens it,
  // the bytes written, then closed as written or not. Returns what
  // close_output returned, or false where the output could not be opened,
  // with what it reported in *reported.
  bool write_output(const std::string& name, const std::string& bytes, bool written,
                    std::string* reported, bool if_changed = false) const {
    const std::string output = name[0] == '/' ? name : path(name).string();
    platform::OutputPlace place;
    platform::find_output_place(output.c_str(), &place);
    testing::internal::CaptureStderr();
    output::OutputFile out;
    bool closed = false;
    const bool opened = if_changed
                            ? output::open_output_if_changed(&out, "test", output.c_str(), place)
                            : output::open_output(&out, "test", output.c_str(), place);
    if (opened) {
      std::fwrite(bytes.data(), 1, bytes.size(), out.stream);
      closed = output::close_output(&out, written);
    }
    *reported = testing::internal::GetCapturedStderr();
    platform::release_output_place(&place);
    return opened && closed;
  }

  // The names in the test's folder, and in its folders below.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_)) {
      all.push_back(fs::relative(entry.path(), dir_).string());
    }
    std::sort(all.begin(), all.end());
    return all;
  }
};

// A replaced file keeps its mode exactly, whatever the umask; a new one
// gets 0666 with the umask's bits taken off, as a file a shell's >
// makes.
TEST_F(Replacement, KeepsTheModeOfTheFileItReplacesOrTakesTheUmasks) {
  const struct {
    mode_t umask;
    mode_t old_mode;  // 0 for a new file
    mode_t mode;      // what the written file has
  } cases[] = {
      {022, 0, 0644},    {077, 0, 0600},    {0, 0, 0666},    {027, 0, 0640},    {077, 0644, 0644},
      {022, 0600, 0600}, {022, 0755, 0755}, {0, 0640, 0640}, {077, 0604, 0604}, {022, 0444, 0444},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "umask " << std::oct << c.umask << ", old mode " << c.old_mode);
    fs::remove(path("out"));
    if (c.old_mode != 0) {
      write("out", "old\n");
      ASSERT_EQ(::chmod(path("out").c_str(), c.old_mode), 0);
    }
    for (const bool if_changed : {false, true}) {
      const Umask mask(c.umask);
      std::string reported;
      EXPECT_TRUE(
          write_output("out", if_changed ? "changed\n" : "new\n", true, &reported, if_changed))
          << reported;
      EXPECT_EQ(reported, "");
      EXPECT_EQ(mode_of(path("out")), c.mode) << (if_changed ? "written if changed" : "written");
    }
    EXPECT_EQ(read("out"), "changed\n");
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
  }
}

// An output closed as not written leaves the old file, its bytes and its
// mode, or no file where there was none, and nothing beside it.
TEST_F(Replacement, LeavesTheOldFileWhenNotWritten) {
  for (const bool if_changed : {false, true}) {
    SCOPED_TRACE(if_changed ? "written if changed" : "written");
    write("out", "old\n");
    ASSERT_EQ(::chmod(path("out").c_str(), 0640), 0);
    std::string reported;
    EXPECT_TRUE(write_output("out", "new\n", false, &reported, if_changed));
    EXPECT_TRUE(write_output("new", "new\n", false, &reported, if_changed));
    EXPECT_EQ(reported, "");
    EXPECT_EQ(read("out"), "old\n");
    EXPECT_EQ(mode_of(path("out")), 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
  }
}

// A write that fails, past the file size the process may write or on a
// device that is full, is reported with the system's reason, and leaves
// the old file as it was and nothing beside it.
TEST_F(Replacement, LeavesTheOldFileWhenTheWriteFails) {
  const std::string big(256 * 1024, 'x');
  for (const bool if_changed : {false, true}) {
    SCOPED_TRACE(if_changed ? "written if changed" : "written");
    write("out", "old\n");
    std::string reported;
    bool closed = true;
    {
      const FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.set());
      closed = write_output("out", big, true, &reported, if_changed);
      EXPECT_FALSE(write_output("new", big, true, &reported, if_changed));
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(reported, "test: " + path("new").string() +
                            ": cannot be written: " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(read("out"), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
  }
  if (!fs::exists("/dev/full")) return;
  std::string reported;
  EXPECT_FALSE(write_output("/dev/full", big, true, &reported));
  EXPECT_EQ(reported,
            std::string("test: /dev/full: cannot be written: ") + std::strerror(ENOSPC) + "\n");
}

// Where the file cannot be put in its place at the end, its folder gone
// while it was written, that is reported, and nothing is left.
TEST_F(Replacement, ReportsAFileThatCannotBePutInItsPlace) {
  fs::create_directories(path("gone"));
  const std::string output = path("gone/out").string();
  platform::OutputPlace place;
  platform::find_output_place(output.c_str(), &place);
  output::OutputFile out;
  ASSERT_TRUE(output::open_output(&out, "test", output.c_str(), place));
  std::fputs("new\n", out.stream);
  std::error_code error;
  // A file made under a name of its own, as where the system makes none
  // without one, keeps the folder from going.
  if (!fs::remove(path("gone"), error)) {
    output::close_output(&out, false);
    platform::release_output_place(&place);
    GTEST_SKIP() << "the new file has a name in its folder";
  }
  testing::internal::CaptureStderr();
  EXPECT_FALSE(output::close_output(&out, true));
  const std::string reported = testing::internal::GetCapturedStderr();
  platform::release_output_place(&place);
  EXPECT_EQ(reported.rfind("test: " + output + ": cannot be written: ", 0), 0u) << reported;
  EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
