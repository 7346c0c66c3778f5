// What the Makefile checks find in small files, and the near-misses where they must stay silent.
#include <gtest/gtest.h>

#include <string>

#include "MakeChecks.h"
#include "checks_test_support.h"

namespace {

using checkstest::Summary;

// One file text and the findings it must give. An empty `found` marks a near-miss on which the
// checks must stay silent.
struct MakeCase {
    const char *what;
    const char *text;
    // Written as line, colon and check name, with lines counted from 1: "2:recipe-spaces" is the
    // second line. Finding::line itself counts from 0.
    const char *found;  // Summary of the findings
};

const MakeCase makeCases[] = {
    // recipe-spaces: make stops at these lines with "missing separator".
    {"eight spaces", "all:\n        echo hi\n", "2:recipe-spaces"},
    {"two spaces", "all:\n  echo hi\n", "2:recipe-spaces"},
    {"after a tab recipe, a blank and a comment line", "all:\n\techo a\n\n# c\n  echo b\n",
     "5:recipe-spaces"},
    {"space then tab", "all:\n \techo a\n", "2:recipe-spaces"},
    {"an equals sign in a word", "all:\n  echo a=b\n", "2:recipe-spaces"},
    {"a semicolon", "all:\n  echo a; echo b\n", "2:recipe-spaces"},
    {"built-in and automatic variables", "all:\n  $(CC) -o $@ $^\n", "2:recipe-spaces"},
    {"a variable the file sets without a colon", "Q = @\nall:\n  $(Q)echo x\n", "3:recipe-spaces"},
    {"a rule with its recipe after ';'", "all: ; echo a\n  echo b\n", "2:recipe-spaces"},
    {"a colon only in a comment", "all:\n  echo a # b:c\n", "2:recipe-spaces"},
    {"CR LF line ends", "all:\r\n    echo hi\r\n", "2:recipe-spaces"},
    // Near-misses: make reads these lines as something else, or may.
    {"a colon makes it a rule", "all:\n  echo a:b\n", ""},
    {"a continued line with a colon", "all:\n  echo a \\\n   b: c\n", ""},
    {"an assignment", "all:\n  CFLAGS=-O2 ./configure\n", ""},
    {"indented directives", "all:\n\techo a\n  ifeq (a,a)\n\techo b\n  endif\n  include x.mk\n", ""},
    {"an indented comment", "all:\n\techo a\n  # comment\n", ""},
    {"a reference that may expand to nothing", "all:\n  $(EMPTY)\n", ""},
    {"a variable from the environment may hold a colon", "all:\n  echo $(PATH)\n", ""},
    {"a variable the file sets with a colon", "X = a:b\nall:\n  echo $(X)\n", ""},
    {"a function call", "all:\n  echo $(shell pwd)\n", ""},
    {"a branch make may skip", "ifeq (a,b)\nall:\n  echo b\nendif\n", ""},
    {"not after a rule", "X = 1\n  echo b\n", ""},
    {"after an assignment that ends the rule", "all:\n\techo a\nX = 1\n  echo b\n", ""},
    {"inside a define", "define X\n  echo\nendef\nall:\n\t@:\n", ""},
    {"a continuation of a tab recipe line", "all:\n\techo a \\\n  echo b\n", ""},
    {"a continuation of an assignment", "X = a \\\n  b\nall:\n\t@:\n", ""},
    {"nmake", "!IF 1\n!ENDIF\nall:\n    echo hi\n", ""},
    // Conditionals and defines.
    {"endif with nothing open", "endif\n", "1:endif-without-if"},
    {"else with nothing open", " else\n", "1:else-without-if"},
    {"endef with nothing open", "endef\n", "1:endef-without-define"},
    {"a conditional open at the end", "ifdef X\nall:\n\t@:\n", "1:unclosed-conditional"},
    {"a define open at the end", "define X\nfoo\n", "1:unclosed-define"},
    {"a nested define open at the end", "define X\ndefine Y\nendef\n", "1:unclosed-define"},
    {"an endif closes the inner of two", "ifdef A\nifdef B\nendif\n", "1:unclosed-conditional"},
    {"a chained else", "ifdef A\nelse ifdef B\nelse\nendif\nall:\n\t@:\n", ""},
    {"directives with comments", "ifdef X # c\nendif # c\n", ""},
    {"a rule called endif", "endif: x\n", ""},
    {"a variable called endif", "endif = 3\n", ""},
    {"endif in a recipe", "all:\n\t@:\n\tendif\n", ""},
    {"endef of a define", "override define X =\nifeq\nendef\n", ""},
    {"no whitespace after the word", "ifeq(a,a)\n", ""},
    // References.
    {"in a recipe", "all:\n\techo $(foo\n", "2:unclosed-reference"},
    {"in a rule line", "all: $(foo\n", "1:unclosed-reference"},
    {"braces", "all: ${foo\n", "1:unclosed-reference"},
    {"in an immediate assignment", "X := $(foo\n", "1:unclosed-reference"},
    {"in a deferred assignment", "X = $(foo\n", "1:unclosed-reference"},
    {"closed on a continued line", "X = $(foo \\\n  bar)\n", ""},
    {"nested and closed", "X = $(patsubst %.c,%.o,$(filter %.c,$(SRC)))\n", ""},
    {"escaped dollar", "all:\n\techo $$(pwd\n", ""},
    {"a comment sign inside", "X := $(subst #,a,b\n", ""},
    {"in a comment", "# $(foo\n", ""},
    // Overriding recipes.
    {"two rules with recipes", "a:\n\techo 1\na:\n\techo 2\n", "4:overriding-recipe"},
    {"one of several targets", "a b:\n\techo 1\nb:\n\techo 2\n", "4:overriding-recipe"},
    {"a recipe after ';'", "a:\n\techo 1\n\na: ; echo 2\n", "4:overriding-recipe"},
    {"a rule without recipe between", "a:\n\techo 1\na: b\nb:\na:\n\techo 2\n", "6:overriding-recipe"},
    {"double-colon rules", "a::\n\techo 1\na::\n\techo 2\n", ""},
    {"prerequisites only", "a:\n\techo 1\na: b\n", ""},
    {"alternatives of a conditional", "ifdef X\na:\n\techo 1\nelse\na:\n\techo 2\nendif\n", ""},
    {"computed targets", "$(T):\n\techo 1\n$(T):\n\techo 2\n", ""},
    {"pattern rules", "%.o:\n\techo 1\n%.o:\n\techo 2\n", ""},
};

class MakeChecksTest : public testing::TestWithParam<MakeCase> {};

// The summary is compared as a whole, so a finding too many fails a case just as a missing one
// does.
TEST_P(MakeChecksTest, FindsWhatMakeRejects) {
    const MakeCase &c = GetParam();
    // The instantiation below gives no names, so the cases are merely numbered; the description
    // and the text in the message tell which one failed.
    EXPECT_EQ(Summary(MakeChecks(c.text)), c.found) << c.what << ":\n" << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeChecksTest, testing::ValuesIn(makeCases));

TEST(MakeChecks, PlacesEachFindingOnWhatIsWrong) {
    // Three faults on three lines, expected in the order of the text. The reference left open on
    // the second line must not hide the spaces on the third.
    const std::string text = "all:\n\techo $(foo bar\n   echo x\nendif\n";
    const std::vector<Finding> findings = MakeChecks(text);
    // ASSERT, because the lines below index the findings and must not run with fewer than three.
    ASSERT_EQ(findings.size(), 3u);
    // The finding stops at the first blank: "$(foo" is marked and " bar" is not.
    EXPECT_EQ(text.substr(findings[0].position, findings[0].length), "$(foo");
    // Columns count from 0 and a tab counts as one: the tab is 0, "echo" is 1 to 4, the blank is 5
    // and the '$' is 6.
    EXPECT_EQ(findings[0].column, 6);
    // A recipe line makes this an error; the deferred assignment in the next test gets just a
    // warning for the same open reference.
    EXPECT_EQ(findings[0].severity, Severity::Error);
    // Just the leading blanks are marked, the part that has to be replaced by a tab.
    EXPECT_EQ(text.substr(findings[1].position, findings[1].length), "   ");
    EXPECT_EQ(findings[1].message, "this recipe line begins with spaces: make needs a tab here");
    EXPECT_EQ(text.substr(findings[2].position, findings[2].length), "endif");
    // Counted from 0, so this is the fourth line of the text.
    EXPECT_EQ(findings[2].line, 3);
}

// The third text puts the open reference inside a conditional, in a branch that make may skip.
TEST(MakeChecks, WarnsWhereMakeOnlyMayStop) {
    // A deferred value is expanded only where it is used; make warns of an overriding recipe.
    for (const char *text : {"X = $(foo\n", "a:\n\techo 1\na:\n\techo 2\n", "ifdef X\nall: $(foo\nendif\n"}) {
        const std::vector<Finding> findings = MakeChecks(text);
        // Exactly one finding is required, both so that index 0 exists and so that no second
        // finding of another severity goes unnoticed.
        ASSERT_EQ(findings.size(), 1u) << text;
        EXPECT_EQ(findings[0].severity, Severity::Warning) << text;
    }
}

// There is nothing to compare: the test passes when all the calls return.
TEST(MakeChecks, SurvivesAnyBytes) {
    std::string text;
    // 7919 is odd, so its multiples run through all 256 byte values before they repeat: 0, 239,
    // 222 and so on. 4096 bytes hold every value 16 times, NUL and the bytes above 127 included.
    for (int i = 0; i < 4096; i++)
        text.push_back(char((i * 7919) % 256));
    // A final backslash announces a continuation that has no next line.
    text += "\\";
    MakeChecks(text);
    // These texts stop just where a scanner would look at the next byte: after a backslash, after
    // a dollar, inside an opened reference, and before any byte at all.
    MakeChecks("\\");
    MakeChecks("$");
    MakeChecks("$(");
    MakeChecks("");
}

}  // namespace
