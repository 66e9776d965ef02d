// A folder of its own for a run's scratch files, in the system's folder for
// temporary files.
#pragma once

#include <string>

// Creates a new, empty folder; its path, or "" when it could not be made,
// with base then naming where it was tried.
std::string createTemporaryFolder(std::string& base);

// Removes the folder with the files in it.
void removeTemporaryFolder(const std::string& path);

// Removes an empty folder; safe in a signal handler.
int removeEmptyFolderCall(const char* path);
