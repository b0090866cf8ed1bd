#pragma once

// What a monster is doing; CHARGE is the minotaur's alone.
enum MonsterState { IDLE = 0, WANDER = 1, CHASE = 2, ATTACK = 3, CHARGE = 4 };
