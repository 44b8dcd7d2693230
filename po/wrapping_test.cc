// End-to-end tests of the lines of PO files: texts of many scripts, at
// every length across the page's edge, written by template and export and
// held against msgcat, which must rewrite them to the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"
#include "text/utf8.h"

namespace {

using test_support::Result;

class Wrapping : public test_support::TempDirTest {};

// Texts whose lines break in each of the ways the line breaking rules
// tell apart: spaces, hyphens, slashes, quotes and brackets, numbers,
// ideographs with their closing marks and small kana, marks that take no
// column and vowel signs that take one, wide and narrow forms, escapes and
// a c-format string's directives; and strings with no place to break.
const char* const kSamples[] = {
    "See /usr/share/doc/textbale/README.md or https://example.org/a-b/c?d=e&f=g for the "
    "right-to-left and left-to-right options (--no-clobber, --warc-file=FILE).",
    "Das Reset-Ziel muss \u00bbarchiver\u00ab, \u00bbbgwriter\u00ab oder \u00bbwal\u00ab sein; "
    "Gr\u00f6\u00dfe 3-4 MB, 50% erledigt, $5 je St\u00fcck [Standard: 1.000,5].",
    "\u0423\u043a\u0430\u0437\u0430\u043d\u043d\u0430\u044f \u043a\u043e\u043d\u0444\u0438\u0433"
    "\u0443\u0440\u0430\u0446\u0438\u044f \"%s\" \u043c\u043e\u0436\u0435\u0442 \u043d\u0435 "
    "\u0441\u043e\u043e\u0442\u0432\u0435\u0442\u0441\u0442\u0432\u043e\u0432\u0430\u0442\u044c "
    "\u043b\u043e\u043a\u0430\u043b\u0438 \"%s\"; \u043a\u0442\u043e-\u0442\u043e "
    "\u0443\u0436\u0435 \u0437\u0430\u043f\u0438\u0441\u0430\u043b %d%% \u0434\u0430\u043d\u043d"
    "\u044b\u0445.",
    "\u03a4\u03bf \u03b1\u03c1\u03c7\u03b5\u03af\u03bf \u03b4\u03b5\u03bd "
    "\u03b2\u03c1\u03ad\u03b8\u03b7\u03ba\u03b5\u00b7 \u03b4\u03bf\u03ba\u03b9\u03bc\u03ac\u03c3"
    "\u03c4\u03b5 \u03be\u03b1\u03bd\u03ac (\u03ae \u03c0\u03b1\u03c4\u03ae\u03c3\u03c4\u03b5 "
    "\u00abOK\u00bb).",
    "\u30dd\u30c3\u30d7\u30a2\u30c3\u30d7\u3092\u7121\u52b9\u306b\u3057\u305f\u6642\u306b\u30a6"
    "\u30a3\u30f3\u30c9\u30a6\u30fb\u30de\u30cd\u30fc\u30b8\u30e3\u304c\u8868\u793a\u3059\u308b"
    "\u30bf\u30a4\u30c8\u30eb\u3067\u3059\u3002\u300c\u30d1\u30b9\u30ef\u30fc\u30c9\u300d\u3092"
    "\u5165\u529b\u3057\u3066\u304f\u3060\u3055\u3044\uff08\u4f8b: \"abc\"\uff09\u3002",
    "\u8bf7\u8f93\u5165\u5bc6\u7801\u4ee5\u4fdd\u62a4\u6536\u5230\u7684\u79d8\u94a5\uff0c\u5426"
    "\u5219\u5c06\u65e0\u6cd5\u5bfc\u5165\u3002\u6587\u4ef6\u201c%s\u201d\u5df2\u5b58\u5728\uff1b"
    "\u662f\u5426\u8986\u76d6\uff1f\u3010\u662f/\u5426\u3011",
    "\ud55c\uad6d\uc5b4 \ubb38\uc7a5\uc740 \ub744\uc5b4\uc4f0\uae30\ub97c \ud569\ub2c8\ub2e4. "
    "\ud30c\uc77c\uc744 \uc0ad\uc81c\ud560\uae4c\uc694? (\uc608/\uc544\ub2c8\uc624) "
    "\uc124\uc815\uc744 \uc800\uc7a5\ud558\uc9c0 \ubabb\ud588\uc2b5\ub2c8\ub2e4.",
    "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0641\u062a\u062d \u0627\u0644\u0645\u0644\u0641 "
    "\u00ab%s\u00bb\u060c \u062d\u0627\u0648\u0644 \u0645\u0631\u0629 \u0623\u062e\u0631\u0649 "
    "\u0628\u0639\u062f \u0628\u0636\u0639 \u062f\u0642\u0627\u0626\u0642\u061b \u0627\u0644"
    "\u0645\u0633\u0627\u0631: /tmp/x-y.",
    "\u05dc\u05d0 \u05e0\u05d9\u05ea\u05df \u05dc\u05e4\u05ea\u05d5\u05d7 \u05d0\u05ea "
    "\u05d4\u05e7\u05d5\u05d1\u05e5 \"%s\"\u2014\u05d9\u05e9 \u05dc\u05e0\u05e1\u05d5\u05ea "
    "\u05e9\u05d5\u05d1 \u05d0\u05d5 \u05dc\u05d1\u05d3\u05d5\u05e7 \u05d0\u05ea "
    "\u05d4\u05d4\u05e8\u05e9\u05d0\u05d5\u05ea-\u05d4\u05e7\u05d5\u05d1\u05e5.",
    "\u092b\u093c\u093e\u0907\u0932 \u0916\u094b\u0932\u0940 \u0928\u0939\u0940\u0902 \u091c\u093e "
    "\u0938\u0915\u0940\u0964 \u0915\u0943\u092a\u092f\u093e \u0905\u0928\u0941\u092e\u0924\u093f"
    "\u092f\u093e\u0901 \u091c\u093e\u0901\u091a\u0947\u0902 \u0914\u0930 \u092b\u093f\u0930 "
    "\u0938\u0947 \u092a\u094d\u0930\u092f\u093e\u0938 \u0915\u0930\u0947\u0902\u0964",
    "\u0c88 \u0caa\u0ccd\u0caf\u0cbe\u0c95\u0cc7\u0c9c\u0cc1\u0c97\u0cb3\u0ca8\u0ccd\u0ca8\u0cc1 "
    "\u0c85\u0ca8\u0cc1\u0cb8\u0ccd\u0ca5\u0cbe\u0caa\u0cbf\u0cb8\u0cc1\u0cb5\u0cc1\u0ca6\u0cc1 "
    "\u0cb8\u0cc1\u0cb0\u0c95\u0ccd\u0cb7\u0cbf\u0ca4 \u0c8e\u0c82\u0ca6\u0cc1 \u0ca8\u0cbf"
    "\u0cae\u0c97\u0cc6 \u0c96\u0c9a\u0cbf\u0ca4\u0cb5\u0cbf\u0cb0\u0ca6 \u0cb9\u0cca\u0cb0"
    "\u0ca4\u0cc1.",
    "\u0e44\u0e21\u0e48\u0e2a\u0e32\u0e21\u0e32\u0e23\u0e16\u0e40\u0e1b\u0e34\u0e14\u0e41\u0e1f"
    "\u0e49\u0e21 %s \u0e44\u0e14\u0e49 \u0e01\u0e23\u0e38\u0e13\u0e32\u0e25\u0e2d\u0e07\u0e43"
    "\u0e2b\u0e21\u0e48\u0e2d\u0e35\u0e01\u0e04\u0e23\u0e31\u0e49\u0e07",
    "Emoji \U0001F600 and \U0001F44D\U0001F3FD, \uff26\uff55\uff4c\uff4c\uff57\uff49\uff44"
    "\uff54\uff48 \uff61\uff62\uff8a\uff9d\uff76\uff78\uff63, e\u0301t\u00e9, zero\u200bwidth, "
    "a\u00a0b.",
    // Soft hyphens, which take no column; flags, pairs of regional
    // indicators that no line parts, in a run longer than a line at a line's
    // start; line and paragraph separators and NEL, behind which msgcat
    // counts columns afresh; Khmer words between zero width spaces.
    "Die Donau\u00addampf\u00adschiff\u00adfahrts\u00adgesellschafts\u00adkapit\u00e4ns"
    "\u00admutze liegt im Schiff\u00adfahrts\u00admuseum, ge\u00adgen\u00ad\u00fcber "
    "der Anlege\u00adstelle.",
    "Flags of the places we ship to, one pair of regional indicators each:\n"
    "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EC"
    "\U0001F1E7\U0001F1EE\U0001F1F9\U0001F1E8\U0001F1E6\U0001F1F3\U0001F1F1"
    "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EC"
    "\U0001F1E7\U0001F1EE\U0001F1F9\U0001F1E8\U0001F1E6\U0001F1F3\U0001F1F1"
    "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EC"
    "\U0001F1E7\U0001F1EE\U0001F1F9\U0001F1E8\U0001F1E6\U0001F1F3\U0001F1F1"
    "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EC"
    "\U0001F1E7\U0001F1EE\U0001F1F9\U0001F1E8\U0001F1E6\U0001F1F3\U0001F1F1"
    "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EC"
    "\U0001F1E7\U0001F1EE\U0001F1F9\U0001F1E8\U0001F1E6\U0001F1F3\U0001F1F1"
    "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EC"
    "\U0001F1E7\U0001F1EE\U0001F1F9\U0001F1E8\U0001F1E6\U0001F1F3\U0001F1F1"
    "\U0001F1F8\U0001F1EA\U0001F1F3\U0001F1F4 and, with a mark, "
    "\U0001F1EB\u20e0\U0001F1EE\U0001F1EA.",
    "First line\u2028second line of the same paragraph, which runs long enough to wrap."
    "\u2029A new paragraph\u0085after a next line character, long enough to wrap as well.",
    "Words before a line separator, as many as pass the keyword's line\u2028"
    "Andthenawordlongerthanalinewithnoplacetobreakinitwhatsoeverthatrunspastthepageedge",
    "\u1780\u17d2\u1793\u17bb\u17c6\u200b\u1785\u1784\u17cb\u200b\u1791\u17c5\u200b"
    "\u1795\u17d2\u179f\u17b6\u179a\u200b\u178a\u17be\u1798\u17d2\u1794\u17b8\u200b"
    "\u1791\u17b7\u1789\u200b\u179f\u17c0\u179c\u1797\u17c5\u200b\u1790\u17d2\u1798"
    "\u17b8\u200b \u17af\u1780\u179f\u17b6\u179a\u200b\u1793\u17c1\u17c7\u200b\u1798"
    "\u17b7\u1793\u200b\u17a2\u17b6\u1785\u200b\u1794\u17be\u1780\u200b\u1794\u17b6"
    "\u1793\u200b\u1791\u17c1\u17d4",
    // No place to break: the string stays on its keyword's line.
    "Averyveryverylongidentifierwithoutanyplacetobreakwhatsoeverthatrunspastthepageedge",
    "Averyveryverylongidentifierwithoutanyplacetobreakwhatsoeverthatrunspastthepage\u2028edge",
    "\u0627\u0644\u0641\u0636\u0627\u0621\u00b7\u0627\u0644\u0625\u0636\u0627\u0641\u064a"
    "\u00b7\u0627\u0644\u0630\u064a\u00b7\u0633\u064a\u0648\u0636\u0639\u00b7\u0628\u064a"
    "\u0646\u00b7\u0627\u0644\u0625\u0628\u0646\u00b7\u0648\u062c\u064a\u0631\u0627\u0646"
    "\u0647\u00b7\u0641\u064a\u00b7\u0627\u0644\u0623\u0639\u0644\u0649",
    "tab\there \"quoted\" back\\slash, bell\a, form\ffeed\vtab, key%%0A  %s%%0A  (%s)%%0ADo you "
    "want %<PRId64> or %1$-*2$.*3$ld?",
};

// A text cut to its first count characters, and to a character boundary.
std::string first_characters(const std::string& text, std::size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    at += text::utf8_sequence_length(bytes + at, text.size() - at);
  }
  return text.substr(0, at);
}

// Every sample, at every length from 20 characters to its whole, twice
// over, so that each of its places to break comes to the page's edge, on
// the first line and further down: the template and an export of the
// samples as their own translation come back from msgcat byte for byte.
TEST_F(Wrapping, WritesLinesAsMsgcatWritesThem) {
  const std::string unlike = test_support::msgcat_unlike_gettext_0_21();
  if (!unlike.empty()) GTEST_SKIP() << unlike;
  std::vector<std::string> originals;
  for (const char* sample : kSamples) {
    const std::string twice = std::string(sample) + " " + sample;
    for (std::size_t count = 20;; ++count) {
      const std::string text = first_characters(twice, count);
      if (text.back() == '\n') continue;  // an LF ends a source line only at its end
      originals.push_back(text);
      if (text.size() == twice.size()) break;
    }
  }
  write("en.txt", test_support::source_of("en.tbl", originals));
  std::vector<std::string> translations = originals;
  std::rotate(translations.begin(), translations.begin() + 7, translations.end());
  write("xx.txt", test_support::source_of("xx.tbl", translations));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"template", "en.txt", "-o", "out.po"},
        std::vector<std::string>{"export", "--reference", "en.txt", "xx.txt", "-o", "out.po"}}) {
    SCOPED_TRACE(args[0]);
    const Result written = po(args);
    ASSERT_EQ(written.status, 0) << written.err;
    const Result merged = host("msgcat", {"out.po", "-o", "cat.po"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    const std::string ours = read("out.po");
    const std::string theirs = read("cat.po");
    const test_support::Parting parting = test_support::where_they_part(ours, theirs);
    ASSERT_EQ(parting.ours, parting.theirs);
  }
}

}  // namespace
