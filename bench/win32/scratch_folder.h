// A temporary folder that the benchmark runs its programs from, deleted with
// everything in it when the object goes.
#pragma once

#include <string>
#include <vector>

namespace bench {

class ScratchFolder {
  public:
    // Makes a new, empty folder in the user's temporary folder.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Copies a file into the folder under its own name; returns the copy's path.
    std::wstring CopyIn(const std::wstring& source);

    const std::wstring& path() const { return path_; }

  private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

} // namespace bench
