#pragma once

#include <string>

namespace brimful {

// The one way the level tool reads a file named on its command line (a source, a level file, strokes):
// the whole file, or a line saying why not that names the file. A folder, a missing file and one that
// cannot be opened or read are told apart; the tool treats each as a bad argument (exit status 2).
class InputFile {
public:
    // Reads the whole file into text. False with "<path>: <why>" in error.
    static bool Read(const std::string& path, std::string& text, std::string& error);
};

}  // namespace brimful
