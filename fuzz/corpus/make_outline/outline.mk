define X
A = 1
endef
ifdef A
	B += 2
else ifeq (a,b)
export C D
endif
t: override E := 3
F ::= 4
G != x
-include a.mk b.mk
