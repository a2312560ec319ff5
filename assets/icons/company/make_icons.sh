#!/usr/bin/env bash
# Draws the eight card-company icons (64x64 PNG): a brand-coloured disc with
# the company's short name. Needs ImageMagick and fonts-noto-cjk.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
while read -r code colour text name; do
  convert -size 64x64 xc:none -fill "$colour" -draw "circle 32,32 32,1" \
    -font "$font" -pointsize 20 -fill "$text" -gravity center -annotate +0+0 "$name" \
    -strip -define png:exclude-chunks=date,time "$code.png"
done <<'LIST'
KB #FFBC00 #3C3C3C 국민
LO #D91E2A #FFFFFF 롯데
WR #006EC8 #FFFFFF 우리
NH #009A4E #FFFFFF 농협
SH #0046A0 #FFFFFF 신한
HD #222222 #FFFFFF 현대
SS #124AB5 #FFFFFF 삼성
SK #008C8C #FFFFFF 하나
LIST
