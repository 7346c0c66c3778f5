#include "MakeLexer.h"

#include <new>

#include "PluginLexer.h"

namespace {

class MakeLexer : public PluginLexer {
public:
    MakeLexer() { AddOption("fold", nullptr, &fold, PropertyBoolean); }
    bool fold = true;
};

}  // namespace

ILexer *CreateMakeLexer() { return new (std::nothrow) MakeLexer(); }
