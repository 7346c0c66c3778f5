// Prints the SciTE properties of the package, as scripts/update-scite-properties.sh keeps
// them in plugin/modern/scite/tintworks.properties.
#include <cstdio>

#include "SciteProperties.h"

int main() {
    const std::string text = SciteProperties();
    if (text.empty())
        return 1;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0
                                                                                                       : 1;
}
