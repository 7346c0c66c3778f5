#include "Lexer5Catalogue.h"

#include <cstring>

#include "Lexer5Adapter.h"
#include "StyleNames.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

ILexer5 *CreateMakeLexer5() {
    return Lexer5Adapter::Create(make::CreateMakeLexer, "Make", makeStyleNames);
}

ILexer5 *CreateMibLexer5() {
    return Lexer5Adapter::Create(mib::CreateMibLexer, "Mib", mibStyleNames);
}

const Lexer5Row lexer5Catalogue[lexer5Count] = {
    {"Make", CreateMakeLexer5},
    {"Mib", CreateMibLexer5},
};

ILexer5 *CreateLexer5ByName(const char *name) {
    if (!name)
        return nullptr;
    for (const Lexer5Row &row : lexer5Catalogue) {
        if (std::strcmp(row.name, name) == 0)
            return row.factory();
    }
    return nullptr;
}
