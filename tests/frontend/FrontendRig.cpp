#include "FrontendRig.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

void FrontendRig::SetUp() {
    engine = new Game::Engine();
    for (int id = 0; id < kScreens; ++id) engine->addScreen(id, &stand[id]);
}

void FrontendRig::TearDown() {
    if (engine->eventQueue) al_destroy_event_queue(engine->eventQueue);
    delete engine;
}

// The screen left is the next id, wrapping round: entering 3 comes from 0.
void FrontendRig::enter(int id, Game::Screen* screen) {
    engine->addScreen(id, screen);
    // Come from another screen, as the program does.
    engine->currentScreen = (id + 1) % kScreens;
    engine->jumpScreen(id);
}

void FrontendRig::send(int type, int keycode) {
    ALLEGRO_EVENT event = {};
    event.type = type;
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    engine->screens[engine->currentScreen]->handleEvents(engine, &event);
}

void FrontendRig::focusLost() {
    ALLEGRO_EVENT event = {};
    event.type = ALLEGRO_EVENT_DISPLAY_SWITCH_OUT;
    engine->dispatch(event);
}

void FrontendRig::closeProgram() {
    ALLEGRO_EVENT event = {};
    event.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
    engine->dispatch(event);
    engine->loop();
}

void FrontendRig::keyDown(int keycode) { send(ALLEGRO_EVENT_KEY_DOWN, keycode); }

void FrontendRig::keyUp(int keycode) { send(ALLEGRO_EVENT_KEY_UP, keycode); }

void FrontendRig::tick(int steps) {
    // The current screen is looked up afresh at each step, so after a change the remaining steps
    // go to the new one.
    for (int i = 0; i < steps; ++i) engine->screens[engine->currentScreen]->update(engine, Game::Engine::kStep);
}

namespace {
// A non-zero result from remove ends the nftw walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
}  // namespace

TemporaryDirectory::TemporaryDirectory() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) previous = cwd;
    char pattern[] = "/tmp/frontend-tests-XXXXXX";
    // mkdtemp fills in the X's in place; on failure dir stays empty, and the destructor then
    // deletes nothing.
    if (mkdtemp(pattern)) dir = pattern;
    if (dir.empty() || chdir(dir.c_str()) != 0) ADD_FAILURE() << "no temporary directory";
}

TemporaryDirectory::~TemporaryDirectory() {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
    if (!dir.empty()) {
        // A test may have taken away the folder's permissions, which would stop its entries being
        // removed.
        chmod(dir.c_str(), 0700);
        // FTW_DEPTH visits contents before their folder, which must be empty to go; FTW_PHYS keeps
        // links from being followed outside.
        nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

void TemporaryDirectory::write(const std::string& name, const std::string& contents) {
    // The unnamed stream closes at the end of the statement, so the text can be read back at once.
    std::ofstream(name, std::ios::binary) << contents;
}

std::string TemporaryDirectory::read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool TemporaryDirectory::exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

std::string TemporaryDirectory::listing() {
    std::vector<std::string> names;
    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    // Every name is followed by a space, the last too: "a b ".
    for (const std::string& n : names) all += n + " ";
    return all;
}

namespace {
std::string currentDirectory() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : ".";
}
// Tests start in the project root; a test may be inside a temporary directory when it asks.
const std::string kProjectRoot = currentDirectory();
}  // namespace

const std::string& projectRoot() { return kProjectRoot; }

bool gameFontPresent() { return access((kProjectRoot + "/resources/fonts/acttfpc/ATARCC__.ttf").c_str(), R_OK) == 0; }
