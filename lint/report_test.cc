// End-to-end tests of how textbale-lint writes its findings: JSON, SARIF
// and GitHub Actions annotations, each read back as its readers read it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/process.h"

namespace {

using test_support::Result;

class Report : public test_support::TempDirTest {};

TEST_F(Report, WritesJsonThatParsesBack) {
  write("out.tbl", "");
  write("a.txt", "out.tbl \"quoted\"\n2\nx\n\xff\n");
  write("b.txt", "missing.tbl\r\n0\r\n");
  const Result result = lint({"--json", "a.txt", "b.txt"});
  EXPECT_EQ(result.status, 1);
  write("findings.json", result.out);
  const Result parsed = test_support::run_host_program(
      "python3",
      {"-c",
       "import json, sys\n"
       "for f in json.load(open(sys.argv[1])):\n"
       "    assert sorted(f) == ['file', 'line', 'message', 'name', 'severity']\n"
       "    print(f['file'], f['line'], f['severity'], f['name'])\n",
       path("findings.json").string()},
      dir_);
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(parsed.out,
            "a.txt 1 warning target-trailing-text\n"
            "a.txt 3 warning lf-line-ends\n"
            "b.txt 1 error table-file\n");
}

// A SARIF 2.1.0 log: one run, a rule for every finding's name with its
// description, and each result on its file and line.
TEST_F(Report, WritesSarifThatCodeScanningReads) {
  write("out.tbl", "");
  write("en.txt", "out.tbl\r\n1\r\n%d files\r\n");
  write("de.txt", "out.tbl \"quoted\"\r\n1\r\n%s Dateien\r\n");
  const Result result = lint({"--sarif", "--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 1);
  write("log.sarif", result.out);
  const Result parsed = test_support::run_host_program(
      "python3",
      {"-c",
       "import json, sys\n"
       "log = json.load(open(sys.argv[1]))\n"
       "assert log['version'] == '2.1.0' and len(log['runs']) == 1\n"
       "run = log['runs'][0]\n"
       "driver = run['tool']['driver']\n"
       "assert driver['name'] == 'textbale-lint'\n"
       "rules = {r['id']: r for r in driver['rules']}\n"
       "assert all(r['shortDescription']['text'] for r in rules.values())\n"
       "for r in run['results']:\n"
       "    assert r['ruleId'] in rules and r['level'] in ('error', 'warning')\n"
       "    where = r['locations'][0]['physicalLocation']\n"
       "    print(where['artifactLocation']['uri'], where['region']['startLine'], r['level'],\n"
       "          r['ruleId'], r['message']['text'])\n",
       path("log.sarif").string()},
      dir_);
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(parsed.out,
            "de.txt 1 warning target-trailing-text text behind the target name is ignored: "
            "\"\\\"quoted\\\"\"\n"
            "de.txt 3 error format conversions \"%s\" differ from \"%d\" in en.txt\n");
  // With nothing found, a log with no results.
  write("de.txt", "out.tbl\r\n1\r\n%d Dateien\r\n");
  EXPECT_NE(lint({"--sarif", "--reference", "en.txt", "de.txt"}).out.find("\"results\": [\n]"),
            std::string::npos);
}

// GitHub Actions annotations, with what the runner takes as syntax escaped:
// % CR LF everywhere, and : , in the file's name.
TEST_F(Report, WritesGithubAnnotationsEscapedAsTheRunnerReadsThem) {
  write("out.tbl", "");
  write("en.txt", "out.tbl\r\n1\r\n%d files\r\n");
  const std::string name = test_support::windows_programs() ? "a,b.txt" : "a,b:c\r\nd.txt";
  write(name, "out.tbl\r\n1\r\n%s Dateien\r\n");
  const Result result = lint({"--github", "--reference", "en.txt", name});
  EXPECT_EQ(result.status, 1);
  const std::string escaped =
      test_support::windows_programs() ? "a%2Cb.txt" : "a%2Cb%3Ac%0D%0Ad.txt";
  EXPECT_EQ(result.out, "::error file=" + escaped +
                            ",line=3,title=format::conversions \"%25s\" differ from \"%25d\" in "
                            "en.txt\n");
  EXPECT_EQ(lint({"--github", "--json", name}).status, 2);
}

// Names that are no UTF-8, that are UTF-8, and that hold control bytes:
// JSON and SARIF stay valid UTF-8, a SARIF URI is percent-encoded as every
// URI reader decodes it, and no text output passes a control byte to the
// terminal.
TEST_F(Report, WritesEveryNameSoThatItsReadersTakeItBack) {
  if (test_support::windows_programs()) GTEST_SKIP() << "names of bytes that are no UTF-8";
  write("en.txt", "out.tbl\r\n1\r\n%d files\r\n");
  const std::string bad = "bad\xED\xA0\x80.txt";  // a surrogate's bytes
  const std::string german =
      "gr\xC3\xBC\xC3\x9F"
      "e.txt";
  const std::string control = "ti\x1B]0;owned\x07tle.txt";
  for (const std::string& name : {bad, german, control}) {
    write(name, "missing.tbl\r\n1\r\n%s Dateien\r\n");
  }
  const Result json = lint({"--json", "--reference", "en.txt", bad, german});
  write("findings.json", json.out);
  const Result sarif = lint({"--sarif", "--reference", "en.txt", bad, german});
  write("log.sarif", sarif.out);
  const Result parsed = test_support::run_host_program(
      "python3",
      {"-c",
       "import json, sys\n"
       "from urllib.parse import unquote_to_bytes\n"
       "findings = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))\n"
       "print(ascii(sorted({f['file'] for f in findings})))\n"
       "log = json.loads(open(sys.argv[2], 'rb').read().decode('utf-8'))\n"
       "for r in log['runs'][0]['results']:\n"
       "    uri = r['locations'][0]['physicalLocation']['artifactLocation']['uri']\n"
       "    assert all(c.isascii() and c not in ' %#?' or c == '%' for c in uri), uri\n"
       "    print(uri, unquote_to_bytes(uri))\n",
       path("findings.json").string(), path("log.sarif").string()},
      dir_);
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  // Each byte that is no UTF-8 as the character of its value.
  EXPECT_NE(parsed.out.find("['bad\\xed\\xa0\\x80.txt', 'gr\\xfc\\xdfe.txt']"), std::string::npos)
      << parsed.out;
  EXPECT_NE(parsed.out.find("gr%C3%BC%C3%9Fe.txt b'gr\\xc3\\xbc\\xc3\\x9fe.txt'"),
            std::string::npos)
      << parsed.out;
  EXPECT_NE(parsed.out.find("bad%ED%A0%80.txt b'bad\\xed\\xa0\\x80.txt'"), std::string::npos)
      << parsed.out;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{control}, std::vector<std::string>{"--github", control},
        std::vector<std::string>{"--statistics", "--reference", "en.txt", control}}) {
    const Result shown = lint(args);
    EXPECT_EQ(shown.out.find('\x1B'), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find('\x07'), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("ti\\033]0;owned\\007tle.txt"), std::string::npos) << shown.out;
  }
  // Statistics in the formats that have them, a usage error in the others,
  // and a word on why the status says something was found.
  const Result statistics = lint({"--statistics", "--reference", "en.txt", german});
  EXPECT_EQ(statistics.status, 1);
  EXPECT_EQ(statistics.err,
            "textbale-lint: 2 errors and 0 warnings found; run without --statistics to see them\n");
  EXPECT_EQ(lint({"--statistics", "--sarif", "--reference", "en.txt", german}).status, 2);
  EXPECT_EQ(lint({"--statistics", "--github", "--reference", "en.txt", german}).status, 2);
  EXPECT_EQ(lint({"--statistics", "--json", "--reference", "en.txt", german}).out.substr(0, 11),
            "[\n{\"file\": ");
}

}  // namespace
