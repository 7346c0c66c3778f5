#include "MibLexer.h"

#include <new>

#include "PluginLexer.h"

namespace {

class MibLexer : public PluginLexer {
public:
    MibLexer() { AddOption("fold", nullptr, &fold, PropertyBoolean); }
    bool fold = true;
};

}  // namespace

ILexer *CreateMibLexer() { return new (std::nothrow) MibLexer(); }
