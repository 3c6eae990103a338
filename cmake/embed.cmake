# Writes one resource as a C++ source: the file's bytes in a string literal
# (compilers read those far faster than lists of numbers) and its table entry.
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=bitmaps/157.bmp -DSYMBOL=varloxRes0
#         -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Every byte as \xHH; 32 bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
string(REGEX REPLACE "(................................................................................................................................)"
       "\\1\"\n    \"" escaped "${escaped}")
file(WRITE "${OUTPUT}" "// Generated from ${NAME} by cmake/embed.cmake.
#include \"platform/resources.h\"

namespace {
alignas(16) const unsigned char bytes[${size} + 1] =
    \"${escaped}\";
} // namespace

extern const ResourceEntry ${SYMBOL} = {
    \"${NAME}\", bytes, bytes + ${size}};
")
