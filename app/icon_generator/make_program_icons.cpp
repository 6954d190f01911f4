// Draws the icons of the two programs, each from one list of simple shapes on a 256-unit
// square, into an SVG file and PNG files of the usual hicolor sizes, so that the scalable
// and the pixel forms always show the same picture:
//
//   make_program_icons <output folder>
//
// writes <output folder>/<size>x<size>/apps/<id>.png and scalable/apps/<id>.svg for the
// plan editor (a floor plan with a door) and the viewer (a shaded cube).

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program_icons.h"

namespace {

constexpr int kPixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_icons <output folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    for (const SPlProgramIcon& icon : ProgramIcons()) {
        const fs::path scalable = out / "scalable/apps";
        fs::create_directories(scalable);
        std::ofstream(scalable / (std::string(icon.Id) + ".svg")) << ProgramIconSvg(icon);
        for (int size : kPixelSizes) {
            const fs::path folder = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            fs::create_directories(folder);
            const std::string file = (folder / (std::string(icon.Id) + ".png")).string();
            if (!ProgramIconPicture(icon, size).save(QString::fromStdString(file), "PNG")) {
                std::fprintf(stderr, "make_program_icons: cannot write %s\n", file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
