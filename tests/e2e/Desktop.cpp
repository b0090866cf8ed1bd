/*
 * Starts a virtual X server and runs the program under test inside it, steering and observing it
 * from outside as a player would. Desktop owns the server and one Xlib connection, through which
 * GameProcess finds windows, copies pixels, moves the focus and asks for a close, while keys go
 * through xdotool on a connection of its own. Each GameProcess runs in a temporary folder that is
 * filled before the fork, read back for results and removed at the end. It keeps a reference to
 * its Desktop, which must therefore outlive it. Call waitForWindow first, since the calls that act
 * on the window use the handle it stores.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <allegro5/allegro.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
// The size that screenshot() brings its result to, so tests can use the same coordinates whatever
// size the game is shown at.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void closeQuietly(int fd) {
    if (fd >= 0) close(fd);
}

// Looks only at direct children of the parent and matches by exact size without borders. Children
// come bottom to top in stacking order, so the lowest match wins. Returns 0 when nothing fits yet,
// which callers treat as a reason to try again.
Window findWindow(Display* display, Window parent, int width, int height) {
    Window root, parentOut;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width == width &&
            a.height == height)
            found = children[i];
    }
    // The list belongs to the caller after XQueryTree and is null when there are no children.
    if (children) XFree(children);
    return found;
}

}  // namespace

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Xvfb picks a free display number itself and writes it, ended by a newline, to the pipe given
// with -displayfd. Waiting for that line also waits until the server is up. If the pipe fails or
// the server never reports, displayName stays empty.
Desktop::Desktop(int width, int height, Reset reset) : screenWidth(width), screenHeight(height), reset(reset) {
    int fds[2];
    if (pipe(fds) != 0) return;
    server = fork();
    if (server == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // An X server normally resets when its last client disconnects; -noreset makes it keep its
        // state between programs.
        if (reset == kKeeps)
            execl(XVFB_PROGRAM, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
        execl(XVFB_PROGRAM, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. The exit closes the pipe's last write end, so the parent
        // reads end of file instead of a number.
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file if the
    // server died.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    closeQuietly(fds[0]);
    if (number.empty()) return;
    displayName = ":" + number;
    // A connection held here would count as a client and keep the server from ever resetting, so
    // in this mode display stays null.
    if (reset == kStartsOver) return;
    // Up to 100 tries with 0.05 s between them, so about five seconds.
    for (int tries = 0; tries < 100 && !display; ++tries) {
        display = XOpenDisplay(displayName.c_str());
        if (!display) sleepFor(0.05);
    }
}

Desktop::~Desktop() {
    if (display) XCloseDisplay(display);
    if (server > 0) {
        ::kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

void Desktop::kill() {
    // Our own connection goes first: a lost one would end this process too.
    if (display) XCloseDisplay(display);
    // Null here and -1 for the server below keep the destructor from closing or killing a second
    // time.
    display = nullptr;
    if (server > 0) {
        ::kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    server = -1;
}

Screenshot::Screenshot(int width, int height, std::vector<unsigned> pixels)
    : w(width), h(height), pixels(std::move(pixels)) {}

// Pixels are 0xRRGGBB words in rows from the top, so 0x00ff00 gives {0, 255, 0}. Points outside
// read as black, which lets the area methods take rectangles that reach over the edge.
Screenshot::Rgb Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Rgb{0, 0, 0};
    const unsigned p = pixels[static_cast<size_t>(y) * w + x];
    return Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

// The rectangle excludes x1 and y1. A pixel is lit when its channels add up to more than 24: (8,
// 8, 8) is not, (9, 8, 8) is. Points outside the picture still count in the total as unlit, and an
// empty rectangle gives 0.
double Screenshot::litShare(int x0, int y0, int x1, int y1) const {
    long lit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const Rgb c = at(x, y);
            lit += (c.r + c.g + c.b) > 24;
        }
    return all ? static_cast<double>(lit) / all : 0.0;
}

// Each channel must lie within the tolerance by itself, limits included: with tolerance 10, green
// 245 matches 255 but 244 does not.
double Screenshot::shareOf(Rgb colour, int x0, int y0, int x1, int y1, int tolerance) const {
    long near = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const Rgb c = at(x, y);
            near += std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                    std::abs(c.b - colour.b) <= tolerance;
        }
    return all ? static_cast<double>(near) / all : 0.0;
}

// Compares exactly, with no tolerance. An empty rectangle counts as the same.
bool Screenshot::sameAs(const Screenshot& o, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb a = at(x, y), b = o.at(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
        }
    return true;
}

void Screenshot::save(const std::string& name) const {
    mkdir(SHOTS_DIR, 0755);
    const int flags = al_get_new_bitmap_flags();
    // A memory bitmap needs no Allegro display, which the test process may not have. The flags are
    // put back before the null check so that a failure leaves them unchanged too.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(w, h);
    al_set_new_bitmap_flags(flags);
    if (!bitmap) return;
    // ABGR_8888 names the bits from the top of the word, so on a little-endian machine the bytes
    // in memory run R, G, B, A, as written below. Rows are stepped by pitch, which need not be
    // four times the width.
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<unsigned char*>(region->data) + y * region->pitch;
        for (int x = 0; x < w; ++x) {
            const Rgb c = at(x, y);
            row[4 * x] = static_cast<unsigned char>(c.r);
            row[4 * x + 1] = static_cast<unsigned char>(c.g);
            row[4 * x + 2] = static_cast<unsigned char>(c.b);
            row[4 * x + 3] = 255;
        }
    }
    al_unlock_bitmap(bitmap);
    al_save_bitmap((std::string(SHOTS_DIR) + "/" + name + ".png").c_str(), bitmap);
    al_destroy_bitmap(bitmap);
}

// Everything the program will find on disk is written before the fork; each stream is a temporary
// that closes at the end of its statement, so the files are complete when the program starts.
GameProcess::GameProcess(Desktop& desktop, const Options& options)
    : desktop(desktop), windowWidth(options.windowWidth), windowHeight(options.windowHeight) {
    char pattern[] = "/tmp/dungeon-e2e-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir = pattern;
    if (options.resources && options.damageResources) {
        // cp -rs makes real folders holding links to the files, so the callback can remove or
        // replace entries without changing the project. It must replace a link rather than write
        // through it, which would reach the original file.
        const std::string copy = "cp -rs '" PROJECT_ROOT "/resources' '" + dir + "/resources'";
        if (std::system(copy.c_str()) == 0) options.damageResources(dir + "/resources");
    } else if (options.resources) {
        symlink(PROJECT_ROOT "/resources", (dir + "/resources").c_str());
    }
    if (options.highscores) std::ofstream(dir + "/highscores", std::ios::binary) << options.highscores;
    for (const auto& file : options.files) std::ofstream(dir + "/" + file.first, std::ios::binary) << file.second;
    // A program with a HOME of its own finds its config folder there.
    if (options.home.empty()) mkdir((dir + "/config").c_str(), 0755);
    if (options.settings && options.home.empty()) {
        mkdir((dir + "/config/deep-dungeon-loot").c_str(), 0755);
        std::ofstream(dir + "/config/deep-dungeon-loot/settings.cfg", std::ios::binary) << options.settings;
    }

    child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        int ends[2];
        // Both ends are closed after the copy, so stderr is a pipe without a reader and a write to
        // it raises SIGPIPE or fails with EPIPE.
        if (options.stderrClosed && pipe(ends) == 0) {
            dup2(ends[1], STDERR_FILENO);
            close(ends[0]);
            close(ends[1]);
        }
        // Signals the test process ignores would stay ignored in the program.
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        if (options.fileSizeLimit > 0) {
            // The limit holds for each file written, stdout.txt and stderr.txt included. Going
            // past it raises SIGXFSZ, whose default action ends the program.
            const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // With the XDG variables gone, the program has to work out its folders from HOME.
        if (!options.home.empty()) {
            setenv("HOME", options.home.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            unsetenv("XDG_CONFIG_HOME");
        }
        if (options.display) setenv("DISPLAY", desktop.name().c_str(), 1);
        else unsetenv("DISPLAY");
        // The null driver gives OpenAL Soft a working device that plays nothing, which differs
        // from having no device at all.
        if (options.sound) setenv("ALSOFT_DRIVERS", "null", 1);
        else {
            // No sound device at all: no OpenAL backend, no PulseAudio server.
            unsetenv("ALSOFT_DRIVERS");
            setenv("PULSE_SERVER", "unix:/nonexistent", 1);
        }
        // Memory errors abort the program here; leaks are checked in process by the
        // game tests, since the X, GL and sound drivers keep allocations until exit.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0:exitcode=99", 1);
        setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:exitcode=99", 1);
        if (options.home.empty()) setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        if (!options.netns.empty()) {
            // The namespace must be entered before execv so that the program's sockets are all
            // created in it. Exit codes 125, 126 and 127 tell a failed namespace, folder change
            // and start apart.
            const int space = open(("/run/netns/" + options.netns).c_str(), O_RDONLY | O_CLOEXEC);
            if (space < 0 || setns(space, CLONE_NEWNET) != 0) _exit(125);
            close(space);
        }
        std::vector<char*> argv{const_cast<char*>(options.program.c_str())};
        for (const std::string& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
        static char noRouter[] = "--no-open-port";
        // An argument counts when it begins with --host, so text may follow it. A hosting program
        // gets --no-open-port unless the test sets askRouter.
        const bool hosting = std::any_of(options.args.begin(), options.args.end(),
                                         [](const std::string& arg) { return arg.rfind("--host", 0) == 0; });
        if (hosting && !options.askRouter) argv.push_back(noRouter);
        argv.push_back(nullptr);
        execv(options.program.c_str(), argv.data());
        _exit(127);
    }
}

// The program is killed and collected before its folder goes, so it cannot write there during the
// removal. Setting KEEP_E2E_DIRS leaves the folder for inspection.
GameProcess::~GameProcess() {
    if (running()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (!dir.empty() && !getenv("KEEP_E2E_DIRS")) {
        const std::string command = "rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
}

// An ended child can be collected only once, so its result is kept in status and later calls stop
// at the first line. Exit code 3 is stored as 3, and death by signal 11 as 128 + 11 = 139.
bool GameProcess::running() {
    if (child <= 0 || status != -1) return false;
    int s = 0;
    const pid_t r = waitpid(child, &s, WNOHANG);
    if (r == 0) return true;
    status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    return false;
}

bool GameProcess::waitForWindow(double seconds) { return waitForWindow(windowWidth, windowHeight, seconds); }

// The given size replaces the remembered one, so a later call without a size looks for this one. A
// program that has ended stops the wait early.
bool GameProcess::waitForWindow(int width, int height, double seconds) {
    windowWidth = width;
    windowHeight = height;
    for (double waited = 0; waited < seconds; waited += 0.1) {
        window = findWindow(desktop.x(), DefaultRootWindow(desktop.x()), width, height);
        if (window) return true;
        if (!running()) return false;
        sleepFor(0.1);
    }
    return false;
}

namespace {
// The rectangle must lie within the screen, since XGetImage otherwise raises an X error. If no
// image comes back, the picture is all black.
Screenshot grab(Display* d, int x0, int y0, int width, int height) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x0, y0, width, height, AllPlanes, ZPixmap);
    std::vector<unsigned> pixels(static_cast<size_t>(width) * height, 0);
    if (image) {
        // Xvfb's 24-bit screen comes as 32-bit little-endian words: copy rows directly,
        // since a screenshot must be quick to catch a text that flashes for 0.05 s.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < height; ++y) {
            unsigned* row = &pixels[static_cast<size_t>(y) * width];
            if (direct) {
                std::memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line, width * 4);
                // The top byte of each word carries no colour and is cleared, leaving 0xRRGGBB as
                // Screenshot expects.
                for (int x = 0; x < width; ++x) row[x] &= 0xffffff;
            } else {
                for (int x = 0; x < width; ++x) row[x] = XGetPixel(image, x, y);
            }
        }
        XDestroyImage(image);
    }
    return Screenshot(width, height, std::move(pixels));
}
}  // namespace

Screenshot GameProcess::screen() const { return grab(desktop.x(), 0, 0, desktop.width(), desktop.height()); }

// Only tells screenshot() which part of the screen holds the game's picture; the window itself is
// not moved.
void GameProcess::showGameIn(int x, int y, int width, int height) { game = Geometry{x, y, width, height}; }

Screenshot GameProcess::screenshot() const {
    if (game.width == kWidth && game.height == kHeight) return grab(desktop.x(), game.x, game.y, kWidth, kHeight);
    const Screenshot shown = grab(desktop.x(), game.x, game.y, game.width, game.height);
    // The screen pixel holding the middle of each game pixel.
    std::vector<int> columns(kWidth), rows(kHeight);
    // Adding 0.5 samples at the middle of a game pixel. At width 640, columns 0, 1 and 2 read
    // screen pixels 0, 0 and 1; at 1920, column 1 reads 2 and column 1279 reads 1919, still
    // inside.
    for (int x = 0; x < kWidth; ++x) columns[x] = static_cast<int>((x + 0.5) * game.width / kWidth);
    for (int y = 0; y < kHeight; ++y) rows[y] = static_cast<int>((y + 0.5) * game.height / kHeight);
    std::vector<unsigned> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Screenshot::Rgb c = shown.at(columns[x], rows[y]);
            pixels[static_cast<size_t>(y) * kWidth + x] =
                static_cast<unsigned>(c.r) << 16 | static_cast<unsigned>(c.g) << 8 | static_cast<unsigned>(c.b);
        }
    return Screenshot(kWidth, kHeight, std::move(pixels));
}

GameProcess::Geometry GameProcess::geometry() const {
    Display* d = desktop.x();
    XWindowAttributes a;
    Window child;
    int x = 0, y = 0;
    if (!window || !XGetWindowAttributes(d, window, &a)) return Geometry{0, 0, 0, 0};
    // The window's own attributes give a position relative to its parent, so its corner is
    // translated to root coordinates.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return Geometry{x, y, a.width, a.height};
}

// Waits until xdotool has ended, so calls made in a row send their input in that order. execv does
// not search PATH, so XDOTOOL_PROGRAM must be a path.
void GameProcess::xdotool(const std::vector<std::string>& args) const {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", desktop.name().c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("xdotool"));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(XDOTOOL_PROGRAM, argv.data());
        _exit(127);
    }
    waitpid(pid, nullptr, 0);
}

void GameProcess::press(const std::string& key) const { xdotool({"key", "--delay", "60", key}); }

// The X server keeps the key down after xdotool has exited, so each hold needs a matching release.
void GameProcess::hold(const std::string& key) const { xdotool({"keydown", key}); }

void GameProcess::release(const std::string& key) const { xdotool({"keyup", key}); }

// Sends the message a window manager sends when the close button is clicked. It is only a request:
// the program decides when to quit, and waitForExit tells whether it did.
void GameProcess::closeWindow() const {
    Display* d = desktop.x();
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    // Xlib only queues the event, so without the flush it could stay in this process while the
    // test waits.
    XFlush(d);
}

void GameProcess::signal(int number) const {
    // waitForExit sets child to -1 after a timeout, and kill with -1 would reach every process
    // this user may signal.
    if (child > 0) kill(child, number);
}

void GameProcess::focusGame() const {
    XSetInputFocus(desktop.x(), window, RevertToParent, CurrentTime);
    // Waits until the server has handled the focus change, since keys sent next arrive over
    // another connection and could overtake it.
    XSync(desktop.x(), False);
}

// Takes the focus from the game by giving it to a small window of the test's own, created on the
// first call and used again later. Returns false if that window is not viewable within about five
// seconds.
bool GameProcess::focusElsewhere() {
    Display* d = desktop.x();
    if (!elsewhere) {
        elsewhere = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(d, elsewhere);
        XSync(d, False);
    }
    // Focus on a window not yet viewable is an X error.
    for (double waited = 0; waited < 5.0; waited += 0.05) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, elsewhere, &a) && a.map_state == IsViewable) {
            XSetInputFocus(d, elsewhere, RevertToParent, CurrentTime);
            XSync(d, False);
            return true;
        }
        sleepFor(0.05);
    }
    return false;
}

// Returns the status that running() collected. On a timeout the program is killed and the result
// is -1, which no real exit gives; child becomes -1 as well, so later calls and the destructor
// leave it alone.
int GameProcess::waitForExit(double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
        if (!running()) return status;
        sleepFor(0.05);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    status = -1;
    child = -1;
    return -1;
}

// Replaces the whole file in the program's working folder, and the contents are written out by the
// time this returns.
void GameProcess::writeFile(const std::string& name, const std::string& contents) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << contents;
}

// A file that does not exist reads as an empty string, just like an empty one.
std::string GameProcess::readFile(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
