// Every sound effect as layers of oscillators. Times are seconds, pitches Hz,
// adsr(attack, decay, sustain level, release), arpeggios in semitones.
#include "Effects.h"

using synth::Layer;
using synth::Wave;

namespace {

// Headroom: the music and two effects at once must stay under full scale.
constexpr double kEffectPeakDb = -6.0;
constexpr double kEffectLoudnessDb = -14.0;

Layer sine(double hz, double hzEnd = 0.0) { return Layer::tone(Wave::Sine, hz, hzEnd); }
Layer tri(double hz, double hzEnd = 0.0) { return Layer::tone(Wave::Triangle, hz, hzEnd); }
Layer saw(double hz, double hzEnd = 0.0) { return Layer::tone(Wave::Saw, hz, hzEnd); }
Layer square(double hz, double hzEnd = 0.0) { return Layer::tone(Wave::Pulse, hz, hzEnd); }
Layer noise(double holdRate = 0.0) { return Layer::noise(holdRate); }

// A struck partial: instant attack, then a fall to silence over `ring` seconds.
Layer ring(Layer l, double ring) { return l.hold(ring).adsr(0.001, ring, 0.0, 0.01); }

std::vector<Effect> makeEffects() {
    return {
        // Hero hurt: a growled buzz that drops, with a knock at the start.
        {"hurt", 0.40, {
            square(240, 80).pulse(0.35).hold(0.26).sweep(0.30, 0.7).adsr(0.004, 0.20, 0.5, 0.10)
                .lowpass(2200, 700, 1.2).tremolo(38, 0.45),
            saw(120, 60).hold(0.25).adsr(0.004, 0.20, 0.4, 0.10).lowpass(900).gain(0.6),
            noise().hold(0.03).adsr(0.001, 0.03, 0.0, 0.02).bandpass(1200, 0, 0.8).gain(0.5),
        }},
        // The monster is immune: the blow glances off with a dry, high tink of metal and a
        // fainter ricochet, nothing like the low buzz of a hero hurt.
        {"miss", 0.24, {
            ring(sine(2150), 0.07),
            ring(sine(2150 * 2.76), 0.04).gain(0.5),
            ring(sine(2150 * 5.40), 0.02).gain(0.25),
            noise().hold(0.012).adsr(0.001, 0.012, 0.0, 0.008).bandpass(6000, 0, 1.2).gain(0.6),
            ring(sine(2480), 0.05).at(0.08).gain(0.45),
            ring(sine(2480 * 2.76), 0.03).at(0.08).gain(0.2),
        }},
        // Warrior: a broad whoosh of air.
        {"sword", 0.32, {
            noise().hold(0.14).adsr(0.07, 0.07, 0.7, 0.14).bandpass(450, 3800, 1.6),
            noise().hold(0.12).adsr(0.05, 0.05, 0.6, 0.10).lowpass(700, 1500).gain(0.4),
        }},
        // Mage: a fiery burst with crackle and rumble.
        {"fireball", 0.50, {
            noise().hold(0.18).adsr(0.005, 0.15, 0.5, 0.28).lowpass(5000, 500, 0.9),
            noise(900).hold(0.25).adsr(0.01, 0.20, 0.3, 0.20).bandpass(1500, 600, 0.7).tremolo(23, 0.6).gain(0.6),
            saw(140, 55).hold(0.30).adsr(0.005, 0.25, 0.3, 0.15).lowpass(600).gain(0.7),
            noise().hold(0.20).adsr(0.04, 0.10, 0.5, 0.15).bandpass(800, 3000, 1.4).gain(0.5),
        }},
        // Rogue: a quick thin swish.
        {"dagger", 0.16, {
            noise().hold(0.05).adsr(0.02, 0.03, 0.6, 0.08).bandpass(3000, 8000, 2.0),
            sine(2500, 4200).hold(0.05).adsr(0.01, 0.04, 0.3, 0.05).gain(0.25),
        }},

        // Monsters, when hurt.
        // Spider: dry chittering, a burst of little clicks.
        {"spider", 0.30, {
            noise().hold(0.20).adsr(0.002, 0.04, 0.8, 0.06).bandpass(3200, 0, 2.0).tremolo(24, 1.0, true),
            square(2100, 1700).pulse(0.125).hold(0.18).adsr(0.002, 0.04, 0.6, 0.05)
                .bandpass(2400, 0, 3.0).tremolo(24, 1.0, true).gain(0.5),
        }},
        {"bat", 0.22, {
            sine(2300, 3400).hold(0.05).sweep(0.06).adsr(0.004, 0.03, 0.7, 0.03),
            square(2300, 3400).pulse(0.25).hold(0.05).sweep(0.06).adsr(0.004, 0.03, 0.7, 0.03).lowpass(5000).gain(0.15),
            sine(2600, 3800).at(0.09).hold(0.06).sweep(0.07).adsr(0.004, 0.03, 0.7, 0.04),
            square(2600, 3800).at(0.09).pulse(0.25).hold(0.06).sweep(0.07).adsr(0.004, 0.03, 0.7, 0.04).lowpass(5000).gain(0.15),
        }},
        // Minotaur: an angry bellow that rises, open-mouthed and bright, after a snort.
        {"minotaur", 0.62, {
            noise().hold(0.05).adsr(0.004, 0.05, 0.3, 0.04).bandpass(1800, 900, 1.2).gain(0.3),
            saw(165, 235).at(0.05).hold(0.34).sweep(0.25, 0.6).adsr(0.03, 0.10, 0.9, 0.18)
                .vibrato(6, 0.5, 0.12).saturate(2.0).lowpass(1800, 2600, 1.4),
            saw(165, 235).at(0.05).detune(-20).hold(0.34).sweep(0.25, 0.6).adsr(0.03, 0.10, 0.9, 0.18)
                .saturate(2.0).lowpass(1800, 2600, 1.4).gain(0.6),
            noise().at(0.05).hold(0.34).adsr(0.03, 0.10, 0.6, 0.18).bandpass(1200, 0, 1.5).gain(0.25),
        }},
        {"construct", 0.55, {
            ring(sine(310), 0.50),
            ring(sine(313), 0.45).gain(0.5),
            ring(sine(719), 0.35).gain(0.7),
            ring(sine(1317), 0.25).gain(0.5),
            ring(sine(2055), 0.15).gain(0.4),
            ring(tri(160, 100), 0.08),
            ring(noise(), 0.015).highpass(2000).gain(0.7),
        }},
        {"witch", 0.55, {
            // Each "ha" is a plucked note, a step lower than the last.
            square(820).pulse(0.3).arp({0, -1, -2, -3, -5}, 0.085).pluck(0.06, 2).hold(0.42)
                .adsr(0.003, 0.05, 1.0, 0.08).vibrato(14, 1.0).bandpass(1300, 0, 1.5),
            sine(1640).arp({0, -1, -2, -3, -5}, 0.085).pluck(0.05, 2).hold(0.42)
                .adsr(0.003, 0.05, 1.0, 0.08).vibrato(14, 1.0).gain(0.3),
        }},
        // Zombie: a slow, dark moan with a wet gurgle under it.
        {"zombie", 0.85, {
            saw(100, 76).hold(0.55).adsr(0.20, 0.20, 0.9, 0.25).lowpass(320, 220, 2.0).wah(0.9, 0.6)
                .vibrato(3.5, 0.3),
            saw(100, 76).detune(-12).hold(0.55).adsr(0.20, 0.20, 0.9, 0.25).lowpass(320, 220, 2.0).gain(0.6),
            noise(400).hold(0.55).adsr(0.20, 0.20, 0.7, 0.25).lowpass(260).tremolo(9, 0.8).gain(0.4),
        }},
        // Medusa: a long hiss of snakes, with a shriek that sinks into it.
        {"medusa", 0.75, {
            noise().hold(0.45).adsr(0.10, 0.10, 0.9, 0.25).bandpass(6000, 0, 1.2),
            saw(1500, 850).hold(0.35).sweep(0.35, 1.4).adsr(0.02, 0.10, 0.7, 0.15).vibrato(8, 0.7)
                .bandpass(1300, 0, 2.5).gain(0.55),
        }},
        // Goblin: a squeaky yelp, nasal and raspy, that jumps up and breaks.
        {"goblin", 0.26, {
            square(700, 1500).pulse(0.12).hold(0.06).sweep(0.06, 0.5).adsr(0.003, 0.02, 0.9, 0.015)
                .bandpass(1900, 0, 3.0).saturate(2.0),
            square(1500, 950).pulse(0.12).at(0.06).hold(0.09).adsr(0.003, 0.04, 0.8, 0.06)
                .vibrato(24, 1.0).bandpass(1900, 0, 3.0).saturate(2.0),
            noise().hold(0.14).adsr(0.003, 0.05, 0.5, 0.05).bandpass(3200, 0, 1.5).gain(0.35),
        }},
        {"ghost", 0.70, {
            sine(620, 440).hold(0.45).adsr(0.18, 0.20, 0.8, 0.20).vibrato(5.5, 1.2),
            sine(620, 440).detune(-14).hold(0.45).adsr(0.18, 0.20, 0.8, 0.20).vibrato(5.5, 1.2).gain(0.5),
            tri(1240, 880).detune(9).hold(0.45).adsr(0.18, 0.20, 0.8, 0.20).vibrato(5.5, 1.2).gain(0.3),
            noise().hold(0.45).adsr(0.20, 0.20, 0.8, 0.20).bandpass(900, 0, 3.0).wah(0.8, 0.5).gain(0.15),
        }},

        // A monster killed, over its own cry: a low puff as it bursts, and a glint of dust after.
        {"kill", 0.45, {
            sine(190, 45).hold(0.09).sweep(0.09, 0.5).adsr(0.001, 0.11, 0.0, 0.03).saturate(1.5),
            noise().hold(0.05).adsr(0.001, 0.12, 0.0, 0.05).lowpass(3200, 300, 1.0).gain(0.8),
            noise().at(0.10).hold(0.18).adsr(0.02, 0.08, 0.5, 0.10).highpass(6500).tremolo(30, 0.9).gain(0.25),
            ring(tri(1318.5), 0.05).at(0.09).gain(0.35),
            ring(tri(1975.5), 0.14).at(0.15).gain(0.3),
        }},

        // Items.
        // An item picked up: a soft, low pop, under the gold's glint, as it is not the score.
        {"loot", 0.22, {
            sine(392).arp({0, 5}, 0.05).pluck(0.07, 0.5).hold(0.12).adsr(0.004, 0.05, 1.0, 0.06),
            tri(196).arp({0, 5}, 0.05).pluck(0.07).hold(0.12).adsr(0.004, 0.05, 1.0, 0.06).lowpass(900).gain(0.5),
            noise().hold(0.03).adsr(0.004, 0.03, 0.0, 0.02).lowpass(1200).gain(0.2),
        }, -4.0},
        // Gold, the score: a bright two-note coin with a bell's shimmer over it.
        {"gold", 0.45, {
            square(988).pulse(0.25).arp({0, 5}, 0.07).hold(0.20).adsr(0.002, 0.06, 0.7, 0.12).lowpass(7000),
            tri(494).arp({0, 5}, 0.07).hold(0.20).adsr(0.002, 0.06, 0.7, 0.12).gain(0.4),
            ring(sine(2637), 0.30).at(0.07).gain(0.35),
            ring(sine(2637 * 2.76), 0.12).at(0.07).gain(0.12),
            ring(noise(), 0.004).highpass(5000).gain(0.4),
        }},
        // Gear: the partner takes up a new class, each piece its own way.
        // The amulet, a mage's: a glittering climb of major sevenths.
        {"gear_amulet", 0.65, {
            tri(523).arp({0, 4, 7, 11, 12, 16, 19, 23, 24, 28, 31, 35}, 0.04).pluck(0.09).hold(0.48)
                .adsr(0.002, 0.05, 1.0, 0.12),
            sine(1046.5).at(0.02).detune(7).arp({0, 4, 7, 11, 12, 16, 19, 23, 24, 28, 31, 35}, 0.04).pluck(0.12)
                .hold(0.48).adsr(0.002, 0.05, 1.0, 0.12).gain(0.4),
            noise().hold(0.45).adsr(0.10, 0.10, 0.6, 0.15).highpass(7000).tremolo(20, 0.7).gain(0.2),
        }},
        // The sword, a warrior's: a blade drawn, a scrape that rises into a ringing of steel.
        {"gear_sword", 0.70, {
            noise().hold(0.14).adsr(0.02, 0.10, 0.6, 0.05).bandpass(1800, 6500, 3.0).gain(0.7),
            ring(sine(1976), 0.50).at(0.15),
            ring(sine(1976 * 2.76), 0.30).at(0.15).gain(0.45),
            ring(sine(1976 * 5.40), 0.15).at(0.15).gain(0.2),
            ring(sine(1995), 0.45).at(0.15).gain(0.5),
            ring(tri(110, 82), 0.30).at(0.15).gain(0.7),
            ring(noise(), 0.01).at(0.15).highpass(3000).gain(0.5),
        }},
        // The boots, a rogue's: three light skips up in fourths on a rising gust.
        {"gear_boots", 0.45, {
            noise().hold(0.22).adsr(0.06, 0.10, 0.5, 0.10).bandpass(700, 4000, 2.0).gain(0.5),
            ring(tri(587.3), 0.06),
            ring(tri(784), 0.06).at(0.07),
            ring(tri(1046.5), 0.16).at(0.14),
            ring(square(1046.5).pulse(0.2), 0.12).at(0.14).lowpass(4000).gain(0.25),
            ring(noise(), 0.008).bandpass(2500, 0, 1.5).gain(0.5),
            ring(noise(), 0.008).at(0.07).bandpass(3000, 0, 1.5).gain(0.5),
            ring(noise(), 0.008).at(0.14).bandpass(3500, 0, 1.5).gain(0.5),
        }},
        {"heal", 0.55, {
            tri(523).arp({0, 4, 7, 12}, 0.085).hold(0.34).adsr(0.003, 0.05, 0.9, 0.20).vibrato(6, 0.2, 0.26),
            square(523).pulse(0.5).arp({0, 4, 7, 12}, 0.085).hold(0.34).adsr(0.003, 0.05, 0.8, 0.20).lowpass(2500).gain(0.3),
            sine(261.6).arp({0, 4, 7, 12}, 0.085).hold(0.34).adsr(0.003, 0.05, 0.9, 0.20).gain(0.5),
        }},
        {"poison", 0.65, {
            // Bubbles: each step glides up quickly while the steps sink.
            sine(880).arp({0, -2, -3, -5, -7, -8, -10, -12, -14}, 0.065).pluck(0.05, 9).hold(0.58)
                .adsr(0.002, 0.05, 1.0, 0.05),
            tri(440).detune(30).arp({0, -2, -3, -5, -7, -8, -10, -12, -14}, 0.065).pluck(0.05, 9).hold(0.58)
                .adsr(0.002, 0.05, 1.0, 0.05).gain(0.4),
            saw(220, 110).hold(0.55).adsr(0.05, 0.10, 0.8, 0.08).lowpass(600).gain(0.3),
        }},
        {"haste", 0.30, {
            square(300, 2400).pulse(0.5).hold(0.20).sweep(0.20, 1.6).adsr(0.003, 0.05, 0.8, 0.08)
                .vibrato(30, 0.8).lowpass(6000),
            sine(600, 4800).hold(0.20).sweep(0.20, 1.6).adsr(0.003, 0.05, 0.8, 0.08).gain(0.3),
        }},
        {"slow", 0.62, {
            saw(330, 165).hold(0.40).adsr(0.02, 0.10, 0.9, 0.20).lowpass(1800, 350, 5.0).wah(2.2, 1.0).vibrato(3, 0.3),
            square(165, 82).pulse(0.5).hold(0.40).adsr(0.02, 0.10, 0.9, 0.20).lowpass(900).gain(0.4),
        }},
        {"swap", 0.50, {
            // Two whirling voices that cross: one rises as the other falls.
            tri(400, 1200).hold(0.35).adsr(0.01, 0.10, 0.9, 0.12).vibrato(16, 4),
            square(1200, 400).pulse(0.25).hold(0.35).adsr(0.01, 0.10, 0.9, 0.12).vibrato(16, 4).lowpass(3000).gain(0.5),
        }},

        // The game's clock and ends.
        {"clock", 0.09, {
            ring(noise(), 0.003).highpass(3000).gain(0.8),
            ring(sine(2000), 0.04).gain(0.7),
            ring(square(1000), 0.02).lowpass(4000).gain(0.4),
        }},
        {"death", 1.15, {
            square(880, 70).pulse(0.5).hold(0.90).sweep(0.90, 1.3).adsr(0.005, 0.20, 0.8, 0.20)
                .vibrato(7, 0.6).lowpass(4000, 600),
            tri(440).arp({0, -3, -7, -12, -15, -19, -24}, 0.13).pluck(0.2).hold(0.90).adsr(0.002, 0.05, 1.0, 0.20).gain(0.8),
            ring(noise(), 0.10).lowpass(800).gain(0.6),
            ring(sine(90, 35), 0.30).at(0.75).gain(0.9),
        }},
        // The clock runs out: two strikes of a bell, high then low, over a gong.
        {"timeup", 1.30, {
            ring(sine(880), 0.45),
            ring(sine(880 * 2.0), 0.30).gain(0.35),
            ring(sine(880 * 2.76), 0.18).gain(0.25),
            ring(sine(587.3), 0.70).at(0.28),
            ring(sine(587.3 * 2.0), 0.45).at(0.28).gain(0.35),
            ring(sine(587.3 * 2.76), 0.25).at(0.28).gain(0.25),
            ring(sine(146.8), 0.95).at(0.28).gain(0.6),
            ring(noise(), 0.006).highpass(4000).gain(0.3),
        }},
        // Game over: a falling phrase in the music's key, ending on a low held D.
        {"gameover", 1.70, {
            square(440).pulse(0.25).hold(0.16).adsr(0.005, 0.08, 0.7, 0.04).lowpass(3000).gain(0.7),
            square(349.2).pulse(0.25).at(0.20).hold(0.16).adsr(0.005, 0.08, 0.7, 0.04).lowpass(3000).gain(0.7),
            square(293.7).pulse(0.25).at(0.40).hold(0.60).adsr(0.005, 0.20, 0.6, 0.45).vibrato(5, 0.15, 0.25)
                .lowpass(2500, 900).gain(0.7),
            tri(146.8).at(0.40).hold(0.70).adsr(0.01, 0.30, 0.7, 0.50).gain(0.8),
            tri(110).hold(0.36).adsr(0.01, 0.20, 0.6, 0.04).gain(0.5),
        }},
        {"title_stop", 0.70, {
            sine(140, 50).hold(0.25).sweep(0.12, 0.5).adsr(0.001, 0.25, 0.0, 0.05).saturate(1.0),
            ring(noise(), 0.06).lowpass(700).gain(0.8),
            ring(sine(1568), 0.55).at(0.01).gain(0.4),
            ring(sine(2093), 0.50).at(0.01).gain(0.3),
            ring(sine(1568 * 2.76), 0.20).at(0.01).gain(0.12),
            ring(tri(784), 0.40).at(0.01).gain(0.2),
        }},
        // Both players pressed start: a gust drawn in as the gate swings, and a chord that lands open.
        {"start", 1.00, {
            noise().hold(0.26).adsr(0.20, 0.04, 0.9, 0.04).bandpass(400, 3500, 1.8).gain(0.6),
            ring(sine(120, 45), 0.25).at(0.30).saturate(1.0),
            ring(noise(), 0.05).at(0.30).lowpass(1200).gain(0.5),
            saw(220).at(0.30).hold(0.25).adsr(0.003, 0.25, 0.4, 0.40).lowpass(3500, 700, 1.2).gain(0.45),
            saw(329.6).at(0.30).hold(0.25).adsr(0.003, 0.25, 0.4, 0.40).lowpass(3500, 700, 1.2).gain(0.35),
            saw(440).at(0.30).detune(6).hold(0.25).adsr(0.003, 0.25, 0.4, 0.40).lowpass(3500, 700, 1.2).gain(0.3),
            ring(sine(880), 0.55).at(0.30).gain(0.25),
        }},
        // A player's initials taken: a wood block's knock and a bell's open fifth over it.
        {"confirm", 0.50, {
            ring(sine(620), 0.03).gain(0.8),
            ring(noise(), 0.012).bandpass(1400, 0, 1.2).gain(0.6),
            ring(sine(1046.5), 0.40).at(0.03).gain(0.55),
            ring(sine(1568), 0.35).at(0.03).gain(0.45),
            ring(sine(1046.5 * 2.76), 0.10).at(0.03).gain(0.15),
            ring(tri(523.3), 0.30).at(0.03).gain(0.3),
        }},
        // A new entry in the table: a fanfare in D major, three quick calls, a leap, and a held top.
        {"highscore", 2.20, {
            square(587.3).pulse(0.25).hold(0.07).adsr(0.004, 0.04, 0.7, 0.03).lowpass(4000).gain(0.6),
            square(587.3).pulse(0.25).at(0.12).hold(0.07).adsr(0.004, 0.04, 0.7, 0.03).lowpass(4000).gain(0.6),
            square(587.3).pulse(0.25).at(0.24).hold(0.07).adsr(0.004, 0.04, 0.7, 0.03).lowpass(4000).gain(0.6),
            square(880).pulse(0.25).at(0.36).hold(0.26).adsr(0.004, 0.08, 0.7, 0.06).lowpass(4000).gain(0.6),
            square(740).pulse(0.25).at(0.70).hold(0.09).adsr(0.004, 0.04, 0.7, 0.03).lowpass(4000).gain(0.6),
            square(880).pulse(0.25).at(0.84).hold(0.09).adsr(0.004, 0.04, 0.7, 0.03).lowpass(4000).gain(0.6),
            square(1174.7).pulse(0.25).at(1.00).hold(0.70).adsr(0.004, 0.15, 0.7, 0.45).vibrato(5.5, 0.2, 0.25)
                .lowpass(4500, 1500).gain(0.6),
            square(740).pulse(0.5).at(0.36).hold(0.26).adsr(0.01, 0.10, 0.6, 0.06).lowpass(2000).gain(0.3),
            square(880).pulse(0.5).at(1.00).hold(0.70).adsr(0.01, 0.15, 0.6, 0.45).lowpass(2000).gain(0.3),
            tri(146.8).hold(0.30).adsr(0.005, 0.10, 0.8, 0.05).gain(0.8),
            tri(110).at(0.36).hold(0.56).adsr(0.005, 0.10, 0.8, 0.06).gain(0.8),
            tri(146.8).at(1.00).hold(0.70).adsr(0.005, 0.20, 0.7, 0.45).gain(0.8),
            ring(sine(2349.3), 0.60).at(1.00).gain(0.2),
            ring(noise(), 0.15).at(1.00).highpass(5000).gain(0.25),
        }},
    };
}

}  // namespace

const std::vector<Effect>& effects() {
    static const std::vector<Effect> table = makeEffects();
    return table;
}

std::vector<double> renderEffect(const Effect& effect, double sampleRate) {
    std::vector<double> buffer(static_cast<size_t>(effect.seconds * sampleRate), 0.0);
    uint32_t seed = 1;
    for (synth::Layer layer : effect.layers) {
        layer.seed = layer.seed * 7919u + seed++;  // each noise layer its own stream, fixed
        synth::render(layer, buffer, sampleRate);
    }
    // Sounds whose loudness a sharp attack holds back get their first peaks rounded off, a little.
    synth::Master master;
    master.peakDb = kEffectPeakDb;
    master.loudnessDb = kEffectLoudnessDb + effect.levelDb;
    master.knee = 0.7;
    master.maxLiftDb = 2.5;
    synth::finish(buffer, sampleRate, master);
    return buffer;
}
