# Copies the page's own files from FROM to TO: everything but the HTML shell, which the
# link step has already turned into index.html.
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(f ${files})
  if(NOT f STREQUAL "shell.html")
    get_filename_component(dir "${TO}/${f}" DIRECTORY)
    file(COPY "${FROM}/${f}" DESTINATION "${dir}")
  endif()
endforeach()
