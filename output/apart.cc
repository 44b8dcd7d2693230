#include "output/apart.h"

#include <cstdio>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "output/output_file.h"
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

// Where an output goes, from the place found for it: standard output
// counts only where it is a regular file, since a terminal or a pipe is no
// file that anything reads; /dev/stdout counts whatever it is.
Place place_of(const char* path, const platform::OutputPlace& found) {
  Place place{};
  place.known = found.found && (path != nullptr || found.status.regular);
  place.exists = found.exists;
  place.status = found.status;
  // A new name's place holds its folder; Windows's is the whole final path.
  place.name = found.name;
  for (const char* p = found.name; *p != 0; ++p) {
    if (platform::is_folder_separator(*p)) place.name = p + 1;
  }
  place.name_length = std::strlen(place.name);
  return place;
}

// Where the input at path is, or would be.
Place place_of(const char* path) {
  Place place{};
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

bool places_apart(const char* program, const NamedFile* inputs, std::size_t input_count,
                  const NamedFile* outputs, std::size_t output_count,
                  const platform::OutputPlace* places) {
  for (std::size_t i = 0; i < output_count; ++i) {
    const Place place = place_of(outputs[i].path, places[i]);
    if (!place.known) continue;
    for (std::size_t j = 0; j < input_count; ++j) {
      if (inputs[j].path == nullptr) continue;
      if (same_place(place, place_of(inputs[j].path))) {
        report_clash(program, outputs[i], inputs[j]);
        return false;
      }
    }
    for (std::size_t j = i + 1; j < output_count; ++j) {
      if (same_place(place, place_of(outputs[j].path, places[j]))) {
        report_clash(program, outputs[i], outputs[j]);
        return false;
      }
    }
  }
  return true;
}

void find_places(const NamedFile* outputs, std::size_t output_count,
                 platform::OutputPlace* places) {
  for (std::size_t i = 0; i < output_count; ++i) {
    if (outputs[i].path == nullptr) {
      platform::standard_output_place(&places[i]);
    } else {
      platform::find_output_place(outputs[i].path, &places[i]);
    }
  }
}

}  // namespace

bool outputs_apart(const char* program, const NamedFile* inputs, std::size_t input_count,
                   const NamedFile* outputs, std::size_t output_count) {
  platform::OutputPlace places[kMaxNamedFiles]{};
  if (output_count > kMaxNamedFiles) output_count = kMaxNamedFiles;
  find_places(outputs, output_count, places);
  const bool apart = places_apart(program, inputs, input_count, outputs, output_count, places);
  release_places(places, output_count);
  return apart;
}

bool place_outputs(const char* program, const NamedFile* inputs, std::size_t input_count,
                   const NamedFile* outputs, std::size_t output_count, HeldPlaces* held) {
  release_places(held->places, held->count);
  held->count = output_count < kMaxOutputs ? output_count : kMaxOutputs;
  find_places(outputs, held->count, held->places);
  for (std::size_t i = 0; i < held->count; ++i) {
    const char* refused = platform::refused_output(held->places[i].kind);
    if (refused != nullptr) return report_refused_output(program, outputs[i].path, refused);
  }
  return places_apart(program, inputs, input_count, outputs, held->count, held->places);
}

void release_places(platform::OutputPlace* places, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) platform::release_output_place(&places[i]);
}

}  // namespace output
