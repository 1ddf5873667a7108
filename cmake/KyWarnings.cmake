# Warnings for the project's own targets.
function(ky_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
                                           -Wimplicit-fallthrough)
endfunction()
