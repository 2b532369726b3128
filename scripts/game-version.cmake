# Writes OUT, a header holding the game's version: a digest of everything that decides how a
# game plays (the rooms' code, the engine layer but its front-ends, the scenes, templates and
# sound catalogue), so a run recorded by one build replays only where the same game is played.
# The window and the page built from one commit get the same one; the art, the texts, the bot
# and the front-ends' drawing leave it alone. The header is rewritten only when it changes.
file(GLOB_RECURSE code RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
list(FILTER code EXCLUDE REGEX "^src/(platform/desktop|platform/web|bot)/")
file(GLOB_RECURSE data RELATIVE ${ROOT} ${ROOT}/assets/*.json)
list(FILTER data EXCLUDE REGEX "^assets/texts/")
set(files ${code} ${data})
list(SORT files)
set(digests "")
foreach(f ${files})
  file(SHA256 ${ROOT}/${f} one)
  string(APPEND digests "${f} ${one}\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 12 version)
set(text "#pragma once\n\n// Written by the build (scripts/game-version.cmake); changes with the game.\nnamespace platform {\ninline constexpr const char* kGameVersion = \"${version}\";\n}\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
