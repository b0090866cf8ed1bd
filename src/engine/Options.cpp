/*
 * Turns the command line into an Options in one pass, left to right, stopping at the first
 * argument it cannot accept with the reason in `error`.
 */
#include "engine/Options.h"

#include <cstring>

namespace {

// Options that take a value: the next argument, or the part after "=".
bool valueOption(const char* name, int argc, const char* const* argv, int& i, std::string& value, std::string& error) {
    const std::size_t length = std::strlen(name);
    const char* arg = argv[i];
    if (std::strncmp(arg, name, length) != 0) return false;
    if (arg[length] == '=') {
        value = arg + length + 1;
    } else if (arg[length] == '\0') {
        if (i + 1 >= argc) {
            error = std::string("option ") + name + " needs a file name";
            // True despite the error: on false, parse would try the next tests and overwrite it
            // with "unknown option".
            return true;
        }
        // Moves parse's own index too, so the value is not read as an option next.
        value = argv[++i];
    } else {
        // "--replays" matches the 8 characters of "--replay" but goes on with 's', so it is not
        // this option.
        return false;
    }
    return true;
}

}  // namespace

Options Options::parse(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc && options.error.empty(); ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--version") options.version = true;
        else if (arg == "--fullscreen") options.fullscreen = true;
        else if (valueOption("--replay", argc, argv, i, options.replay, options.error)) continue;
        else if (valueOption("--record", argc, argv, i, options.record, options.error)) continue;
        else options.error = "unknown option: " + arg;
    }
    return options;
}
