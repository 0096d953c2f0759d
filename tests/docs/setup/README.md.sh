# What the README's examples take as already there: the class MATH7 and kestro's RANGE.DAT.
. "$TK_SOURCE/tests/docs/setup/class_math7.sh"
cp "$TK_SOURCE/testkit/RANGE.DAT" .
