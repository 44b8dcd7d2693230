// The steps of a parsed plural rule's program, which the reader writes and
// the evaluation runs: codes of the library's own, in no file and no
// interface.

#ifndef TEXTBALE_STRING_TABLE_PLURAL_PROGRAM_H_
#define TEXTBALE_STRING_TABLE_PLURAL_PROGRAM_H_

#include <cstdint>

namespace string_table {
namespace plural_program {

// The steps of a program, on a stack of values.
enum Op : std::uint8_t {
  kPushN,         // push n
  kPushValue,     // push the step's argument
  kPushConstant,  // push the constant that the step's argument indexes
  kNot,           // x -> !x
  kBool,          // x -> x != 0
  kEqual,         // a b -> a == b, and the other binary operators alike
  kNotEqual,
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kRemainder,
  kAndJump,     // x -> nothing, or x == 0: 0 and jump (the left side of &&)
  kOrJump,      // x -> nothing, or x != 0: 1 and jump (the left side of ||)
  kJumpIfZero,  // x -> nothing, jump where x == 0 (the condition of ?:)
  kJump,        // jump (past the else of ?:)
};

}  // namespace plural_program
}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_PLURAL_PROGRAM_H_
