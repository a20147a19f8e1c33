# Writes the app icon: the picture given as PICTURE, centred on a rounded square of the menu's warm
# colour, as one SVG file OUT. Run with cmake -P.
file(READ ${PICTURE} picture)
# The picture's own root element becomes a nested one placed inside the icon.
string(REGEX REPLACE "<svg[^>]*viewBox=\"([^\"]*)\"[^>]*>" "<svg x=\"56\" y=\"40\" width=\"400\" height=\"432\" viewBox=\"\\1\">" picture "${picture}")
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">
<rect width=\"512\" height=\"512\" rx=\"96\" fill=\"#f6c98f\"/>
<circle cx=\"256\" cy=\"270\" r=\"200\" fill=\"#fbe3c0\"/>
${picture}
</svg>
")
