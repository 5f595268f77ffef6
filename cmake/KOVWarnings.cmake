# Warnings are errors in every target of this repository.
function(kov_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wpedantic -Wshadow -Wfloat-equal
                                           -Wnon-virtual-dtor -Woverloaded-virtual)
endfunction()
