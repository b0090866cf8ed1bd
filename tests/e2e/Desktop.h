#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A private X server (Xvfb) for one test, so that tests never share a screen or focus.
class Desktop {
public:
    // A server that starts over when its last client leaves, as X servers do unless told
    // otherwise; such a desktop keeps no connection of its own (x() is null).
    enum Reset { kKeeps, kStartsOver };
    explicit Desktop(int width = 1280, int height = 720, Reset reset = kKeeps);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool ok() const { return display != nullptr || (reset == kStartsOver && !displayName.empty()); }
    const std::string& name() const { return displayName; }
    Display* x() const { return display; }
    int width() const { return screenWidth; }
    int height() const { return screenHeight; }
    // The server killed at once, as a crash or a lost machine ends it; nothing on this
    // desktop can be looked at afterwards.
    void kill();

private:
    int screenWidth;
    int screenHeight;
    Reset reset;
    pid_t server = -1;
    std::string displayName;
    Display* display = nullptr;
};

// What the screen showed at one moment.
class Screenshot {
public:
    Screenshot(int width, int height, std::vector<unsigned> pixels);
    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const;
    // Share of pixels in the rectangle that are not black, 0 to 1.
    double litShare(int x0, int y0, int x1, int y1) const;
    int width() const { return w; }
    int height() const { return h; }
    // Share of pixels in the rectangle close to the colour.
    double shareOf(Rgb colour, int x0, int y0, int x1, int y1, int tolerance = 40) const;
    bool sameAs(const Screenshot& o, int x0, int y0, int x1, int y1) const;
    void save(const std::string& name) const;

private:
    int w;
    int h;
    std::vector<unsigned> pixels;
};

// One run of a game program in its own working directory on a Desktop.
class GameProcess {
public:
    struct Options {
        std::string program;
        bool resources = true;
        bool sound = true;
        bool display = true;
        // Contents of ./highscores; absent when null.
        const char* highscores = nullptr;
        // When set, resources/ is a tree of links to the real files, one per file, which
        // this may remove or replace (it gets the path of that resources/ folder).
        std::function<void(const std::string&)> damageResources = nullptr;
        // Command-line arguments after the program's name.
        std::vector<std::string> args = {};
        // More files for the working directory, written before the start: name, contents.
        std::vector<std::pair<std::string, std::string>> files = {};
        // Contents of the player's settings file; absent when null. The program always
        // gets a config folder of its own, so the tester's settings never count.
        const char* settings = nullptr;
        // The size of the window to wait for.
        int windowWidth = 1280;
        int windowHeight = 720;
        // The program's HOME, without XDG folders, when not empty.
        std::string home = "";
        // Standard error a pipe whose reading end is closed, as a terminal gone leaves it.
        bool stderrClosed = false;
        // The largest file the program may write, in bytes, when not 0.
        long fileSizeLimit = 0;
        // Hosting asks the home router to open its port only when set: a test never
        // talks to the real router of the machine it runs on.
        bool askRouter = false;
        // The network namespace (a name under /run/netns) the program runs in, when not empty.
        std::string netns = "";
    };

    GameProcess(Desktop& desktop, const Options& options);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Waits for the program's window of the expected size to be mapped.
    bool waitForWindow(double seconds = 20.0);
    // Waits for a window of this size, expected from now on (after a switch or a resize).
    bool waitForWindow(int width, int height, double seconds = 20.0);
    // The window's place and size on the screen as it is now.
    struct Geometry {
        int x, y, width, height;
    };
    Geometry geometry() const;
    unsigned long windowId() const { return window; }
    // The game's 1280 x 720 picture as the screen shows it: by default the top-left
    // corner of the screen; after showGameIn, the rectangle given, mapped back
    // pixel for pixel from the middle of each game pixel.
    Screenshot screenshot() const;
    void showGameIn(int x, int y, int width, int height);
    // The whole screen as it is.
    Screenshot screen() const;
    // xdotool key actions, e.g. keys({"keydown", "1", "keydown", "2"}).
    void xdotool(const std::vector<std::string>& args) const;
    void press(const std::string& key) const;
    void hold(const std::string& key) const;
    void release(const std::string& key) const;
    // The close button: WM_DELETE_WINDOW, as a window manager sends it.
    void closeWindow() const;
    // A signal to the program, as `kill` sends it.
    void signal(int number) const;
    // The keyboard focus on the game's window, or on a small window of another client
    // (made on first use in the top-left corner, away from what the tests look at).
    void focusGame() const;
    bool focusElsewhere();
    // Exit status, or -1 if it did not end within the time (it is then killed).
    int waitForExit(double seconds = 20.0);
    bool running();
    std::string workDir() const { return dir; }
    std::string readFile(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& contents) const;
    std::string errors() const { return readFile("stderr.txt"); }

private:
    Desktop& desktop;
    int windowWidth;
    int windowHeight;
    Geometry game = {0, 0, 1280, 720};
    std::string dir;
    pid_t child = -1;
    Window window = 0;
    Window elsewhere = 0;
    int status = -1;
};

void sleepFor(double seconds);
