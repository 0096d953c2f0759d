# What the manual page's examples take as already there: the class MATH7.
. "$TK_SOURCE/tests/docs/setup/class_math7.sh"
