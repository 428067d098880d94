# The hardening a distribution builds its packages with, on by default in optimised builds:
# fortified libc calls, a strong stack protector with stack-clash probes, control-flow protection
# (CET) where the target has it, position-independent executables, and relocations made
# read-only after an immediate binding (full RELRO, BIND_NOW). A Debug build keeps none of it:
# fortification needs the optimiser, and the sanitizers bring their own checks.
option(TOLVEK_HARDEN "Build optimised builds with the distribution's hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(TOLVEK_HARDEN AND NOT TOLVEK_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Undefined first: a toolchain that already sets a level would otherwise warn of a redefinition.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TOLVEK_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
