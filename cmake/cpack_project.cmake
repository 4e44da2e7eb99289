# Read by cpack before it packs. cpack dates every file and archive inside the packages
# SOURCE_DATE_EPOCH, the strip of the Windows programs writes it into their headers, and
# the zip is written again with it (cmake/cpack_zip.cmake). Unless the builder sets it, it
# is the date of NEWS.md's newest entry, which the source tarball holds too: one source
# then gives the same packages wherever and whenever they are built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  include(${CPACK_WAVSLICE_SOURCE_DIR}/cmake/dates.cmake)
  wavslice_news_epoch(${CPACK_WAVSLICE_SOURCE_DIR}/NEWS.md epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
