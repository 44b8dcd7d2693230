// The evaluation of parsed plural rules: a program's steps run on a
// bounded stack of unsigned 64-bit values, and the counts a rule is
// checked at.

#include <cstdint>

#include "string_table/plural_program.h"
#include "textbale/plural_rule.h"

namespace string_table {

using namespace plural_program;

// Leaves *value alone on false. rule must come from the parser: its depth limit keeps the stack
// within bounds, as no step here checks top.
bool evaluate_plural_rule(const PluralRule& rule, std::uint64_t n, std::uint64_t* value) {
  std::uint64_t stack[kMaxPluralDepth + 1];
  std::size_t top = 0;  // values on the stack
  for (std::size_t pc = 0; pc < rule.step_count;) {
    const std::uint8_t op = rule.ops[pc];
    const std::uint16_t argument = rule.arguments[pc];
    // pc moves on before the step runs, so a jump can simply overwrite it.
    ++pc;
    switch (op) {
      case kPushN:
        stack[top++] = n;
        continue;
      case kPushValue:
        stack[top++] = argument;
        continue;
      case kPushConstant:
        stack[top++] = rule.constants[argument];
        continue;
      case kNot:
        stack[top - 1] = stack[top - 1] == 0;
        continue;
      case kBool:
        stack[top - 1] = stack[top - 1] != 0;
        continue;
      case kAndJump:
      case kOrJump: {
        // A zero decides &&, a nonzero value ||. At n = 5, n%10==1 && n%100!=11 has 0 on the left:
        // 0 stays as the result, and the jump skips the right side and its kBool. Undecided, the
        // left value is dropped and the right side's takes its place.
        const bool decided = (stack[top - 1] == 0) == (op == kAndJump);
        if (decided) {
          stack[top - 1] = op == kOrJump;
          pc = argument;
        } else {
          --top;
        }
        continue;
      }
      case kJumpIfZero:
        if (stack[--top] == 0) pc = argument;
        continue;
      case kJump:
        pc = argument;
        continue;
      default:
        break;
    }
    // The right operand is on top, and the result overwrites the left one: 7 % 4 pops 4 and turns
    // 7 into 3.
    const std::uint64_t b = stack[--top];
    std::uint64_t& a = stack[top - 1];
    switch (op) {
      case kEqual:
        a = a == b;
        break;
      case kNotEqual:
        a = a != b;
        break;
      case kLess:
        a = a < b;
        break;
      case kGreater:
        a = a > b;
        break;
      case kLessEqual:
        a = a <= b;
        break;
      case kGreaterEqual:
        a = a >= b;
        break;
      case kAdd:
        a += b;
        break;
      case kSubtract:
        // Unsigned, so n - 1 at n = 0 wraps to UINT64_MAX.
        a -= b;
        break;
      case kMultiply:
        a *= b;
        break;
      case kDivide:
      case kRemainder:
        // Only a division that is reached can fail: n != 0 && 10 / n gives 0 at n = 0.
        if (b == 0) return false;
        a = op == kDivide ? a / b : a % b;
        break;
      default:
        return false;
    }
  }
  // A program of no steps, as a failed parse leaves it, ends here too.
  if (top != 1) return false;
  *value = stack[0];
  return true;
}

int plural_form(const PluralRule& rule, std::uint64_t n) {
  std::uint64_t value = 0;
  if (!evaluate_plural_rule(rule, n, &value) || value >= rule.nplurals) return -1;
  return static_cast<int>(value);
}

std::uint64_t plural_sample(std::size_t i) {
  if (i <= kLastSmallSample) return i;
  i -= kLastSmallSample + 1;
  if (i < 16) {
    // Gives 10^4 up to 10^19, the largest power of ten that fits 64 bits.
    std::uint64_t power = 10000;
    for (; i > 0; --i) power *= 10;
    return power;
  }
  static constexpr std::uint64_t kEdges[] = {
      std::uint64_t{1} << 31,       (std::uint64_t{1} << 32) - 1, std::uint64_t{1} << 32,
      (std::uint64_t{1} << 32) + 1, std::uint64_t{1} << 63,       UINT64_MAX,
  };
  return kEdges[i - 16];
}

bool check_plural_rule(const PluralRule& rule, std::uint64_t* failing) {
  for (std::size_t i = 0; i < kPluralSampleCount; ++i) {
    const std::uint64_t n = plural_sample(i);
    // Stops at the first failing sample; counts between the samples are not tried.
    if (plural_form(rule, n) < 0) {
      *failing = n;
      return false;
    }
  }
  return true;
}

}  // namespace string_table
