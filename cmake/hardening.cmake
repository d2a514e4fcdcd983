# The hardening Debian builds its packages with, among the project's own build options:
# position-independent programs, libc calls checked where the optimiser can see their sizes,
# relocations read-only and bound at start, and stack guards. Not under the sanitizers, which
# bring checks of their own.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT DRAWBANK_SANITIZE AND NOT DRAWBANK_FUZZ)
  target_compile_options(drawbank_options INTERFACE -fstack-protector-strong
                         "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
target_link_options(drawbank_options INTERFACE LINKER:-z,relro LINKER:-z,now)
