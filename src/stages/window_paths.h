// The window's four path buffers, in which its stage buttons hand a stage
// the names in the window's file fields: 254 bytes of path each. Only the
// window goes through them; every other caller names a conversion's files
// as the system takes them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "stages/stages.h"

constexpr std::size_t pathBufferSize = 255;  // 254 bytes of path and the NUL

extern char* pathText;
extern char* pathGraph;
extern char* pathOrder;
extern char* pathDictionary;

// False when the buffers could not be created.
bool allocateWorkBuffers();
void releaseWorkBuffers();

// Copies a path into one of the path buffers. A path longer than 254 bytes
// is never cut: it is refused with "ZA DLUGA SCIEZKA" in the message log and
// the buffer keeps what it held.
bool setPath(char* pathBuffer, std::string_view path, const ConversionLog& log);

// setPath for each buffer in turn; false at the first path refused.
bool setPaths(std::initializer_list<std::pair<char*, std::string_view>> paths, const ConversionLog& log);

// The four buffers as the paths of a stage run.
ConversionPaths windowPaths();
