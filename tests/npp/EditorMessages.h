#pragma once

#include <windows.h>

// The messages the probe sends: the editing component's (to a view) and the editor's (to
// its main window). Our own list of the public numbers.
namespace sci {
constexpr UINT InsertText = 2003;
constexpr UINT GetLength = 2006;
constexpr UINT GetCharAt = 2007;
constexpr UINT SetSavePoint = 2014;
constexpr UINT GetStyledText = 2015;
constexpr UINT GotoPos = 2025;
constexpr UINT GetEndStyled = 2028;
constexpr UINT SetCodePage = 2037;
constexpr UINT GetUseTabs = 2125;
constexpr UINT GetCodePage = 2137;
constexpr UINT GetCurrentPos = 2008;
constexpr UINT GetText = 2182;
constexpr UINT LineFromPosition = 2166;
constexpr UINT PointXFromPosition = 2164;
constexpr UINT PointYFromPosition = 2165;
constexpr UINT CallTipCancel = 2201;
constexpr UINT CallTipActive = 2202;
constexpr UINT TextHeight = 2279;
constexpr UINT ScrollRange = 2569;
constexpr UINT DeleteRange = 2645;
constexpr UINT GetLineCount = 2154;
constexpr UINT PositionFromLine = 2167;
constexpr UINT GetFoldLevel = 2223;
constexpr UINT GetLineVisible = 2228;
constexpr UINT GetFoldExpanded = 2230;
constexpr UINT ToggleFold = 2231;
constexpr UINT Undo = 2176;
constexpr UINT Tab = 2327;
constexpr UINT StyleGetFore = 2481;
constexpr UINT StyleGetBack = 2482;
constexpr UINT Colourise = 4003;
constexpr UINT IndicatorAllOnFor = 2506;

constexpr int FoldLevelNumberMask = 0x0fff;
constexpr int FoldLevelHeaderFlag = 0x2000;

/// The range record of GetStyledText: two positions, then the buffer that receives text and
/// style bytes in turn. The positions are C longs in the component's C interface, which
/// 64-bit builds of current editors widen to the pointer's size; on 32 bits both are one.
template <typename Position>
struct TextRange {
    Position first;
    Position last;
    char *text;
};
}  // namespace sci

namespace npp {
constexpr UINT Base = WM_USER + 1000;
constexpr UINT GetCurrentLangType = Base + 5;
constexpr UINT GetVersion = Base + 50;
constexpr UINT GetCurrentBufferId = Base + 60;
constexpr UINT SetBufferLangType = Base + 65;
constexpr UINT OpenFile = Base + 77;
constexpr UINT MessageToPlugin = Base + 47;
constexpr UINT GetLanguageName = Base + 83;
constexpr UINT GetDefaultBackground = Base + 91;
constexpr UINT IsDarkModeEnabled = Base + 107;
}  // namespace npp
