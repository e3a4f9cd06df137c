#pragma once
// A player without a permission, for tests of files and folders the game cannot read:
// the test's own user, or "nobody" when the tests run as root (root reads a file of
// mode 000 as if it had every permission). Tests run the player's side in a child
// process that calls become() right after fork().

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

struct Unprivileged {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    bool switchUser = false;  // become() changes the user

    static Unprivileged player() {
        Unprivileged p;
        if (::geteuid() != 0) return p;
        const passwd* nobody = ::getpwnam("nobody");
        p.uid = nobody ? nobody->pw_uid : 65534;
        p.gid = nobody ? nobody->pw_gid : 65534;
        p.switchUser = true;
        return p;
    }
    // Makes `path` the player's own, so that only the permission bits stop the player.
    void own(const std::filesystem::path& path) const {
        if (switchUser) {
            EXPECT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
        }
    }
    // In the child, after fork(): turns the process into the player. Only
    // async-signal-safe calls. False when the system refused.
    bool become() const {
        return !switchUser ||
               (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0);
    }
};

}  // namespace testsupport
