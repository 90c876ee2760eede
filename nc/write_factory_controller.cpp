// Writes the factory controller definition, the Controller/Fanuc.ctl that ships with
// the program: write_factory_controller <path>.

#include "nc/ctl_format.h"
#include "nc/factory_controller.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.ctl>\n", argv[0]);
        return 2;
    }
    if (const std::error_code ec = nc::WriteControllerFile(argv[1], nc::FactoryControllerSections())) {
        std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    return 0;
}
