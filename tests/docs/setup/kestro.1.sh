# What the manual page's examples take as already there: the delivered grade ranges.
cp "$TK_SOURCE/testkit/RANGE.DAT" .
