#pragma once

namespace Game {

// Where main registers each screen.
enum ScreenId { kTitleScreen = 0, kInfoScreen = 1, kGameScreen = 2, kGameOverScreen = 3, kDemoScreen = 4, kOptionsScreen = 5 };

}  // namespace Game
