# mingw has no package of pugixml: the Windows build compiles Debian's source of it, which
# scripts/setup.sh keeps in VOR_PUGIXML_SOURCE, into the one executable, and find_package(pugixml)
# takes that target as it takes the Linux package.
set(VOR_PUGIXML_SOURCE /var/cache/vororuder/pugixml/src CACHE PATH "Debian's source of pugixml")
if(NOT EXISTS ${VOR_PUGIXML_SOURCE}/src/pugixml.cpp)
  message(FATAL_ERROR "no pugixml source in ${VOR_PUGIXML_SOURCE}: run scripts/setup.sh")
endif()
add_library(vororuder_pugixml STATIC ${VOR_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(vororuder_pugixml SYSTEM PUBLIC ${VOR_PUGIXML_SOURCE}/src)
add_library(pugixml::pugixml ALIAS vororuder_pugixml)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/pugixml-config.cmake
  "# pugixml::pugixml is built from Debian's source by cmake/pugixml-mingw.cmake.\n")
