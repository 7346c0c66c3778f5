// The SciTE properties of the package (plugin/modern/scite/tintworks.properties), written
// from the lexers' descriptors and the option defaults of fresh lexer objects.
#pragma once

#include <string>

/// The whole properties text; empty when a lexer object cannot be made.
std::string SciteProperties();
