# Writes the site's service worker: SOURCE with the site's version (a hash
# of every file in FOLDER and of SOURCE) and the list of those files in place
# of its @SITE_VERSION@ and @SITE_FILES@, to FOLDER/sw.js.
#   cmake -DSOURCE=apps/web/page/sw.js -DFOLDER=build-web/site -P site_worker.cmake
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
# The modules' copies inside a script serve only a page opened from disk,
# which has no service worker.
list(REMOVE_ITEM files sw.js vantorel-embedded.js figures-embedded.js)
list(SORT files)
file(SHA256 ${SOURCE} digests)
set(names "")
foreach(file ${files})
  if(NOT IS_DIRECTORY ${FOLDER}/${file})
    file(SHA256 ${FOLDER}/${file} digest)
    string(APPEND digests " ${file} ${digest}")
    list(APPEND names "\"${file}\"")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN names ", " names)
file(READ ${SOURCE} text)
string(REPLACE "@SITE_VERSION@" ${version} text "${text}")
string(REPLACE "@SITE_FILES@" "${names}" text "${text}")
set(old "")
if(EXISTS ${FOLDER}/sw.js)
  file(READ ${FOLDER}/sw.js old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${FOLDER}/sw.js "${text}")
endif()
