// A small lexer for the framework's tests: one option of each type, and a pass that
// opens a node per word so node-creation failures can be exercised.
#pragma once

#include <string>
#include <vector>

#include "ContextTree.h"
#include "LexRequest.h"
#include "PluginLexer.h"

/// Words (runs of letters) take style 1 inside a line node of style 2 when "test.flag"
/// is on, else 0; emission happens at every line end.
class TestLexer : public PluginLexer {
public:
    TestLexer() {
        AddOption("test.flag", "A boolean", &TestLexer::flag, &TestLexer::FlagChanged);
        AddOption("test.count", "An integer", &TestLexer::count, &TestLexer::CountChanged);
        AddOption("test.words", nullptr, &TestLexer::words, &TestLexer::WordsChanged);
    }

    // Each records the option and the value it found, which must already be the new one.
    void FlagChanged() { changes.push_back(std::string("test.flag=") + (flag ? "1" : "0")); }
    void CountChanged() { changes.push_back("test.count=" + std::to_string(count)); }
    void WordsChanged() { changes.push_back("test.words=" + words); }

    enum Kind { KindRoot = 0, KindLine = 1, KindWord = 2 };

    struct Node : TreeNode<Node> {
        Node(int32_t kind_, int32_t start_) : TreeNode(kind_, start_) {}
        int StyleOf(const TestLexer &lexer) const {
            if (kind == KindWord)
                return 1;
            return kind == KindLine && lexer.flag ? 2 : 0;
        }
    };

    void DoLex(LexRequest &request) override {
        ContextTree<Node> tree(*this);
        Node root(KindRoot, request.rangeStart);
        request.RestartAt(request.rangeStart);
        DocumentAccessor &accessor = request.accessor;
        const int32_t end = accessor.documentLength;
        Node *line = tree.OpenChildAtEnd(&root, KindLine, 0);
        Node *word = nullptr;
        for (int32_t position = request.rangeStart; line && !request.done && position <= end; position++) {
            const char ch = accessor.CharAt(position, '\n');
            const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
            if (letter && !word) {
                word = tree.OpenChild(line, position, KindWord, 0);
                if (!word)
                    return;
            }
            if (!letter)
                word = nullptr;
            if (word)
                word->length = position + 1 - word->start;
            line->length = position + 1 - line->start;
            if (ch == '\n') {
                tree.EmitAndRelease(&root, request, *this);
                line = tree.OpenChildAtEnd(&root, KindLine, 0);
            }
        }
    }

    bool flag = false;
    int32_t count = 7;
    std::string words = "alpha";
    std::vector<std::string> changes;
};
