// Finding a file's gettext calls and their texts, from its tokens.

#include "lint/calls_scan.h"

#include <cstring>

namespace lint {
namespace {

// A keyword and which argument holds each text, 0 for none: xgettext's
// defaults for C, and _ and N_ as gettext projects pass them.
struct Keyword {
  const char* name;
  std::uint8_t arguments[kRoleCount];  // context, msgid, msgid_plural
};

constexpr Keyword kKeywords[] = {
    {"_", {0, 1, 0}},         {"N_", {0, 1, 0}},         {"gettext", {0, 1, 0}},
    {"dgettext", {0, 2, 0}},  {"dcgettext", {0, 2, 0}},  {"ngettext", {0, 1, 2}},
    {"dngettext", {0, 2, 3}}, {"dcngettext", {0, 2, 3}}, {"gettext_noop", {0, 1, 0}},
    {"pgettext", {1, 2, 0}},  {"dpgettext", {2, 3, 0}},  {"dcpgettext", {2, 3, 0}},
    {"npgettext", {1, 2, 3}}, {"dnpgettext", {2, 3, 4}}, {"dcnpgettext", {2, 3, 4}},
};

// What the argument being read holds so far.
enum ArgumentState : std::uint8_t {
  kEmpty,    // nothing yet
  kLiteral,  // literals and <inttypes.h> macros alone
  kOther,    // anything else: its text cannot be known
};

int keyword_of(const Lexer& lexer) {
  if (lexer.identifier_length > kMaxKeptIdentifier) return -1;
  for (std::size_t i = 0; i < sizeof kKeywords / sizeof kKeywords[0]; ++i) {
    if (std::strcmp(kKeywords[i].name, lexer.identifier) == 0) return static_cast<int>(i);
  }
  return -1;
}

std::uint8_t last_argument(const Keyword& keyword) {
  return keyword.arguments[kPluralRole] != 0 ? keyword.arguments[kPluralRole]
                                             : keyword.arguments[kMsgidRole];
}

// The role of the argument the call reads, or kRoleCount for none.
int role_of(const OpenCall& call) {
  for (int role = 0; role < kRoleCount; ++role) {
    if (kKeywords[call.keyword].arguments[role] == call.argument) return role;
  }
  return kRoleCount;
}

// The call whose arguments a token is among: only one that stands in no
// parentheses inside an argument is part of them.
OpenCall* reading(Scan* scan) {
  if (scan->call_count == 0) return nullptr;
  OpenCall* call = &scan->calls[scan->call_count - 1];
  return call->depth == scan->depth ? call : nullptr;
}

void append(CallText* text, const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length && !text->ended; ++i) {
    if (bytes[i] == 0) {
      text->ended = true;
    } else if (text->length < kMaxCallText) {
      text->bytes[text->length++] = bytes[i];
    } else {
      text->too_long = true;
    }
  }
}

// A token of the argument being read: a literal, a macro or another.
void take_token(Scan* scan, ArgumentState kind, long line) {
  OpenCall* call = reading(scan);
  if (call == nullptr) return;
  if (kind == kLiteral && call->state == kEmpty && role_of(*call) == kMsgidRole) call->line = line;
  if (call->state != kOther) call->state = kind;
}

void end_call(Scan* scan) { --scan->call_count; }

void clear_text(CallText* text) {
  text->given = false;
  text->ended = false;
  text->too_long = false;
  text->length = 0;
}

// Ends the argument being read, at its comma or at the call's ).
void end_argument(Scan* scan, OpenCall* call, bool closing) {
  const Keyword& keyword = kKeywords[call->keyword];
  const int role = role_of(*call);
  if (role != kRoleCount && call->state != kLiteral) return end_call(scan);
  if (call->argument == last_argument(keyword)) {
    for (int r = 0; r < kRoleCount; ++r) scan->texts[r].given = keyword.arguments[r] != 0;
    scan->found(scan->caller, Call{keyword.name, call->line, scan->texts});
    return end_call(scan);
  }
  if (closing) return end_call(scan);
  ++call->argument;
  call->state = kEmpty;
  const int next = role_of(*call);
  if (next != kRoleCount) clear_text(&scan->texts[next]);
}

void begin_call(Scan* scan) {
  const int keyword = scan->pending;
  scan->pending = -1;
  // A call inside the texts of another leaves that one's text unknown,
  // and its texts' memory to the inner call.
  if (scan->call_count > 0) {
    const OpenCall& outer = scan->calls[scan->call_count - 1];
    if (outer.depth == scan->depth - 1 && role_of(outer) != kRoleCount) end_call(scan);
  }
  if (scan->call_count == kMaxWaitingCalls) {
    scan->unchecked(scan->caller, scan->pending_line, kKeywords[keyword].name);
    return;
  }
  OpenCall& call = scan->calls[scan->call_count++];
  call = OpenCall{static_cast<std::uint8_t>(keyword), scan->depth, 1, kEmpty, scan->pending_line};
  if (role_of(call) != kRoleCount) clear_text(&scan->texts[role_of(call)]);
}

void take_event(Scan* scan, const Event& event) {
  if (scan->pending >= 0 && event.kind != TokenEvent::kOpen) scan->pending = -1;
  switch (event.kind) {
    case TokenEvent::kIdentifier: {
      const Lexer& lexer = scan->lexer;
      const bool macro = is_inttypes_macro(lexer.identifier, lexer.identifier_length);
      OpenCall* call = reading(scan);
      take_token(scan, macro ? kLiteral : kOther, event.line);
      if (macro && call != nullptr && role_of(*call) != kRoleCount && call->state == kLiteral) {
        CallText* text = &scan->texts[role_of(*call)];
        append(text, "<", 1);
        append(text, lexer.identifier, lexer.identifier_length);
        append(text, ">", 1);
      }
      scan->pending = keyword_of(lexer);
      scan->pending_line = event.line;
      return;
    }
    case TokenEvent::kStringStart:
      take_token(scan, kLiteral, event.line);
      return;
    case TokenEvent::kStringByte: {
      OpenCall* call = reading(scan);
      if (call != nullptr && role_of(*call) != kRoleCount && call->state == kLiteral) {
        const char byte = static_cast<char>(event.byte);
        append(&scan->texts[role_of(*call)], &byte, 1);
      }
      return;
    }
    case TokenEvent::kStringEnd:
      return;
    case TokenEvent::kOpen:
      ++scan->depth;
      if (scan->pending >= 0) return begin_call(scan);
      // Parentheses in an argument: no text of literals alone.
      --scan->depth;
      take_token(scan, kOther, event.line);
      ++scan->depth;
      return;
    case TokenEvent::kClose: {
      OpenCall* call = reading(scan);
      if (call != nullptr) end_argument(scan, call, true);
      // A call whose ) never came ends with the parentheses around it.
      while (scan->call_count > 0 && scan->calls[scan->call_count - 1].depth >= scan->depth) {
        end_call(scan);
      }
      --scan->depth;
      return;
    }
    case TokenEvent::kComma: {
      OpenCall* call = reading(scan);
      if (call != nullptr) end_argument(scan, call, false);
      return;
    }
    case TokenEvent::kOddString:
    case TokenEvent::kOther:
      take_token(scan, kOther, event.line);
      return;
  }
}

void take_events(Scan* scan) {
  for (std::size_t i = 0; i < scan->lexer.event_count; ++i) take_event(scan, scan->lexer.events[i]);
}

}  // namespace

void start_scan(Scan* scan, bool cplusplus, FoundCall found, UncheckedCall unchecked,
                void* caller) {
  start_lexer(&scan->lexer, cplusplus);
  scan->found = found;
  scan->unchecked = unchecked;
  scan->caller = caller;
  scan->depth = 0;
  scan->pending = -1;
  scan->pending_line = 0;
  scan->call_count = 0;
}

void scan_bytes(Scan* scan, const unsigned char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    lex_byte(&scan->lexer, bytes[i]);
    take_events(scan);
  }
}

void end_scan(Scan* scan) {
  end_lexer(&scan->lexer);
  take_events(scan);
}

bool is_inttypes_macro(const char* name, std::size_t length) {
  if (length < 5 || std::strncmp(name, "PRI", 3) != 0 ||
      std::strchr("dioxXu", name[3]) == nullptr) {
    return false;
  }
  const char* rest = name + 4;
  const std::size_t rest_length = length - 4;
  const char* const sizes[] = {"8",       "16",      "32",      "64",    "LEAST8",
                               "LEAST16", "LEAST32", "LEAST64", "FAST8", "FAST16",
                               "FAST32",  "FAST64",  "MAX",     "PTR"};
  for (const char* size : sizes) {
    if (std::strlen(size) == rest_length && std::memcmp(size, rest, rest_length) == 0) return true;
  }
  return false;
}

}  // namespace lint
