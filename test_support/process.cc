/*
 * Runs programs as child processes for the tests and collects their exit status, output and peak
 * memory. spawn starts a child whose output goes to files; finish_program waits for it, reads the
 * temporary files and removes them. run joins the two and feeds standard input between them, while
 * start_program leaves the child running so that a test can act meanwhile. Environment variables
 * can replace the built-in program paths and name a runner to put before each program that is not
 * the host's own.
 */
#include "test_support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace test_support {

void set_environment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

void unset_environment(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

// A variable set to nothing counts as not set.
std::string from_environment(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : otherwise;
}

}  // namespace

std::string textbale_program() { return from_environment("TEXTBALE_EXE", TEXTBALE_PATH); }

std::string dump_program() { return from_environment("TEXTBALE_DUMP_EXE", TEXTBALE_DUMP_PATH); }

namespace {

// A program of the tool set, which sits beside textbale-dump in this
// tree's build and in a Windows build alike.
std::string program_beside_dump(const char* name) {
  const std::string dump = dump_program();
  // The last match is taken, so a directory of the same name earlier in the path stays as it is.
  // What follows is kept: "textbale-dump.exe" becomes "textbale-lint.exe".
  const std::size_t at = dump.rfind("textbale-dump");
  return dump.substr(0, at) + name + dump.substr(at + std::string("textbale-dump").size());
}

}  // namespace

std::string lint_program() { return program_beside_dump("textbale-lint"); }

std::string po_program() { return program_beside_dump("textbale-po"); }

std::string names_program() { return program_beside_dump("textbale-names"); }

std::string show_string_program() {
  return from_environment("TEXTBALE_SHOW_STRING_EXE", TEXTBALE_SHOW_STRING_PATH);
}

std::string show_catalog_program() {
  return from_environment("TEXTBALE_SHOW_CATALOG_EXE", TEXTBALE_SHOW_CATALOG_PATH);
}

bool windows_programs() { return !from_environment("TEXTBALE_RUNNER", "").empty(); }

namespace {

// Spawns program; the caller writes pipe_input, if any, and waits.
Started spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
              int* pipe_write_end, const char* stdout_path, bool host) {
  static int serial = 0;
  std::vector<std::string> words;
  const std::string runner = from_environment("TEXTBALE_RUNNER", "");
  if (!runner.empty() && !host) words.push_back(runner);
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into words, which must not change from here to the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The process id keeps test processes that run side by side apart, the serial number the runs
  // within one.
  const std::string name = std::to_string(getpid()) + "-" + std::to_string(serial++);
  Started started{-1, fs::temp_directory_path() / ("textbale-out-" + name),
                  fs::temp_directory_path() / ("textbale-err-" + name)};
  int pipe_ends[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in order, so a relative stdout_path is opened in dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  if (pipe_write_end != nullptr) {
    EXPECT_EQ(pipe(pipe_ends), 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
    // A child that kept the write end would never see its input end.
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  } else {
    // Reading gives end of file at once instead of waiting on the test's own input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1,
                                   stdout_path != nullptr ? stdout_path : started.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << program;
  if (pipe_write_end != nullptr) {
    // With the read end still held here, writing on after the child's exit would fill the pipe and
    // block instead of failing.
    close(pipe_ends[0]);
    *pipe_write_end = pipe_ends[1];
  }
  if (spawned == 0) started.pid = pid;
  return started;
}

}  // namespace

// Pass the result to finish_program once: it reaps the child and removes its files.
Started start_program(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& dir) {
  return spawn(program, args, dir, nullptr, nullptr, false);
}

Result finish_program(const Started& started) {
  int wait_status = 0;
  struct rusage usage {};
  // The pid must be positive: wait4 with -1 would take any child, such as one from start_program
  // that is still to be finished.
  const bool waited = started.pid > 0 && wait4(started.pid, &wait_status, 0, &usage) == started.pid;
  Result result;
  // -1 stands for a child that never started or was ended by a signal.
  result.status = waited && WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.peak_kib = waited ? usage.ru_maxrss : 0;
  result.out = read_file(started.out);
  result.err = read_file(started.err);
  fs::remove(started.out);
  fs::remove(started.err);
  return result;
}

namespace {

Result run(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
           const std::string* pipe_input, const char* stdout_path, bool host) {
  int pipe_write_end = -1;
  const Started started = spawn(
      program, args, dir, pipe_input != nullptr ? &pipe_write_end : nullptr, stdout_path, host);
  if (pipe_input != nullptr) {
    // The program may stop reading early; writing on then fails here
    // instead of raising a signal.
    signal(SIGPIPE, SIG_IGN);
    const char* bytes = pipe_input->data();
    std::size_t left = pipe_input->size();
    // The input is written whole before any output is read. Unread output cannot stall the child
    // meanwhile, as it goes to files, not pipes.
    while (left > 0) {
      const ssize_t written = write(pipe_write_end, bytes, left);
      if (written <= 0) break;
      bytes += written;
      left -= static_cast<std::size_t>(written);
    }
    // Ends the child's input; a child that reads to the end would otherwise never exit, and the
    // wait below would not return.
    close(pipe_write_end);
  }
  return finish_program(started);
}

}  // namespace

Result run_program(const std::string& program, const std::vector<std::string>& args,
                   const fs::path& dir, const std::string* pipe_input, const char* stdout_path) {
  Result result = run(program, args, dir, pipe_input, stdout_path, false);
  // Under Wine, now and then a program ends with status 1 before it has
  // run, writing nothing (seen about once in a thousand starts on a busy
  // machine). The programs under test never fail without a message, so
  // such a run is started once more, and said so.
  if (windows_programs() && result.status == 1 && result.out.empty() && result.err.empty() &&
      stdout_path == nullptr) {
    std::fprintf(stderr, "note: %s ended with status 1 and no output; run again\n",
                 program.c_str());
    // This result stands whatever it is; the input is written again from its start.
    result = run(program, args, dir, pipe_input, stdout_path, false);
  }
  return result;
}

Result run_host_program(const std::string& program, const std::vector<std::string>& args,
                        const fs::path& dir, const std::string* pipe_input) {
  return run(program, args, dir, pipe_input, nullptr, true);
}

// True as soon as a lock request waits on the file; false if the file cannot be examined, or after
// 60000 tries a millisecond apart, so at least a minute.
bool wait_for_lock_waiter(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  // A waiting lock's line reads "N: -> FLOCK ... MAJOR:MINOR:INODE START END".
  std::string inode = ":";
  // The colon and the blank bound the number, so inode 123 matches neither 5123 nor 1234.
  inode += std::to_string(st.st_ino);
  inode += ' ';
  for (int attempt = 0; attempt < 60000; ++attempt) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos) {
        return true;
      }
    }
    usleep(1000);
  }
  return false;
}

void TempDirTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "textbale-test-XXXXXX").string();
  // mkdtemp makes the directory and writes its real name over the X's in pattern.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void TempDirTest::TearDown() { fs::remove_all(dir_); }

// Empty when msgcat is gettext 0.21's, else the reason it will not do.
std::string msgcat_unlike_gettext_0_21() {
  const Result version = run_host_program("msgcat", {"--version"}, fs::temp_directory_path());
  if (version.status != 0) return "msgcat is missing";
  const std::string first_line = version.out.substr(0, version.out.find('\n'));
  // The leading blank keeps a version such as 10.21 from matching.
  if (first_line.find(" 0.21") == std::string::npos) {
    return "msgcat is not gettext 0.21's: " + first_line;
  }
  return "";
}

}  // namespace test_support
