/*
 * Exercises the settings file from both sides, Settings::read turning text into values and
 * Settings::change writing single keys back, along with Settings::check and the --set option that
 * feeds it key=value pairs. The fixture gives each test its own path, whose parent folders do not
 * exist at first, and a problems list that collects the reader's complaints. Most tests are tables
 * of cases: write a whole file, read it, then look at both the values and the complaints. Refused
 * input must leave defaults or the existing file as they were and explain itself in one short
 * line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "system/Options.h"
#include "system/Settings.h"

namespace {

// A fresh folder per test, for the settings file and the folders made for it.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/settings-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/config/deep-dungeon-loot/settings.cfg";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // Replaces the whole file, so cases in a loop do not affect one another. The mkdir results are
    // ignored because the folders exist from the second call on. Binary mode passes control bytes
    // through untouched.
    void write(const std::string& text) {
        mkdir((dir + "/config").c_str(), 0755);
        mkdir((dir + "/config/deep-dungeon-loot").c_str(), 0755);
        std::ofstream(path, std::ios::binary) << text;
    }
    // Gives an empty string when the file does not exist.
    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Clears the list first, so problems holds the complaints of this one read, even inside a
    // loop.
    Settings read() {
        problems.clear();
        return Settings::read(path, problems);
    }

    std::string dir;
    std::string path;
    std::vector<std::string> problems;
};

void expectDefaults(const Settings& s) {
    // The pad is compared with a freshly built PadProfile, so changing its default buttons does
    // not break this check.
    const PadProfile pad;
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_TRUE(s.openPort);
    EXPECT_EQ(s.pad.attack, pad.attack);
    EXPECT_EQ(s.pad.start, pad.start);
    EXPECT_DOUBLE_EQ(s.pad.deadZone, pad.deadZone);
}

TEST_F(SettingsFile, AMissingFileIsTheGameAsItAlwaysWas) {
    expectDefaults(read());
    EXPECT_TRUE(problems.empty());
    EXPECT_NE(access((dir + "/config").c_str(), F_OK), 0) << "reading never makes the file or its folder";
}

// One line of the file and a test of its effect. A plain function pointer is enough because the
// lambdas capture nothing.
struct Honoured {
    const char* line;
    bool (*check)(const Settings&);
};

TEST_F(SettingsFile, EveryKeyIsHonoured) {
    // Several keys are converted on the way in. Players count from 1 in the file and from 0 in
    // code, so partner = 2 gives computerHero 1, while 0 means no computer. pad_dead_zone is a
    // percentage: 40 must give the very double that the literal 0.4 does, as the comparison is
    // exact. A button of -1 means none.
    const Honoured cases[] = {
        {"fullscreen = yes", [](const Settings& s) { return s.fullscreen; }},
        {"fullscreen = true", [](const Settings& s) { return s.fullscreen; }},
        {"fullscreen = 1", [](const Settings& s) { return s.fullscreen; }},
        {"music_volume = 0", [](const Settings& s) { return s.musicVolume == 0; }},
        {"effects_volume = 35", [](const Settings& s) { return s.effectsVolume == 35; }},
        {"partner = 2", [](const Settings& s) { return s.computerHero == 1; }},
        {"partner = 1", [](const Settings& s) { return s.computerHero == 0; }},
        {"partner = 0", [](const Settings& s) { return s.computerHero == Settings::kNoComputer; }},
        {"open_port = no", [](const Settings& s) { return !s.openPort; }},
        {"pad_dead_zone = 40", [](const Settings& s) { return s.pad.deadZone == 0.4; }},
        {"pad_attack = 3", [](const Settings& s) { return s.pad.attack == 3; }},
        {"pad_item1 = 4", [](const Settings& s) { return s.pad.item1 == 4; }},
        {"pad_item2 = 5", [](const Settings& s) { return s.pad.item2 == 5; }},
        {"pad_forward = 2", [](const Settings& s) { return s.pad.forward == 2; }},
        {"pad_back = 3", [](const Settings& s) { return s.pad.back == 3; }},
        {"pad_start = 9", [](const Settings& s) { return s.pad.start == 9; }},
        {"pad_select = 8", [](const Settings& s) { return s.pad.select == 8; }},
        {"pad_dpad_up = 20", [](const Settings& s) { return s.pad.dpadUp == 20; }},
        {"pad_dpad_down = 21", [](const Settings& s) { return s.pad.dpadDown == 21; }},
        {"pad_dpad_left = -1", [](const Settings& s) { return s.pad.dpadLeft == PadProfile::kNoButton; }},
        {"pad_dpad_right = 31", [](const Settings& s) { return s.pad.dpadRight == 31; }},
        {"pause_on_focus_loss = yes", [](const Settings& s) { return s.pauseOnFocusLoss; }},
        {"window_scale = 150", [](const Settings& s) { return s.windowScale == 150; }},
        {"input_delay = 0", [](const Settings& s) { return s.inputDelay == 0; }},
        {"keys1_up = q", [](const Settings& s) { return s.keys.key(0, KeyLayout::kUp) == ALLEGRO_KEY_Q; }},
        {"keys2_item2 = KP_Enter", [](const Settings& s) { return s.keys.key(1, KeyLayout::kItem2) == ALLEGRO_KEY_PAD_ENTER; }},
        {"keys1_attack = Space", [](const Settings& s) { return s.keys.key(0, KeyLayout::kAttack) == ALLEGRO_KEY_SPACE; }},
        {"keys2_left = pad 4", [](const Settings& s) { return s.keys.key(1, KeyLayout::kLeft) == ALLEGRO_KEY_PAD_4; }},
    };
    for (const Honoured& c : cases) {
        SCOPED_TRACE(c.line);
        write(std::string("# a comment\n") + c.line + "\n");
        // This read fills problems, so it has to come before the check on the next line.
        EXPECT_TRUE(c.check(read()));
        // The streamed message is evaluated only on failure, when the list is not empty, so
        // front() has an element to return.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// The text of a settings file and a fragment its complaint must contain.
struct Refused {
    std::string file;
    const char* mentions;
};

// Short enough to read, and nothing in it a terminal would act on.
bool printableLine(const std::string& line) {
    constexpr std::size_t kLongest = 300;
    if (line.size() > kLongest) return false;
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20 without
    // the cast. With it they pass, and the control codes, newline and DEL are what fail.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// One short printable line each, naming the file and the value; that value keeps its
// default, the rest is read.
TEST_F(SettingsFile, ABadValueGivesOneLineAndKeepsItsDefault) {
    // Each file follows its bad line with effects_volume = 20, which proves that reading goes on
    // afterwards. The hex escapes end where they should because the characters after them (g, ],
    // m) are not hex digits. The row with 60000 nines ends in x, so it is refused as not a number,
    // and the message quotes only its beginning.
    const Refused cases[] = {
        {"music_volume = 101\neffects_volume = 20\n", "music_volume = 101 is out of range 0 to 100"},
        {"music_volume = -5\neffects_volume = 20\n", "out of range"},
        {"pad_dead_zone = 96\neffects_volume = 20\n", "out of range 0 to 95"},
        {"pad_attack = 32\neffects_volume = 20\n", "out of range -1 to 31"},
        {"music_volume = loud\neffects_volume = 20\n", "'loud' is not a whole number"},
        {"music_volume = 50%\neffects_volume = 20\n", "is not a whole number"},
        {"music_volume =\neffects_volume = 20\n", "is not a whole number"},
        {"fullscreen = maybe\neffects_volume = 20\n", "is not yes or no"},
        {"volume = 50\neffects_volume = 20\n", "unknown setting 'volume'"},
        {"\x01\x02garbage\xff\neffects_volume = 20\n", "unknown setting '\\x01\\x02garbage\\xFF'"},
        {"\x1b]0;owned\x07music_volume = 50\neffects_volume = 20\n", "unknown setting '\\x1B]0;owned\\x07music_volume'"},
        {"music_volume = " + std::string(60000, '9') + "x\neffects_volume = 20\n",
         "music_volume = '9999999999999999999999999999999999999999...' is not a whole number"},
    };
    for (const Refused& c : cases) {
        // Cut short so that the huge value does not flood the output of a failing case.
        SCOPED_TRACE(c.file.substr(0, 60));
        write(c.file);
        const Settings s = read();
        // ASSERT, because problems[0] is read next and an empty list has no such element.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(path), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.mentions), std::string::npos) << problems[0];
        EXPECT_TRUE(printableLine(problems[0])) << problems[0].substr(0, 400);
        // These defaults are checked in every case, whichever setting was the bad one.
        EXPECT_EQ(s.musicVolume, 100);
        EXPECT_FALSE(s.fullscreen);
        EXPECT_EQ(s.pad.attack, PadProfile().attack);
        EXPECT_EQ(s.effectsVolume, 20);
    }
}

// A key setting names a key the game can give a hero; one that cannot be, or keys that
// clash, give one line and the build's key (or, for a clash, the build's keys) stay.
TEST_F(SettingsFile, KeysThatCannotBePlayedGiveOneLineAndTheBuildsKeysStay) {
    // The first six rows name a key that is reserved or unknown. The last two name usable keys
    // that clash: S with the down key player 1 already has by default, and Q with the other line
    // of the same file.
    const Refused cases[] = {
        {"keys1_up = escape\n", "Escape leaves"},
        {"keys1_up = F11\n", "F11 switches fullscreen"},
        {"keys2_down = 1\n", "start key"},
        {"keys2_down = backspace\n", "pauses the game"},
        {"keys2_down = pause\n", "pauses the game"},
        {"keys1_item1 = wheel\n", "keys1_item1 = 'wheel' is no key's name"},
        {"keys1_up = s\n", "player 1's up key: S is player 1's down key already"},
        {"keys1_up = q\nkeys2_up = q\n", "Q is player 2's up key already"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file + "music_volume = 20\n");
        const Settings s = read();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.mentions), std::string::npos) << problems[0];
        // Compares the complete layout, so in the row with two Q lines neither of them may take
        // effect.
        EXPECT_TRUE(s.keys == KeyLayout::keyboard());
        EXPECT_EQ(s.musicVolume, 20);
    }
    // What clashes with one build's keys may fit the other's.
    write("keys1_up = s\nkeys1_item1 = f\n");
    // Needed here because the next line calls Settings::read directly and not the fixture's
    // read(), which would have cleared the list.
    problems.clear();
    const Settings cabinet = Settings::read(path, problems, KeyLayout::cabinet());
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(cabinet.keys.key(0, KeyLayout::kUp), ALLEGRO_KEY_S);
    EXPECT_EQ(cabinet.keys.key(0, KeyLayout::kDown), ALLEGRO_KEY_W);
}

// Two keys swapped in one change, which one at a time would clash; a change leaving
// two actions on one key is not written; an empty value is the build's key again.
TEST_F(SettingsFile, KeysChangeTogetherOrNotAtAll) {
    std::string problem;
    // By default up is W and down is S. Writing up = s alone would put both actions on S, so the
    // pair has to be judged as a whole.
    ASSERT_TRUE(Settings::change(path, {{"keys1_up", "s"}, {"keys1_down", "w"}}, problem)) << problem;
    Settings s = read();
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.keys.key(0, KeyLayout::kUp), ALLEGRO_KEY_S);
    EXPECT_EQ(s.keys.key(0, KeyLayout::kDown), ALLEGRO_KEY_W);

    const std::string before = contents();
    // W is free for this change only if the file is overlooked: the swap above made it player 1's
    // down key. The check therefore has to cover what the file already holds.
    EXPECT_FALSE(Settings::change(path, {{"keys2_attack", "w"}}, problem));
    EXPECT_NE(problem.find("W is player 2's attack key already"), std::string::npos) << problem;
    EXPECT_EQ(contents(), before);

    // Both go in one call again: clearing only up would return it to W while the file still has
    // down on W. The cleared keys vanish from the file and are not stored as empty values.
    ASSERT_TRUE(Settings::change(path, {{"keys1_up", ""}, {"keys1_down", ""}}, problem)) << problem;
    EXPECT_EQ(contents().find("keys1"), std::string::npos) << contents();
    EXPECT_TRUE(read().keys == KeyLayout::keyboard());
}

TEST_F(SettingsFile, AChangeMakesTheFileAndKeepsWhatElseItHolds) {
    std::string problem;
    // Neither the file nor its two parent folders exist yet, so the change has to make them.
    ASSERT_TRUE(Settings::change(path, "fullscreen", "yes", problem)) << problem;
    EXPECT_TRUE(read().fullscreen);

    // Starts over with a comment and an unrelated setting, both of which must survive the next
    // change.
    write("# the cabinet's settings\nmusic_volume = 40\n");
    ASSERT_TRUE(Settings::change(path, "effects_volume", "70", problem)) << problem;
    const Settings s = read();
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, 70);
    EXPECT_NE(contents().find("# the cabinet's settings"), std::string::npos) << contents();
}

TEST_F(SettingsFile, AChangeTheGameWouldRefuseIsNotWritten) {
    // A value out of range, an unknown key and an empty value. Emptiness restores the default for
    // a hero's key, as the test above shows, but fullscreen refuses it.
    const std::pair<const char*, const char*> refused[] = {{"music_volume", "200"}, {"volume", "5"}, {"fullscreen", ""}};
    for (const auto& r : refused) {
        std::string problem;
        EXPECT_FALSE(Settings::change(path, r.first, r.second, problem));
        EXPECT_FALSE(problem.empty());
        // Nothing in this test writes the file, so its absence shows that the refusal came before
        // any file was made.
        EXPECT_NE(access(path.c_str(), F_OK), 0) << r.first;
    }
}

// What --set is told before anything is written: one printable, short line, and for
// an unknown key the keys there are.
TEST(SettingsCheck, ARefusedChangeSaysWhyInOneShortLine) {
    // Leading zeros do not change the number: 60000 of them and 200 still make 200, refused for
    // its range and not for its form. The message shows the first 40 characters and then dots.
    const std::string zeros(60000, '0');
    struct Case {
        std::string key, value;
        std::string mentions;
    } cases[] = {
        {"music_volume", "\v5", "music_volume = '\\x0B5' is not a whole number"},
        {"music_volume", " 5", "music_volume = ' 5' is not a whole number"},
        {"music_volume", zeros + "200", "music_volume = " + std::string(40, '0') + "... is out of range 0 to 100"},
        {"bogus", "2", "unknown setting 'bogus'; the settings are fullscreen, music_volume, effects_volume, pad_dead_zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.value.substr(0, 10));
        std::string problem;
        EXPECT_FALSE(Settings::check(c.key, c.value, problem));
        EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem.substr(0, 200);
        EXPECT_TRUE(printableLine(problem)) << problem.substr(0, 200);
    }
    std::string problem;
    // The same digit is accepted without the vertical tab or space, so it was the leading
    // whitespace that got the first two rows refused.
    EXPECT_TRUE(Settings::check("music_volume", "5", problem)) << problem;
}

// A command line, the key=value pairs expected from it, and the expected error, where "" means
// that it parses.
struct Line {
    std::vector<const char*> argv;
    std::vector<std::string> set;
    const char* error;
};

TEST(SettingsOption, SetTakesKeyEqualsValue) {
    // Both spellings are covered, the value as the next argument or after an equals sign. In
    // --set=music_volume=20 only the first = separates the option, so the pair stays
    // music_volume=20. Repeated options add up in the order given.
    const Line lines[] = {
        {{"game", "--set", "fullscreen=yes"}, {"fullscreen=yes"}, ""},
        {{"game", "--set=music_volume=20", "--set", "pad_attack=1"}, {"music_volume=20", "pad_attack=1"}, ""},
        {{"game", "--set"}, {}, "option --set needs key=value"},
        {{"game", "--set", "fullscreen"}, {}, "option --set needs key=value, not 'fullscreen'"},
    };
    for (const Line& l : lines) {
        // The vector holds exactly the listed arguments, with no null pointer after them as main's
        // argv has, so parsing must rely on the count.
        const Options options = Options::parse(static_cast<int>(l.argv.size()), l.argv.data());
        EXPECT_EQ(options.error, l.error);
        // What set holds after an error is left open; only a successful parse is compared.
        if (options.error.empty()) {
            EXPECT_EQ(options.set, l.set);
        }
    }
}

}  // namespace
