/*
 * Keeps four heap buffers that carry file names as C strings into a ConversionPaths.
 * allocateWorkBuffers has to succeed before setPath or windowPaths is used, because both go
 * through the buffer pointers without testing them for null. releaseWorkBuffers sets the pointers
 * back to null, which lets a later allocation start afresh.
 */
#include "stages/window_paths.h"

#include <cstring>
#include <new>

#include "log/message_log.h"
#include "log/refusal.h"

char* pathText = nullptr;
char* pathGraph = nullptr;
char* pathOrder = nullptr;
char* pathDictionary = nullptr;

bool allocateWorkBuffers() {
    if (pathText) return true;
    char** paths[] = {&pathText, &pathGraph, &pathOrder, &pathDictionary};
    for (char** path : paths) {
        *path = new (std::nothrow) char[pathBufferSize]();
        if (!*path) return false;
    }
    return true;
}

void releaseWorkBuffers() {
    char** all[] = {&pathText, &pathGraph, &pathOrder, &pathDictionary};
    for (char** buffer : all) {
        delete[] *buffer;
        *buffer = nullptr;
    }
}

bool setPath(char* pathBuffer, std::string_view path, const ConversionLog& log) {
    // A path of 254 bytes still fits, its NUL in the last byte; 255 is refused before the buffer
    // is touched.
    if (path.size() >= pathBufferSize) {
        logLine(log, "ZA DLUGA SCIEZKA");
        Refusal refusal{Refusal::Reason::pathTooLong, std::string(path)};
        refusal.size = path.size();
        refusal.limit = pathBufferSize - 1;
        logRefusal(log, refusal);
        return false;
    }
    std::memcpy(pathBuffer, path.data(), path.size());
    pathBuffer[path.size()] = '\0';
    return true;
}

bool setPaths(std::initializer_list<std::pair<char*, std::string_view>> paths, const ConversionLog& log) {
    // Buffers filled before the refused path keep their new names.
    for (auto [buffer, path] : paths)
        if (!setPath(buffer, path, log)) return false;
    return true;
}

ConversionPaths windowPaths() { return {pathText, pathGraph, pathOrder, pathDictionary}; }
