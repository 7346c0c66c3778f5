cmake_minimum_required(VERSION 3.16)
# Checks tintworks.dll's tables with objdump -p: exactly the fifteen plain export names (the
# editor's plug-in functions, the external-lexer functions and the library protocol) and
# imports from system DLLs only. DEP and ASLR are dll_hardening's (CheckDllHardening.cmake).
# Usage: cmake -DOBJDUMP=<objdump> -DDLL=<dll> -P CheckDllTables.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE tables RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
set(failures "")

# Export names: the lines of the name pointer table, "[   0] Name".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)" _ "${tables}")
# Brackets would upset CMake's list splitting, so they go before the text becomes a list.
string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\][ \t]*" "" names "${CMAKE_MATCH_1}")
string(STRIP "${names}" names)
string(REPLACE "\n" ";" exports "${names}")
list(SORT exports)
set(expected CreateLexer GetLexerCount GetLexerFactory GetLexerName GetLexerStatusText
  GetLibraryPropertyNames GetNameSpace LexerNameFromID SetLibraryProperty
  beNotified getFuncsArray getName isUnicode messageProc setInfo)
if(NOT exports STREQUAL expected)
  list(APPEND failures "exports are [${exports}], not [${expected}]")
endif()

# Imports: Windows' own DLLs only; the C and C++ runtimes are linked in.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${tables}")
set(system_dlls kernel32.dll user32.dll comctl32.dll msvcrt.dll)
foreach(import ${imports})
  string(REGEX REPLACE "^DLL Name: " "" name "${import}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST system_dlls)
    list(APPEND failures "imports ${name}, which is not a system DLL")
  endif()
endforeach()
if(NOT imports)
  list(APPEND failures "no import table found")
endif()

if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
message(STATUS "${DLL}: fifteen plain exports, system imports only")
