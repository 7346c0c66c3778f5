// The fifth-interface adapter: what it answers itself, what it passes to the version-0
// object, and the styling calls it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EditorSession5.h"
#include "LexRequest.h"
#include "Lexer5Adapter.h"
#include "Lexer5Catalogue.h"
#include "LexerList.h"
#include "MemoryDocument5.h"
#include "PluginLexer.h"

namespace {

/// A lexer with one option of each type that styles everything 7 and counts its end.
class OptionLexer : public PluginLexer {
public:
    // The order of registration shows outside: PropertyNames lists the options as flag, number,
    // text. Each option is tied to a member, so setting it by name changes that field.
    explicit OptionLexer(int *ended) : ended(ended) {
        AddOption("flag", "a boolean", &OptionLexer::flag);
        AddOption("number", "an integer", &OptionLexer::number);
        AddOption("text", "a string", &OptionLexer::text);
    }
    // Counts through a pointer, since the object itself is gone when the test looks. The counter
    // must outlive the lexer.
    ~OptionLexer() override { ++*ended; }
    void DoLex(LexRequest &request) override {
        // Colours exactly the requested range. ColourTo takes the last position included, hence
        // the minus one: for start 2 and length 4 it is called with 5.
        request.RestartAt(request.rangeStart);
        request.ColourTo(request.RangeEnd() - 1, 7);
    }

    int *ended;
    // PropertyGetAnswersCurrentValues expects these defaults as the texts 1, -12 and abc, so
    // changing one here means changing its row there.
    bool flag = true;
    int32_t number = -12;
    std::string text = "abc";
};

/// OptionLexer as the adapter sees it: a name and no styles.
const LexerDescriptor optionDescriptor = {"Options", u"",     nullptr, nullptr, 0, nullptr,
                                          nullptr,   nullptr, "",      0,       ""};

class Lexer5AdapterTest : public ::testing::Test {
protected:
    // The adapter takes over the new OptionLexer. The tests never delete it; releasing the adapter
    // ends it.
    void SetUp() override { adapter = new Lexer5Adapter(new OptionLexer(&ended), optionDescriptor); }
    void TearDown() override {
        // A test that has released the adapter itself sets the pointer to null, which keeps this
        // from releasing it twice.
        if (adapter)
            adapter->Release();
    }
    int ended = 0;
    ILexer5 *adapter = nullptr;
};

TEST_F(Lexer5AdapterTest, AnswersTheFifthInterfaceWithoutSubStyles) {
    EXPECT_EQ(adapter->Version(), 3);
    EXPECT_STREQ(adapter->GetName(), "Options");
    EXPECT_EQ(adapter->GetIdentifier(), Lexer5Adapter::automaticIdentifier);
    EXPECT_EQ(adapter->LineEndTypesSupported(), 0);
    EXPECT_EQ(adapter->AllocateSubStyles(3, 4), -1);
    EXPECT_EQ(adapter->SubStylesStart(3), -1);
    EXPECT_EQ(adapter->SubStylesLength(3), 0);
    // With no sub-styles, both mappings hand back the style they were given.
    EXPECT_EQ(adapter->StyleFromSubStyle(5), 5);
    EXPECT_EQ(adapter->PrimaryStyleFromStyle(5), 5);
    EXPECT_EQ(adapter->DistanceToSecondaryStyles(), 0);
    EXPECT_STREQ(adapter->GetSubStyleBases(), "");
    // These two return nothing, so the test can only show that they may be called on a lexer
    // without sub-styles.
    adapter->SetIdentifiers(3, "a b");
    adapter->FreeSubStyles();
    EXPECT_EQ(adapter->PrivateCall(1, nullptr), nullptr);
}

TEST_F(Lexer5AdapterTest, OptionOperationsReachTheObject) {
    EXPECT_STREQ(adapter->PropertyNames(), "flag\nnumber\ntext\n");
    EXPECT_EQ(adapter->PropertyType("number"), PropertyInteger);
    EXPECT_STREQ(adapter->DescribeProperty("text"), "a string");
    EXPECT_EQ(adapter->DescribeProperty("none"), nullptr);
    // 0 answers a value that was taken, -1 an option name that the object doesn't know.
    EXPECT_EQ(adapter->PropertySet("number", "5"), 0);
    EXPECT_EQ(adapter->PropertySet("none", "5"), -1);
    // The descriptor and the object have no word lists, so there is no description, and setting
    // list 0 is refused.
    EXPECT_EQ(adapter->DescribeWordListSets(), nullptr);
    EXPECT_EQ(adapter->WordListSet(0, "a"), -1);
}

TEST_F(Lexer5AdapterTest, PropertyGetAnswersCurrentValues) {
    struct Case {
        const char *name;
        const char *set;  // null: leave the default
        const char *expected;
    };
    // The rows run in order on one adapter, so those that read defaults must come before any that
    // sets the same option. A boolean reads back as 0 or 1, which turns 7 into 1. For integers the
    // leading blank and the trailing letter of " 42x" are dropped, and 99999999999 is held at the
    // 32-bit maximum, 2147483647.
    const Case cases[] = {
        {"flag", nullptr, "1"},
        {"number", nullptr, "-12"},
        {"text", nullptr, "abc"},
        {"flag", "0", "0"},
        {"flag", "7", "1"},
        {"number", " 42x", "42"},
        {"number", "99999999999", "2147483647"},
        {"text", "", ""},
        {"text", "two words", "two words"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.set ? c.set : "(default)"));
        if (c.set)
            adapter->PropertySet(c.name, c.set);
        const char *value = adapter->PropertyGet(c.name);
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, c.expected);
    }
    EXPECT_EQ(adapter->PropertyGet("none"), nullptr);
    EXPECT_EQ(adapter->PropertyGet(nullptr), nullptr);
}

TEST_F(Lexer5AdapterTest, ReleaseEndsTheObjectOnce) {
    adapter->Release();
    // Tells TearDown that nothing is left to release. The count lives in the fixture, so it can
    // still be read.
    adapter = nullptr;
    EXPECT_EQ(ended, 1);
}

TEST_F(Lexer5AdapterTest, StylesThroughTheHostDocument) {
    MemoryDocument5 document("abc\ndef\n");
    document.Document().EnableLog(true);
    // Start 2 and length 4 cover positions 2 to 5. The other four of the eight bytes must keep
    // style 0, which shows that the adapter passes the range on unchanged.
    adapter->Lex(2, 4, 0, &document);
    EXPECT_EQ(std::string(document.Document().Styles().begin(), document.Document().Styles().end()),
              std::string("\0\0\7\7\7\7\0\0", 8));
    EXPECT_EQ(document.widePositionCalls, 0);
    adapter->Lex(0, 8, 0, nullptr);  // no document: nothing to do
}

/// Records the document object each styling call hands the lexer.
class DocumentLexer : public PluginLexer {
public:
    // Only notes the address and styles nothing. The addresses are compared later and never
    // followed, so it doesn't matter whether the objects still exist.
    void DoLex(LexRequest &request) override { seen.push_back(request.accessor.document); }
    std::vector<const IDocument *> seen;
};

// The object sees one document object for one host document, called from anywhere, and
// another as soon as the host document changes: what it keeps of one document is never
// applied to another.
TEST_F(Lexer5AdapterTest, HandsOneDocumentObjectPerHostDocument) {
    // The plain pointer stays for reading what was seen, but the adapter owns the object. It must
    // not be used after the Release at the end.
    DocumentLexer *inner = new DocumentLexer;
    ILexer5 *wrapped = new Lexer5Adapter(inner, optionDescriptor);
    MemoryDocument5 a("abc\n");
    MemoryDocument5 b("abc\n");
    wrapped->Lex(0, 4, 0, &b);
    // The lambda adds a stack frame. A document object built anew on the stack for each call could
    // land at the same address in two equal calls and pass by chance; from another depth it would
    // be unlikely to.
    [&] { wrapped->Lex(0, 4, 0, &b); }();  // from another depth of the stack
    wrapped->Lex(0, 4, 0, &a);
    wrapped->Lex(0, 4, 0, &b);
    wrapped->Lex(0, 4, 0, &b);
    ASSERT_EQ(inner->seen.size(), 5u);
    EXPECT_EQ(inner->seen[0], inner->seen[1]);
    EXPECT_NE(inner->seen[1], inner->seen[2]);
    // Going back to b must give an object other than the one used for a. Whether it is the one b
    // had at first is left open.
    EXPECT_NE(inner->seen[2], inner->seen[3]);
    EXPECT_EQ(inner->seen[3], inner->seen[4]);
    wrapped->Release();
}

// A styling call that the version-0 object cannot be given whole: nothing is styled, and
// the object is not called at all.
TEST_F(Lexer5AdapterTest, RefusesPositionsBeyond32Bits) {
    // Where positions are 32 bits wide, the sum below would overflow and no position could be out
    // of range, so the test stops before it.
    if (sizeof(WidePosition) <= 4)
        GTEST_SKIP() << "positions are 32-bit here";
    const WidePosition beyond = WidePosition(INT32_MAX) + 1;
    struct Case {
        const char *what;
        WidePosition reportedLength;  // -1: the text's own
        WideUnsignedPosition start;
        WidePosition length;
    };
    // Each row breaks one limit while its other values fit. In the fourth, start 4 and length
    // 2147483645 are both valid alone, but their end, 2147483649, is above 2147483647. In the
    // first, only the document's reported length is too large.
    const Case cases[] = {
        {"document longer than 32 bits", beyond + 10, 0, 8},
        {"start beyond 32 bits", -1, WideUnsignedPosition(beyond), 8},
        {"length beyond 32 bits", -1, 0, beyond},
        {"end beyond 32 bits", -1, 4, WidePosition(INT32_MAX) - 2},
        {"length below the 32-bit range", -1, 0, WidePosition(INT32_MIN) - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryDocument5 document("abc\ndef\n");
        document.ReportLength(c.reportedLength);
        document.Document().EnableLog(true);
        adapter->Lex(c.start, c.length, 0, &document);
        adapter->Fold(c.start, c.length, 0, &document);
        // An empty log shows that the refusal comes before any logged call on the document, not
        // merely before the styles are written.
        EXPECT_TRUE(document.Document().log.empty());
        EXPECT_EQ(document.Document().Styles(), std::vector<char>(8, 0));
        EXPECT_EQ(document.widePositionCalls, 0);
    }
}

TEST(Lexer5Catalogue, CreatesAdaptersByExactName) {
    struct Case {
        const char *name;
        const char *expected;  // null: no lexer
    };
    // Names must match byte for byte: another case, a trailing blank, an empty name or a null
    // pointer gives no lexer.
    const Case cases[] = {{"Make", "Make"}, {"Mib", "Mib"},     {"make", nullptr}, {"MIB", nullptr},
                          {"", nullptr},    {"Make ", nullptr}, {nullptr, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        ILexer5 *lexer = CreateLexer5ByName(c.name);
        if (!c.expected) {
            EXPECT_EQ(lexer, nullptr);
            continue;
        }
        ASSERT_NE(lexer, nullptr);
        EXPECT_STREQ(lexer->GetName(), c.expected);
        EXPECT_EQ(lexer->Version(), 3);
        lexer->Release();
    }
}

TEST(Lexer5Catalogue, FactoriesFollowTheLexerList) {
    // Fatal on a mismatch, because the loop uses one index for both arrays and would run past the
    // shorter one.
    ASSERT_EQ(lexer5Count, lexerCount);
    for (int32_t i = 0; i < lexer5Count; i++) {
        ILexer5 *lexer = lexer5Factories[i]();
        ASSERT_NE(lexer, nullptr);
        // Entry i of the factories must make the lexer that entry i of the list describes, so both
        // must be kept in the same order.
        EXPECT_STREQ(lexer->GetName(), lexerList[i]->name);
        lexer->Release();
    }
}

TEST(Lexer5Catalogue, OptionsAreThoseOfTheVersion0Objects) {
    for (int32_t i = 0; i < lexerCount; i++) {
        SCOPED_TRACE(lexerList[i]->name);
        ILexer5 *lexer = CreateLexer5ByName(lexerList[i]->name);
        ASSERT_NE(lexer, nullptr);
        // The cast is unchecked and relies on the catalogue making Lexer5Adapter objects. The
        // inner object still belongs to the adapter and is only borrowed here.
        PluginLexer *inner = static_cast<Lexer5Adapter *>(lexer)->Inner();
        EXPECT_STREQ(lexer->PropertyNames(), inner->PropertyNames());
        // Every listed option answers PropertyGet, and a changed value reads back.
        std::string names = lexer->PropertyNames();
        size_t begin = 0;
        // Each name ends with a line feed, the last one too. For "flag\nnumber\n" the first end is
        // 4 and the next name begins at 5; a last name without its line feed would be passed over.
        for (size_t end; (end = names.find('\n', begin)) != std::string::npos; begin = end + 1) {
            const std::string name = names.substr(begin, end - begin);
            SCOPED_TRACE(name);
            EXPECT_NE(lexer->PropertyGet(name.c_str()), nullptr);
        }
        // Runs for each lexer in the list, so every one of them must offer an option named fold.
        lexer->PropertySet("fold", "0");
        EXPECT_STREQ(lexer->PropertyGet("fold"), "0");
        lexer->Release();
    }
}

}  // namespace
