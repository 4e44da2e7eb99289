# Renders a manual page as an HTML page that opens in any browser, for the Windows zip:
#   cmake -DMANDOC=... -DPAGE=... -DLANG=ja -DOUT=... -P man_to_html.cmake
# The language tag lets a browser pick Japanese glyphs for the kanji on any system.
execute_process(COMMAND ${MANDOC} -Thtml -Kutf-8 ${PAGE}
                OUTPUT_VARIABLE html
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mandoc could not render ${PAGE}")
endif()
string(REPLACE "<html>" "<html lang=\"${LANG}\">" html "${html}")
# A browser drops the line feed right after <pre>, and mandoc writes an example's first
# blank line as just that one: a line feed of our own goes first, for the browser to drop.
string(REPLACE "<pre>" "<pre>\n" html "${html}")
file(WRITE ${OUT} "${html}")
