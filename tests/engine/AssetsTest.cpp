/*
 * Asks Assets::load for a sound, a music stream and a font at paths that hold nothing loadable,
 * and reads what it prints. Two tables drive the one test: Kind knows how to load a sort of asset,
 * Unreadable how to put a bad path in place for it. Each pairing is prepared, loaded twice under
 * capture, then its output is compared. Stdout and stderr are captured after the path is made and
 * released before their text is checked.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Assets.h"

namespace {

// A scratch folder for files no asset of the game could be.
class UnreadableAssets : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array; dir
        // keeps a copy because the array dies with SetUp.
        char pattern[] = "/tmp/assets-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string dir;
};

struct Unreadable {
    const char* what;
    std::string name;
    // Puts the bad thing at the path and returns whether that worked; a case that needs no
    // preparation just returns true.
    std::function<bool(const std::string& path)> make;
    const char* reason;
};

// The load function starts from a null pointer and returns whether an asset came out, which hides
// the three different Allegro types from the loop.
struct Kind {
    const char* what;
    const char* extension;
    // The device differs from kind to kind, so no path in the test is asked for as two kinds of
    // asset.
    const char* device;
    std::function<bool(const char* path)> load;
    const char* without;
};

// Each sound, the music and the font that cannot be had says so once on stderr, with
// its path and why, and nothing reaches stdout; Allegro is never handed what was refused.
TEST_F(UnreadableAssets, EachSaysSoOnceOnTheErrorStream) {
    ASSERT_TRUE(al_is_ttf_addon_initialized());
    const Kind kinds[] = {
        {"sound", ".ogg", "/dev/zero",
         [](const char* path) {
             ALLEGRO_SAMPLE* sample = nullptr;
             Assets::load(sample, path);
             return sample != nullptr;
         },
         "the game plays without this sound"},
        {"music", ".ogg", "/dev/full",
         [](const char* path) {
             ALLEGRO_AUDIO_STREAM* music = nullptr;
             Assets::load(music, path);
             return music != nullptr;
         },
         "the game plays without music"},
        {"font", ".ttf", "/dev/null",
         [](const char* path) {
             ALLEGRO_FONT* font = nullptr;
             Assets::load(font, path, 12);
             return font != nullptr;
         },
         "the game plays without its clock and its text"},
    };
    for (const Kind& kind : kinds) {
        // Sounds and music need an installed audio system; on a machine without one the font cases
        // still run.
        if (std::string(kind.what) != "font" && !al_is_audio_installed()) continue;
        const std::string prefix = dir + "/" + kind.what;
        const Unreadable cases[] = {
            {"a FIFO", prefix + "-fifo" + kind.extension, [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; },
             "a FIFO (named pipe), not a regular file"},
            {"a folder", prefix + "-folder" + kind.extension,
             [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, "a folder, not a file"},
            {"a device", kind.device, [](const std::string&) { return true; }, "a device, not a regular file"},
            {"missing", prefix + "-missing" + kind.extension, [](const std::string&) { return true; }, "No such file"},
            {"no such kind of file", prefix + "-garbage" + kind.extension,
             [](const std::string& p) { return static_cast<bool>(std::ofstream(p) << "no sound nor font"); },
             "Allegro cannot decode it"},
        };
        for (const Unreadable& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.what);
            ASSERT_TRUE(c.make(c.name));
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            EXPECT_FALSE(kind.load(c.name.c_str()));
            // The second load of the same path must add nothing: the single newline counted below
            // covers both calls. For the FIFO, a plain open for reading would also block here, as
            // nobody writes to it.
            EXPECT_FALSE(kind.load(c.name.c_str()));
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out, "");
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            // rfind from position 0 can match at the very start and nowhere else, so the line has
            // to begin with the path and a colon.
            EXPECT_EQ(err.rfind(c.name + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.reason), std::string::npos) << err;
            EXPECT_NE(err.find(kind.without), std::string::npos) << err;
        }
    }
}

}  // namespace
