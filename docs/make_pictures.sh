#!/bin/sh
# Remakes the pictures of the README: from examples/listing.c page 1 of a
# portrait PostScript job on A4 and the whole sheet of one on US Letter
# (through Ghostscript) and page 1 of a landscape PCL job (through the test
# tool pcl_render), all at 100 dots per inch; from examples/utf8_sample.txt
# the column of a PCL job read as UTF-8, at 150 dots per inch.
# Needs a build in build/ (with the tests, for pcl_render), Ghostscript and
# netpbm. The example is printed from a scratch copy with a fixed
# modification time, so the headers do not change from run to run.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$top/examples/listing.c" "$work/listing.c"
cp "$top/examples/utf8_sample.txt" "$work/utf8_sample.txt"
touch -d @662722215 "$work/listing.c" "$work/utf8_sample.txt" # Tue Jan 01 09:30:15 1991 UTC
cd "$work"

# The C locale and A4, whatever this machine uses.
export TZ=UTC SOURCE_DATE_EPOCH=662722215 LC_ALL=C PAPERSIZE=a4
"$build/smalltxt" -Mps -Pportrait.ps -n5 -g2 -h4 listing.c
"$build/smalltxt" -Mps -Pletter.ps -pletter -n5 -g2 -h4 listing.c
"$build/smalltxt" -Plandscape.pcl -Ol -s3 -c76 -l60 -n-10 -g2 -h4 listing.c

# Portrait: the A4 page without its empty foot.
gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=pgmraw -r300 -sPAPERSIZE=a4 \
    -dFirstPage=1 -dLastPage=1 -sOutputFile=portrait.pgm portrait.ps
pamcut -left 0 -top 60 -width 2479 -height 3420 portrait.pgm |
    pamscale -reduce 3 | pnmtopng -compression 9 >"$top/docs/listing-portrait-ps.png"

# Letter: the whole sheet, as the document asks Ghostscript for it.
gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=pgmraw -r300 \
    -dFirstPage=1 -dLastPage=1 -sOutputFile=letter.pgm letter.ps
pamscale -reduce 3 letter.pgm | pnmtopng -compression 9 >"$top/docs/listing-letter-ps.png"

# Landscape: the logical page, with the headers above its top edge.
"$build/pcl_render" -p 1 -r 0,-90,3300,1680 -o landscape landscape.pcl >/dev/null
pamscale -reduce 3 landscape-1.pbm | pnmtopng -compression 9 >"$top/docs/listing-landscape-pcl.png"

# The UTF-8 sample: its column with the header above it.
"$build/smalltxt" -Cutf8 -v0 -Psample.pcl -s1 -c56 -l10 -h1 utf8_sample.txt
"$build/pcl_render" -p 1 -r 120,-45,900,290 -o sample sample.pcl >/dev/null
pamscale -reduce 2 sample-1.pbm | pnmtopng -compression 9 >"$top/docs/utf8-sample-pcl.png"

ls -l "$top/docs/listing-portrait-ps.png" "$top/docs/listing-letter-ps.png" \
    "$top/docs/listing-landscape-pcl.png" "$top/docs/utf8-sample-pcl.png"
