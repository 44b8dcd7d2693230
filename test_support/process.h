// Test support: running a built program as a real process in a temporary
// directory of its own.

#ifndef TEXTBALE_TEST_SUPPORT_PROCESS_H_
#define TEXTBALE_TEST_SUPPORT_PROCESS_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// What a finished process left behind.
struct Result {
  int status;       // exit status, or -1 when the process did not exit
  std::string out;  // standard output
  std::string err;  // standard error
  long peak_kib;    // the most memory it held at once, in KiB
};

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Sets or removes a variable of this process's environment, which the
// programs it runs inherit.
void set_environment(const char* name, const char* value);
void unset_environment(const char* name);

// Writes bytes as the whole of a file.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The programs under test: the builds of this tree, or the ones that the
// environment names in TEXTBALE_EXE and TEXTBALE_DUMP_EXE.
std::string textbale_program();
std::string dump_program();
std::string lint_program();          // beside textbale-dump
std::string po_program();            // beside textbale-dump
std::string names_program();         // beside textbale-dump
std::string show_string_program();   // the example that loads a table file
std::string show_catalog_program();  // the example, in C, that opens a catalog

// Whether the programs under test are Windows programs, run through the
// runner that TEXTBALE_RUNNER names (Wine).
bool windows_programs();

// Runs program with args in dir, through TEXTBALE_RUNNER when it is set.
// Standard input is a pipe that carries pipe_input when it is given,
// /dev/null otherwise; standard output goes to stdout_path when it is given.
Result run_program(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& dir, const std::string* pipe_input = nullptr,
                   const char* stdout_path = nullptr);

// Runs a program of this system (a shell, python3) as run_program does,
// never through TEXTBALE_RUNNER.
Result run_host_program(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& dir, const std::string* pipe_input = nullptr);

// Whether this system's msgcat is gettext 0.21's, whose lines the PO
// writer is held against; an empty string when it is, else why not.
std::string msgcat_unlike_gettext_0_21();

// A process started by start_program, not yet waited for.
struct Started {
  int pid;                    // the process, or -1 when it could not start
  std::filesystem::path out;  // where its standard output goes
  std::filesystem::path err;  // where its standard error goes
};

// Starts program as run_program does, with standard input from /dev/null,
// and returns at once.
Started start_program(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir);

// Waits for a started process to end.
Result finish_program(const Started& started);

// Waits, up to a minute, until some process waits for an flock() lock on
// the file at path, as /proc/locks shows. Returns false when none did.
bool wait_for_lock_waiter(const std::filesystem::path& path);

// A fixture with a fresh temporary directory for each test, in which it
// runs the programs of this tree and the host's tools.
class TempDirTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& bytes) const {
    write_file(path(name), bytes);
  }
  std::string read(const std::string& name) const { return read_file(path(name)); }

  Result dump(const std::vector<std::string>& args) const {
    return run_program(dump_program(), args, dir_);
  }
  Result lint(const std::vector<std::string>& args) const {
    return run_program(lint_program(), args, dir_);
  }
  Result po(const std::vector<std::string>& args) const {
    return run_program(po_program(), args, dir_);
  }
  Result names(const std::vector<std::string>& args) const {
    return run_program(names_program(), args, dir_);
  }
  // A tool of the host, such as gettext's msgfmt, found on PATH.
  Result host(const std::string& tool, const std::vector<std::string>& args) const {
    return run_host_program(tool, args, dir_);
  }

  std::filesystem::path dir_;
};

}  // namespace test_support

#endif  // TEXTBALE_TEST_SUPPORT_PROCESS_H_
