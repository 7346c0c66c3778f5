// What the outline panel lists, and when it can keep the rows it has.
#include <gtest/gtest.h>

#include "MibPathSettings.h"
#include "OutlineRows.h"

namespace {

const char *const kinds[] = {"target", "variable", "macro", "include", "conditional"};

// Entries are in the order of the text, and a scope is the index of the enclosing entry in that
// list: CFLAGS has scope 1, the ifeq. The positions are made up, as no text goes with this
// outline.
Outline MakeOutline() {
    Outline outline;
    outline.kindNames = kinds;
    outline.kindCount = 5;
    auto add = [&](uint8_t kind, const char *name, int32_t line, int32_t scope = -1) {
        OutlineEntry entry;
        entry.kind = kind;
        entry.name = name;
        entry.line = line;
        entry.position = line * 10;
        entry.scope = scope;
        outline.entries.push_back(entry);
    };
    add(1, "CC", 0);
    add(4, "ifeq ($(DEBUG),1)", 1);
    add(1, "CFLAGS", 2, 1);
    add(0, "all", 4);
    add(3, "config.mk", 5);
    add(0, "clean", 6);
    // Kind 9 is past the five names, so it shows what each listing does with a kind it cannot
    // name.
    add(9, "unknown kind", 7);
    return outline;
}

std::string Drawn(const std::vector<OutlineRow> &rows) {
    std::string drawn;
    for (const OutlineRow &row : rows)
        drawn += std::string(size_t(row.depth) * 2, ' ') + row.label + " " + std::to_string(row.line) + "\n";
    return drawn;
}

// Headings have no place in the text and carry line -1. Macros have no entry and so no heading;
// the conditional and the unknown kind are left out. CFLAGS is listed straight under its heading,
// though its scope is the ifeq.
TEST(OutlineRows, MakeGroupsByKindInTheOrderOfTheText) {
    EXPECT_EQ(Drawn(MakeOutlineRows(MakeOutline())),
              "Targets -1\n  all 4\n  clean 6\n"
              "Variables -1\n  CC 0\n  CFLAGS 2\n"
              "Includes -1\n  config.mk 5\n");
    EXPECT_TRUE(MakeOutlineRows(Outline()).empty());
}

// With a limit of 1, two targets give one row and a "1 more" row, which has line -1 like a
// heading. The single include fits the limit and gets no such row.
TEST(OutlineRows, AHeadingListsSoManyAndCountsTheRest) {
    EXPECT_EQ(Drawn(MakeOutlineRows(MakeOutline(), 1)),
              "Targets -1\n  all 4\n  ... 1 more -1\n"
              "Variables -1\n  CC 0\n  ... 1 more -1\n"
              "Includes -1\n  config.mk 5\n");
}

TEST(OutlineRows, PlainRowsNestByScope) {
    Outline outline = MakeOutline();
    outline.entries.back().scope = 99;  // a scope that is not there: the top
    // Nothing is grouped or dropped here: the conditional is a row with CFLAGS beneath it, and the
    // unknown kind stays.
    EXPECT_EQ(Drawn(PlainOutlineRows(outline)),
              "CC 0\nifeq ($(DEBUG),1) 1\n  CFLAGS 2\nall 4\nconfig.mk 5\nclean 6\nunknown kind 7\n");
}

/// The index of row `i`'s parent, or -1 at the top.
int ParentOf(const std::vector<OutlineRow> &rows, size_t i) {
    // The test compares before it decrements, so the body sees i - 1 down to 0, and i = 0 never
    // enters the loop. The nearest row above with a smaller depth is the parent.
    for (size_t above = i; above-- > 0;) {
        if (rows[above].depth < rows[i].depth)
            return int(above);
    }
    return -1;
}

/// Whether the rows kept at both ends hang under the same kept rows before and after.
void ExpectKeptRowsKeepTheirParents(const std::vector<OutlineRow> &drawn, const std::vector<OutlineRow> &next,
                                    const RowChange &change) {
    // Rows from first up to oldEnd are replaced by those from first up to newEnd. What follows on
    // both sides must be equally long, since those rows are matched one to one.
    ASSERT_LE(change.first, change.oldEnd);
    ASSERT_LE(change.first, change.newEnd);
    ASSERT_EQ(drawn.size() - change.oldEnd, next.size() - change.newEnd);
    for (size_t i = 0; i < change.first; i++)
        EXPECT_EQ(drawn[i].label, next[i].label);
    for (size_t kept = 0; kept < drawn.size() - change.oldEnd; kept++) {
        // The same kept row has a different index on each side once the replaced parts differ in
        // length. With 3, 3, 4 the heading V is row 3 before and row 4 after.
        const size_t before = change.oldEnd + kept, after = change.newEnd + kept;
        EXPECT_EQ(drawn[before].label, next[after].label);
        EXPECT_EQ(drawn[before].depth, next[after].depth);
        const int parentBefore = ParentOf(drawn, before), parentAfter = ParentOf(next, after);
        // The same item: a row of the first part, or the same row of the last.
        if (parentBefore < int(change.first) || parentAfter < int(change.first)) {
            EXPECT_EQ(parentBefore, parentAfter) << drawn[before].label;
        } else {
            // A parent outside the first part must be kept too, so it may not lie among the
            // replaced rows. Its distance from the start of the last part must match: for x under
            // V with 3, 3, 4 that is 3 - 3 and 4 - 4.
            EXPECT_GE(parentBefore, int(change.oldEnd)) << drawn[before].label;
            EXPECT_EQ(parentBefore - int(change.oldEnd), parentAfter - int(change.newEnd))
                << drawn[before].label;
        }
    }
}

std::vector<OutlineRow> Rows(const char *drawn) {
    // "a b. c" : each word a row, its depth the number of dots after it.
    std::vector<OutlineRow> rows;
    std::string word;
    // The closing zero byte ends a word just as a blank does, so the last row is stored before the
    // loop stops. An empty string gives no rows.
    for (const char *c = drawn;; c++) {
        if (*c == ' ' || *c == '\0') {
            if (!word.empty()) {
                // Dots stand at the end of a word, so its size less the place of the first dot is
                // their number: "a." gives 2 - 1 = 1.
                const size_t dots = word.find('.') == std::string::npos ? 0 : word.size() - word.find('.');
                rows.push_back(OutlineRow{int32_t(dots), word.substr(0, word.size() - dots), 0, 0});
            }
            word.clear();
            if (!*c)
                break;
        } else {
            word += *c;
        }
    }
    return rows;
}

TEST(OutlineRows, OnlyWhatChangedIsDrawnAgain) {
    struct Case {
        const char *drawn;
        const char *next;
        size_t first, oldEnd, newEnd;
    };
    // In the case "H a. b." to "H X a. b." the rows a and b look the same at the end, but their
    // parent changes from H to X. They cannot be kept, so the change runs from 1 to 3 before and
    // to 4 after.
    const Case cases[] = {
        {"T a. b. V x.", "T a. b. V x.", 5, 5, 5},     // the same tree: nothing
        {"T a. b. V x.", "T a. c. V x.", 2, 3, 3},     // a name typed
        {"T a. b. V x.", "T a. b. c. V x.", 3, 3, 4},  // a row added
        {"T a. b. V x.", "T a. V x.", 2, 3, 2},        // a row gone
        {"T a. V x. y.", "T a. W V x. y.", 2, 2, 3},   // a heading with nothing under it
        {"T a. b. V x.", "V x.", 0, 3, 0},             // a heading and its rows gone
        {"T a. b.", "M T a. b.", 0, 0, 1},             // a heading before
        {"H a. b.", "H X a. b.", 1, 3, 4},             // rows that hang under a new row
        {"", "T a.", 0, 0, 2},
        {"T a.", "", 0, 2, 0},
    };
    for (const Case &c : cases) {
        const std::vector<OutlineRow> drawn = Rows(c.drawn), next = Rows(c.next);
        const RowChange change = ChangedRows(drawn, next);
        EXPECT_EQ(change.first, c.first) << c.drawn << " -> " << c.next;
        EXPECT_EQ(change.oldEnd, c.oldEnd) << c.drawn << " -> " << c.next;
        EXPECT_EQ(change.newEnd, c.newEnd) << c.drawn << " -> " << c.next;
        // The numbers above pin the exact range; this checks the rule behind them, which the
        // random test relies on alone.
        ExpectKeptRowsKeepTheirParents(drawn, next, change);
    }
}

TEST(OutlineRows, RandomEditsKeepOnlyRowsWhoseParentsStay) {
    // A fixed seed gives the same edits on each run, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto random = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after few steps.
        // "below" must not be 0, as it is the divisor.
        return (seed >> 16) % below;
    };
    auto tree = [&](size_t count) {
        std::vector<OutlineRow> rows;
        for (size_t i = 0; i < count; i++) {
            // A row may be at most one deeper than the row before it, and the first must be at
            // depth 0, or it would have no proper parent.
            const int32_t deepest = rows.empty() ? 0 : rows.back().depth + 1;
            // Three letters make equal labels common, so rows often look alike without being the
            // same row.
            rows.push_back(OutlineRow{int32_t(random(uint32_t(deepest) + 1)),
                                      std::string(1, char('a' + random(3))), 0, 0});
        }
        return rows;
    };
    for (int round = 0; round < 2000; round++) {
        const std::vector<OutlineRow> drawn = tree(random(12));
        std::vector<OutlineRow> next = drawn;
        // A few rows changed, added or taken out anywhere, depths kept valid.
        for (uint32_t edits = random(3) + 1; edits > 0; edits--) {
            // May be one past the last row. There is nothing to rename or erase there, so the edit
            // becomes an insertion at the end.
            const size_t at = random(uint32_t(next.size()) + 1);
            const uint32_t what = random(3);
            if (what == 0 && at < next.size())
                next[at].label = std::string(1, char('a' + random(3)));
            else if (what == 1 && at < next.size())
                next.erase(next.begin() + ptrdiff_t(at));
            else
                next.insert(next.begin() + ptrdiff_t(at), OutlineRow{0, "n", 0, 0});
            // An edit can leave a row too deep for the one above it. Going forward, each row is
            // held to the depth already corrected before it: depths 0 1 2 without the middle row
            // become 0 2, then 0 1.
            for (size_t i = 0; i < next.size(); i++) {
                const int32_t deepest = i == 0 ? 0 : next[i - 1].depth + 1;
                next[i].depth = next[i].depth > deepest ? deepest : next[i].depth;
            }
        }
        ExpectKeptRowsKeepTheirParents(drawn, next, ChangedRows(drawn, next));
        // An ASSERT in the helper leaves the helper alone, so the loop has to stop itself after
        // the first failing round.
        if (HasFailure())
            return;
    }
}

TEST(MibPathSettings, ListsTheFoldersOfItsLinesAndNoComments) {
    // The settings text a user starts with names no folder.
    EXPECT_TRUE(ListedFolders(MibPathSettingsText()).empty());
    // A byte order mark, blanks around a line, CR LF and empty lines are dropped, an indented #
    // still makes a comment, and the blank inside "vendor mibs" stays. The mark is a literal of
    // its own because the C of "C:" would otherwise be read as another hex digit of its last
    // escape.
    EXPECT_EQ(ListedFolders("\xEF\xBB\xBF"
                            "C:\\mibs\r\n  # D:\\old\r\n\r\n\t D:\\vendor mibs \r\nE:\\last"),
              (std::vector<std::string>{"C:\\mibs", "D:\\vendor mibs", "E:\\last"}));
}

}  // namespace
