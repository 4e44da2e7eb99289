# Calendar arithmetic for the build's scripts, which CMake lacks.

# The days from 1970-01-01 to YEAR-MONTH-DAY (Gregorian), with months and days given
# without leading zeros, which math() would read as octal.
function(wavslice_days_since_1970 year month day out)
  # Years counted from March, so that the leap day ends a year.
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
    math(EXPR m "${month} + 9")
  else()
    math(EXPR m "${month} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${m} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# The time stamp every package of the sources carries when SOURCE_DATE_EPOCH is not set: the
# date of NEWS's newest entry, as Debian takes its changelog's, which cmake/news.cmake writes:
# midnight (UTC), and a second later for each older entry of the same date. The sources give
# it, so that it is the same in a checkout and in the source tarball.
function(wavslice_news_epoch news out)
  file(STRINGS "${news}" headings
       REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
  list(POP_FRONT headings heading)
  if(NOT heading MATCHES "\\((([0-9]+)-0?([0-9]+)-0?([0-9]+))\\)$")
    message(FATAL_ERROR "${news} has no entry '## VERSION (YYYY-MM-DD)' to date the packages")
  endif()
  set(date ${CMAKE_MATCH_1})
  wavslice_days_since_1970(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} days)
  list(FILTER headings INCLUDE REGEX "\\(${date}\\)$")
  list(LENGTH headings same_day)
  math(EXPR epoch "${days} * 86400 + ${same_day}")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
