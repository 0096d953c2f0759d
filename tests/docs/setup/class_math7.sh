# The class MATH7 that the examples export and restore: two students, two grade columns on
# page 1, and the two backups the examples list, made at the times they show.
cat >math7-grades.csv <<'CSV'
Slot,Name,Page 1 Column 1,Page 1 Column 2
Date,,09/01,09/08
Weight of grade,,1,3
Mark Based on,,QUIZ,TEST
1,"ADAMS, ANN",85,78
2,BROWN,9/10,92
CSV
tallowaybook import math7 math7-grades.csv >/dev/null
rm math7-grades.csv
for backup in 0001-20261201-091405-sort 0002-20261224-182632-erase; do
  mkdir -p "backups/MATH7/$backup"
  cp MATH7.grd MATH7.nam MATH7.mrk "backups/MATH7/$backup/"
done
