!IF "$(CFG)" == ""
CFG=Release
!ELSEIF "$(CFG)" == "Debug"
!MESSAGE Debug build
!ENDIF

all: $(OUTDIR)\prog.exe

$(OUTDIR)\prog.exe: main.obj
	link /out:$@ $**
!include <win32.mak>
