// A dictionary read for a command that walks it word by word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/dictionary_info.h"
#include "stages/dictionary_file.h"

// Limits for walking a dictionary word by word; loadDictionary counts both
// before any walk starts.
constexpr std::size_t wordLimit = 100'000'000;
constexpr std::uint64_t visitLimit = 2'000'000'000;

// The dictionary read, described, and refused (with a report on standard
// error) when the game could not walk it or it holds more than a walk
// should list.
bool loadDictionary(const std::string& path, std::vector<DictionaryRecord>& records, DictionaryInfo& info, const ConversionLog& log);
