#include "Pictures.h"
namespace Screens {
Image makeInstructions(const Kit&) { return Image(1280, 720); }
}
