#include "system/Options.h"

#include <cstring>

#include "system/Printable.h"

// The one place the version is set is the project's CMake file.
#ifndef DUNGEON_VERSION
#define DUNGEON_VERSION "unknown"
#endif

namespace {

// What --help lists: keep one line per option that parse() accepts.
struct OptionHelp {
    const char* name;
    const char* what;
};
const OptionHelp kOptionHelp[] = {
    {"-h, --help", "show this help and exit"},
    {"--version", "show the version and exit"},
    {"--fullscreen", "start in fullscreen"},
    {"--replay FILE", "play the recorded game FILE back"},
    {"--record FILE", "also record every game to FILE"},
    {"--set KEY=VALUE", "write one setting to the settings file and exit"},
};
constexpr int kHelpColumn = 18;

// Options that take a value: the next argument, or the part after "=".
bool valueOption(const char* name, int argc, const char* const* argv, int& i, std::string& value, std::string& error,
                 const char* what = "a file name") {
    const std::size_t length = std::strlen(name);
    const char* arg = argv[i];
    if (std::strncmp(arg, name, length) != 0) return false;
    if (arg[length] == '=') {
        value = arg + length + 1;
    } else if (arg[length] == '\0') {
        if (i + 1 >= argc) {
            error = std::string("option ") + name + " needs " + what;
            return true;
        }
        value = argv[++i];
    } else {
        return false;
    }
    return true;
}

// --set key=value: one setting for the settings file.
bool setOption(int argc, const char* const* argv, int& i, Options& options) {
    std::string setting;
    if (!valueOption("--set", argc, argv, i, setting, options.error, "key=value")) return false;
    if (options.error.empty() && setting.find('=') == std::string::npos)
        options.error = "option --set needs key=value, not '" + Printable::excerpt(setting) + "'";
    options.set.push_back(setting);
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
        else if (setOption(argc, argv, i, options)) continue;
        else options.error = "unknown option: " + Printable::excerpt(arg);
    }
    return options;
}

std::string Options::usage(const std::string& program) {
    std::string text = "Usage: " + program + " [OPTION]...\n"
                       "Deep Dungeon Loot, a two-player co-operative dungeon game on one screen.\n\nOptions:\n";
    for (const OptionHelp& option : kOptionHelp) {
        std::string line = std::string("  ") + option.name;
        line.resize(kHelpColumn, ' ');
        text += line + " " + option.what + "\n";
    }
    return text;
}

std::string Options::versionLine(const std::string& program) { return program + " " + DUNGEON_VERSION + "\n"; }
