// Tests of the reading of a command line against a table of commands: the
// row chosen, the operands handed over, and the usage errors, as every
// program of the tool set meets them.

#include "program/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The usage errors below are expected to end with status 2, so a trouble status of 7 keeps a
// failed write apart from them.
constexpr program::Program kProgram{"prog", 7};

// What the options of the test's tables set.
struct Bound {
  // The text members point into the argument strings of the last read, so they hold good only
  // while those strings live. They are null after Bound{}, which tells an option not given from
  // one given.
  const char* name;
  const char* output;
  const char* target;
  const char* charset;
  bool force;
  bool list;
  bool json;
  bool stats;
  int counted;  // --count, an option the program acts on itself
};

// Has to differ from kHelpAction and kVersionAction, the two negative values that every program's
// options share this field with.
constexpr int kCount = 1;

// The status carries the operand count, 41 for one operand, so that it tells both which function
// ran and what it was handed.
int run_row(void*, const program::Operands& operands) { return 40 + operands.count; }
int run_other(void*, const program::Operands&) { return 50; }

// A program of commands named by their first operand, as textbale-po's.
struct WordTable {
  // word_table fills two rows and leaves the third zeroed. The count given to by_word keeps the
  // third out of a read until a test fills it.
  program::Command rows[3];
};
// The rows keep pointers into *bound, so bound has to outlive the table. Only add takes --name and
// only drop takes --force, which gives each row an option to refuse, while both share one binding
// of --output.
WordTable word_table(Bound* bound) {
  const options::Option name = options::value_option("name", &bound->name);
  const options::Option output{"output", 'o', true, nullptr, &bound->output, 0};
  const options::Option force = options::flag_option("force", &bound->force);
  return WordTable{{
      {"add",
       {name, output},
       {},
       nullptr,
       1,
       2,
       "add takes one or two NAMEs",
       "add NAME [NAME] [--name N] [-o FILE]",
       "  add   adds",
       run_row},
      {"drop",
       {force, output},
       {"force"},
       "drop needs --force",
       0,
       program::kAnyCount,
       "",
       "drop --force [NAME]...",
       "  drop  drops,\n        all of them",
       run_other},
  }};
}

// The result points at the rows of table and copies none, so table must be a variable that
// outlives it. A count below the array's size hides the rows behind it.
program::Commands by_word(const WordTable& table, std::size_t count) {
  return program::Commands{table.rows, count,  program::Choice::kByWord, false, nullptr, "\ntail\n",
                           nullptr,    nullptr};
}

// A program of modes chosen by an option, as textbale-dump's.
struct ModeTable {
  // All four rows are filled, and the test passes 4 as their count.
  program::Command rows[4];
};
// The unnamed row is the one chosen when no mode option is given. Its --target belongs to it
// alone, and --charset only to list and json, so that either can be given to a row that does not
// take it.
ModeTable mode_table(Bound* bound) {
  const options::Option charset = options::value_option("charset", &bound->charset);
  // Both the name of the third row and an option of the stats row. That is why --json --stats
  // chooses stats, while --json --list, where neither row takes the other's option, is an error.
  const options::Option json = options::flag_option("json", &bound->json);
  return ModeTable{{
      {nullptr,
       {options::value_option("target", &bound->target)},
       {},
       nullptr,
       1,
       1,
       "no file given",
       "FILE",
       nullptr,
       run_row},
      {"list",
       {options::flag_option("list", &bound->list), charset},
       {},
       nullptr,
       1,
       1,
       "no file given",
       "--list FILE",
       nullptr,
       run_row},
      {"json", {json, charset}, {}, nullptr, 1, 1, "no file given", nullptr, nullptr, run_row},
      {"stats",
       {options::flag_option("stats", &bound->stats), json},
       {},
       nullptr,
       1,
       1,
       "no file given",
       "--stats FILE",
       nullptr,
       run_row},
  }};
}

// Called back by read_command with the Bound that read passes as the context. It returns -1 to
// read on, or 3 for the value "stop", which ends the read at once: in "a --count stop --bogus" the
// unknown option is never reported.
int act(void* context, const options::Item& item) {
  Bound* bound = static_cast<Bound*>(context);
  if (item.option->action != kCount) return -1;
  ++bound->counted;
  // The null test has to come first, since a std::string cannot be made from a null pointer.
  return item.value != nullptr && std::string(item.value) == "stop" ? 3 : -1;
}

// What a read of a command line gave.
struct Outcome {
  // With -1 a row was chosen, and chosen and operands are filled; with an exit status both stay
  // empty.
  int status;
  std::string chosen;  // the row's name, "(unnamed)" or "" for none
  std::vector<std::string> operands;
  std::string err;
  std::string out;
};

// A command line as main is given it: "prog" and the arguments, whose
// strings live as long as this does, as what the options take points in.
struct Arguments {
  explicit Arguments(const std::vector<std::string>& args) : storage{"prog"} {
    storage.insert(storage.end(), args.begin(), args.end());
    // Pointers are taken only once storage has all its strings: a later insertion could move them,
    // and a short string's bytes move along with it. For the same reason a copy of this struct
    // would have an argv that points into the strings of the first.
    for (std::string& arg : storage) argv.push_back(arg.data());
    // Ends argv with a null pointer, as main's argv ends. argc leaves it out by counting storage
    // instead.
    argv.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(storage.size()); }
  std::vector<std::string> storage;
  std::vector<char*> argv;
};

// Takes the arguments by pointer so that the caller keeps their strings, which a test needs when
// it looks at the text in *bound afterwards.
Outcome read(const program::Commands& commands, Arguments* arguments, Bound* bound) {
  const program::Command* chosen = nullptr;
  program::Operands operands{nullptr, 0};
  // Both captures must be ended before the next read, as GoogleTest holds one capture of a stream
  // at a time.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  Outcome outcome;
  outcome.status = program::read_command(kProgram, commands, arguments->argc(),
                                         arguments->argv.data(), bound, &chosen, &operands);
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  // read_command sets chosen and operands only when it returns -1. After an exit status chosen may
  // still be null, so it is not looked into.
  if (outcome.status < 0) {
    outcome.chosen = chosen->name != nullptr ? chosen->name : "(unnamed)";
    // Copied into strings, so that the outcome can outlive the arguments it was read from.
    for (int i = 0; i < operands.count; ++i) outcome.operands.emplace_back(operands.values[i]);
  }
  return outcome;
}

// The arguments end with this call, and the text pointers in *bound with them. It serves tests
// that look at the outcome or at the flags and counts alone.
Outcome read(const program::Commands& commands, const std::vector<std::string>& args,
             Bound* bound) {
  Arguments arguments(args);
  return read(commands, &arguments, bound);
}

// The whole text of a usage error: "no command given" becomes "prog: no command given", a line
// end, and the line that points to --help.
std::string usage(const std::string& what) { return "prog: " + what + "\nTry 'prog --help'.\n"; }

struct Case {
  std::vector<std::string> args;
  int status;
  std::string chosen;
  std::vector<std::string> operands;
  std::string err;
};

// Expects nothing on standard output, so a line answered by --help or --version has to be tested
// with read instead. The trace names the arguments of the case that failed.
void check(const program::Commands& commands, Bound* bound, const Case& c) {
  SCOPED_TRACE(testing::PrintToString(c.args));
  const Outcome outcome = read(commands, c.args, bound);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.chosen, c.chosen);
  EXPECT_EQ(outcome.operands, c.operands);
  EXPECT_EQ(outcome.err, c.err);
  EXPECT_EQ(outcome.out, "");
}

// The word is the first operand, not the first argument: in "--name n add x y" the n is the value
// of --name, so add is the word and x and y are left. A "--" ends the options and is not handed
// over itself.
TEST(CommandLine, ChoosesTheCommandTheFirstOperandNames) {
  const Case cases[] = {
      {{"add", "x"}, -1, "add", {"x"}, ""},
      {{"--name", "n", "add", "x", "y"}, -1, "add", {"x", "y"}, ""},
      {{"add", "--", "-x", "--name"}, -1, "add", {"-x", "--name"}, ""},
      {{"drop", "--force"}, -1, "drop", {}, ""},
      {{"drop", "a", "-o", "f", "b", "--force", "c"}, -1, "drop", {"a", "b", "c"}, ""},
      {{}, 2, "", {}, usage("no command given")},
      {{"-o", "f"}, 2, "", {}, usage("no command given")},
      {{"bogus", "x"}, 2, "", {}, usage("unknown command: bogus")},
      {{"drop", "--force", "--name", "n"}, 2, "", {}, usage("drop takes no option --name")},
      {{"add"}, 2, "", {}, usage("add takes one or two NAMEs")},
      {{"add", "a", "b", "c"}, 2, "", {}, usage("add takes one or two NAMEs")},
      // A missing option comes before a count the row does not take.
      {{"drop", "x"}, 2, "", {}, usage("drop needs --force")},
      {{"add", "x", "--bogus"}, 2, "", {}, usage("unknown option: --bogus")},
      {{"add", "x", "--name"}, 2, "", {}, usage("name needs a value")},
      {{"drop", "--force=yes"}, 2, "", {}, usage("force takes no value")},
      // What the line gets wrong first is what is reported.
      {{"--bogus", "nothing"}, 2, "", {}, usage("unknown option: --bogus")},
  };
  for (const Case& c : cases) {
    // Each case gets its own Bound, and a table built on it, so that nothing set by one case
    // reaches the next.
    Bound bound{};
    const WordTable table = word_table(&bound);
    check(by_word(table, 2), &bound, c);
  }
}

TEST(CommandLine, SetsWhatTheOptionsAreBoundToAndKeepsTheirValues) {
  Bound bound{};
  const WordTable table = word_table(&bound);
  // Kept in a variable because bound.name and bound.output are read after the call and point into
  // these strings. The operands x and y end up in argv[1] and argv[2], where --name and its value
  // n stood.
  Arguments arguments({"--name", "n", "add", "x", "-o", "out", "--name=m", "y"});
  const Outcome outcome = read(by_word(table, 2), &arguments, &bound);
  EXPECT_EQ(outcome.status, -1) << outcome.err;
  // The operands are gathered where the options were: the values that
  // the options took are not written over.
  EXPECT_EQ(outcome.operands, (std::vector<std::string>{"x", "y"}));
  // The option is given twice, first as "n" and then as "m"; the last one holds.
  EXPECT_STREQ(bound.name, "m");
  EXPECT_STREQ(bound.output, "out");
}

TEST(CommandLine, ChoosesTheModeAnOptionNames) {
  const Case cases[] = {
      {{"f"}, -1, "(unnamed)", {"f"}, ""},
      {{"--target", "t", "f"}, -1, "(unnamed)", {"f"}, ""},
      {{"--list", "f"}, -1, "list", {"f"}, ""},
      {{"--json", "--charset", "c", "f"}, -1, "json", {"f"}, ""},
      // The row that takes the other mode's option is the one meant.
      {{"--json", "--stats", "f"}, -1, "stats", {"f"}, ""},
      {{"--json", "--list", "f"},
       2,
       "",
       {},
       usage("--list, --json and --stats exclude each other")},
      {{"--stats", "--list", "--json", "f"},
       2,
       "",
       {},
       usage("--list, --json and --stats exclude each other")},
      {{"--target", "t", "--list", "f"}, 2, "", {}, usage("list takes no option --target")},
      {{"--charset", "c", "f"}, 2, "", {}, usage("prog takes no option --charset")},
      {{"--list"}, 2, "", {}, usage("no file given")},
      // An operand past the most any mode takes is reported where it stands.
      {{"f", "g", "--bogus"}, 2, "", {}, usage("one at a time: g")},
  };
  for (const Case& c : cases) {
    Bound bound{};
    const ModeTable table = mode_table(&bound);
    // No row takes more than one operand, so a second one is reported with this text in front of
    // it. With no refuse function the standard words are used, in which the unnamed row goes by
    // the program's name: "prog takes no option --charset".
    const program::Commands commands{
        table.rows, 4,      program::Choice::kByOption, false, "one at a time: ", nullptr,
        nullptr,    nullptr};
    check(commands, &bound, c);
  }
}

TEST(CommandLine, HandsTheOneRowItsOperandsAndActionsToTheProgram) {
  Bound bound{};
  // The row is bound to this one Bound for the whole test.
  const program::Command rows[] = {
      {nullptr,
       {options::flag_option("force", &bound.force), options::action_option("count", kCount, true)},
       {},
       nullptr,
       1,
       program::kAnyCount,
       "no source given",
       "SOURCE...",
       nullptr,
       run_row}};
  const program::Commands commands{rows,    1,  program::Choice::kOnly, false, nullptr, nullptr,
                                   nullptr, act};
  // The value of --count is not an operand: "--count=1 --count 2" leaves none, and the row, which
  // needs one, reports "no source given".
  const Case cases[] = {
      {{"a", "--count", "1", "b", "--force", "c", "d"}, -1, "(unnamed)", {"a", "b", "c", "d"}, ""},
      {{"--count=1", "--count", "2"}, 2, "", {}, usage("no source given")},
      {{"a", "--count", "stop", "--bogus"}, 3, "", {}, ""},
  };
  for (const Case& c : cases) {
    // Reset in place, because the rows hold the address of this variable; a new Bound for each
    // case would not be the one they set.
    bound = Bound{};
    check(commands, &bound, c);
  }
  bound = Bound{};
  EXPECT_EQ(read(commands, {"--count", "1", "a", "--count", "2"}, &bound).status, -1);
  // act runs once for each --count, on either side of an operand.
  EXPECT_EQ(bound.counted, 2);
}

TEST(CommandLine, TakesEveryArgumentAsAnOperandForAProgramWithoutOptions) {
  const program::Command rows[] = {
      {nullptr, {}, {}, nullptr, 0, program::kAnyCount, "", "SOURCE", "Builds.", run_row}};
  const program::Commands commands{rows,    1,      program::Choice::kOnly, true, nullptr, nullptr,
                                   nullptr, nullptr};
  const Case cases[] = {
      {{}, -1, "(unnamed)", {}, ""},
      {{"--bogus", "-h"}, -1, "(unnamed)", {"--bogus", "-h"}, ""},
      {{"a", "--help"}, -1, "(unnamed)", {"a", "--help"}, ""},
      {{"--", "a"}, -1, "(unnamed)", {"--", "a"}, ""},
  };
  // No row has an option and there is no act, so nothing uses the context and it can be null. Here
  // even "--" is an operand, and --help is one too when it is not the first argument.
  for (const Case& c : cases) check(commands, nullptr, c);
  const Outcome help = read(commands, {"-h", "ignored"}, nullptr);
  EXPECT_EQ(help.status, 0);
  // The row's help, "Builds.", has no line end of its own; the printed help adds it, and a blank
  // line in front.
  EXPECT_EQ(help.out, "Usage: prog SOURCE\n       prog --help | --version\n\nBuilds.\n");
  const Outcome version = read(commands, {"--version"}, nullptr);
  EXPECT_EQ(version.status, 0);
  // Only the name and the space are compared, so that the test holds for every version.
  EXPECT_TRUE(version.out.starts_with("prog ")) << version.out;
}

// A command is its row: the help lists it, the command line chooses it and
// reads its options, and nothing else learns of it.
TEST(CommandLine, ARowIsAllANewCommandNeeds) {
  Bound bound{};
  // Not const, unlike in the other tests, since a third row is written into it below.
  WordTable table = word_table(&bound);
  const Outcome before = read(by_word(table, 2), {"--help"}, &bound);
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.out,
            "Usage: prog add NAME [NAME] [--name N] [-o FILE]\n"
            "       prog drop --force [NAME]...\n"
            "       prog --help | --version\n"
            "\n"
            "  add   adds\n"
            "  drop  drops,\n"
            "        all of them\n"
            "\n"
            "tail\n");
  // The same word is unknown while the count is 2, which shows that the row added next is what
  // makes it a command.
  EXPECT_EQ(read(by_word(table, 2), {"move", "a"}, &bound).err, usage("unknown command: move"));

  table.rows[2] = program::Command{"move",
                                   {options::value_option("target", &bound.target)},
                                   {"target"},
                                   "move needs --target",
                                   1,
                                   1,
                                   "move takes one NAME",
                                   "move NAME --target T",
                                   "  move  moves",
                                   run_other};
  // The count of 3 is the only other change that the new row needs.
  const program::Commands commands = by_word(table, 3);
  const Outcome help = read(commands, {"--help"}, &bound);
  // The usage lines follow the order of the rows, so the new one stands last, just before the
  // --help line.
  EXPECT_NE(help.out.find("       prog move NAME --target T\n       prog --help"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("  move  moves\n\ntail\n"), std::string::npos) << help.out;
  Arguments moved({"move", "a", "--target", "t"});
  const Outcome outcome = read(commands, &moved, &bound);
  EXPECT_EQ(outcome.status, -1) << outcome.err;
  EXPECT_EQ(outcome.chosen, "move");
  EXPECT_EQ(outcome.operands, std::vector<std::string>{"a"});
  EXPECT_STREQ(bound.target, "t");
  // bound.target still holds "t" from the read above, yet the option counts as missing: what
  // matters is whether this command line gives it.
  check(commands, &bound, {{"move", "a"}, 2, "", {}, usage("move needs --target")});
  check(commands, &bound,
        {{"add", "a", "--target", "t"}, 2, "", {}, usage("add takes no option --target")});
  Arguments run({"move", "--target=t", "a"});
  // 50 is run_other's status. run_row would have returned 41 for the one operand, so this shows
  // that the chosen row's own function ran.
  EXPECT_EQ(program::run_command(kProgram, commands, run.argc(), run.argv.data(), &bound), 50);
}

}  // namespace
