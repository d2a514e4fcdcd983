# The hardening Debian builds its packages with, among the project's own build options:
# position-independent programs, libc calls checked where the optimiser can see their sizes,
# relocations read-only and bound at start, and stack guards. Not under the sanitizers, which
# bring checks of their own.
#
# Code for the programs is compiled for a position-independent executable (-fPIE), not as
# shared-library code (-fPIC, which CMAKE_POSITION_INDEPENDENT_CODE would give the static
# libraries): that would keep the compiler from inlining across the program's own functions.
# The graphics module gets -fPIC from CMake as every module does.
set(drawbank_not_module "$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>")
target_compile_options(drawbank_options INTERFACE "$<${drawbank_not_module}:-fPIE>")
target_link_options(drawbank_options INTERFACE "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
if(NOT DRAWBANK_SANITIZE AND NOT DRAWBANK_FUZZ)
  target_compile_options(drawbank_options INTERFACE -fstack-protector-strong
                         "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
target_link_options(drawbank_options INTERFACE LINKER:-z,relro LINKER:-z,now)
