// What the tests of the checks compare findings by.
#pragma once

#include <string>
#include <vector>

#include "Finding.h"

namespace checkstest {

/// "line:name" of every finding (lines from 1), separated by spaces.
inline std::string Summary(const std::vector<Finding> &findings) {
    std::string text;
    for (const Finding &finding : findings)
        text += (text.empty() ? "" : " ") + std::to_string(finding.line + 1) + ":" + finding.name;
    return text;
}

}  // namespace checkstest
