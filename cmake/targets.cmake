# What every target of the project has in common.

add_library(smsbot_options INTERFACE)
target_include_directories(smsbot_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(smsbot_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers
    # Error reports name source files; they should not name the folder they were built in.
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(DEFINED ENV{CI})
    target_compile_options(smsbot_options INTERFACE -Werror)
endif()
if(WIN32)
    target_compile_definitions(smsbot_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# Qt's headers are compiled twice in all: once for the code without windows and once for the code with them.
file(CONFIGURE OUTPUT precompiled.cpp CONTENT "")
foreach(module Core Widgets)
    add_library(precompiled_${module} OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(precompiled_${module} PRIVATE smsbot_options Qt6::${module})
endforeach()
set(common_headers <QDateTime> <QHash> <QObject> <QString> <QStringList> <QVariant>
    <functional> <memory> <optional> <vector>)
target_precompile_headers(precompiled_Core PRIVATE ${common_headers})
target_precompile_headers(precompiled_Widgets PRIVATE ${common_headers} <QApplication> <QPainter> <QWidget>)

# The sources of the given folders, with the *_posix.cpp or the *_win.cpp file of each pair.
function(smsbot_sources result)
    set(sources)
    foreach(folder ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix\\.(cpp|h)$")
    else()
        list(FILTER sources EXCLUDE REGEX "_win\\.(cpp|h)$")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# smsbot_library(<name> <folder> [WIDGETS] [USES <targets>...])
# One folder as one static library. Without WIDGETS it cannot include or link a widget.
function(smsbot_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg WIDGETS "" USES)
    set(module Core)
    if(arg_WIDGETS)
        set(module Widgets)
    endif()
    smsbot_sources(sources ${folder})
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC smsbot_options Qt6::${module} ${arg_USES})
    target_precompile_headers(${name} REUSE_FROM precompiled_${module})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()
