-- Hands the tintworks lexer options from SciTE's properties to the lexer. SciTE passes on
-- only the option names that its own lexers declare, so the lexer.makefile.* and
-- lexer.mib.* settings would otherwise never reach Make and Mib. Use it as the Lua startup
-- script (ext.lua.startup.script), or dofile it from your own startup script.

-- tintworks.properties lists the lexers in tintworks.lexers.
local function IsTintworksLexer()
    local language = editor.LexerLanguage
    for name in props["tintworks.lexers"]:gmatch("%S+") do
        if name == language then
            return true
        end
    end
    return false
end

-- Sets every option the current lexer lists to its value in SciTE's properties, where one
-- is given and differs from the lexer's own.
function tintworks_forward_options()
    if not IsTintworksLexer() then
        return
    end
    for name in editor:PropertyNames():gmatch("[^\n]+") do
        local value = props[name]
        if value ~= "" and editor.Property[name] ~= value then
            editor.Property[name] = value
        end
    end
end

-- Chain any handlers defined before this script was loaded.
local previousOnOpen, previousOnSwitchFile = OnOpen, OnSwitchFile

function OnOpen(path)
    tintworks_forward_options()
    if previousOnOpen then
        return previousOnOpen(path)
    end
    return false
end

function OnSwitchFile(path)
    tintworks_forward_options()
    if previousOnSwitchFile then
        return previousOnSwitchFile(path)
    end
    return false
end
