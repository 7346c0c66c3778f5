A = $(B $(C
D = ${E
F := $(call f,$(subst a,b,${G}
all: $(H
	echo $(I \
	  $(J)
# comment continued \
still comment
X = trailing \
