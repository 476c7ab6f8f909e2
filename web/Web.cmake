# The browser build, made by scripts/web under emcmake. Every library is a static archive that
# scripts/web built into VZ_WEB_PREFIX from Debian's sources; they are linked by path, since a
# `-lSDL2_image` would make emcc fetch its own port from the internet.
set(VZ_WEB_PREFIX "$ENV{HOME}/.cache/vezevizeror-web/prefix" CACHE PATH
  "Where scripts/web installed the libraries built for the browser")
set(VZ_CONTENT_DIR "/content")

# Threads as on the desktop (the page is served with the headers that allow shared memory, or
# its service worker adds them); the routines return the next coroutine from await_suspend,
# which must be a tail call. Compiled for size: at -O3 the program is a tenth bigger to
# download, and the frames keep their 60 fps either way.
add_compile_options(-pthread -mtail-call -fwasm-exceptions -Os)
add_link_options(-pthread -mtail-call -fwasm-exceptions -Os)
# This libc++ keeps coroutines in std::experimental; the shim brings them into std.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

function(vz_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    if(NOT EXISTS "${VZ_WEB_PREFIX}/lib/lib${lib}.a")
      message(FATAL_ERROR "${VZ_WEB_PREFIX}/lib/lib${lib}.a is missing: run scripts/web build")
    endif()
    list(APPEND libs "${VZ_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${VZ_WEB_PREFIX}/include;${VZ_WEB_PREFIX}/include/SDL2")
endfunction()

vz_web_library(SDL2::SDL2 SDL2)
vz_web_library(PkgConfig::SDL2_LIBS SDL2_image SDL2_ttf freetype)
vz_web_library(PkgConfig::TURBOJPEG turbojpeg)
vz_web_library(box2d::box2d box2d)
vz_web_library(CURL::libcurl curl)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VZ_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${VZ_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED)

# vz_web_page(TARGET): TARGET becomes index.html with its .js, .wasm and the preloaded .data:
# the content's first part, packed for the page (scripts/web_pack.py), at /content, and the
# fonts where the desktop finds them. Any change to the content packs and links the page again.
# Once linked, scripts/web_finish.py packs the content's later part as later.data, and adds what
# makes the page installable and playable offline, and gzip copies of the big files.
function(vz_web_page target)
  # No fallback face (engine/backend/Fonts.h says why).
  set(fonts
    /usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf
    /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set(packed ${CMAKE_BINARY_DIR}/content-packed)
  set(stamp ${CMAKE_BINARY_DIR}/content-packed.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web_pack.py ${CMAKE_SOURCE_DIR}/content ${packed}
      ${stamp}
    DEPENDS ${content_files} ${CMAKE_SOURCE_DIR}/scripts/web_pack.py
    COMMENT "Packing the content for the page" VERBATIM)
  add_custom_target(${target}_content DEPENDS ${stamp})
  add_dependencies(${target} ${target}_content)
  # The first part and the fonts (which the splash's preparation of the main menu lays its text
  # with) come with the program; the later part after the first frame (scripts/web_finish.py
  # packs it).
  set(preload "SHELL:--preload-file ${packed}/first@/content")
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  # The desktop loads libcurl when first needed; the page links it.
  target_link_libraries(${target} PRIVATE CURL::libcurl)
  target_link_options(${target} PRIVATE ${preload}
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
    -sMINIFY_HTML=0  # Debian's HTML minifier crashes
    -sFETCH=1
    -sFETCH_SUPPORT_INDEXEDDB=0  # with it, main never started in a fresh profile
    -sPTHREAD_POOL_SIZE=15  # every thread the game starts finds a worker ready (the album: 3)
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=268435456
    -sMAX_WEBGL_VERSION=2
    -sEXIT_RUNTIME=0
    # SDL's audio context waits for the first tap (the browsers' autoplay rule). The
    # names start with '$', which the build's shell would take for its own: they are in a file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
    # The browser test asks the page where the game's objects are (engine/backend/PageQuery).
    -sEXPORTED_RUNTIME_METHODS=FS,ccall)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/storage.js
    ${CMAKE_SOURCE_DIR}/web/library-functions.json ${stamp})
  set(finish_inputs ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
    "${CMAKE_SOURCE_DIR}/content/GameImages/App Icon.svg" ${CMAKE_SOURCE_DIR}/scripts/web_finish.py)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${finish_inputs})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web_finish.py $<TARGET_FILE_DIR:${target}>
      ${CMAKE_SOURCE_DIR} ${packed}/later
    VERBATIM)
endfunction()
