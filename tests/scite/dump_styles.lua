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

local function WriteStyles(base)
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
end

-- Every file is styled whole, then edited at the start of its middle line with the text of
-- tw.test.edit.<lexer> and restyled from where the styles became stale, as SciTE does after
-- typing; the edit is undone afterwards.
local function Dump(base)
    tintworks_forward_options()
    editor:Colourise(0, -1)
    WriteStyles(base)
    local edit = props["tw.test.edit." .. tostring(editor.LexerLanguage)]
    if edit ~= "" then
        local position = editor:PositionFromLine(editor.LineCount // 2)
        WriteFile(base .. ".editat", tostring(position))
        editor:InsertText(position, (edit:gsub("\\(.)", {n = "\n", t = "\t", ["\\"] = "\\"})))
        editor:Colourise(editor.EndStyled, -1)
        WriteStyles(base .. ".edited")
        editor:Undo()
    end
    local options = {}
    for name in editor:PropertyNames():gmatch("[^\n]+") do
        options[#options + 1] = name .. "=" .. tostring(editor.Property[name])
    end
    WriteFile(base .. ".options", table.concat(options, "\n") .. "\n")
    -- What a host's style settings would list: number, name, tags and description.
    local named = {}
    for style = 0, editor.NamedStyles - 1 do
        -- Each call also answers the text's length: the parentheses keep only the text.
        named[#named + 1] = table.concat({style, (editor:NameOfStyle(style)), (editor:TagsOfStyle(style)),
                                          (editor:DescriptionOfStyle(style))}, "\t")
    end
    WriteFile(base .. ".named", table.concat(named, "\n") .. "\n")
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
