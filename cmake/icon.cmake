# Makes the program's icon (OUT, a 256 x 256 SVG) from the game's own art: the reels' red seven
# (SYMBOL, 128 x 104) on a rounded night-blue tile with a gold rim, as the machine draws them.
file(READ ${SYMBOL} art)
string(REGEX REPLACE "<svg[^>]*>" "" art "${art}")
string(REPLACE "</svg>" "" art "${art}")
string(STRIP "${art}" art)
file(WRITE ${OUT}.tmp "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">
<defs><linearGradient id=\"iconTile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"8\" x2=\"0\" y2=\"248\"><stop offset=\"0%\" stop-color=\"#26407e\"/><stop offset=\"100%\" stop-color=\"#0a1430\"/></linearGradient><linearGradient id=\"iconRim\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"8\" x2=\"0\" y2=\"248\"><stop offset=\"0%\" stop-color=\"#fff0a8\"/><stop offset=\"45%\" stop-color=\"#e8b030\"/><stop offset=\"100%\" stop-color=\"#9a6510\"/></linearGradient></defs>
<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"48\" ry=\"48\" fill=\"url(#iconTile)\" stroke=\"url(#iconRim)\" stroke-width=\"10\"/>
<g transform=\"translate(19.2 40.6) scale(1.7)\">
${art}
</g>
</svg>
")
configure_file(${OUT}.tmp ${OUT} COPYONLY)
file(REMOVE ${OUT}.tmp)
