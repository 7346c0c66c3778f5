// What stands at a position of a Makefile, for going to its definition and for its tip: a
// variable reference, an automatic variable, an include line's file, or a plain word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MakeReference {
    enum Kind : uint8_t {
        None,       // blanks, punctuation, or past the text
        Variable,   // the name of $(NAME), ${NAME} or $N
        Automatic,  // $@, $<, $(@D) and the like: set by make for each rule
        Included,   // a file name of an include line
        Word,       // a target, a prerequisite, a macro's name in $(call name,...)
    };
    Kind kind = None;
    std::string name;
    int32_t start = 0;  // the name's bytes in the text
    int32_t end = 0;
};

/// What the bytes at `position` are part of, read from the line that holds it.
MakeReference MakeReferenceAt(std::string_view text, int32_t position);
