// The reader of plural rules, as constant expressions: a rule's text
// compiled, by a shunting-yard pass over its tokens that keeps its
// operators on a bounded stack, into the steps that plural_evaluation.cc
// runs. Constant so that the rules the library knows are read when it is
// built, and a lookup of them reads no text; plural_rule.cc gives the same
// functions to everything else.

#ifndef TEXTBALE_STRING_TABLE_PLURAL_PARSER_H_
#define TEXTBALE_STRING_TABLE_PLURAL_PARSER_H_

#include <cstddef>
#include <cstdint>

#include "string_table/plural_program.h"
#include "textbale/plural_rule.h"

namespace string_table {
namespace plural_parser {

using namespace plural_program;

// What waits on the operator stack for its right side.
enum class Pending : std::uint8_t {
  kBinary,    // a binary operator, its op the step to emit
  kNot,       // !
  kAnd,       // &&, whose kAndJump step is patched at its end
  kOr,        // ||, likewise
  kQuestion,  // ?, whose kJumpIfZero step is patched at its :
  kColon,     // :, whose kJump step is patched at the end of the else
  kParen,     // (
};

struct Waiting {
  Pending kind;
  std::uint8_t op;        // for kBinary
  std::uint8_t priority;  // how tightly it binds: higher binds tighter
  std::uint16_t patch;    // the step to patch, for the jumps
};

// The priority of ?: and of !, around the binary operators' 2 to 7.
inline constexpr std::uint8_t kConditionalPriority = 1;
inline constexpr std::uint8_t kNotPriority = 8;

struct Compiler {
  const char* text;
  std::size_t length;
  std::size_t at;
  PluralRule* rule;
  PluralRuleError* error;
  Waiting waiting[kMaxPluralDepth];
  std::size_t waiting_count;
  std::size_t depth;      // values on the stack at this point, counted as if no step jumped
  std::size_t max_depth;  // the most of them
};

constexpr bool fail(Compiler* c, std::size_t offset, const char* what) {
  c->error->offset = offset;
  c->error->what = what;
  return false;
}

// The index of a large number among the rule's constants, added where it
// is new: a rule tends to repeat its few large numbers (Cornish's 100000
// five times), so each is held once.
constexpr bool constant_index(Compiler* c, std::uint64_t value, std::uint16_t* index) {
  PluralRule* rule = c->rule;
  for (std::uint16_t i = 0; i < rule->constant_count; ++i) {
    if (rule->constants[i] == value) {
      *index = i;
      return true;
    }
  }
  if (rule->constant_count == kMaxPluralConstants) {
    return fail(c, c->at, "a rule of too many large numbers");
  }
  *index = rule->constant_count;
  rule->constants[rule->constant_count++] = value;
  return true;
}

constexpr bool emit(Compiler* c, std::uint8_t op, std::uint64_t value = 0) {
  PluralRule* rule = c->rule;
  if (rule->step_count == kMaxPluralSteps) return fail(c, c->at, "a rule of too many steps");
  std::uint16_t argument = static_cast<std::uint16_t>(value);
  if (op == kPushValue && value > UINT16_MAX) {
    op = kPushConstant;
    if (!constant_index(c, value, &argument)) return false;
  }
  rule->ops[rule->step_count] = op;
  rule->arguments[rule->step_count] = argument;
  ++rule->step_count;
  switch (op) {
    case kPushN:
    case kPushValue:
    case kPushConstant:
      if (++c->depth > c->max_depth) c->max_depth = c->depth;
      break;
    case kNot:
    case kBool:
    case kJump:
      break;
    default:  // the binary operators, and the jumps that take a value
      --c->depth;
  }
  if (c->max_depth > kMaxPluralDepth) return fail(c, c->at, "a rule nested too deeply");
  return true;
}

constexpr void patch_here(Compiler* c, std::uint16_t step) {
  c->rule->arguments[step] = c->rule->step_count;
}

// Emits what the top of the operator stack waited for, and pops it.
constexpr bool pop_waiting(Compiler* c) {
  const Waiting top = c->waiting[--c->waiting_count];
  switch (top.kind) {
    case Pending::kBinary:
      return emit(c, top.op);
    case Pending::kNot:
      return emit(c, kNot);
    case Pending::kAnd:
    case Pending::kOr:
      if (!emit(c, kBool)) return false;
      patch_here(c, top.patch);
      return true;
    case Pending::kColon:
      patch_here(c, top.patch);
      return true;
    case Pending::kQuestion:
      return fail(c, c->at, "a ? without its :");
    case Pending::kParen:
      return fail(c, c->at, "a ( without its )");
  }
  return false;
}

// Pops every operator that binds tighter than priority, and those of the
// same priority where they group from the left.
constexpr bool pop_tighter(Compiler* c, std::uint8_t priority, bool left_to_right) {
  while (c->waiting_count > 0) {
    const Waiting& top = c->waiting[c->waiting_count - 1];
    if (top.kind == Pending::kParen || top.kind == Pending::kQuestion ||
        top.kind == Pending::kColon) {
      return true;
    }
    if (top.priority < priority || (top.priority == priority && !left_to_right)) return true;
    if (!pop_waiting(c)) return false;
  }
  return true;
}

constexpr bool push_waiting(Compiler* c, Waiting waiting) {
  if (c->waiting_count == kMaxPluralDepth) return fail(c, c->at, "a rule nested too deeply");
  c->waiting[c->waiting_count++] = waiting;
  return true;
}

struct OperatorForm {
  char first, second;
  std::uint8_t op, priority;
};

// The binary operators; kAndJump and kOrJump stand for && and ||.
inline constexpr OperatorForm kOperatorForms[] = {
    {'|', '|', kOrJump, 2},   {'&', '&', kAndJump, 3},   {'=', '=', kEqual, 4},
    {'!', '=', kNotEqual, 4}, {'<', '=', kLessEqual, 5}, {'>', '=', kGreaterEqual, 5},
    {'<', 0, kLess, 5},       {'>', 0, kGreater, 5},     {'+', 0, kAdd, 6},
    {'-', 0, kSubtract, 6},   {'*', 0, kMultiply, 7},    {'/', 0, kDivide, 7},
    {'%', 0, kRemainder, 7},
};

// The binary operator at the text's position, and its length; 0 for none.
constexpr std::size_t binary_operator(const Compiler& c, std::uint8_t* op, std::uint8_t* priority) {
  const char a = c.text[c.at];
  const char b = c.at + 1 < c.length ? c.text[c.at + 1] : 0;
  for (const OperatorForm& form : kOperatorForms) {
    if (form.first != a || (form.second != 0 && form.second != b)) continue;
    *op = form.op;
    *priority = form.priority;
    return form.second != 0 ? 2 : 1;
  }
  return 0;
}

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number at the text's position, which must fit 64 bits.
constexpr bool read_number(Compiler* c, std::uint64_t* value) {
  const std::size_t start = c->at;
  *value = 0;
  for (; c->at < c->length && is_digit(c->text[c->at]); ++c->at) {
    const std::uint64_t digit = static_cast<std::uint64_t>(c->text[c->at] - '0');
    if (*value > (UINT64_MAX - digit) / 10) return fail(c, start, "a number too large for 64 bits");
    *value = *value * 10 + digit;
  }
  return true;
}

// Reads an operand's start: n, a number, ! or (. Returns false on a fault.
constexpr bool read_operand(Compiler* c, bool* operand_done) {
  const char ch = c->text[c->at];
  *operand_done = false;
  if (ch == 'n') {
    ++c->at;
    *operand_done = true;
    return emit(c, kPushN);
  }
  if (is_digit(ch)) {
    std::uint64_t value = 0;
    if (!read_number(c, &value)) return false;
    *operand_done = true;
    return emit(c, kPushValue, value);
  }
  if (ch == '!' && !(c->at + 1 < c->length && c->text[c->at + 1] == '=')) {
    ++c->at;
    return push_waiting(c, Waiting{Pending::kNot, 0, kNotPriority, 0});
  }
  if (ch == '(') {
    ++c->at;
    return push_waiting(c, Waiting{Pending::kParen, 0, 0, 0});
  }
  return fail(c, c->at, "an operand expected: n, a number, ! or (");
}

// Reads what follows an operand: a binary operator, ?, : or ). Returns
// false on a fault; *operand_next says whether an operand comes next.
constexpr bool read_operator(Compiler* c, bool* operand_next) {
  const char ch = c->text[c->at];
  *operand_next = true;
  if (ch == ')') {
    ++c->at;
    *operand_next = false;
    while (c->waiting_count > 0 && c->waiting[c->waiting_count - 1].kind != Pending::kParen) {
      if (!pop_waiting(c)) return false;
    }
    if (c->waiting_count == 0) return fail(c, c->at - 1, "a ) without its (");
    --c->waiting_count;
    return true;
  }
  if (ch == '?') {
    ++c->at;
    if (!pop_tighter(c, kConditionalPriority + 1, true)) return false;
    const auto step = static_cast<std::uint16_t>(c->rule->step_count);
    if (!emit(c, kJumpIfZero)) return false;
    return push_waiting(c, Waiting{Pending::kQuestion, 0, kConditionalPriority, step});
  }
  if (ch == ':') {
    ++c->at;
    // A conditional that ends here is the then side of an outer one.
    if (!pop_tighter(c, kConditionalPriority + 1, true)) return false;
    while (c->waiting_count > 0 && c->waiting[c->waiting_count - 1].kind == Pending::kColon) {
      if (!pop_waiting(c) || !pop_tighter(c, kConditionalPriority + 1, true)) return false;
    }
    if (c->waiting_count == 0 || c->waiting[c->waiting_count - 1].kind != Pending::kQuestion) {
      return fail(c, c->at - 1, "a : without its ?");
    }
    Waiting& question = c->waiting[c->waiting_count - 1];
    const auto step = static_cast<std::uint16_t>(c->rule->step_count);
    if (!emit(c, kJump)) return false;
    patch_here(c, question.patch);
    // The then side's value is off the stack where the else side begins.
    --c->depth;
    question = Waiting{Pending::kColon, 0, kConditionalPriority, step};
    return true;
  }
  std::uint8_t op = 0;
  std::uint8_t priority = 0;
  const std::size_t length = binary_operator(*c, &op, &priority);
  if (length == 0) return fail(c, c->at, "an operator expected");
  c->at += length;
  if (!pop_tighter(c, priority, true)) return false;
  if (op == kAndJump || op == kOrJump) {
    const auto step = static_cast<std::uint16_t>(c->rule->step_count);
    if (!emit(c, op)) return false;
    return push_waiting(c,
                        Waiting{op == kAndJump ? Pending::kAnd : Pending::kOr, 0, priority, step});
  }
  return push_waiting(c, Waiting{Pending::kBinary, op, priority, 0});
}

constexpr bool compile(Compiler* c) {
  bool operand_next = true;
  for (;;) {
    while (c->at < c->length && is_blank(c->text[c->at])) ++c->at;
    if (c->at == c->length) break;
    if (operand_next) {
      bool done = false;
      if (!read_operand(c, &done)) return false;
      operand_next = !done;
    } else if (!read_operator(c, &operand_next)) {
      return false;
    }
  }
  if (operand_next) return fail(c, c->at, "the rule ends where an operand is expected");
  while (c->waiting_count > 0) {
    if (!pop_waiting(c)) return false;
  }
  return true;
}

// Skips blanks, then the word, blanks and '='; false where they are not there.
constexpr bool take_field(const char* text, std::size_t length, std::size_t* at, const char* word) {
  while (*at < length && is_blank(text[*at])) ++*at;
  std::size_t end = *at;
  for (; *word != 0; ++word, ++end) {
    if (end == length || text[end] != *word) return false;
  }
  *at = end;
  while (*at < length && is_blank(text[*at])) ++*at;
  if (*at == length || text[*at] != '=') return false;
  ++*at;
  return true;
}

constexpr bool parse_expression(const char* text, std::size_t length, unsigned nplurals,
                                PluralRule* rule, PluralRuleError* error) {
  rule->nplurals = static_cast<std::uint16_t>(nplurals);
  rule->step_count = 0;
  rule->constant_count = 0;
  if (nplurals == 0 || nplurals > kMaxPluralForms) {
    *error = PluralRuleError{0, "nplurals out of range"};
    return false;
  }
  if (!plural_rule_fits(length)) {
    *error = PluralRuleError{kMaxPluralRuleLength, "a rule too long"};
    return false;
  }
  Compiler compiler{text, length, 0, rule, error, {}, 0, 0, 0};
  if (compile(&compiler)) return true;
  rule->step_count = 0;
  return false;
}

constexpr bool parse_rule(const char* text, std::size_t length, PluralRule* rule,
                          PluralRuleError* error) {
  rule->step_count = 0;
  rule->nplurals = 0;
  if (!plural_rule_fits(length)) {
    *error = PluralRuleError{kMaxPluralRuleLength, "a rule too long"};
    return false;
  }
  std::size_t at = 0;
  if (!take_field(text, length, &at, "nplurals")) {
    *error = PluralRuleError{at, "nplurals= expected"};
    return false;
  }
  while (at < length && is_blank(text[at])) ++at;
  const std::size_t digits = at;
  unsigned nplurals = 0;
  for (; at < length && is_digit(text[at]) && nplurals <= kMaxPluralForms; ++at) {
    nplurals = nplurals * 10 + static_cast<unsigned>(text[at] - '0');
  }
  if (at == digits || nplurals == 0 || nplurals > kMaxPluralForms) {
    *error = PluralRuleError{digits, "nplurals out of range"};
    return false;
  }
  while (at < length && is_blank(text[at])) ++at;
  if (at == length || text[at] != ';') {
    *error = PluralRuleError{at, "; expected after nplurals"};
    return false;
  }
  ++at;
  if (!take_field(text, length, &at, "plural")) {
    *error = PluralRuleError{at, "plural= expected"};
    return false;
  }
  // The expression runs to the next ';', behind which only blanks may
  // stand.
  std::size_t end = at;
  while (end < length && text[end] != ';') ++end;
  for (std::size_t rest = end + 1; rest < length; ++rest) {
    if (!is_blank(text[rest])) {
      *error = PluralRuleError{rest, "text after the rule"};
      return false;
    }
  }
  if (!parse_expression(text + at, end - at, nplurals, rule, error)) {
    error->offset += at;
    return false;
  }
  return true;
}

}  // namespace plural_parser
}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_PLURAL_PARSER_H_
