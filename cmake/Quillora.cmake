# quillora_library(<name> [OBJECT] [DEPS <targets>...])
# A library made of every .cpp in the calling folder. OBJECT libraries are
# used where files register tables when the program starts (resources,
# message-map parts): their objects are linked into every program that names
# them directly, so no registration can be dropped by the linker.
function(quillora_library name)
  cmake_parse_arguments(QL "OBJECT" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    # An empty folder still gives a target, so higher folders can name it.
    set(_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(QL_OBJECT)
    add_library(${name} OBJECT ${_sources})
  else()
    add_library(${name} STATIC ${_sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${QL_DEPS})
endfunction()

# The object libraries a program of the given level must name directly.
set(QUILLORA_OBJECTS_platform res platform)
set(QUILLORA_OBJECTS_res res platform)
set(QUILLORA_OBJECTS_image res image)
set(QUILLORA_OBJECTS_effects res effects)
set(QUILLORA_OBJECTS_dialogs res dialogs)
set(QUILLORA_OBJECTS_app res app)
set(QUILLORA_OBJECTS_layout res app layout)
set(QUILLORA_OBJECTS_editing res app layout editing)
set(QUILLORA_OBJECTS_drawstyle res app layout editing drawstyle)

# quillora_link(<target> <level>): link everything up to <level>
# (platform, res, image, effects, dialogs, app, layout, editing, drawstyle).
function(quillora_link target level)
  if(DEFINED QUILLORA_OBJECTS_${level})
    target_link_libraries(${target} PRIVATE ${QUILLORA_OBJECTS_${level}})
  else()
    target_link_libraries(${target} PRIVATE ${level})
  endif()
endfunction()
