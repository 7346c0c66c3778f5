/*
 * Matches theme names exactly, case included, and leaves `theme` untouched on failure.
 */
#include "Theme.h"

bool ThemeFromName(const std::string &name, Theme &theme) {
    if (name == "dark") {
        theme = Theme::Dark;
        return true;
    }
    if (name == "light") {
        theme = Theme::Light;
        return true;
    }
    return false;
}
