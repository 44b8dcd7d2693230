// What textbale-dump, textbale-lint and textbale-po say on standard error,
// worded once: a fault of a file as "PROGRAM: FILE: what", a system error
// with the system's reason, a finding at a line as GNU tools write it
// ("FILE:LINE: severity: message"), bad usage with where to read more, and
// the exit status each kind of fault gives.
//
// Two schemes of exit status share the usage status. textbale-dump and
// textbale-po: 0 done, 1 a bad input or a run that could not be done
// (a file that cannot be read or written, no memory), 2 bad usage.
// textbale-lint, as grep has it: 0 nothing found, 1 findings, 2 trouble
// (bad usage, a file that cannot be read, no memory).

#ifndef TEXTBALE_DIAGNOSTICS_DIAGNOSTICS_H_
#define TEXTBALE_DIAGNOSTICS_DIAGNOSTICS_H_

#include <cstdio>

#include "text/string_hash.h"

namespace diagnostics {

// Writes text where a terminal shows it: each control byte as a C escape
// (\033, \007), so that no name, text or value quoted in a message can
// move the cursor, set a title or ring. Every report below writes its file
// names, messages and arguments so.
void put_shown(std::FILE* out, const char* text);

// Bad usage, in every program of the tool set.
inline constexpr int kUsageStatus = 2;
// textbale-dump and textbale-po: a bad input, or a run that could not be done.
inline constexpr int kFaultStatus = 1;
// textbale-lint: findings; and trouble, which is what the usage status says.
inline constexpr int kFoundStatus = 1;
inline constexpr int kTroubleStatus = kUsageStatus;

// "PROGRAM: FILE: what".
void report_file_fault(const char* program, const char* file, const char* what);

// "PROGRAM: FILE: strerror(error_number)", for a file that cannot be opened.
void report_system_error(const char* program, const char* file, int error_number);

// "PROGRAM: FILE: cannot be ACTION: strerror(error_number)", for a file
// that was open and failed later ("written", "read again").
void report_failed_action(const char* program, const char* file, const char* action,
                          int error_number);

// "FILE:LINE: severity: message", or "FILE: severity: message" for line 0,
// where the fault has no line of its own.
void report_finding(const char* file, long line, const char* severity, const char* message);

// "PROGRAM: not enough memory to run", when the run's fixed memory cannot
// be had.
void report_no_memory(const char* program);

// Takes the run's key for the hashes of texts from the system's random
// source, once at start-up. Where the source fails, reports "PROGRAM: no
// random key for the hashes of texts: REASON" and returns false: the run
// then ends with trouble rather than with a key anyone could guess.
bool take_hash_key(const char* program, text::HashKey* key);

// "PROGRAM: WHAT ARGUMENT" and where to read more; returns kUsageStatus.
int report_usage_error(const char* program, const char* what, const char* argument);
// The same with the argument in single quotes, for one that may be empty
// or end in blanks.
int report_quoted_usage_error(const char* program, const char* what, const char* argument);

}  // namespace diagnostics

#endif  // TEXTBALE_DIAGNOSTICS_DIAGNOSTICS_H_
