# Run by CPack on its staging tree before packaging: gzip the manual pages
# and the changelog as Debian expects (-9n: smallest, no name or time).
file(GLOB_RECURSE documents
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man1/*.1
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/tolvane/changelog)
foreach(document IN LISTS documents)
  execute_process(COMMAND gzip -9nf ${document} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${document}")
  endif()
endforeach()
