#include "engine/Paths.h"

#include <cstdlib>

namespace {

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
std::string configHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

}  // namespace

Paths Paths::decide() {
    Paths paths;
    paths.settings = configHome() + "/" + kGameFolder + "/settings.cfg";
    return paths;
}
