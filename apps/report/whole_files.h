// Writing a set of files into one folder as a whole: all of them or none.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vantorel {

// Writes one file's contents into an open stream; false with a reason.
using ContentWriter = std::function<bool(std::FILE* file, std::string* reason)>;

// Writes contents into file, for a ContentWriter: false with the system's
// reason (No space left on device) in *reason.
bool write_file_contents(std::FILE* file, const std::string& contents, std::string* reason);

struct WholeFile {
    std::string name; // within the folder
    ContentWriter write;
};

// Each file goes first to a new temporary in dir with an unpredictable name,
// created exclusively (so never through a planted link, FIFO or device), and
// is synced to disk. Only when every one is written are they renamed over
// their names; until then the folder's old files stay as they were. On
// failure every temporary is removed and *error is one line naming the file
// and the system's reason; a signal that ends the program meanwhile (INT,
// TERM, HUP, QUIT, XFSZ) removes them too. With create_dir, a missing dir is
// created first, and the folders created are removed again when the set
// cannot be written.
bool write_whole_files(const std::string& dir, const std::vector<WholeFile>& files, bool create_dir,
                       std::string* error);

} // namespace vantorel
