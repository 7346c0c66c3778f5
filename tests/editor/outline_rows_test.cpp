// What the outline panel lists, and when it can keep the rows it has.
#include <gtest/gtest.h>

#include "MibPathSettings.h"
#include "OutlineRows.h"

namespace {

const char *const kinds[] = {"target", "variable", "macro", "include", "conditional"};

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
    add(9, "unknown kind", 7);
    return outline;
}

std::string Drawn(const std::vector<OutlineRow> &rows) {
    std::string drawn;
    for (const OutlineRow &row : rows)
        drawn += std::string(size_t(row.depth) * 2, ' ') + row.label + " " + std::to_string(row.line) + "\n";
    return drawn;
}

TEST(OutlineRows, MakeGroupsByKindInTheOrderOfTheText) {
    EXPECT_EQ(Drawn(MakeOutlineRows(MakeOutline())),
              "Targets -1\n  all 4\n  clean 6\n"
              "Variables -1\n  CC 0\n  CFLAGS 2\n"
              "Includes -1\n  config.mk 5\n");
    EXPECT_TRUE(MakeOutlineRows(Outline()).empty());
}

TEST(OutlineRows, PlainRowsNestByScope) {
    Outline outline = MakeOutline();
    outline.entries.back().scope = 99;  // a scope that is not there: the top
    EXPECT_EQ(Drawn(PlainOutlineRows(outline)),
              "CC 0\nifeq ($(DEBUG),1) 1\n  CFLAGS 2\nall 4\nconfig.mk 5\nclean 6\nunknown kind 7\n");
}

TEST(OutlineRows, TheSameTreeWhateverTheLines) {
    Outline outline = MakeOutline();
    const std::vector<OutlineRow> before = MakeOutlineRows(outline);
    for (OutlineEntry &entry : outline.entries)
        entry.line += 3;
    EXPECT_TRUE(SameTree(before, MakeOutlineRows(outline)));
    outline.entries[0].name = "CXX";
    EXPECT_FALSE(SameTree(before, MakeOutlineRows(outline)));
    outline.entries.pop_back();
    outline.entries.pop_back();
    EXPECT_FALSE(SameTree(before, MakeOutlineRows(outline)));
}

TEST(MibPathSettings, ListsTheFoldersOfItsLinesAndNoComments) {
    EXPECT_TRUE(ListedFolders(MibPathSettingsText()).empty());
    EXPECT_EQ(ListedFolders("\xEF\xBB\xBF"
                            "C:\\mibs\r\n  # D:\\old\r\n\r\n\t D:\\vendor mibs \r\nE:\\last"),
              (std::vector<std::string>{"C:\\mibs", "D:\\vendor mibs", "E:\\last"}));
}

}  // namespace
