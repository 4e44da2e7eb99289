# Run by cpack on the zip it made, which holds the order in which the file system listed
# the files and the times and owner of the builder's files: the zip is written again from
# its names and contents only (packaging/reproducible_zip.py).
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CPACK_WAVSLICE_PYTHON} ${CPACK_WAVSLICE_SOURCE_DIR}/packaging/reproducible_zip.py
            ${zip} $ENV{SOURCE_DATE_EPOCH}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
