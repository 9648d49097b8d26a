# Checks that every library folder includes only from itself and from the
# layers below it (docs/architecture.md draws them). Test code (files whose
# name holds Test, Fixture, Probe or CrashChild) may reach any layer.
#
#   cmake -DZV_REPO_ROOT=<repository> -P CheckLayers.cmake
#
# Each rule: folder = include prefixes it may use besides its own. A prefix
# is an include's first folder ("engine") or its first two ("workstation/services"),
# so layers inside one folder can be told apart.

cmake_minimum_required(VERSION 3.25)

# Prefixes are separated by commas inside a rule.
set(platform_all "mfc,containers,kabrin,isam,pellock")
set(ledgrin_all "recorddb,configdb,${platform_all}")
set(rules
  "platform/mfc=mfc"
  "platform/containers=containers,mfc"
  "platform/kabrin=kabrin,containers,mfc"
  "platform/pellock=pellock,mfc"
  "platform/isam=isam,kabrin,containers,mfc"
  "platform/mfcgui=mfcgui,mfc"
  "platform/testsupport=testsupport,mfcgui,${platform_all}"
  "recorddb=recorddb,${platform_all}"
  "configdb=configdb,recorddb,${platform_all}"
  "morvell=morvell,${ledgrin_all}"
  "mill=mill,morvell,${ledgrin_all}"
  "netclient=netclient,${ledgrin_all}"
  "output/labelserver=output,netclient,${ledgrin_all}"
  "output/gcodepoints=output/gcodepoints,engine/nctext,containers,kabrin,mfc"
  "output/glprimitives=output/glprimitives,output/gcodepoints,engine/nctext,containers,kabrin,mfc"
  "output/glcamera=output/glcamera"
  "output/glscene=output/glscene,output/glprimitives,output/gcodepoints,mfcgui,engine,mill,morvell,${ledgrin_all}"
  "output/glview=output/glview,output/glscene,output/glcamera,output/glprimitives,output/gcodepoints,mfcgui,engine,mill,morvell,${ledgrin_all}"
  "output/glwidgets=output/glwidgets,output/glview,output/glscene,output/glcamera,output/glprimitives,output/gcodepoints,mfcgui,engine,mill,morvell,${ledgrin_all}"
  "controls=controls,mfcgui,${platform_all}"
  "engine=engine,mill,morvell,${ledgrin_all}"
  "engine/nctext=engine,containers,kabrin,mfc"
  "workstation/scramblers=workstation/scramblers,recorddb,configdb,${platform_all}"
  "workstation/services=workstation/services,workstation/scramblers,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/startup=workstation/startup,workstation/services,workstation/scramblers,engine,mill,morvell,${ledgrin_all}"
  "workstation/windowservices=workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/ui=workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/printing=workstation/printing,output,workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/batchtree=workstation/batchtree,workstation/printing,output,workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/forms=workstation/forms,workstation/batchtree,workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "viewer/nc=viewer/nc,output/gcodepoints,engine/nctext,containers,kabrin,mfc"
  "viewer/gl=viewer/gl,viewer/nc,output/glcamera,output/gcodepoints,engine/nctext,containers,kabrin,mfc"
  "viewer/pane=viewer/pane,viewer/gl,viewer/nc,output/glcamera,output/gcodepoints,engine/nctext,containers,kabrin,mfc"
  "viewer/app=viewer/app,viewer/pane,viewer/gl,viewer/nc,foldane,mfcgui,output/glcamera,output/gcodepoints,engine/nctext,containers,kabrin,mfc"
  "workstation/recordsearch=workstation/recordsearch,workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/tabview=workstation/tabview,workstation/recordsearch,workstation/forms,workstation/batchtree,workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "output=output,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}"
  "workstation/shell=workstation/shell,workstation/startup,workstation/tabview,workstation/recordsearch,workstation/batchtree,workstation/forms,workstation/printing,workstation/ui,workstation/windowservices,workstation/services,workstation/scramblers,output,controls,mfcgui,engine,netclient,mill,morvell,${ledgrin_all}")

set(failures "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE "=.*" "" folder "${rule}")
  string(REGEX REPLACE "^[^=]*=" "" allowed "${rule}")
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE sources "${ZV_REPO_ROOT}/${folder}/*.h" "${ZV_REPO_ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    if(name MATCHES "Test|Fixture|Probe|CrashChild")
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"/]+)/.*" "\\1" prefix "${line}")
      if(prefix STREQUAL line)
        continue()  # an include without a folder
      endif()
      string(REGEX REPLACE "^#include \"([^\"/]+/[^\"/]+)/.*" "\\1" prefix2 "${line}")
      if(NOT prefix IN_LIST allowed AND NOT prefix2 IN_LIST allowed)
        file(RELATIVE_PATH relative "${ZV_REPO_ROOT}" "${source}")
        string(APPEND failures "  ${relative}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes from a layer above or beside:\n${failures}")
endif()
message(STATUS "Every library folder includes only from the layers below it")
