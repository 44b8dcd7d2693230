/*
 * Runs short command lines through the reader against one fixed option table and compares two
 * results: the sequence of reads, turned into words, and what the bound variables hold afterwards.
 * reads_of does the driving for both tests, starting either a reading or a rereading and looping
 * until kEnd. The first test goes through a table of cases, and the second checks that a rereading
 * gives the reads but leaves the variables at their defaults.
 */
#include "options/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a program's options set, for the reader to bind to.
struct Bound {
  bool flag = false;
  const char* value = nullptr;
};

// The reads of a command line, each as a word: "set", "operand VALUE",
// "action NAME [VALUE]", or the usage problem's name and what it names.
// The values read point into words, which the caller keeps.
std::vector<std::string> reads_of(std::vector<std::string>* words, Bound* bound,
                                  bool binds = true) {
  // The "value" entry is written out in full because value_option leaves the letter 0, and the
  // cases use -v.
  const options::Option table[] = {
      options::flag_option("flag", &bound->flag),
      options::Option{"value", 'v', true, nullptr, &bound->value, 0},
      options::action_option("act", 7, false, 'a'),
      options::action_option("take", 8, true),
  };
  // Reading starts at argv[1], so a program name has to fill the first place.
  std::vector<char*> argv{const_cast<char*>("program")};
  // These point into the strings' own buffers, so words must stay unchanged for as long as
  // bound->value is looked at. No null pointer ends argv; the reader stops by argc.
  for (std::string& word : *words) argv.push_back(word.data());
  options::Reader reader;
  if (binds) {
    options::start_reading(&reader, static_cast<int>(argv.size()), argv.data(), table, 4);
  } else {
    options::start_rereading(&reader, static_cast<int>(argv.size()), argv.data(), table, 4);
  }
  std::vector<std::string> reads;
  options::Item item;
  for (options::Read read; (read = options::read_next(&reader, &item)) != options::Read::kEnd;) {
    switch (read) {
      case options::Read::kSet:
        reads.push_back(std::string("set ") + item.option->name);
        break;
      case options::Read::kOption:
        // The action's number identifies it: --take t becomes "action 8 t".
        reads.push_back(std::string("action ") + std::to_string(item.option->action));
        if (item.value != nullptr) reads.back().append(" ").append(item.value);
        break;
      case options::Read::kOperand:
        reads.push_back(std::string("operand ") + item.value);
        break;
      // The loop has already ended on kEnd, so only the three usage problems get here, and
      // usage_problem must accept each.
      default: {
        const char* what = nullptr;
        const char* argument = nullptr;
        EXPECT_TRUE(options::usage_problem(read, item, &what, &argument));
        reads.push_back(std::string(what) + argument);
      }
    }
  }
  return reads;
}

// Every form users type, each problem the reader reports, and what the
// bound options are left holding.
TEST(OptionReader, ReadsEachFormAndSetsWhatOptionsAreBoundTo) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> reads;
    bool flag;
    const char* value;
  };
  const Case cases[] = {
      {{}, {}, false, nullptr},
      {{"--flag"}, {"set flag"}, true, nullptr},
      {{"--value", "x"}, {"set value"}, false, "x"},
      {{"--value=x=y"}, {"set value"}, false, "x=y"},
      {{"--value="}, {"set value"}, false, ""},
      {{"-v", "x", "-v", "z"}, {"set value", "set value"}, false, "z"},
      {{"-a", "--act"}, {"action 7", "action 7"}, false, nullptr},
      {{"--take", "t", "--take=u"}, {"action 8 t", "action 8 u"}, false, nullptr},
      {{"a", "-", "--flag", "b"},
       {"operand a", "operand -", "set flag", "operand b"},
       true,
       nullptr},
      {{"--", "--flag", "-v"}, {"operand --flag", "operand -v"}, false, nullptr},
      {{"--bogus"}, {"unknown option: --bogus"}, false, nullptr},
      {{"-x"}, {"unknown option: -x"}, false, nullptr},
      {{"--fla"}, {"unknown option: --fla"}, false, nullptr},
      {{"--value"}, {"value needs a value"}, false, nullptr},
      {{"--flag=1"}, {"flag takes no value"}, false, nullptr},
      {{"--act=1"}, {"act takes no value"}, false, nullptr},
  };
  for (const Case& c : cases) {
    // The cases share the same checks, so a failure needs the words to tell which one it was.
    SCOPED_TRACE(testing::PrintToString(c.words));
    Bound bound;
    // A copy, as reads_of needs strings it can point to as char*. It outlives the checks below,
    // which read bound.value out of it.
    std::vector<std::string> words = c.words;
    EXPECT_EQ(reads_of(&words, &bound), c.reads);
    EXPECT_EQ(bound.flag, c.flag);
    // Compares text, not pointers. "(none)" keeps a null pointer out of std::string and apart from
    // the empty value that --value= gives.
    EXPECT_EQ(bound.value == nullptr ? "(none)" : std::string(bound.value),
              c.value == nullptr ? "(none)" : std::string(c.value));
  }
}

// Read again for its operands, a command line sets nothing.
TEST(OptionReader, RereadsOperandsAndSetsNothing) {
  Bound bound;
  std::vector<std::string> words = {"--flag", "a", "--value", "x", "b"};
  // "x" must not turn up as an operand: a rereading still needs the table to know that --value
  // takes it.
  EXPECT_EQ(reads_of(&words, &bound, false),
            (std::vector<std::string>{"set flag", "operand a", "set value", "operand b"}));
  EXPECT_FALSE(bound.flag);
  EXPECT_EQ(bound.value, nullptr);
}

}  // namespace
