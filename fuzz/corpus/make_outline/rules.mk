# Build rules
CC ?= cc
CFLAGS := -O2 -Wall $(EXTRA_CFLAGS)
SOURCES = $(wildcard src/*.c) \
          $(patsubst %.y,%.c,$(GRAMMARS))
OBJECTS := $(SOURCES:.c=.o)
vpath %.h include
include config.mk
-include $(OBJECTS:.o=.d)

.PHONY: all clean
all: prog

prog: $(OBJECTS) | dirs
	$(CC) $(LDFLAGS) -o $@ $^ $(LIBS)
	@echo built $@

$(OBJECTS): %.o: %.c
	$(CC) $(CFLAGS) -c $< -o $@ ; echo $${HOME}

ifeq ($(OS),Windows_NT)
  EXE := .exe
else ifdef CROSS
  EXE := $(call suffix_for,$(CROSS))
endif

define COMPILE
$(1): $(2)
	$$(CC) -c $$< -o $$@
endef
$(eval $(call COMPILE,a.o,a.c))
export PATH
override undefine LEGACY
clean: ; rm -f $(OBJECTS) prog \   
	core
