# Makes the documents that repeat the project's history from NEWS.md, its one source, so
# that they cannot disagree with it:
#   cmake -DNEWS=NEWS.md -DVERSION=0.3.0 -DMAINTAINER="..." -DDEBIAN=changelog -P news.cmake
#     the Debian changelog, from the English items, the users' and then the developers';
#   cmake -DNEWS=NEWS.md -DVERSION=0.3.0 -DREADME_IN=readme-ja.txt.in -DREADME=readme-ja.txt
#         -P news.cmake
#     the Windows readme: its template with @WAVSLICE_VERSION@ and @WAVSLICE_NEWS_JA@ (the
#     users' Japanese items) filled in, in UTF-8 with a BOM and CR LF line ends, for Notepad.
# The newest entry must be VERSION, so a raised version without its entry fails the build.
# Anything in an entry that is not of the form NEWS.md describes fails it too.

function(news_fail message)
  message(FATAL_ERROR "${NEWS}: ${message}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/dates.cmake)

# "Sun, 13 Dec 2026 00:00:01 +0000" for 2026 12 13 and 1 second, as Debian's changelog wants
# the date.
function(rfc2822_date year month day second out)
  wavslice_days_since_1970(${year} ${month} ${day} days)
  # 1970-01-01 was a Thursday.
  math(EXPR weekday "(${days} + 4) % 7")
  math(EXPR m0 "${month} - 1")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} day_name)
  list(GET months ${m0} month_name)
  math(EXPR minute "${second} / 60")
  math(EXPR second "${second} % 60")
  # Two digits each.
  string(REGEX REPLACE "^([0-9])$" "0\\1" minute "${minute}")
  string(REGEX REPLACE "^([0-9])$" "0\\1" second "${second}")
  set(${out} "${day_name}, ${day} ${month_name} ${year} 00:${minute}:${second} +0000"
      PARENT_SCOPE)
endfunction()

file(READ "${NEWS}" news)
# Each entry's date, newest first: a version of the same day as an older one is dated a
# second later for each, since the Debian changelog wants every entry later than the one
# below it (cmake/dates.cmake dates the packages so too).
string(REGEX MATCHALL "\n## [^\n]* \\(([0-9-]+)\\)" entry_dates "\n${news}")
list(TRANSFORM entry_dates REPLACE ".*\\(([0-9-]+)\\)$" "\\1")
set(entry_index 0)
# Each line becomes a list element; a ';' or a bracket in the text must not split or join
# them, so they travel as control characters and come back at the end.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
string(REPLACE ";" "${semicolon}" news "${news}")
string(REPLACE "[" "${open_bracket}" news "${news}")
string(REPLACE "]" "${close_bracket}" news "${news}")
string(REPLACE "\n" ";" lines "${news}")

set(debian "")
set(japanese "")
set(versions "")
set(lang "")
set(item_count 0)

# The parts of an entry, each heading with what the part is: users' items in Japanese
# (for the readme) and in English, and developers' items in either language.
set(part_headings "### 日本語" "### English" "### 開発者向け" "### For developers")
set(part_names ja en dev_ja dev_en)

# Ends the entry being read: its trailer in the Debian changelog, and the checks that it
# has users' items in both languages, and developers' items in both or in neither.
macro(end_entry)
  if(versions)
    if(NOT ja_items OR NOT en_items)
      news_fail("${version} needs items under both ### 日本語 and ### English")
    endif()
    if(NOT dev_ja_items STREQUAL dev_en_items)
      news_fail("${version} needs developers' items in both languages or in neither")
    endif()
    string(APPEND debian "\n -- ${MAINTAINER}  ${date}\n")
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    end_entry()
    if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      news_fail("not a heading '## VERSION (YYYY-MM-DD)': ${line}")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(iso_date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    # Without leading zeros, which math() would read as octal.
    string(REGEX REPLACE "^0" "" month "${month}")
    string(REGEX REPLACE "^0" "" day "${day}")
    # The older entries of the same date.
    math(EXPR entry_index "${entry_index} + 1")
    set(same_day "")
    list(LENGTH entry_dates entry_count)
    if(entry_index LESS entry_count)
      list(SUBLIST entry_dates ${entry_index} -1 same_day)
      list(FILTER same_day INCLUDE REGEX "^${iso_date}$")
    endif()
    list(LENGTH same_day second)
    rfc2822_date(${year} ${month} ${day} ${second} date)
    if(debian)
      string(APPEND debian "\n")
      string(APPEND japanese "\n")
    endif()
    list(APPEND versions ${version})
    string(APPEND debian "wavslice (${version}) unstable; urgency=medium\n\n")
    string(APPEND japanese "■ ${version} (${year}年${month}月${day}日)\n\n")
    set(lang "")
    foreach(part IN LISTS part_names)
      set(${part}_items FALSE)
    endforeach()
  elseif(NOT versions)
    # The introduction before the first entry.
  elseif(line MATCHES "^### ")
    list(FIND part_headings "${line}" index)
    if(index EQUAL -1)
      news_fail("not a part of an entry: ${line}")
    endif()
    list(GET part_names ${index} lang)
  elseif(line STREQUAL "")
  elseif(line MATCHES "^(- |  )(.*)$" AND lang)
    # An item's first line, or a line that goes on with it: the mark of each output.
    if(CMAKE_MATCH_1 STREQUAL "- ")
      set(ja_mark "・")
      set(debian_mark "  * ")
    else()
      set(ja_mark "  ")
      set(debian_mark "    ")
    endif()
    string(REPLACE "`" "" text "${CMAKE_MATCH_2}")
    set(${lang}_items TRUE)
    if(lang STREQUAL "ja")
      string(APPEND japanese "${ja_mark}${text}\n")
    elseif(lang STREQUAL "dev_ja")
      # Developers' Japanese items stay in NEWS.md: the readme is for users.
    else()
      string(LENGTH "${CMAKE_MATCH_2}" length)
      if(length GREATER 76)
        news_fail("English line longer than 76 characters: ${line}")
      endif()
      string(APPEND debian "${debian_mark}${text}\n")
    endif()
  else()
    news_fail("not an item of a part (### 日本語, ...): ${line}")
  endif()
endforeach()
end_entry()

list(GET versions 0 newest)
if(NOT newest STREQUAL VERSION)
  news_fail("the newest entry is ${newest}, the project's version is ${VERSION}")
endif()

foreach(text debian japanese)
  string(REPLACE "${semicolon}" ";" ${text} "${${text}}")
  string(REPLACE "${open_bracket}" "[" ${text} "${${text}}")
  string(REPLACE "${close_bracket}" "]" ${text} "${${text}}")
endforeach()

if(DEFINED DEBIAN)
  file(WRITE "${DEBIAN}" "${debian}")
endif()
if(DEFINED README)
  file(READ "${README_IN}" readme)
  set(WAVSLICE_VERSION ${VERSION})
  string(STRIP "${japanese}" WAVSLICE_NEWS_JA)
  string(CONFIGURE "${readme}" readme @ONLY)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  # The byte order mark: Notepad before Windows 10 reads a text without it in the
  # system's code page.
  string(ASCII 239 187 191 bom)
  file(WRITE "${README}" "${bom}${readme}")
endif()
