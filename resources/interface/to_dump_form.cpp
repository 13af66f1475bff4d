// Turns the readable interface strings (UTF-8 text, line breaks and tabs
// written as \n and \t) into the canonical escaped form of "brixo-lng dump",
// which "brixo-lng build" then turns into the word list. Reading through the
// same TSV code checks the cell counts on the way.
#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/tsv_format.h"

#include "kevra/core/file_bytes.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " READABLE.tsv OUT.tsv\n";
        return 2;
    }
    try {
        const std::string text = brixo::lng::wordListToTsv(brixo::lng::wordListFromTsv(kevra::readFileBytes(argv[1])));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << argv[2] << ": cannot write\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
