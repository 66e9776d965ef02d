// The four path buffers the stages read their file names from, and the
// scratch buffers the stages format their messages in.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

constexpr std::size_t pathBufferSize = 255;  // 254 bytes of path and the NUL
constexpr std::size_t scratchBufferSize = 1026;

extern char* pathText;
extern char* pathGraph;
extern char* pathOrder;
extern char* pathDictionary;
extern char* messageBuffer;
extern char* readBuffer;
extern char* progressBuffer;

// False when the buffers could not be created.
bool allocateWorkBuffers();
void releaseWorkBuffers();

// Copies a path into one of the path buffers. A path longer than 254 bytes
// is never cut: it is refused with "ZA DLUGA SCIEZKA" in the message log and
// the buffer keeps what it held.
bool setPath(char* pathBuffer, std::string_view path);

// setPath for each buffer in turn; false at the first path refused.
bool setPaths(std::initializer_list<std::pair<char*, std::string_view>> paths);
