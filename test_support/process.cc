#include "test_support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace test_support {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

std::string from_environment(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : otherwise;
}

}  // namespace

std::string textbale_program() { return from_environment("TEXTBALE_EXE", TEXTBALE_PATH); }

std::string dump_program() { return from_environment("TEXTBALE_DUMP_EXE", TEXTBALE_DUMP_PATH); }

bool windows_programs() { return !from_environment("TEXTBALE_RUNNER", "").empty(); }

Result run_program(const std::string& program, const std::vector<std::string>& args,
                   const fs::path& dir, const std::string* pipe_input, const char* stdout_path) {
  std::vector<std::string> words;
  const std::string runner = from_environment("TEXTBALE_RUNNER", "");
  if (!runner.empty()) words.push_back(runner);
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const fs::path out_path =
      fs::temp_directory_path() / ("textbale-out-" + std::to_string(getpid()));
  const fs::path err_path =
      fs::temp_directory_path() / ("textbale-err-" + std::to_string(getpid()));
  int pipe_ends[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  if (pipe_input != nullptr) {
    EXPECT_EQ(pipe(pipe_ends), 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1,
                                   stdout_path != nullptr ? stdout_path : out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << program;
  if (pipe_input != nullptr) {
    close(pipe_ends[0]);
    // The program may stop reading early; writing on then fails here
    // instead of raising a signal.
    signal(SIGPIPE, SIG_IGN);
    const char* bytes = pipe_input->data();
    std::size_t left = pipe_input->size();
    while (left > 0) {
      const ssize_t written = write(pipe_ends[1], bytes, left);
      if (written <= 0) break;
      bytes += written;
      left -= static_cast<std::size_t>(written);
    }
    close(pipe_ends[1]);
  }
  int wait_status = 0;
  if (spawned == 0) waitpid(pid, &wait_status, 0);
  Result result;
  result.status = spawned == 0 && WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return result;
}

void TempDirTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "textbale-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void TempDirTest::TearDown() { fs::remove_all(dir_); }

}  // namespace test_support
