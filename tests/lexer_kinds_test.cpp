// Both lexers' numbers in one translation unit: their names live apart, so nothing clashes.
#include <gtest/gtest.h>

#include "make/MakeKinds.h"
#include "make/MakeLexer.h"
#include "mib/MibKinds.h"
#include "mib/MibLexer.h"

namespace {

// The fold level written to the editor has one encoding, whichever lexer writes it.
TEST(LexerKinds, BothLexersEncodeFoldLevelsAlike) {
    EXPECT_EQ(make::foldLevelBase, mib::mibLevelBase);
    EXPECT_EQ(make::foldLevelWhite, mib::mibLevelWhite);
    EXPECT_EQ(make::foldLevelHeader, mib::mibLevelHeader);
}

// Names that both lexers define stay distinct kinds of their own lexer.
TEST(LexerKinds, SharedNamesKeepTheirOwnLexersValues) {
    EXPECT_EQ(make::CtxRoot, 0);
    EXPECT_EQ(mib::CtxRoot, 0);
    EXPECT_EQ(make::CtxWord, 11);
    EXPECT_EQ(mib::CtxWord, 1);
    EXPECT_EQ(make::CtxComment, 12);
    EXPECT_EQ(mib::CtxComment, 25);
    EXPECT_EQ(make::TokLineEnd, 2);
    EXPECT_EQ(mib::TokLineEnd, 4);
    EXPECT_EQ(make::StyleComment, mib::StyleComment);
}

}  // namespace
