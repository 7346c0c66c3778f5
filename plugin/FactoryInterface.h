// Which lexer interface the objects of GetLexerFactory serve, from what the host says of
// itself.
#pragma once

#include <cstdint>

/// The interface of the objects that the catalogue's factories make.
enum class FactoryInterface {
    First,  // version 0, as the external-lexer interface declares them
    Fifth,  // the adapters of the fifth interface
};

/// The interface for an editor whose NPPM_GETNPPVERSION answer is `versionAnswer`:
/// MAKELONG(minor digits, major), the minor digits being the digits after the first dot
/// read as one number (7.6.6 gives (7, 66), 7.7 gives (7, 7), 8.3.3 gives (8, 33)).
/// Releases 7.7 up to 8.3.x carry an editing component that calls the fourth and fifth
/// interfaces' slots of any object it gets, and styles with the one-argument
/// StartStyling, so they get the adapters. Every other answer, 0 from a host that is not
/// this editor included, gets the first interface.
FactoryInterface FactoryInterfaceFor(uint32_t versionAnswer);
