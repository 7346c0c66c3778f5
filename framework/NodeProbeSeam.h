// The one way to a lexer's node-creation probe, kept off the lexer's public interface.
#pragma once

#include "NodeAllocationProbe.h"
#include "PluginLexer.h"

/// Hands out the probe of a lexer: its passes give it to the trees they build, tests set
/// it to make creations fail and read what a pass made.
struct NodeProbeSeam {
    static NodeAllocationProbe &Of(PluginLexer &lexer) { return lexer.nodeProbe; }
    static const NodeAllocationProbe &Of(const PluginLexer &lexer) { return lexer.nodeProbe; }
};
