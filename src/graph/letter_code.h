// Dictionary codes of the 37 letters the game knows: the lower-case Polish
// alphabet with q and x, without v, ż before ź, then X, Y, Z. Every other
// byte has code 0.
#pragma once

#include <cstdint>

int letterCode(unsigned char letter);

// The Windows-1250 byte of a code from 1 to 37; 0 for any other code.
unsigned char letterOfCode(int code);
