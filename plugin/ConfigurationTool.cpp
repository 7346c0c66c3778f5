// Writes the configuration file that the release ships, from the same code as the one the
// DLL writes for itself: tintworks_config light|dark <file>
#include <cstdio>
#include <cstring>
#include <string>

#include "ConfigurationXml.h"

int main(int argc, char **argv) {
    if (argc != 3 || (std::strcmp(argv[1], "light") != 0 && std::strcmp(argv[1], "dark") != 0)) {
        std::fprintf(stderr, "usage: tintworks_config light|dark <file>\n");
        return 2;
    }
    const Palette palette = std::strcmp(argv[1], "dark") == 0 ? Palette::Dark : Palette::Light;
    const std::string xml = ConfigurationXml(palette);
    FILE *out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    const bool written = std::fwrite(xml.data(), 1, xml.size(), out) == xml.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
