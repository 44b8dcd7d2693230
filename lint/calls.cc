// The check of a program's gettext calls against the original's strings.

#include "lint/calls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lint/findings.h"
#include "platform/file.h"

namespace lint {
namespace {

Wanted wanted_of(const CallText& text) {
  return Wanted{text.given, text.bytes, text.given ? text.length : 0};
}

// The call's texts, quoted, as a message shows them: "msgid", with "plural"
// behind it and its context before it.
void append_texts(char* message, std::size_t size, const Call& call) {
  const CallText& context = call.texts[kContextRole];
  const CallText& plural = call.texts[kPluralRole];
  append_quoted(message, size, call.texts[kMsgidRole].bytes, call.texts[kMsgidRole].length);
  if (plural.given) {
    std::size_t used = std::strlen(message);
    std::snprintf(message + used, size - used, " and ");
    append_quoted(message, size, plural.bytes, plural.length);
  }
  if (context.given) {
    std::size_t used = std::strlen(message);
    std::snprintf(message + used, size - used, " in the context ");
    append_quoted(message, size, context.bytes, context.length);
  }
}

void found_call(void* caller, const Call& call) {
  CallsWork& work = *static_cast<CallsWork*>(caller);
  const CallText* texts = call.texts;
  const bool plural = texts[kPluralRole].given;
  bool too_long = false;
  for (int role = 0; role < kRoleCount; ++role) {
    too_long = too_long || texts[role].too_long || texts[role].length > source::kMaxStringBytes;
  }
  if (!too_long && has_entry(&work.original, wanted_of(texts[kContextRole]),
                             wanted_of(texts[kMsgidRole]), wanted_of(texts[kPluralRole]))) {
    return;
  }
  Finding finding = finding_at(work.path, call.line, Severity::kError, "call-text");
  char what[sizeof finding.message];
  what[0] = 0;
  append_texts(what, sizeof what, call);
  if (too_long) {
    say(&finding,
        "%s() is called with %s, longer than any string of a table (%zu bytes), so no "
        "translation is ever found for it",
        call.keyword, what, source::kMaxStringBytes);
  } else {
    // Where the original cannot hold the call at all, the message says
    // what would give it the string, not only that it lacks it.
    const bool named = work.original.names != nullptr;
    const bool contexts = named && work.original.names->names.contexts;
    const char* why = "";
    if (plural && !named) {
      why = ", as plurals and contexts are known from a names file alone: give --names";
    } else if (texts[kContextRole].given && !contexts) {
      why = ", as only a names file of gettext contexts gives a string a context";
    }
    say(&finding, "%s() is called with %s, which is no %s of %s: no translation is found for it%s",
        call.keyword, what, plural ? "plural" : "string", work.original_path, why);
  }
  add_finding(work.report, finding);
}

void unchecked_call(void* caller, long line, const char* keyword) {
  CallsWork& work = *static_cast<CallsWork*>(caller);
  Finding finding = finding_at(work.path, line, Severity::kWarning, "call-unchecked");
  say(&finding,
      "this %s() call is not checked: it stands in the domain arguments of %zu calls around it, "
      "more than the lint follows",
      keyword, kMaxWaitingCalls);
  add_finding(work.report, finding);
}

}  // namespace

CallsRead check_calls(const char* path, CallsWork* work, Report* report, int* why) {
  *why = 0;
  // Opened without waiting, so that a FIFO with no writer holds nothing up
  // before it is refused.
  const platform::File file = platform::open_without_waiting(path);
  if (file == platform::kNoFile) {
    *why = errno;
    return CallsRead::kFailed;
  }
  platform::FileStatus status;
  if (!platform::file_status(file, &status)) {
    *why = errno;
    platform::close_file(file);
    return CallsRead::kFailed;
  }
  if (!status.regular) {
    *why = status.directory ? EISDIR : 0;
    platform::close_file(file);
    return CallsRead::kRefused;
  }
  work->path = path;
  work->report = report;
  start_scan(&work->scan, is_cplusplus_file(path), found_call, unchecked_call, work);
  for (;;) {
    const std::int64_t got = platform::read_some(file, work->buffer, sizeof work->buffer);
    if (got < 0) {
      *why = errno;
      platform::close_file(file);
      return CallsRead::kFailed;
    }
    if (got == 0) break;
    scan_bytes(&work->scan, work->buffer, static_cast<std::size_t>(got));
  }
  end_scan(&work->scan);
  platform::close_file(file);
  if (work->original.failed) {
    *why = errno != 0 ? errno : EIO;
    return CallsRead::kFailed;
  }
  return CallsRead::kRead;
}

}  // namespace lint
