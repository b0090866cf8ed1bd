#include <cstdio>
#include <cstdlib>

#include "Pictures.h"

namespace Screens {

Image Kit::sprite(const std::string& sheet, int column, int row, int size) const {
    Image full;
    if (!full.load(sprites + "/" + sheet)) {
        // A picture without its sprites would be wrong, so stop rather than guess.
        std::fprintf(stderr, "missing sprite sheet %s/%s\n", sprites.c_str(), sheet.c_str());
        std::exit(1);
    }
    Image cell(size, size);
    cell.paste(full, column * size, row * size, size, size, 0, 0);
    return cell;
}

}  // namespace Screens
