# The layer check on a small tree of its own: it passes a clean tree and names every planted fault.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -P check_layers_selftest.cmake
cmake_minimum_required(VERSION 3.25)

set(root "${WORK_DIR}/layer_fixture")
file(REMOVE_RECURSE "${root}")
function(put path text)
    file(WRITE "${root}/src/${path}" "${text}\n")
endfunction()

put(core/units.h "#pragma once\n#include <QString>")
put(data/schema.h "#pragma once\n#include \"core/units.h\"")
put(data/schema.cpp "#include \"data/schema.h\"\n#include \"schema.h\"")
put(optimizer/packing_job.h "#pragma once\n#include \"core/units.h\"")
put(optimizer/material.h "#pragma once\n#include \"optimizer/packing_job.h\"\n#include \"data/schema.h\"")
put(session/session.h "#pragma once\n#include \"optimizer/material.h\"\n#include <QObject>")

function(run_check expect_failure)
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${root}" "-DOPTIMIZER_SOURCES=material.cpp|other.cpp"
                            -P "${CHECK}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(output "${out}${err}" PARENT_SCOPE)
    if(expect_failure AND result EQUAL 0)
        message(FATAL_ERROR "the check passed a tree with faults:\n${out}${err}")
    elseif(NOT expect_failure AND NOT result EQUAL 0)
        message(FATAL_ERROR "the check failed a clean tree:\n${out}${err}")
    endif()
endfunction()

run_check(FALSE)

# One fault of each kind; the check must name each file, line and include.
put(core/bad_core.h "#pragma once\n#include <QString>\n#include \"data/schema.h\"")
put(optimizer/bad_packing.cpp "#include \"optimizer/packing_job.h\"\n#include \"optimizer/material.h\"")
put(data/bad_relative.cpp "#include \"../session/session.h\"")
put(session/bad_widgets.cpp "#include \"session/session.h\"\n#include <QMessageBox>")
put(rules/bad_missing.cpp "#include \"commands.h\"")
put(extra/new_folder.h "#pragma once")
run_check(TRUE)
foreach(expected
        "src/core/bad_core.h:3: includes data/schema.h \\(data\\), which the core layer may not use"
        "src/optimizer/bad_packing.cpp:2: includes optimizer/material.h \\(optimizer\\), which the packing layer"
        "src/data/bad_relative.cpp:1: includes ../session/session.h \\(session\\), which the data layer"
        "src/session/bad_widgets.cpp:2: includes QMessageBox: only src/ui may use Qt Widgets"
        "src/rules/bad_missing.cpp:1: includes \"commands.h\", which is no file of src/"
        "src/extra/new_folder.h: the folder has no row in the layer table")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "missing: ${expected}\nin:\n${output}")
    endif()
endforeach()
string(REGEX MATCHALL "may not use|only src/ui|no file of src|no row in" faults "${output}")
list(LENGTH faults count)
if(NOT count EQUAL 6)
    message(FATAL_ERROR "expected 6 faults, the check reported ${count}:\n${output}")
endif()
file(REMOVE_RECURSE "${root}")
message("the layer check names every planted fault")
