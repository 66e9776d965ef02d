# Writes a file's bytes as a C++ array, for a program that must work without
# the file beside it:
#   cmake -DINPUT=FILE -DOUTPUT=CPP -DNAME=IDENTIFIER -P embed_file.cmake
# defines `extern const unsigned char NAME[]` and `extern const std::size_t NAMESize`.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
get_filename_component(from ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Made by cmake/embed_file.cmake from ${from}.\n#include <cstddef>\n\n"
     "extern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
     "extern const std::size_t ${NAME}Size = ${size};\n")
