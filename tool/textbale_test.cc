// End-to-end tests: the built program run as a process on real files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "string_table/string_table.h"

namespace fs = std::filesystem;

namespace {

const std::string kExiting = "\n  Exiting!!!!\n";

struct Result {
  int status;       // exit status, or -1 when the program did not exit
  std::string out;  // standard output
  std::string err;  // standard error
};

class Textbale : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "textbale-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs textbale in the temporary directory. With a pipe_input, standard
  // input is a pipe that carries it.
  Result run(const std::vector<std::string>& args, const std::string* pipe_input = nullptr) const {
    std::vector<std::string> words = {TEXTBALE_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string out_path = (dir_ / ".stdout").string();
    const std::string err_path = (dir_ / ".stderr").string();
    int pipe_ends[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    if (pipe_input != nullptr) {
      EXPECT_EQ(pipe(pipe_ends), 0);
      posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
      posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (pipe_input != nullptr) {
      close(pipe_ends[0]);
      // The program may stop reading early; a write into a closed pipe
      // then ends here, not in a signal.
      signal(SIGPIPE, SIG_IGN);
      const char* bytes = pipe_input->data();
      std::size_t left = pipe_input->size();
      while (left > 0) {
        const ssize_t written = ::write(pipe_ends[1], bytes, left);
        if (written <= 0) break;
        bytes += written;
        left -= static_cast<std::size_t>(written);
      }
      close(pipe_ends[1]);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    Result result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.out = read(".stdout");
    result.err = read(".stderr");
    return result;
  }

  fs::path dir_;
};

// A table file's bytes, built from its strings field by field.
std::string table_of(const std::vector<std::string>& strings) {
  std::string table(8 + 4 * strings.size(), '\0');
  std::uint32_t offset = static_cast<std::uint32_t>(4 * strings.size());
  for (std::size_t i = 0; i < strings.size(); ++i) {
    string_table::store_u32(reinterpret_cast<unsigned char*>(&table[8 + 4 * i]), offset);
    table += strings[i];
    table += '\0';
    offset += static_cast<std::uint32_t>(strings[i].size() + 1);
  }
  string_table::store_header(reinterpret_cast<unsigned char*>(table.data()),
                             {offset, static_cast<std::int32_t>(strings.size())});
  return table;
}

std::string bytes_of(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TEST_F(Textbale, WithoutAnArgumentPrintsUsage) {
  const Result result = run({});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Usage TEXTBALE.EXE <string source file>" + kExiting);
  EXPECT_EQ(result.err, "");
}

TEST_F(Textbale, BuildsTheWorkedExampleAndIgnoresFurtherArguments) {
  write("src.txt", "out.tbl\r\n3\r\n\r\nx\nyz");
  write("out.tbl", "");
  const Result result = run({"src.txt", "ignored", "src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read("out.tbl"),
            bytes_of({0x13, 0, 0,    0, 3, 0, 0, 0,    0x0C, 0, 0,    0,    0x0D, 0,
                      0,    0, 0x10, 0, 0, 0, 0, 0x78, 0x0A, 0, 0x79, 0x7A, 0}));
}

TEST_F(Textbale, BuildsTablesByteForByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"out.tbl\r\n0\r\n", bytes_of({0, 0, 0, 0, 0, 0, 0, 0})},
      {"out.tbl\r\n1\r\n\r\n", bytes_of({5, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0})},
      {"out.tbl\r\n2\r\nab\r\nc\r\n",
       bytes_of({0x0D, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0x0B, 0, 0, 0, 0x61, 0x62, 0, 0x63, 0})},
      // Counts that read as 0.
      {"out.tbl\r\n-0\r\nnot read\r\n", std::string(8, '\0')},
      {"out.tbl\r\n08\r\n", std::string(8, '\0')},
      {"out.tbl\r\n0x\r\n", std::string(8, '\0')},
      // The name ends at white space; the count line's tail is ignored.
      {"  out.tbl  the table\r\n  +2 strings\r\n a b \r\n\x1a\x80\xff\r\nnot read\r\n",
       table_of({" a b ", "\x1a\x80\xff"})},
      // Line ends of LF alone stay in the strings.
      {"out.tbl\n2\none\ntwo\n", table_of({"one\n", "two\n"})},
      // A NUL or a CR inside a line ends its string.
      {std::string("out.tbl\r\n2\r\nab\0cd\r\nef\rgh\r\n", 26), table_of({"ab", "ef"})},
      // The longest lines one read takes.
      {"out.tbl\r\n2\r\n" + std::string(16382, 'p') + "\n" + std::string(16383, 'q'),
       table_of({std::string(16382, 'p') + "\n", std::string(16383, 'q')})},
  };
  for (const auto& [source, table] : cases) {
    SCOPED_TRACE(testing::PrintToString(source.substr(0, 60)));
    write("src.txt", source);
    write("out.tbl", "");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read("out.tbl"), table);
  }
}

TEST_F(Textbale, WritesOverALongerFileWithoutTruncatingIt) {
  write("src.txt", "out.tbl\r\n2\r\nab\r\nc\r\n");
  write("out.tbl", std::string(64, 'Q'));
  ASSERT_EQ(run({"src.txt"}).status, 0);
  EXPECT_EQ(read("out.tbl"), table_of({"ab", "c"}) + std::string(64 - 21, 'Q'));
}

TEST_F(Textbale, BuildsTheLargestTable) {
  std::mt19937 random(3);
  std::vector<std::string> strings;
  std::string source = "big.tbl\r\n16381\r\n";
  for (int i = 0; i < string_table::kMaxStringCount; ++i) {
    std::string string(i % 2000 == 0 ? 16381 : random() % 30, 'a');
    for (char& c : string) c = static_cast<char>(' ' + random() % 95);
    strings.push_back(string);
    source += string + "\r\n";
  }
  write("src.txt", source);
  write("big.tbl", "");
  const Result result = run({"src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read("big.tbl"), table_of(strings));
}

// Every source fault stops the run with its message before the table file
// is touched.
TEST_F(Textbale, RefusesABadSourceAndLeavesTheTableAlone) {
  const std::string longest(16383, 'L');
  const std::pair<std::string, std::string> cases[] = {
      {"", "src.txt:1: no target name"},
      {"\r\n0\r\n", "src.txt:1: no target name"},
      {" \t \r\n0\r\n", "src.txt:1: no target name"},
      {std::string("\0out.tbl\r\n0\r\n", 13), "src.txt:1: no target name"},
      {std::string(256, 'n') + "\r\n0\r\n", "src.txt:1: target name longer than 255 characters"},
      {longest + "\r\n0\r\n", "src.txt:1: line longer than 16383 bytes"},
      {std::string(20000, ' ') + "\r\n0\r\n", "src.txt:1: line longer than 16383 bytes"},
      {"out.tbl", "src.txt:2: no string count"},
      {"out.tbl\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\n\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\n+\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\nmany\r\nx\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\n16382\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n70000\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n65535\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n-1\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n4294967297\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n1" + longest + "\r\n", "src.txt:2: line longer than 16383 bytes"},
      {"out.tbl\r\n1\r\n", "src.txt:3: file ends after 0 of 1 strings"},
      {"out.tbl\r\n3\r\none\r\ntwo\r\n", "src.txt:5: file ends after 2 of 3 strings"},
      {"out.tbl\r\n2\r\nab\r\n" + longest + "\n", "src.txt:4: line longer than 16383 bytes"},
      {"out.tbl\r\n2\r\nab\r\n" + longest.substr(1) + "\r\n",
       "src.txt:4: line longer than 16383 bytes"},
  };
  for (const auto& [source, message] : cases) {
    SCOPED_TRACE(message);
    write("src.txt", source);
    write("out.tbl", "earlier bytes");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, message + kExiting);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read("out.tbl"), "earlier bytes");
  }
}

TEST_F(Textbale, ReportsASourceItCannotOpenByItsNameAsGiven) {
  fs::create_directory(path("dir"));
  for (const std::string name : {"missing.txt", "%s%n%x.txt", "dir"}) {
    const Result result = run({name});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Couldn't open " + name + " for input" + kExiting);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Textbale, NeverCreatesTheTarget) {
  fs::create_directory(path("dir"));
  for (const std::string name : {"missing.tbl", "%s%n.tbl", "dir", "no/such/dir.tbl"}) {
    // The target is opened before the strings are read, so their fault
    // stays unseen.
    write("src.txt", name + "\r\n2\r\nonly one\r\n");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Couldn't open " + name + " to write" + kExiting);
    EXPECT_FALSE(fs::exists(path("missing.tbl")));
  }
}

TEST_F(Textbale, RefusesToWriteOverItsOwnSource) {
  const std::string source = "self.txt\r\n1\r\nstring\r\n";
  write("self.txt", source);
  fs::create_hard_link(path("self.txt"), path("hard.txt"));
  fs::create_symlink("self.txt", path("soft.txt"));
  for (const std::string name : {"self.txt", "./self.txt", "hard.txt", "soft.txt"}) {
    SCOPED_TRACE(name);
    write("src.txt", name + "\r\n1\r\nstring\r\n");
    for (const std::string argument : {"self.txt", "soft.txt"}) {
      std::string self = name + "\r\n1\r\nstring\r\n";
      write("self.txt", self);
      const Result result = run({argument});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, argument + ":1: target is the source file itself" + kExiting);
      EXPECT_EQ(read("self.txt"), self);
    }
  }
}

TEST_F(Textbale, ReportsATableItCannotWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  write("src.txt", "/dev/full\r\n2\r\nab\r\nc\r\n");
  const Result result = run({"src.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Couldn't write /dev/full" + kExiting);
  EXPECT_EQ(result.err, "");
}

TEST_F(Textbale, ReportsASourceItCannotRead) {
  // Opens, but reading at its start fails.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  const Result result = run({"/proc/self/mem"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Couldn't read /proc/self/mem" + kExiting);
}

TEST_F(Textbale, BuildsFromAPipeInOnePass) {
  std::string source = "out.tbl\r\n5000\r\n";
  std::vector<std::string> strings;
  for (int i = 0; i < 5000; ++i) {
    strings.push_back(
        std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)));
    source += strings.back() + "\r\n";
  }
  write("out.tbl", "");
  Result result = run({"/dev/stdin"}, &source);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(read("out.tbl"), table_of(strings));

  const std::string short_source = "out.tbl\r\n3\r\nab\r\n";
  result = run({"/dev/stdin"}, &short_source);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "/dev/stdin:4: file ends after 1 of 3 strings" + kExiting);
}

}  // namespace
