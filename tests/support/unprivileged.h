#pragma once

// Runs part of a test as an ordinary user, so that permission bits count even
// when the tests run as root (root reads and writes past them).
//
// Only the calling thread changes its effective ids: the raw system calls act
// on one thread, unlike the libc wrappers that change every thread of the
// process. The saved user id stays 0, so the destructor can switch back; the
// supplementary groups are dropped too, so that group bits of root-owned files
// do not let the test through, unless the test names the groups the user is
// to be a member of.

#include <algorithm>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/syscall.h>
#include <unistd.h>

class Unprivileged {
public:
    static constexpr unsigned kNobody = 65534;

    explicit Unprivileged(std::vector<gid_t> memberOf = {})
    {
        if (::geteuid() != 0) {
            active_ = true; // already an ordinary user
            return;
        }
        groups_.resize(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
        if (::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0)
            groups_.clear();
        if (::syscall(SYS_setgroups, memberOf.size(), memberOf.data()) != 0) {
            reason_ = "cannot set the supplementary groups";
            return;
        }
        if (::syscall(SYS_setresgid, -1, kNobody, -1) != 0) {
            restoreGroups();
            reason_ = "cannot change the group id";
            return;
        }
        if (::syscall(SYS_setresuid, -1, kNobody, -1) != 0) {
            ::syscall(SYS_setresgid, -1, 0, -1);
            restoreGroups();
            reason_ = "cannot change the user id";
            return;
        }
        dropped_ = true;
        active_ = true;
    }

    ~Unprivileged()
    {
        if (!dropped_)
            return;
        ::syscall(SYS_setresuid, -1, 0, -1);
        ::syscall(SYS_setresgid, -1, 0, -1);
        restoreGroups();
    }

    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // True when permission bits now apply to this thread.
    bool active() const { return active_; }
    const std::string& reason() const { return reason_; }

private:
    void restoreGroups()
    {
        ::syscall(SYS_setgroups, groups_.size(), groups_.data());
    }

    bool active_ = false;
    bool dropped_ = false;
    std::string reason_;
    std::vector<gid_t> groups_;
};
