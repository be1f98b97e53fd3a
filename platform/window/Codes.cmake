# The codes that every backend and the page's script share, from one table
# (platform/window/codes.json): generated/platform/window/Codes.h for the
# program, and for the page generated/platform/web/page_codes.js, the
# library object OndravaCodes. The virtual-key codes ("key") are constants
# of their own names; each other section is a struct of constants in C++
# and an object of the same members in the page.
function(ondrava_generate_codes json_file binary_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json_file})
  file(READ ${json_file} json)
  string(JSON sections LENGTH "${json}")
  math(EXPR last_section "${sections} - 1")
  set(cpp "")
  set(js "")
  foreach(s RANGE ${last_section})
    string(JSON section MEMBER "${json}" ${s})
    string(JSON count LENGTH "${json}" ${section})
    math(EXPR last "${count} - 1")
    set(members "")
    set(js_members "")
    set(declaration "  static constexpr int")
    if(section STREQUAL "key")
      set(declaration "inline constexpr std::uint16_t")
    endif()
    foreach(k RANGE ${last})
      string(JSON name MEMBER "${json}" ${section} ${k})
      string(JSON value GET "${json}" ${section} ${name})
      string(APPEND members "${declaration} ${name} = ${value};\n")
      string(APPEND js_members "${name}: ${value}, ")
    endforeach()
    if(section STREQUAL "key")
      string(APPEND cpp "${members}\n")
    else()
      string(APPEND cpp "namespace platform {\nstruct ${section} {\n${members}};\n}  // namespace platform\n\n")
    endif()
    string(APPEND js "    ${section}: { ${js_members}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${binary_dir}/generated/platform/window/Codes.h CONTENT
"// Made by platform/window/Codes.cmake from platform/window/codes.json: the
// codes that every backend and the page's script share.
#pragma once

#include <cstdint>

${cpp}" @ONLY)
  file(CONFIGURE OUTPUT ${binary_dir}/generated/platform/web/page_codes.js CONTENT
"// Made by platform/window/Codes.cmake from platform/window/codes.json: the
// codes that the page's script and the program share.
mergeInto(LibraryManager.library, {
  $OndravaCodes: {
${js}  },
});
" @ONLY)
endfunction()
