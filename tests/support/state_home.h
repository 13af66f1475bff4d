#pragma once

// A fresh $XDG_STATE_HOME for one test, open to every user (a test may drop
// root): where a save in place keeps its copy when the file's folder takes
// none. The old value comes back afterwards.

#include "support/temp_dir.h"

#include <cstdlib>
#include <optional>
#include <string>

class StateHome {
public:
    StateHome()
    {
        std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
        if (const char* old = std::getenv("XDG_STATE_HOME"))
            old_ = old;
        ::setenv("XDG_STATE_HOME", dir_.path().c_str(), 1);
    }
    ~StateHome()
    {
        if (old_)
            ::setenv("XDG_STATE_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

    std::string path() const { return dir_.path().string(); }
    // Where the copies go.
    std::string copyFolder() const { return dir_.file("brixo-editor"); }

private:
    TempDir dir_;
    std::optional<std::string> old_;
};
