// End-to-end tests of where the programs write: an output goes where its
// name led when the command began, and a link changed while the command
// reads an input cannot turn the output onto that input. A FIFO as an
// input holds the command between the two, so that the link is changed
// then and not by luck.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

namespace fs = std::filesystem;

using test_support::Result;

class OutputPlaces : public test_support::TempDirTest {};

// Whether the started process has ended, leaving it to be waited for.
bool ended(int pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid == pid;
}

// Opens the FIFO at path for writing once the process pid has opened it
// for reading, which it does only after it has found its outputs' places.
// Returns -1 when the process ends first.
int open_once_read(const fs::path& path, int pid) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);
      return fd;
    }
    if (errno != ENXIO || ended(pid)) return -1;
    ::usleep(1000);
  }
}

// Points the link at path to target in one step, as another process would.
void point(const fs::path& link, const std::string& target) {
  const fs::path next = link.string() + ".next";
  fs::create_symlink(target, next);
  fs::rename(next, link);
}

// Every output, through a link to its file or through a link to its
// folder, is written where the link led when the command began: the link
// turned to an input while the command waits on its FIFO changes nothing.
TEST_F(OutputPlaces, WritesWhereTheLinkLedWhenTheCommandBegan) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX FIFOs and links";
  const std::string original = test_support::source_of("en.tbl", {"Hello", "Bye"});
  const std::string names_text = "greeting\nfarewell\n";
  const std::string po_text =
      "msgid \"Hello\"\nmsgstr \"Hallo\"\n\nmsgid \"Bye\"\nmsgstr \"Tschuess\"\n";
  const std::string translated = test_support::source_of("de.tbl", {"Hallo", "Tschuess"});
  struct Case {
    const char* what;
    bool names_program;
    std::vector<std::string> args;
    const char* fifo;       // the input the command waits on
    std::string fed;        // what the FIFO carries
    const char* link;       // the link turned: "out" to real/out, "folder" to real
    const char* turned_to;  // where the link leads once the command waits: an input
    const char* written;    // the file the output must be in
    std::string begins;     // how it must begin
  };
  const Case cases[] = {
      {"import -o through a link to its file",
       false,
       {"import", "--reference", "real/en.txt", "de.po", "--target", "de.tbl", "-o", "out"},
       "de.po",
       po_text,
       "out",
       "real/en.txt",
       "real/out",
       translated},
      {"import --lines through a link to its file",
       false,
       {"import", "--reference", "real/en.txt", "de.po", "--target", "de.tbl", "-o", "de.txt",
        "--lines", "out"},
       "de.po",
       po_text,
       "out",
       "real/en.txt",
       "real/out",
       "de.po\n"},
      {"import -o through a link to its folder",
       false,
       {"import", "--reference", "other/en.txt", "de.po", "--target", "de.tbl", "-o",
        "folder/en.txt"},
       "de.po",
       po_text,
       "folder",
       "other",
       "real/en.txt",
       translated},
      {"template -o through a link to its file",
       false,
       {"template", "--names", "real/en.names", "en.txt", "-o", "out"},
       "en.txt",
       original,
       "out",
       "real/en.names",
       "real/out",
       "msgid \"\""},
      {"sync -o through a link to its file",
       false,
       {"sync", "--old", "en.txt", "--new", "real/en.txt", "other/de.txt", "-o", "out"},
       "en.txt",
       original,
       "out",
       "real/en.txt",
       "real/out",
       translated},
      {"textbale-names -o through a link to its file",
       true,
       {"real/en.names", "en.txt", "-o", "out"},
       "en.txt",
       original,
       "out",
       "real/en.names",
       "real/out",
       "/* The names of the strings of en.txt"},
  };
  const std::string old_output = "old\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    fs::create_directories(path("real"));
    fs::create_directories(path("other"));
    const std::pair<const char*, std::string> files[] = {{"real/en.txt", original},
                                                         {"other/en.txt", original},
                                                         {"other/de.txt", translated},
                                                         {"real/en.names", names_text},
                                                         {"real/out", old_output}};
    for (const auto& [name, bytes] : files) write(name, bytes);
    fs::create_symlink("real/out", path("out"));
    fs::create_symlink("real", path("folder"));
    ASSERT_EQ(::mkfifo(path(c.fifo).c_str(), 0600), 0);
    const test_support::Started started = test_support::start_program(
        c.names_program ? test_support::names_program() : test_support::po_program(), c.args, dir_);
    ASSERT_GT(started.pid, 0);
    const int fifo = open_once_read(path(c.fifo), started.pid);
    if (fifo >= 0) {
      point(path(c.link), c.turned_to);
      // The command may stop reading early; writing on then fails here.
      ::signal(SIGPIPE, SIG_IGN);
      EXPECT_EQ(::write(fifo, c.fed.data(), c.fed.size()), static_cast<ssize_t>(c.fed.size()));
      ::close(fifo);
    }
    const Result result = test_support::finish_program(started);
    ASSERT_GE(fifo, 0) << result.err;
    EXPECT_EQ(result.status, 0) << result.err;
    for (const auto& [name, bytes] : files) {
      const std::string now = read(name);
      if (name == std::string(c.written)) {
        EXPECT_EQ(now.substr(0, c.begins.size()), c.begins) << now;
      } else {
        EXPECT_EQ(now, bytes) << name;
      }
    }
    EXPECT_TRUE(fs::is_symlink(path(c.link)));
  }
}

}  // namespace
