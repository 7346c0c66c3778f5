// The words that the rules of the MIB context machine ask about, classified once.
#pragma once

#include <cstdint>

namespace mib {

/// A word whose text some rule tests, or Other. Every word node is classified when it is
/// opened and keeps its class, so that later rules compare classes, never texts.
/// ORDER: as wordTexts in MibWords.cpp; the macro names first, together.
enum class MibWord : uint8_t {
    Other = 0,
    // The SMI macros whose invocation defines an object.
    AgentCapabilities,
    ModuleCompliance,
    ModuleIdentity,
    NotificationGroup,
    NotificationType,
    ObjectGroup,
    ObjectIdentity,
    ObjectType,
    TrapType,
    // Keywords with a rule of their own, and the words a later rule looks back at.
    Syntax,
    Of,
    Identifier,
    TextualConvention,
    Sequence,
    Imports,
    Exports,
    Macro,
    End,
    Integer,
    Description,
    Object,
    From,
    Count
};

/// The class of the word of `length` bytes at `text`: exact, case-sensitive.
MibWord ClassifyWord(const char *text, int32_t length);

/// Whether the word names a macro whose invocation defines an object.
inline bool IsMacroName(MibWord word) {
    return word >= MibWord::AgentCapabilities && word <= MibWord::TrapType;
}

}  // namespace mib
