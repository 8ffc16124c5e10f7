# SPDX-License-Identifier: ISC
# bench/measure's chart: the wall times and the instruction counts of its
# tables, side by side, as a PNG. Each data file has one row a command, its
# label in quotes, a tab and its figure.
#
#   gnuplot -e 'output="FILE.png"; times="TIMES"; instructions="INSTRUCTIONS"' bench/chart.gnuplot
set terminal pngcairo size 1200,520 font ",10" noenhanced
set output output
set multiplot layout 1,2
set style fill solid 0.8
set boxwidth 0.7
set xtics rotate by -40 left
set grid ytics
set bmargin 12
unset key
set title "Wall time per call (µs, median, paired)"
set yrange [0:*]
plot times using 0:2:xtic(1) with boxes lc rgb "#4a7ab0", \
     "" using 0:2:(sprintf("%.0f", $2)) with labels offset 0,0.7
set title "User-space instructions per call (callgrind)"
set logscale y
set yrange [1:*]
plot instructions using 0:2:xtic(1) with boxes lc rgb "#b07a4a", \
     "" using 0:2:(sprintf("%d", $2)) with labels offset 0,0.7
unset multiplot
