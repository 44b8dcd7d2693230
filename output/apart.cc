#include "output/apart.h"

#include <cstdio>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"

namespace output {

namespace {

// Where a file is, or would be.
struct Place {
  bool known;                   // the file or its folder could be found
  bool exists;                  // the file exists: status is its own
  platform::FileStatus status;  // of the file, or of its folder where it does not exist
  const char* name;             // where it does not exist: its name in that folder
  std::size_t name_length;      // bytes of name
};

// Where the file at path is; nullptr is standard output.
Place place_of(const char* path) {
  Place place{};
  if (path == nullptr) {
    platform::FileStatus status;
    // Standard output is a file only where it is a regular one: a terminal
    // or a pipe is no file that anything reads.
    place.known = platform::file_status(platform::file_of(stdout), &status) && status.regular;
    place.exists = true;
    place.status = status;
    return place;
  }
  if (platform::path_status(path, &place.status)) {
    place.known = true;
    place.exists = true;
    return place;
  }
  // Not there yet: its folder and its name.
  const char* name = path;
  for (const char* p = path; *p != 0; ++p) {
    if (platform::is_folder_separator(*p)) name = p + 1;
  }
  char folder[4096];
  const std::size_t folder_length = static_cast<std::size_t>(name - path);
  if (folder_length >= sizeof folder) return place;
  if (folder_length == 0) {
    std::memcpy(folder, ".", 2);
  } else {
    std::memcpy(folder, path, folder_length);
    folder[folder_length] = 0;
  }
  place.known = platform::path_status(folder, &place.status);
  place.name = name;
  place.name_length = std::strlen(name);
  return place;
}

bool same_place(const Place& a, const Place& b) {
  if (!a.known || !b.known || a.exists != b.exists) return false;
  if (!platform::same_file(a.status, b.status)) return false;
  return a.exists ||
         (a.name_length == b.name_length && std::memcmp(a.name, b.name, a.name_length) == 0);
}

void report_clash(const char* program, const NamedFile& output, const NamedFile& other) {
  const char* output_path = output.path != nullptr ? output.path : "";
  char what[512];
  std::snprintf(what, sizeof what, "%s%s%s is %s %s itself: nothing is written",
                output.path != nullptr ? output.role : "standard output",
                output.path != nullptr ? " " : "", output_path, other.role,
                other.path != nullptr ? other.path : "(standard output)");
  std::fprintf(stderr, "%s: ", program);
  diagnostics::put_shown(stderr, what);
  std::fputc('\n', stderr);
}

}  // namespace

bool outputs_apart(const char* program, const NamedFile* inputs, std::size_t input_count,
                   const NamedFile* outputs, std::size_t output_count) {
  for (std::size_t i = 0; i < output_count; ++i) {
    const Place place = place_of(outputs[i].path);
    if (!place.known) continue;
    for (std::size_t j = 0; j < input_count; ++j) {
      if (inputs[j].path == nullptr) continue;
      if (same_place(place, place_of(inputs[j].path))) {
        report_clash(program, outputs[i], inputs[j]);
        return false;
      }
    }
    for (std::size_t j = i + 1; j < output_count; ++j) {
      if (same_place(place, place_of(outputs[j].path))) {
        report_clash(program, outputs[i], outputs[j]);
        return false;
      }
    }
  }
  return true;
}

}  // namespace output
