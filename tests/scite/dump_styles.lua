-- SciTE startup script of the SciTE client test: for every file SciTE opens, style it
-- whole and write what SciTE holds (styles, fold levels, the lexer's option values) into
-- the folder tw.test.out; quit once tw.test.count files are written.

dofile(props["tw.test.forward.script"])

local outFolder = props["tw.test.out"]
local wanted = tonumber(props["tw.test.count"]) or 1
local written = 0
local quitting = false

local function WriteFile(path, text)
    local file = assert(io.open(path, "wb"))
    file:write(text)
    file:close()
end

local function Dump(base)
    tintworks_forward_options()
    editor:Colourise(0, -1)
    local styles = {}
    for position = 0, editor.Length - 1 do
        styles[#styles + 1] = string.char(editor.StyleAt[position])
    end
    WriteFile(base .. ".styles", table.concat(styles))
    local levels = {}
    for line = 0, editor.LineCount - 1 do
        levels[#levels + 1] = tostring(editor.FoldLevel[line])
    end
    WriteFile(base .. ".levels", table.concat(levels, "\n") .. "\n")
    local options = {}
    for name in editor:PropertyNames():gmatch("[^\n]+") do
        options[#options + 1] = name .. "=" .. tostring(editor.Property[name])
    end
    WriteFile(base .. ".options", table.concat(options, "\n") .. "\n")
    WriteFile(base .. ".lexer", tostring(editor.LexerLanguage))
end

function OnOpen(path)
    local base = outFolder .. "/" .. path:match("[^/]+$")
    local ok, message = pcall(Dump, base)
    WriteFile(base .. (ok and ".done" or ".error"), ok and "" or tostring(message))
    written = written + 1
    return false
end

-- Quitting from OnOpen is too early: SciTE's main loop has not started yet.
function OnUpdateUI()
    if written >= wanted and not quitting then
        quitting = true
        scite.MenuCommand(IDM_QUIT)
    end
    return false
end
