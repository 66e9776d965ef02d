// Whether an output can go where its name leads, asked before a run does its
// work and again by the writer when it opens. The reports name the path as
// the user gave it, never the writer's new file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/output_places.h"

// Why nothing can be written at path, in the user's words ("it is a
// folder"), or "" when it can; target is what examineOutput(path) found.
std::string outputRefusal(const std::string& path, const OutputTarget& target);
std::string outputRefusal(const std::string& path);

// "can't write 'path': reason"
std::string outputRefusalReport(const std::string& path, const std::string& reason);

// The folder a new file at path is made in ("." for a bare name).
std::string folderOf(const std::string& path);

// What the writer's new file may add to the target's name.
inline constexpr std::size_t newFileSuffixRoom = 24;
