// Where a module's tables are found: its folder as the system tells it,
// the build tree told from an installation by whole folder names, and the
// folder given for each.

#include "textbale/catalog_location.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#ifdef __GLIBC__
#include <gnu/libc-version.h>
#endif

#include "platform/module_path.h"
#include "string_table/folder_within.h"
#include "test_support/process.h"

namespace string_table {
namespace {

// The real folder of this test program, as the kernel names it.
std::string program_folder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  path[length] = '\0';
  char real[PATH_MAX];
  if (realpath(path, real) == nullptr) return "";
  return std::filesystem::path(real).parent_path().string();
}

// An address inside this program's own code.
const void* own_address() { return reinterpret_cast<const void*>(&program_folder); }

TEST(PathWithin, ComparesWholeFolderNames) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  const Case cases[] = {
      {"/b/build", "/b/build", true},
      {"/b/build/bin", "/b/build", true},
      {"/b/build2", "/b/build", false},
      {"/b/build2/bin", "/b/build", false},
      {"/b/buil", "/b/build", false},
      {"/b", "/b/build", false},
      {"/b/build/", "/b/build", true},
      {"/b//build/bin", "/b/build/", true},
      {"/x", "/", true},
      {"/", "/", true},
      {"b/build", "/b/build", false},
      {"/b/build", "b/build", false},
      {"/b/Build/bin", "/b/build", false},
      {"/c/build/bin", "/b/build", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path_within(c.path, c.folder), c.within) << c.path << " in " << c.folder;
  }
}

TEST(PathBelow, GivesWhatLiesBelowTheFolder) {
  struct Case {
    const char* path;
    const char* folder;
    const char* below;  // nullptr: not inside
  };
  const Case cases[] = {
      {"/b/build/sub/x", "/b/build", "sub/x"},
      {"/b/build", "/b/build", ""},
      {"/b/build/", "/b/build", ""},
      {"/b/build//sub", "/b/build/", "sub"},
      {"/b/build/../x", "/b/build", "../x"},
      {"/b/build2/x", "/b/build", nullptr},
      {"/x", "/", "x"},
      {"b/build/x", "/b/build", nullptr},
  };
  for (const Case& c : cases) {
    const char* below = path_below(c.path, c.folder);
    if (c.below == nullptr) {
      EXPECT_EQ(below, nullptr) << c.path << " in " << c.folder;
    } else {
      ASSERT_NE(below, nullptr) << c.path << " in " << c.folder;
      EXPECT_STREQ(below, c.below) << c.path << " in " << c.folder;
    }
  }
}

TEST(ModuleFolder, IsTheProgramsRealFolderOrTheLibrarys) {
  const std::string expected = program_folder();
  ASSERT_FALSE(expected.empty());
  char folder[PATH_MAX];
  ASSERT_EQ(platform::module_folder(own_address(), folder, sizeof folder), expected.size());
  EXPECT_EQ(std::string(folder), expected);
  // Too small a buffer gives nothing rather than a cut folder.
  EXPECT_EQ(platform::module_folder(own_address(), folder, expected.size()), 0u);
  EXPECT_STREQ(folder, "");
  // No module holds the first page.
  EXPECT_EQ(platform::module_folder(reinterpret_cast<const void*>(16), folder, sizeof folder), 0u);
#ifdef __GLIBC__
  // A shared library's folder, by the name the loader took it by, which
  // holds it.
  const void* libc = reinterpret_cast<const void*>(&gnu_get_libc_version);
  const std::size_t length = platform::module_folder(libc, folder, sizeof folder);
  ASSERT_GT(length, 0u);
  if (std::string(folder) != expected) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "libc.so.6")) << folder;
  }
#endif
}

// The loader this program names (its PT_INTERP), "" for none.
int note_interpreter(dl_phdr_info* info, std::size_t, void* data) {
  std::string* interpreter = static_cast<std::string*>(data);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type == PT_INTERP) {
      *interpreter = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
    }
  }
  return 1;  // the executable comes first
}

class ModuleFolderRun : public test_support::TempDirTest {};

// Started by hand through its loader (ld.so ./program), a program is not
// told a folder, which would be the loader's, where no tables of its lie.
TEST_F(ModuleFolderRun, IsNoneForAProgramStartedThroughItsLoader) {
  char folder[PATH_MAX];
  const std::size_t length = platform::module_folder(own_address(), folder, sizeof folder);
  if (std::getenv("TEXTBALE_MODULE_FOLDER_CHILD") != nullptr) {
    std::printf("module folder: [%s] %zu\n", folder, length);
    return;
  }
  std::string loader;
  dl_iterate_phdr(note_interpreter, &loader);
  if (loader.empty()) GTEST_SKIP() << "this program has no dynamic loader";
  char self[PATH_MAX];
  const ssize_t self_length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(self_length, 0);
  self[self_length] = '\0';
  test_support::set_environment("TEXTBALE_MODULE_FOLDER_CHILD", "1");
  const test_support::Result started = test_support::run_host_program(
      loader, {self, "--gtest_filter=ModuleFolderRun.IsNoneForAProgramStartedThroughItsLoader"},
      dir_);
  test_support::unset_environment("TEXTBALE_MODULE_FOLDER_CHILD");
  EXPECT_EQ(started.status, 0) << started.err;
  EXPECT_NE(started.out.find("module folder: [] 0\n"), std::string::npos) << started.out;
  // Started as itself, it is told its own folder.
  EXPECT_EQ(std::string(folder), program_folder());
}

#ifdef __GLIBC__
// The address of the first segment of the module loaded by the name in
// search[0], put into search[1].
int find_loaded(dl_phdr_info* info, std::size_t, void* data) {
  const void** search = static_cast<const void**>(data);
  if (std::strcmp(info->dlpi_name, static_cast<const char*>(search[0])) != 0) return 0;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    search[1] = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    return 1;
  }
  return 0;
}

// Goes back to the folder the test began in, however it ends.
struct KeptFolder {
  char path[PATH_MAX];
  bool kept = getcwd(path, sizeof path) != nullptr;
  ~KeptFolder() {
    if (kept && chdir(path) != 0) std::perror(path);
  }
};

// A library loaded by a relative name keeps its folder once the program
// changes its own, from which the name leads nowhere, or to another
// user's copy of the library.
TEST_F(ModuleFolderRun, IsALibrarysLoadedByARelativeNameWhereverTheProgramGoes) {
  char system_folder[PATH_MAX];
  ASSERT_GT(platform::module_folder(reinterpret_cast<const void*>(&gnu_get_libc_version),
                                    system_folder, sizeof system_folder),
            0u);
  // A small library of the system that this program has not loaded.
  std::filesystem::path library;
  for (const char* name : {"libdl.so.2", "libutil.so.1", "librt.so.1", "libpthread.so.0"}) {
    if (std::filesystem::exists(std::filesystem::path(system_folder) / name)) {
      library = std::filesystem::path(system_folder) / name;
      break;
    }
  }
  if (library.empty()) GTEST_SKIP() << "no small library of the system to load";
  const std::filesystem::path real = std::filesystem::canonical(dir_);
  std::filesystem::create_directories(real / "plug");
  std::filesystem::create_directories(real / "other" / "plug");
  std::filesystem::copy_file(library, real / "plug" / "libx.so");
  std::filesystem::copy_file(library, real / "other" / "plug" / "libx.so");
  KeptFolder kept;
  ASSERT_TRUE(kept.kept);
  ASSERT_EQ(chdir(real.c_str()), 0);
  void* handle = dlopen("./plug/libx.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  const void* search[2] = {"./plug/libx.so", nullptr};
  dl_iterate_phdr(find_loaded, search);
  EXPECT_NE(search[1], nullptr);
  const std::string expected = (real / "plug").string();
  for (const std::filesystem::path& at : {real, real / "other", std::filesystem::path("/")}) {
    ASSERT_EQ(chdir(at.c_str()), 0);
    char folder[PATH_MAX];
    platform::module_folder(search[1], folder, sizeof folder);
    EXPECT_EQ(std::string(folder), expected) << "from " << at;
  }
  dlclose(handle);
}
#endif

class TablesFolder : public test_support::TempDirTest {};

TEST_F(TablesFolder, IsTheBuildsInsideTheBuildTreeAndTheInstalledOneElsewhere) {
  const std::string program = program_folder();
  ASSERT_FALSE(program.empty());
  const std::string parent = std::filesystem::path(program).parent_path().string();
  const std::string outside = dir_.string();
  // A link to the program's folder is the same tree; a folder whose name
  // merely begins as the program's is not.
  std::filesystem::create_directory_symlink(program, path("link"));
  const std::string link = path("link").string();
  const std::string longer = program + "-not-there";
  const std::string build = "/b/build/tables";
  const std::string installed = program + "/../share/app/tables";
  // The build's folder given through a link is named through the tree's
  // real path, resolved once: a link swapped later leads nowhere else.
  const std::string link_tables = link + "/tables";
  const std::string real_tables = program + "/tables";
  struct Case {
    const char* build_tree;
    const char* build_folder;
    const char* relative;
    std::string expected;
  };
  const Case cases[] = {
      {program.c_str(), build.c_str(), "../share/app/tables", build},
      {parent.c_str(), build.c_str(), "../share/app/tables", build},
      {link.c_str(), build.c_str(), "../share/app/tables", build},
      {link.c_str(), link_tables.c_str(), "../share/app/tables", real_tables},
      {link.c_str(), link.c_str(), "../share/app/tables", program},
      {outside.c_str(), build.c_str(), "../share/app/tables", installed},
      {longer.c_str(), build.c_str(), "../share/app/tables", installed},
      {nullptr, build.c_str(), "../share/app/tables", installed},
      {"", build.c_str(), "../share/app/tables", installed},
      {program.c_str(), nullptr, "../share/app/tables", installed},
      {outside.c_str(), build.c_str(), "", program},
      {outside.c_str(), build.c_str(), "/opt/app/tables", "/opt/app/tables"},
      {outside.c_str(), build.c_str(), nullptr, ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    char folder[PATH_MAX];
    const std::size_t length = textbale_tables_folder(own_address(), c.build_tree, c.build_folder,
                                                      c.relative, folder, sizeof folder);
    const std::string tree = c.build_tree != nullptr ? c.build_tree : "(none)";
    EXPECT_EQ(std::string(folder), c.expected) << tree;
    EXPECT_EQ(length, c.expected.size()) << tree;
  }
}

TEST_F(TablesFolder, GivesNothingThatDoesNotFit) {
  const std::string program = program_folder();
  char folder[PATH_MAX];
  const std::string installed = program + "/tables";
  EXPECT_EQ(
      textbale_tables_folder(own_address(), nullptr, nullptr, "tables", folder, installed.size()),
      0u);
  EXPECT_STREQ(folder, "");
  EXPECT_EQ(textbale_tables_folder(own_address(), nullptr, nullptr, "tables", folder,
                                   installed.size() + 1),
            installed.size());
  EXPECT_EQ(textbale_tables_folder(own_address(), program.c_str(), "/b/build/tables", "tables",
                                   folder, 5),
            0u);
  EXPECT_STREQ(folder, "");
  EXPECT_EQ(textbale_tables_folder(own_address(), nullptr, nullptr, "tables", nullptr, 0), 0u);
}

}  // namespace
}  // namespace string_table
