// The arrow picture as the build found it in graf/, inside the program, so
// that the arrows show even without graf/ beside it.
#pragma once

#include <cstddef>

extern const unsigned char embeddedArrowPicture[];
extern const std::size_t embeddedArrowPictureSize;
