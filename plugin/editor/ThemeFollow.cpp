/*
 * Keeps the editor's views in the colours of the configuration file once that has been brought to
 * the theme. FollowTheme stores the new styles and applies them; ThemeOnViewChanged applies the
 * stored ones again. Both rely on ThemeFollowStart having set the view handles, since without one
 * nothing is coloured.
 */
#include "ThemeFollow.h"

#include <vector>

#include "ConfigurationInstall.h"
#include "ConfigurationUpdate.h"
#include "EditorLanguages.h"
#include "HostMessages.h"
#include "ViewMessages.h"

namespace {

HWND views[2] = {nullptr, nullptr};

/// The colours of the file as it was last brought to the theme, when they differ from what
/// the editor read at its start.
std::vector<ConfiguredStyle> followed;

COLORREF Colorref(int32_t colour) {
    // The configured colour has red in its high byte, a COLORREF in its low one: 0xFF8000 becomes
    // 0x0080FF.
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

void Apply(HWND host) {
    if (followed.empty())
        return;
    int langType = 0, current = 0;
    SendMessageW(host, hostGetCurrentLanguage, 0, reinterpret_cast<LPARAM>(&langType));
    const LexerDescriptor *lexer = LexerOfLanguage(host, langType);
    SendMessageW(host, hostGetCurrentView, 0, reinterpret_cast<LPARAM>(&current));
    const HWND target = views[current == 1 ? 1 : 0];
    if (!lexer || !target)
        return;
    // Only styles of the current document's lexer are sent, since style numbers mean something
    // only within one lexer. A colour left unset keeps what the view has.
    for (const ConfiguredStyle &style : followed) {
        if (style.lexer != lexer)
            continue;
        if (style.foreground != noColour)
            SendMessageW(target, view::StyleSetFore, WPARAM(style.number),
                         LPARAM(Colorref(style.foreground)));
        if (style.background != noColour)
            SendMessageW(target, view::StyleSetBack, WPARAM(style.number),
                         LPARAM(Colorref(style.background)));
    }
}

}  // namespace

void ThemeFollowStart(HWND primaryView, HWND secondaryView) {
    views[0] = primaryView;
    views[1] = secondaryView;
}

void FollowTheme(HWND host) {
    const LRESULT background = SendMessageW(host, hostGetDefaultBackground, 0, 0);
    // No answer, no theme to follow.
    if ((background & 0xFFFFFF) == 0)
        return;
    const bool darkMode = SendMessageW(host, hostIsDarkModeEnabled, 0, 0) != 0;
    const PaletteChoice theme = ChoosePalette(uint32_t(background), darkMode);
    bool changed = false;
    const std::string text = ConfigurationForTheme(host, theme, changed);
    // With nothing changed, the styles from an earlier theme change stay in force.
    if (!changed)
        return;
    followed = ConfiguredStyles(text);
    Apply(host);
}

void ThemeOnViewChanged(HWND host) {
    Apply(host);
}
