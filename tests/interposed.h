// Runs of the tool with tests/interpose.cpp preloaded, to make a moment or a fault happen
// that no outside process could time or cause.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// For runTool's `inChild`: preloads the interposer with `settings`.
inline std::function<void()> interposed(
    const std::vector<std::pair<std::string, std::string>>& settings) {
    return [settings] {
        setenv("LD_PRELOAD", WAVSLICE_INTERPOSE, 1);
        // A sanitizer build wants its runtime loaded first; the interposer needs none of it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "");
        setenv("ASAN_OPTIONS", (options + ":verify_asan_link_order=0").c_str(), 1);
        for (const auto& [name, value] : settings) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    };
}
