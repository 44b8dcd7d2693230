# The documentation as one text: the README, then each page of docs/ in
# the order of their names, for the tests that hold it against the build.
#   textbale_read_docs(<source dir> <variable>)

function(textbale_read_docs source_dir out)
  file(READ "${source_dir}/README.md" text)
  file(GLOB pages "${source_dir}/docs/*.md")
  list(SORT pages)
  foreach(page IN LISTS pages)
    file(READ "${page}" page_text)
    string(APPEND text "\n${page_text}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
